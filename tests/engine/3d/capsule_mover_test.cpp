// The capsule lands, slides, stops under ceilings and never passes through
// a thin platform, whatever its speed.
#include "engine/3d/capsule_mover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <optional>
#include <vector>

using namespace zumro;

namespace {

// move_and_slide takes the position of the feet, with the capsule's centre 0.95 above it, while
// sweep takes the centre itself. The straight core reaches 0.95 - 0.7 = 0.25 above and below that
// centre.
const CapsuleShape HERO{.radius = 0.7f, .height = 1.9f, .center_y = 0.95f};
const CollisionRect FLOOR{{0, -0.15f}, {4.25f, 0.15f}};  // a 0.3 m platform, top at 0
const CollisionRect WALL{{2, 2}, {0.5f, 2}};             // x 1.5 .. 2.5
const CollisionRect ROOF{{0, 3.5f}, {3, 0.5f}};          // underside at 3
constexpr float G = 22;
constexpr float TOL = 0.01f;

// Flags in last describe one step only. The ever_ flags and lowest gather over the whole run, so a
// brief contact or dip is not lost behind a good final position.
struct Trace {
    glm::vec2 pos, vel;
    SlideResult last;
    bool ever_floor = false, ever_wall = false, ever_ceiling = false;
    float lowest = 1e9f;
};

Trace run(std::vector<CollisionRect> solid, glm::vec2 pos, glm::vec2 vel, float dt, int steps, bool gravity) {
    Trace r{pos, vel, {}};
    for (int i = 0; i < steps; ++i) {
        // Gravity goes in before the move, and the velocity that comes back is fed into the next
        // step. Landing must therefore clear the downward speed, or it would build up while the
        // capsule stands.
        if (gravity) r.vel.y -= G * dt;
        r.last = CapsuleMover::move_and_slide(r.pos, r.vel, dt, HERO, solid);
        r.pos = r.last.position;
        r.vel = r.last.velocity;
        r.ever_floor |= r.last.on_floor;
        r.ever_wall |= r.last.on_wall;
        r.ever_ceiling |= r.last.on_ceiling;
        // Taken after the move, so a start inside the platform does not count as sinking, provided
        // the first step pushes the capsule out.
        r.lowest = std::min(r.lowest, r.pos.y);
    }
    return r;
}

}  // namespace

// Expected places follow from the shapes: a wall face at 1.5 stops the centre at 1.5 - 0.7 = 0.8,
// and an underside at 3 stops the feet at 3 - 1.9 = 1.1. At 20 m/s a step of 1/60 s covers 0.33 m,
// more than the platform's 0.3 m, so checking only the end position of a step could miss it.
TEST(CapsuleMover, CollisionTable) {
    struct Case {
        const char* what;
        std::vector<CollisionRect> solid;
        glm::vec2 pos, vel;
        float dt;
        int steps;
        bool gravity;
        // An empty optional leaves that value unchecked, for cases where it is not the point or
        // has no simple number.
        std::optional<float> x, y;  // where it ends up
        bool floor, wall, ceiling;  // flags of the last step
        std::optional<float> vx, vy;
        float below = 1e9f;  // ends lower than this
    } cases[] = {
        // clang-format off
        // what                                  solid          pos          vel        dt        steps grav  x      y     floor  wall   ceil   vx     vy
        {"lands on a platform",                  {FLOOR},       {0, 2},      {0, 0},    1.0f / 60, 90, true,  0.0f,  0.0f,   true,  false, false, 0.0f, 0.0f},
        {"stands still on it",                   {FLOOR},       {1, 0.002f}, {0, 0},    1.0f / 60, 1,  false, 1.0f,  0.002f, true,  false, false, {},   0.0f},
        {"walks along it",                       {FLOOR},       {0, 0},      {3.6f, 0}, 1.0f / 60, 30, true,  1.8f,  0.0f,   true,  false, false, 3.6f, {}},
        {"slides up a wall it runs into",        {WALL},        {0, 0},      {5, 3},    1.0f / 60, 30, false, 0.8f,  1.5f,   false, true,  false, 0.0f, 3.0f},
        {"stops under a ceiling",                {ROOF},        {0, 0.5f},   {0, 8},    1.0f / 60, 20, false, 0.0f,  1.1f,   false, false, true,  {},   0.0f},
        {"keeps walking under a ceiling",        {FLOOR, ROOF}, {-1, 1.0f},  {2, 9},    1.0f / 60, 12, false, -0.6f, 1.1f,   false, false, true,  2.0f, 0.0f},
        {"20 m/s onto a 0.3 m platform",         {FLOOR},       {0, 3},      {0, -20},  1.0f / 60, 20, false, 0.0f,  0.0f,   true,  false, false, {},   0.0f},
        {"20 m/s in one long step",              {FLOOR},       {0, 3},      {0, -20},  0.5f,      1,  false, 0.0f,  0.0f,   true,  false, false, {},   0.0f},
        {"a fall from high up at full gravity",  {FLOOR},       {0.5f, 30},  {0, -20},  1.0f / 60, 200, true, 0.5f,  0.0f,   true,  false, false, {},   0.0f},
        {"walks off the end and falls",          {FLOOR},       {3.5f, 0},   {3.6f, 0}, 1.0f / 60, 60, true,  {},    {},     false, false, false, {},   {},  -2.0f},
        {"starts inside and is pushed out",      {FLOOR},       {0, -0.2f},  {0, 0},    1.0f / 60, 1,  false, 0.0f,  0.0f,   true,  false, false, {},   {}},
        {"into the corner of floor and wall",    {FLOOR, WALL}, {0, 0.5f},   {6, -6},   1.0f / 60, 30, false, 0.8f,  0.0f,   true,  true,  false, 0.0f, 0.0f},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Trace r = run(c.solid, c.pos, c.vel, c.dt, c.steps, c.gravity);
        if (c.x) {
            EXPECT_NEAR(r.pos.x, *c.x, TOL);
        }
        if (c.y) {
            EXPECT_NEAR(r.pos.y, *c.y, TOL);
        }
        EXPECT_EQ(r.last.on_floor, c.floor);
        // Wall and ceiling count if touched in any step, because the contact removes the speed
        // towards the surface and later steps may not touch it again. A false here thus means no
        // contact in the whole run, whereas the floor flag is read from the last step alone.
        EXPECT_EQ(r.last.on_wall || r.ever_wall, c.wall);
        EXPECT_EQ(r.last.on_ceiling || r.ever_ceiling, c.ceiling);
        if (c.vx) {
            EXPECT_NEAR(r.vel.x, *c.vx, TOL);
        }
        if (c.vy) {
            EXPECT_NEAR(r.vel.y, *c.vy, TOL);
        }
        EXPECT_LT(r.pos.y, c.below);
        // Nothing ever sinks into the platform.
        bool over_floor = false;
        for (const CollisionRect& s : c.solid) over_floor |= s.center.y == FLOOR.center.y;
        // The case that walks off the end also has the platform but must drop below it, so only
        // cases that finish on a floor are held to this.
        if (over_floor && c.floor) {
            EXPECT_GE(r.lowest, -TOL);
        }
    }
}

TEST(CapsuleMover, SweepsReachEveryPartOfTheRoundedShape) {
    // Straight down onto the flat top, across onto the side, and onto a
    // corner where the contact normal points out diagonally.
    struct Case {
        glm::vec2 from, motion;
        // The fraction of the motion covered at first contact. From x = -8 the side at -4.25 less
        // the radius leaves 3.05 of 8 to travel, about 0.381.
        float t;
        glm::vec2 normal;
    } cases[] = {
        {{0, 3}, {0, -4}, (3 - 0.95f) / 4, {0, 1}},  // the centre; the feet are 0.95 lower
        {{-8, -0.15f}, {8, 0}, (8 - 4.25f - 0.7f) / 8, {-1, 0}},
    };
    for (const Case& c : cases) {
        float t;
        glm::vec2 n;
        ASSERT_TRUE(CapsuleMover::sweep(c.from, c.motion, HERO, FLOOR, t, n));
        EXPECT_NEAR(t, c.t, 1e-4f);
        EXPECT_NEAR(n.x, c.normal.x, 1e-5f);
        EXPECT_NEAR(n.y, c.normal.y, 1e-5f);
    }
    float t;
    glm::vec2 n;
    const float core = 0.95f - 0.7f;
    ASSERT_TRUE(CapsuleMover::sweep({5.5f, 2}, {-1.5f, -1.5f}, HERO, FLOOR, t, n));
    EXPECT_GT(n.x, 0.1f);
    EXPECT_GT(n.y, 0.1f);
    const glm::vec2 hit = glm::vec2(5.5f, 2) + glm::vec2(-1.5f, -1.5f) * t;
    // At a corner the nearest part is the lower end of the core, 0.25 below the centre. Lifting
    // the corner (4.25, 0) by the same amount lets the centre be measured directly, and contact
    // means a distance of one radius.
    EXPECT_NEAR(glm::length(hit - glm::vec2(4.25f, 0 + core)), 0.7f, 1e-4f);
    // Moving away is no hit.
    EXPECT_FALSE(CapsuleMover::sweep({0, 2}, {0, 1}, HERO, FLOOR, t, n));
}
