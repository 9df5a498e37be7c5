// Car physics: one two-wheeled car on a race track, headless and deterministic.
//
// A rigid chassis on two spring-damper wheels (stiff penalty springs on how
// deep each wheel circle sinks into the ground), four body points that keep
// the chassis out of the ground and two roof points that end the race when
// they touch it. Fixed steps of DT, each split into SUB sub-steps. The sim owns
// the fuel, counts coins, refuels from cans and lists what happened in a step
// as events, valid until the next step. No physics library: the integrator
// below is the car's feel, and the autopilot's look-ahead depends on its exact
// arithmetic (pos and vel are 32-bit floats, everything else double).
//
//   Sim sim;
//   sim.apply_car(Cars::stats("mine", {}));  // before load_track
//   sim.load_track(track);                   // std::shared_ptr<Track>
//   while (sim.state == State::play) sim.step(gas, brake);
//
// `clone()` makes a look-ahead copy that shares the track, allocates nothing
// per step, never takes pickups and never runs dry. Pixels, y downward, angles
// in radians clockwise, seconds. Not thread-safe; copies may run on other
// threads only while the live sim is not stepping (pickup flags are shared).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "racing/cars.h"
#include "racing/track.h"

namespace zumro::race {

enum class State { play, crashed, won, out_of_fuel };

enum class Event {
    empty,      // gas held with an empty tank
    land,       // wheels touch after more than 20 steps in the air
    crash,      // a roof point reached the ground, or the car left the world
    coin,       // one coin picked up
    can,        // one fuel can picked up
    won,        // the chassis centre reached the finish
    empty_end,  // stood stranded without fuel long enough
};

struct DriveInput {
    bool gas = false;
    bool brake = false;
};

struct Vec2f {
    float x = 0;
    float y = 0;
};

struct GripLimits {
    double lo = 0;  // most backward tangential force
    double hi = 0;  // most forward tangential force
};

class Sim {
public:
    static constexpr double DT = 1.0 / 60.0;
    static constexpr int SUB = 4;
    static constexpr double GRAV = 1500;
    static constexpr double MASS = 1;
    static constexpr double INERTIA = 5200;
    static constexpr double WHEEL_R = 25;
    static constexpr double WHEEL_X = 54;
    static constexpr double WHEEL_Y = 26;
    static constexpr double SPRING = 5200;
    static constexpr double DAMPER = 150;
    static constexpr double ENGINE = 1750;
    static constexpr double BRAKE_F = 1900;
    static constexpr double V_MAX = 520;
    static constexpr double ROLL = 0.05;
    static constexpr double AIR_TORQUE = 9500;
    static constexpr double ANG_DAMP = 1.6;
    static constexpr double FUEL_MAX = 100;
    static constexpr double FUEL_RATE = 11;
    static constexpr double FUEL_IDLE = 1.2;
    static constexpr double CAN_FUEL = 40;
    static constexpr Vec2f BODY_POINTS[4] = {{76, 4}, {-76, 4}, {60, -22}, {-62, -22}};
    static constexpr Vec2f CRASH_POINTS[2] = {{16, -50}, {-14, -50}};

    std::shared_ptr<Track> track;  // shared with every copy, never copied
    Vec2f pos;                     // chassis centre, world px
    Vec2f vel;                     // px/s
    double angle = 0;
    double omega = 0;
    double wheel_spin[2] = {0, 0};  // drawn only
    bool wheel_ground[2] = {false, false};
    double fuel = FUEL_MAX;
    int coins_taken = 0;
    State state = State::play;
    std::vector<Event> events;
    int idle_frames = 0;
    int air_frames = 0;
    bool in_air_prev = false;
    double engine_mul = 1, speed_mul = 1, grip_mul = 1, tank_mul = 1, susp_mul = 1, air_mul = 1;
    double wheel_r = WHEEL_R;
    double fuel_max = FUEL_MAX;
    double gravity_k = 1;
    double ice_k = 1;
    bool preview = false;

    void apply_car(const CarStats& stats);
    // Puts the car at the start of `t` with a full tank; a null track leaves
    // the sim idle (step does nothing).
    void load_track(std::shared_ptr<Track> t);
    void step(bool gas, bool brake);
    void step(DriveInput in) { step(in.gas, in.brake); }
    Sim clone() const;

    Vec2f rot(Vec2f v) const;
    Vec2f wheel_anchor(int i) const;
    bool on_ground() const { return wheel_ground[0] || wheel_ground[1]; }

    // The bounds of a wheel's tangential force under normal force fn: forward
    // 1.4 fn grip ice + 300 grip ice, backward -(1.4 fn grip ice) - 80 ice.
    static GripLimits grip_limits(double fn, double grip_mul, double ice_k);
    // Stars of a won race: 3 from 85 % of the coins, 2 from 50 %, else 1.
    static int stars_for(int coins_taken, int coins_on_track);

    static std::string_view state_word(State s);
    static std::string_view event_word(Event e);
};

}  // namespace zumro::race
