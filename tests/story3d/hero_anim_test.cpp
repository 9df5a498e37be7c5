// The 3D hero's clip choice, turn, lean and squash, driven through a fake
// player that records what it was asked.
#include "story3d/hero_anim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

using namespace zumro;

namespace {

// Feeds HeroAnim made-up motion at 60 ticks a second and reads back its state and what the fake
// player recorded. A Rig ties the two together, and its ticks() repeats one set of inputs. Many
// eased values are checked twice: after one tick, which pins the rate (step = distance x rate x
// DT), and after many, which pins the target. Clip choice shows in current, in the list of starts
// and in the last speed factor.
constexpr float PI = std::numbers::pi_v<float>;
constexpr float DT = 1.0f / 60;

class FakeClips : public ClipPlayer {
public:
    std::set<std::string> clips{"idle", "walk", "run", "jump", "fall", "land", "climb", "celebrate"};
    struct Start {
        std::string clip;
        float blend;
    };
    // Grows by one per start(), so its size tells a restart from a mere change of speed.
    std::vector<Start> starts;
    float speed = 1;

    bool has(const std::string& c) const override { return clips.count(c) > 0; }
    void start(const std::string& c, float blend) override { starts.push_back({c, blend}); }
    void set_speed(float f) override { speed = f; }
};

struct Rig {
    FakeClips clips;
    HeroAnim anim;
    // A bare pointer to this Rig's own member: a copied Rig would still drive the first one's
    // clips.
    Rig() { anim.player = &clips; }
    void ticks(int n, float speed, bool climbing, bool in_air, float vy, float accel = 0) {
        for (int i = 0; i < n; ++i) anim.set_motion(DT, speed, climbing, in_air, vy, accel);
    }
};

}  // namespace

TEST(HeroAnim, ChoosesTheClipAndItsSpeedByTheFirstRuleThatApplies) {
    struct Case {
        const char* what;
        float speed;
        bool climbing, in_air;
        float vy;
        const char* clip;
        // The climb factor is |vy| / 3 capped at 1.5: 2.6 gives 0.867, while 6 would give 2 and is
        // cut. The rows at 1.9 and 0.3 sit on the limits and take the slower clip, so both
        // comparisons are strict.
        float factor;
    } cases[] = {
        {"climbing down", 0, true, false, -2.6f, "climb", 2.6f / 3},
        {"still on the ladder", 0, true, false, 0, "climb", 0},
        {"climbing fast is capped", 0, true, false, 6, "climb", 1.5f},
        {"climbing wins over the air", 3, true, true, 5, "climb", 1.5f},
        {"rising", 2, false, true, 3, "jump", 1},
        {"barely rising is falling", 2, false, true, 0.5f, "fall", 1},
        {"falling", 0, false, true, -5, "fall", 1},
        {"top speed runs", 3.6f, false, false, 0, "run", 3.6f / HeroAnim::RUN_V},
        {"just over 1.9 runs", 2.0f, false, false, 0, "run", 2.0f / HeroAnim::RUN_V},
        {"run rate capped", 4.2f, false, false, 0, "run", 1.9f},
        {"1.9 still walks", 1.9f, false, false, 0, "walk", 1.9f / HeroAnim::WALK_V},
        {"slow walk floored", 0.4f, false, false, 0, "walk", 0.5f},
        {"0.3 stands", 0.3f, false, false, 0, "idle", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        // With idle already playing, the row that stays idle starts nothing more, so the blend it
        // checks comes from this call.
        r.anim.play("idle");
        r.anim.set_motion(DT, c.speed, c.climbing, c.in_air, c.vy);
        EXPECT_EQ(r.anim.current, c.clip);
        EXPECT_NEAR(r.clips.speed, c.factor, 1e-5f);
        EXPECT_FLOAT_EQ(r.clips.starts.back().blend, 0.12f);
    }
}

TEST(HeroAnim, PlayingTheCurrentClipOnlyChangesItsSpeed) {
    Rig r;
    r.anim.play("walk", 1.2f);
    r.anim.play("walk", 0.8f);
    ASSERT_EQ(r.clips.starts.size(), 1u);
    EXPECT_FLOAT_EQ(r.clips.speed, 0.8f);
    r.ticks(5, 1.0f, false, false, 0);  // walking on: speed follows, no restart
    EXPECT_EQ(r.clips.starts.size(), 1u);
    EXPECT_NEAR(r.clips.speed, 1.0f / HeroAnim::WALK_V, 1e-5f);
}

TEST(HeroAnim, MissingClipsOrNoPlayerLeaveTheClipUnplayed) {
    Rig r;
    r.clips.clips.erase("jump");
    r.anim.play("idle");
    // vy = 4 asks for jump, which has() now denies; current must not take the name of a clip that
    // is not playing.
    r.ticks(3, 2, false, true, 4);
    EXPECT_EQ(r.anim.current, "idle");
    EXPECT_EQ(r.clips.starts.size(), 1u);
    EXPECT_LT(r.anim.squash, 0) << "the body still stretches";

    HeroAnim alone;  // no player at all
    alone.face(1);
    // After 60 ticks (1 - 14/60)^60 of the turn and (1 - 8/60)^60 of the lean remain, both next to
    // nothing.
    for (int i = 0; i < 60; ++i) alone.set_motion(DT, 3.6f, false, false, 0);
    EXPECT_EQ(alone.current, "");
    EXPECT_NEAR(alone.yaw, PI / 2, 1e-3f);
    EXPECT_GT(alone.lean, 0.1f);
}

TEST(HeroAnim, LandingPlaysOutBeforeWalking) {
    Rig r;
    r.ticks(10, 1, false, true, -6);
    EXPECT_EQ(r.anim.current, "fall");
    r.ticks(1, 1, false, false, 0);
    EXPECT_EQ(r.anim.current, "land");
    const float landed = r.anim.clock;
    int ticks = 0;
    // The limit of 100 turns a landing that never ends into a failed check rather than a hang.
    while (r.anim.current == "land" && ticks < 100) {
        r.ticks(1, 1, false, false, 0);
        ++ticks;
    }
    EXPECT_EQ(r.anim.current, "walk");
    EXPECT_GE(r.anim.clock - landed, HeroAnim::LAND_S - 1e-4f);
    // 16 / 60 = 0.267 is still short of 0.27; 17 / 60 = 0.283 is past it.
    EXPECT_EQ(ticks, 17) << "0.27 s at 60 Hz: sixteen ticks of landing, walking on the seventeenth";
    // A jump during the landing is not held back.
    Rig j;
    j.ticks(3, 0, false, true, -6);
    j.ticks(1, 0, false, false, 0);
    j.ticks(1, 0, false, true, 8);
    EXPECT_EQ(j.anim.current, "jump");
}

TEST(HeroAnim, LeansWithSpeedAndAccelerationOnTheGroundOnly) {
    struct Case {
        const char* what;
        float speed, accel;
        bool climbing, in_air;
        // Speed gives 0.14 at 3.6 and in proportion below it, so 0.07 at 1.8. Acceleration tilts
        // further, with the result held between -0.2 and 0.3.
        float lean;
    } cases[] = {
        {"top speed", 3.6f, 0, false, false, 0.14f},
        {"half speed", 1.8f, 0, false, false, 0.07f},
        {"hard braking is capped", 1.0f, -60, false, false, -0.2f},
        {"hard start is capped", 3.6f, 30, false, false, 0.3f},
        {"upright on a ladder", 3.6f, 30, true, false, 0},
        {"upright in the air", 3.6f, 30, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        r.ticks(1, c.speed, c.climbing, c.in_air, 0, c.accel);
        const float target = c.lean;
        EXPECT_NEAR(r.anim.lean, target * 8 * DT, 1e-5f) << "eases by 8 dt";
        r.ticks(300, c.speed, c.climbing, c.in_air, 0, c.accel);
        EXPECT_NEAR(r.anim.lean, target, 1e-4f);
    }
}

TEST(HeroAnim, StretchesRisingAndFlattensFalling) {
    struct Case {
        float vy;
        bool in_air;
        // In the air the rows fit squash = -0.012 x vy: -2 gives 0.024, added to x and z and taken
        // from y. On the ground the target is 0 even with vy = -10.
        glm::vec3 scale;
    } cases[] = {
        {10, true, {0.88f, 1.12f, 0.88f}},
        {-10, true, {1.12f, 0.88f, 1.12f}},
        {-2, true, {1.024f, 0.976f, 1.024f}},
        {-10, false, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vy);
        Rig r;
        r.ticks(1, 0, false, c.in_air, c.vy);
        EXPECT_NEAR(r.anim.squash, (c.scale.x - 1) * 12 * DT, 1e-5f) << "eases by 12 dt";
        r.ticks(300, 0, false, c.in_air, c.vy);
        const glm::vec3 s = r.anim.model_scale();
        EXPECT_NEAR(s.x, c.scale.x, 1e-4f);
        EXPECT_NEAR(s.y, c.scale.y, 1e-4f);
        EXPECT_NEAR(s.z, c.scale.z, 1e-4f);
    }
}

TEST(HeroAnim, TurnsTheShorterWayAndStraightOnLadders) {
    struct Case {
        // The difference is wrapped before k scales it: 3 to -3 is -6, wrapped to 0.283, and half
        // of that lands on 3.1416. Exactly half a turn has no shorter side; the rows want it to
        // pass 0 from either end.
        float from, to, k, want;
    } cases[] = {
        {0, PI / 2, 0.5f, PI / 4},  {3.0f, -3.0f, 0.5f, PI},  // across the back: 0.28 rad, not 6
        {-3.0f, 3.0f, 1.0f, 3.0f},  {-3.0f, 3.0f, 0.25f, -3.0707963f},
        {PI / 2, -PI / 2, 0.5f, 0},  // half a turn either way: through the front
        {-PI / 2, PI / 2, 0.5f, 0}, {0.1f, -0.1f, 1, -0.1f},
    };
    for (const Case& c : cases) {
        const float got = HeroAnim::ease_angle(c.from, c.to, c.k);
        // pi and -pi are the same turn
        EXPECT_NEAR(std::remainder(got - c.want, 2 * PI), 0, 1e-4f) << c.from << " -> " << c.to;
        // The check above accepts an angle a full turn off, so this one holds the result between
        // -pi and pi.
        EXPECT_LE(std::abs(got), PI + 1e-6f);
    }

    Rig r;
    r.anim.face(1);
    r.ticks(1, 0, false, false, 0);
    EXPECT_NEAR(r.anim.yaw, PI / 2 * 14 * DT, 1e-5f) << "eases by 14 dt";
    r.ticks(120, 0, false, false, 0);
    EXPECT_NEAR(r.anim.yaw, PI / 2, 1e-4f) << "+pi/2 faces right";
    r.anim.face(0);
    r.ticks(60, 0, false, false, 0);
    EXPECT_NEAR(r.anim.yaw, PI / 2, 1e-4f) << "face(0) keeps the way";
    r.anim.face(-1);
    // Sampled after single ticks, since a turn through the back would pass pi on the way and still
    // end at -pi / 2.
    float widest = 0;
    for (int i = 0; i < 120; ++i) {
        r.ticks(1, 0, false, false, 0);
        widest = std::max(widest, std::abs(r.anim.yaw));
    }
    EXPECT_NEAR(r.anim.yaw, -PI / 2, 1e-4f);
    EXPECT_LE(widest, PI / 2 + 1e-4f) << "right to left turns through the front";
    r.ticks(120, 0, true, false, 2);
    EXPECT_NEAR(r.anim.yaw, 0, 1e-4f) << "a ladder turns it to the wall";
    // No new face() call: the side set before the ladder is remembered and taken up again.
    r.ticks(120, 1, false, false, 0);
    EXPECT_NEAR(r.anim.yaw, -PI / 2, 1e-4f) << "and back after it";
}

TEST(HeroAnim, CelebratingOnlyTurnsBackToTheFront) {
    Rig r;
    r.anim.face(-1);
    r.ticks(120, 3.6f, false, false, 0);
    // Five falling ticks leave the lean not yet back at 0 and the squash already above it, so the
    // frozen values compared later are not just zeros.
    r.ticks(5, 0, false, true, -8);
    const float lean = r.anim.lean, squash = r.anim.squash, yaw = r.anim.yaw;
    r.anim.celebrate();
    EXPECT_TRUE(r.anim.celebrating);
    EXPECT_EQ(r.anim.current, "celebrate");
    EXPECT_FLOAT_EQ(r.anim.yaw_target, 0);
    const size_t starts = r.clips.starts.size();
    // Climbing, air, speed and acceleration are pushed in together; only the turn to the front may
    // react, at 10 dt instead of 14.
    r.ticks(1, 3.6f, true, true, 9, 40);
    EXPECT_NEAR(r.anim.yaw, yaw * (1 - 10 * DT), 1e-5f) << "eases by 10 dt";
    r.ticks(120, 3.6f, false, false, 0, 40);
    EXPECT_NEAR(r.anim.yaw, 0, 1e-4f);
    EXPECT_EQ(r.clips.starts.size(), starts);
    EXPECT_EQ(r.anim.current, "celebrate");
    EXPECT_FLOAT_EQ(r.anim.lean, lean);
    EXPECT_FLOAT_EQ(r.anim.squash, squash);
    r.anim.face(1);
    r.ticks(30, 0, false, false, 0);
    EXPECT_NEAR(r.anim.yaw, 0, 1e-4f) << "celebrating is never cleared";
}

TEST(HeroAnim, LoopsTheLoopedClipsOnly) {
    // push and dig are asked about although the fake player lacks them: loops() is static and goes
    // by the name.
    for (const char* c : {"idle", "walk", "run", "fall", "climb", "push", "dig", "celebrate"})
        EXPECT_TRUE(HeroAnim::loops(c)) << c;
    for (const char* c : {"jump", "land", "wave", ""}) EXPECT_FALSE(HeroAnim::loops(c)) << c;
}
