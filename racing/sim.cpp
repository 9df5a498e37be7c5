/*
 * Advances one car along a shared track by summing penalty forces per sub-step and then judging
 * the whole step once. The car multipliers are set first, because loading a track fills the tank
 * to the maximum they produce and places the car by its wheel radius. Each step then burns fuel,
 * integrates wheel, body and air forces, and checks in a fixed order: landing, crash, pickups,
 * finish, stranding. An ending returns at once, so later checks in that step are skipped, and
 * further steps do nothing until a track is loaded again. Look-ahead copies run the same
 * integrator but leave before anything is written to the shared track.
 */
#include "racing/sim.h"

#include <algorithm>
#include <cmath>

namespace zumro::race {

namespace {

constexpr double SUB_DT = Sim::DT / Sim::SUB;

// Per sub-step angular damping, with wheels down and fully in the air.
const double DAMP_GROUND = std::exp(-Sim::ANG_DAMP * SUB_DT * 1.0);
// Over one second without torque the 240 sub-steps leave about 20 % of the spin on the ground
// (e^-1.6) and about 53 % in the air (e^-0.64).
const double DAMP_AIR = std::exp(-Sim::ANG_DAMP * SUB_DT * 0.4);

}  // namespace

void Sim::apply_car(const CarStats& s) {
    engine_mul = s.engine;
    speed_mul = s.speed;
    grip_mul = s.grip;
    tank_mul = s.tank;
    susp_mul = s.susp;
    air_mul = s.air;
    wheel_r = s.wheel;
    // Only the capacity changes here; the fuel itself is refilled by load_track, which is why this
    // has to run before it.
    fuel_max = FUEL_MAX * tank_mul;
}

void Sim::load_track(std::shared_ptr<Track> t) {
    track = std::move(t);
    events.clear();
    events.reserve(8);
    vel = {0, 0};
    omega = 0;
    fuel = fuel_max;
    coins_taken = 0;
    state = State::play;
    idle_frames = 0;
    air_frames = 0;
    in_air_prev = false;
    wheel_spin[0] = wheel_spin[1] = 0;
    wheel_ground[0] = wheel_ground[1] = false;
    if (!track) return;
    gravity_k = track->recipe.gravity.value_or(1.0);
    ice_k = track->recipe.ice.value_or(1.0);
    // With the car level, the wheels' lowest points start 4 px above the ground at x = 260, so no
    // spring is compressed on the first step.
    pos = {260.0f, static_cast<float>(track->height_at(260) - WHEEL_Y - wheel_r - 4)};
    // 206 and 314 are the wheel positions, 260 -/+ WHEEL_X, so the car starts parallel to the
    // slope between its wheels.
    angle = std::atan2(track->height_at(314) - track->height_at(206), 108.0);
}

// Copies field by field, so a new field that affects motion must be added here or the look-ahead
// drifts from the live car. Events, coins_taken and idle_frames are left at their defaults.
Sim Sim::clone() const {
    Sim c;
    c.track = track;
    c.pos = pos;
    c.vel = vel;
    c.angle = angle;
    c.omega = omega;
    c.wheel_spin[0] = wheel_spin[0];
    c.wheel_spin[1] = wheel_spin[1];
    c.wheel_ground[0] = wheel_ground[0];
    c.wheel_ground[1] = wheel_ground[1];
    c.fuel = fuel;
    c.state = state;
    c.engine_mul = engine_mul;
    c.speed_mul = speed_mul;
    c.grip_mul = grip_mul;
    c.tank_mul = tank_mul;
    c.susp_mul = susp_mul;
    c.air_mul = air_mul;
    c.wheel_r = wheel_r;
    c.fuel_max = fuel_max;
    c.gravity_k = gravity_k;
    c.ice_k = ice_k;
    c.air_frames = air_frames;
    c.in_air_prev = in_air_prev;
    c.preview = true;
    return c;
}

Vec2f Sim::rot(Vec2f v) const {
    const double c = std::cos(angle), s = std::sin(angle);
    return {static_cast<float>(v.x * c - v.y * s), static_cast<float>(v.x * s + v.y * c)};
}

Vec2f Sim::wheel_anchor(int i) const {
    Vec2f r = rot(
        {i == 0 ? static_cast<float>(WHEEL_X) : static_cast<float>(-WHEEL_X), static_cast<float>(WHEEL_Y)});
    return {pos.x + r.x, pos.y + r.y};
}

// With fn = 1000 and both factors 1 the range is -1480 to 1700. The constant parts leave some grip
// even at zero load. For non-negative inputs lo never exceeds hi, which the std::clamp in step
// requires.
GripLimits Sim::grip_limits(double fn, double grip, double ice) {
    return {-(1.4 * fn * grip * ice) - 80 * ice, 1.4 * fn * grip * ice + 300 * grip * ice};
}

int Sim::stars_for(int coins_taken, int coins_on_track) {
    // Integer products keep the thresholds exact: 17 of 20 coins gives 1700 >= 1700, so 3 stars. A
    // track without coins also gives 3, as 0 >= 0.
    const int64_t got = static_cast<int64_t>(coins_taken) * 100;
    if (got >= static_cast<int64_t>(coins_on_track) * 85) return 3;
    if (got >= static_cast<int64_t>(coins_on_track) * 50) return 2;
    return 1;
}

void Sim::step(bool gas, bool brake) {
    events.clear();
    if (state != State::play || !track) return;
    const Track& tr = *track;

    // Decided before the burn, so the last remainder of fuel still drives one full step.
    const bool drive = gas && fuel > 0;
    if (gas && fuel <= 0) events.push_back(Event::empty);
    fuel = std::max(0.0, fuel - (drive ? FUEL_RATE : FUEL_IDLE) * DT);

    const double dt = SUB_DT;
    bool any_contact = false;
    for (int sub = 0; sub < SUB; ++sub) {
        const double c = std::cos(angle), s = std::sin(angle);
        const double px = pos.x, py = pos.y;
        const double vx = vel.x, vy = vel.y;
        double fx = 0, fy = GRAV * MASS * gravity_k;
        double torque = 0;
        int touching = 0;

        for (int i = 0; i < 2; ++i) {
            // Anchor offsets in floats, as wheel_anchor gives them.
            const double lx = i == 0 ? WHEEL_X : -WHEEL_X;
            const double rx = static_cast<float>(lx * c - WHEEL_Y * s);
            const double ry = static_cast<float>(lx * s + WHEEL_Y * c);
            const double ax = static_cast<float>(px + rx);
            const double ay = static_cast<float>(py + ry);
            const double pen = ay + wheel_r - tr.height_at(ax);
            // A wheel hovering less than 1 px above the ground already counts as grounded here,
            // while force and landing need real penetration (pen > 0).
            wheel_ground[i] = pen > -1;
            if (pen > 0) {
                ++touching;
                const Vec2 t = tr.tangent_at(ax);
                const double nx = t.y, ny = -t.x;  // up, out of the ground
                const double vax = vx - omega * ry, vay = vy + omega * rx;
                const double vn = vax * nx + vay * ny;
                const double vt = vax * t.x + vay * t.y;
                // vn is positive when the wheel moves away from the ground, so the damper weakens
                // the push on rebound. The floor of 0 stops the ground from pulling: pen = 2 and
                // vn = 80 give 10400 - 12000, hence 0.
                const double fn = std::min(14000.0, std::max(0.0, SPRING * pen - DAMPER * susp_mul * vn));
                double ft = 0;
                // Each wheel carries half the engine force, fading linearly to zero at top speed:
                // 875 at standstill and 437.5 at 260 px/s with multipliers of 1.
                if (drive)
                    ft += ENGINE * engine_mul * 0.5 *
                          std::clamp(1.0 - std::max(0.0, vt) / (V_MAX * speed_mul), 0.0, 1.0);
                // Proportional to vt and opposed to it, so braking fades out at standstill instead
                // of pushing the car backward; it saturates at 950 from about 79 px/s.
                if (brake) ft -= std::clamp(12.0 * vt, -BRAKE_F / 2, BRAKE_F / 2);
                if (!gas && !brake) ft -= vt * ROLL * 14.0;
                const GripLimits g = grip_limits(fn, grip_mul, ice_k);
                // Clamped after engine, brake and rolling drag are summed, so ice and tyre grip
                // limit their total.
                ft = std::clamp(ft, g.lo, g.hi);
                const double wx = nx * fn + t.x * ft, wy = ny * fn + t.y * ft;
                fx += wx;
                fy += wy;
                torque += rx * wy - ry * wx;
                wheel_spin[i] += vt / wheel_r * dt;
            } else {
                wheel_spin[i] += vx / wheel_r * dt * (drive ? 0.4 : 0.15) + (drive ? 9.0 * dt : 0.0);
            }
        }

        // Body contact does not count as touching, so a car resting on its chassis alone still
        // gets the air torque and air damping below.
        for (const Vec2f& p : BODY_POINTS) {
            const double rx = static_cast<float>(p.x * c - p.y * s);
            const double ry = static_cast<float>(p.x * s + p.y * c);
            const double wx = static_cast<float>(px + rx);
            const double wy = static_cast<float>(py + ry);
            const double pen = wy - tr.height_at(wx);
            if (pen > 0) {
                const double vax = vx - omega * ry, vay = vy + omega * rx;
                // The damper resists sinking in (vay > 0 is downward, into the
                // ground), as the wheels' does; the other sign fed energy in and
                // a car lying on its body bounced ever higher.
                const double fn = std::clamp(SPRING * 1.2 * pen + DAMPER * 0.6 * vay, 0.0, 12000.0);
                const double bx = -2.5 * vax, by = -fn;  // straight up, with a horizontal drag
                fx += bx;
                fy += by;
                torque += rx * by - ry * bx;
            }
        }

        if (touching == 0) {
            // Tests gas rather than drive, so the car can still be tilted in the air with an empty
            // tank; gas and brake together cancel out.
            if (gas) torque -= AIR_TORQUE * air_mul;  // nose up
            if (brake) torque += AIR_TORQUE * air_mul;
        } else {
            any_contact = true;
        }

        float nvx = static_cast<float>(vx + fx / MASS * dt);
        float nvy = static_cast<float>(vy + fy / MASS * dt);
        omega += torque / INERTIA * dt;
        omega *= touching == 0 ? DAMP_AIR : DAMP_GROUND;
        omega = std::clamp(omega, -9.0, 9.0);
        // The caps bound travel per sub-step to 3.75 px across and about 5.8 px down, which limits
        // how deep a point can sink before its spring answers.
        nvx = std::clamp(nvx, -900.0f, 900.0f);
        nvy = std::clamp(nvy, -1400.0f, 1400.0f);
        vel = {nvx, nvy};
        // Uses the velocity just updated, not the old one (semi-implicit Euler), which keeps the
        // stiff springs steadier.
        pos = {static_cast<float>(px + nvx * dt), static_cast<float>(py + nvy * dt)};
        angle += omega * dt;
    }

    // Contact in any one of the four sub-steps ends the flight.
    if (any_contact) {
        if (in_air_prev && air_frames > 20) events.push_back(Event::land);
        in_air_prev = false;
        air_frames = 0;
    } else {
        ++air_frames;
        in_air_prev = true;
    }

    {
        const double c = std::cos(angle), s = std::sin(angle);
        for (const Vec2f& p : CRASH_POINTS) {
            const double wx = static_cast<float>(pos.x + static_cast<float>(p.x * c - p.y * s));
            const double wy = static_cast<float>(pos.y + static_cast<float>(p.x * s + p.y * c));
            if (wy > tr.height_at(wx) - 2) {
                state = State::crashed;
                events.push_back(Event::crash);
                return;
            }
        }
    }
    if (pos.y > 2200 || pos.x < -200) {
        state = State::crashed;
        events.push_back(Event::crash);
        return;
    }

    // Must stay ahead of the pickup loops, since taken flags live in the track shared with the
    // live sim. A copy therefore reaches won without an event and never becomes out_of_fuel.
    if (preview) {
        if (pos.x >= tr.length) state = State::won;
        return;
    }

    // Runs before the finish check, so a coin within reach on the winning step still counts.
    for (TrackPickup& coin : track->coins) {
        if (!coin.taken && std::abs(coin.x - pos.x) < 56 && std::abs(coin.y - pos.y) < 70) {
            coin.taken = true;
            ++coins_taken;
            events.push_back(Event::coin);
        }
    }
    for (TrackPickup& can : track->cans) {
        if (!can.taken && std::abs(can.x - pos.x) < 62 && std::abs(can.y - pos.y) < 76) {
            can.taken = true;
            // Capped at the tank: with tank_mul 1, 70 + 40 becomes 100.
            fuel = std::min(fuel_max, fuel + CAN_FUEL * tank_mul);
            events.push_back(Event::can);
        }
    }

    if (pos.x >= tr.length) {
        state = State::won;
        events.push_back(Event::won);
        return;
    }

    const double speed = std::hypot(static_cast<double>(vel.x), static_cast<double>(vel.y));
    if (fuel <= 0 && speed < 8 && any_contact) {
        // Takes 61 consecutive steps, about a second; rolling at 8 px/s or more, losing wheel
        // contact or gaining fuel restarts the count.
        if (++idle_frames > 60) {
            state = State::out_of_fuel;
            events.push_back(Event::empty_end);
        }
    } else {
        idle_frames = 0;
    }
}

std::string_view Sim::state_word(State s) {
    switch (s) {
        case State::play:
            return "play";
        case State::crashed:
            return "crashed";
        case State::won:
            return "won";
        case State::out_of_fuel:
            return "out_of_fuel";
    }
    return "play";
}

std::string_view Sim::event_word(Event e) {
    switch (e) {
        case Event::empty:
            return "empty";
        case Event::land:
            return "land";
        case Event::crash:
            return "crash";
        case Event::coin:
            return "coin";
        case Event::can:
            return "can";
        case Event::won:
            return "won";
        case Event::empty_end:
            return "empty_end";
    }
    return "";
}

}  // namespace zumro::race
