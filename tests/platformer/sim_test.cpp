/*
 * Checks the hero's simulation one fixed step at a time, with no window or drawing. Each test
 * builds a tiny level from rows of characters, sometimes places the hero or an enemy by hand,
 * feeds inputs to the sim, and then reads its public state and the events of the last step. Clones
 * let several endings be tried from the same moment, and a hash over the changing state shows
 * whether two runs or copies agree. Expected numbers are in pixels with 64 to a tile, y growing
 * downward, and in steps of a sixtieth of a second.
 */
#include "platformer/sim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/random.h"
#include "platformer/gen.h"

using namespace zumro::plat;

namespace {

// The fields go left, right, jump, down. Tests that need two keys at once write the braces out, so
// {false, true, true, false} is right and jump together.
constexpr PlatInput NONE{};
constexpr PlatInput RIGHT{false, true, false, false};
constexpr PlatInput LEFT{true, false, false, false};
constexpr PlatInput JUMP{false, false, true, false};
constexpr PlatInput DOWN{false, false, false, true};

// In the rows, S is the start, # ground, = a plank, o a gem, e a bug, w a wasp, C a flag, F a fire
// jet, J a spring, ^ thorns, T and t a pipe's entrance and exit, and D the goal. The hero's
// position is the middle of his feet, so an S in column 0, row 2 gives (32, 192).
Sim load(const TileRows& rows) {
    Sim s;
    s.load_rows(rows);
    return s;
}

// The event list covers only the latest step, so a caller must look after each step or miss the
// event.
bool has(const Sim& s, PlatEvent e) {
    return std::find(s.events.begin(), s.events.end(), e) != s.events.end();
}

// Steps until the predicate holds; returns the number of steps, or -1.
template <class Pred>
int run_until(Sim& s, const PlatInput& in, Pred pred, int limit = 600) {
    // The predicate is first asked after one step, so a state that already satisfies it still
    // moves on by a step. The result is at least 1 on success, which is why callers check for more
    // than 0.
    for (int i = 1; i <= limit; ++i) {
        s.step(in);
        if (pred(s)) return i;
    }
    return -1;
}

// Highest rise of the feet above `from` while stepping with `in`, up to the
// top of the rise.
double rise_of(Sim& s, const PlatInput& in, double from, int steps = 60) {
    double top = from;
    for (int i = 0; i < steps; ++i) {
        s.step(in);
        // Up is smaller y, so the highest point is the minimum. It is taken before the test for
        // falling, so the last rising step is never lost.
        top = std::min(top, static_cast<double>(s.pos.y));
        if (s.vel.y > 0) break;
    }
    return from - top;
}

// Hashes byte by byte, xor then multiply, so two states match only if the fields agree bit for
// bit. Events are left out, so a clone with an empty list can still equal its source. Wasp
// positions are left out too, as they follow from the frame.
uint64_t state_hash(const Sim& s) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    // Each field goes in by itself with its own size; hashing whole structs would also take in
    // padding bytes, which may differ between equal states.
    auto val = [&mix](auto v) { mix(&v, sizeof v); };
    val(s.pos.x), val(s.pos.y), val(s.vel.x), val(s.vel.y), val(s.on_ground), val(s.facing);
    val(s.coyote_t), val(s.buffer_t), val(s.jump_was_down), val(s.no_cut), val(s.hearts), val(s.invuln_t);
    val(s.deaths), val(s.hits), val(s.gems_taken), val(s.frame), val(s.state), val(s.state_t);
    val(s.respawn.x), val(s.respawn.y), val(s.pipe_phase);
    // No list lengths are mixed in, so hashes are comparable only between sims of the same level.
    for (const PlatGem& g : s.gems) val(g.taken);
    for (const PlatBug& b : s.bugs) val(b.x), val(b.dir), val(b.alive), val(b.dead_t);
    for (const PlatWasp& w : s.wasps) val(w.alive), val(w.dead_t);
    for (const PlatCheckpoint& c : s.checkpoints) val(c.got);
    return h;
}

const TileRows FLAT = {
    "..........", "..........", "..........", "..........", "..........", ".S........", "##########",
};

}  // namespace

TEST(RunSim, LoadsTheLevelFields) {
    Sim s = load({
        "#...w.....",
        "..o...e.F.",
        "S.C.T..t.D",
        "##########",
    });
    EXPECT_EQ(s.w(), 10);
    EXPECT_EQ(s.h(), 4);
    EXPECT_EQ(s.ch_at(2, 1), '.');  // the gem's cell is air
    EXPECT_EQ(s.ch_at(8, 1), 'F');
    // Beyond the left and right edges there is solid ground at any height, while above and below
    // there is air. The column decides first: (10, -50) is outside both ways and reads as ground.
    EXPECT_EQ(s.ch_at(-1, 2), '#');
    EXPECT_EQ(s.ch_at(10, -50), '#');
    EXPECT_EQ(s.ch_at(3, -1), '.');
    EXPECT_EQ(s.ch_at(3, 4), '.');
    ASSERT_EQ(s.gems.size(), 1u);
    EXPECT_EQ(s.gems[0].tx, 2);
    ASSERT_EQ(s.bugs.size(), 1u);
    EXPECT_EQ(s.bugs[0].x, 64 * 6 + 32);
    // A bug's y is at its feet, the bottom of row 1, whereas a wasp's cy is the middle of its
    // cell, 32 for row 0.
    EXPECT_EQ(s.bugs[0].y, 128);
    EXPECT_EQ(s.bugs[0].dir, -1);
    ASSERT_EQ(s.wasps.size(), 1u);
    EXPECT_EQ(s.wasps[0].cy, 32);
    EXPECT_EQ(s.start(), (Vec2f{32, 192}));
    EXPECT_EQ(s.pos, s.start());
    EXPECT_EQ(s.goal(), (Vec2i{9, 2}));
    EXPECT_EQ(s.checkpoints.size(), 1u);
    EXPECT_EQ(s.pipes_in().size(), 1u);
    EXPECT_EQ(s.pipes_out()[0], (Vec2i{7, 2}));
    // A pipe's entrance is solid, so the hero stands on it rather than in it.
    EXPECT_TRUE(s.solid_at(4, 2));
    EXPECT_FALSE(s.solid_at(5, 2));
    // A 4-row level has no roofed columns.
    EXPECT_EQ(std::count(s.tunnel_cover().begin(), s.tunnel_cover().end(), true), 0);
}

TEST(RunSim, RoofedColumnsAreThoseWithGroundInTheTopRows) {
    TileRows rows(12, std::string(5, '.'));
    rows[0][1] = '#';  // a cave roof
    rows[5][3] = '#';  // ground raised to row 5
    rows[6][4] = '#';  // row 6 is below the roof rows of a 12-row level
    Sim s = load(rows);
    EXPECT_EQ(s.tunnel_cover(), (std::vector<bool>{false, true, false, true, false}));
}

TEST(RunSim, BadRowsAreMendedAtLoad) {
    Sim s = load({"S....", "##", "#######"});
    // The first row sets the width, here 5; the other rows are padded or cut to fit it.
    EXPECT_EQ(s.w(), 5);
    for (const std::string& r : s.rows()) EXPECT_EQ(r.size(), 5u);
    EXPECT_EQ(s.ch_at(4, 1), '.');  // padded with air
    EXPECT_EQ(s.ch_at(4, 2), '#');  // the long row is cut at the width
    for (int i = 0; i < 200; ++i) s.step(RIGHT);

    // A level without rows becomes one empty row, and without an S the hero starts at (0, 0).
    // Stepping it must still work.
    Sim empty = load({});
    EXPECT_EQ(empty.h(), 1);
    EXPECT_EQ(empty.w(), 0);
    EXPECT_EQ(empty.rows().size(), 1u);
    EXPECT_EQ(empty.pos, (Vec2f{0, 0}));
    for (int i = 0; i < 200; ++i) empty.step(i % 2 ? RIGHT : JUMP);
    EXPECT_EQ(empty.state, PlatState::play);
}

TEST(RunSim, JumpHeights) {
    struct Case {
        const char* what;
        double rise;
    };
    // Full jump with the key held, and a one-step tap.
    Sim s = load(FLAT);
    // One idle step settles the hero, so that on_ground is set and the ground height is known
    // before the jumps.
    s.step(NONE);
    ASSERT_TRUE(s.on_ground);
    const double ground = s.pos.y;
    Sim full = s.clone();
    double full_rise = rise_of(full, JUMP, ground);
    Sim tap = s.clone();
    // The key is down for this step only. The rise is still counted from the ground, so it
    // includes what this step gained.
    tap.step(JUMP);
    double tap_rise = rise_of(tap, NONE, ground);

    // A spring in front of the hero.
    Sim sp = load({"...........", "...........", "...........", "...........", "...........", "...........",
                   "...........", ".S..J......", "###########"});
    ASSERT_GT(run_until(sp, RIGHT, [](const Sim& x) { return has(x, PlatEvent::spring); }), 0);
    // Measured from where the hero is once the spring has fired, not from the floor; the stomp
    // below is measured the same way.
    double spring_rise = rise_of(sp, NONE, sp.pos.y, 80);

    // A stomp on a bug: fall onto it from high above.
    Sim st = load({"..S.", "....", "....", "....", "..e.", "####"});
    st.bugs[0].x = 160;  // under the hero
    int n = run_until(st, NONE, [](const Sim& x) { return has(x, PlatEvent::stomp); });
    ASSERT_GT(n, 0);
    double stomp_rise = rise_of(st, NONE, st.pos.y, 40);

    const Case cases[] = {
        {"full", full_rise}, {"tap", tap_rise}, {"spring", spring_rise}, {"stomp", stomp_rise}};
    // Pixels, in the order of the cases. A full jump clears about two and a half tiles, a spring
    // just over five.
    const double want[] = {161, 70, 329, 78};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(cases[i].rise, want[i], 3.0) << cases[i].what;
    EXPECT_EQ(st.hits, 0);
}

TEST(RunSim, SpringAndStompRisesIgnoreAReleasedKey) {
    Sim sp = load({"...........", "...........", "...........", "...........", "...........", "...........",
                   "...........", ".S..J......", "###########"});
    ASSERT_GT(run_until(sp, RIGHT, [](const Sim& x) { return has(x, PlatEvent::spring); }), 0);
    Sim held = sp.clone();
    held.jump_was_down = true;  // the key was down since before the spring
    double r_held = rise_of(held, JUMP, sp.pos.y, 80);
    double r_free = rise_of(sp, NONE, sp.pos.y, 80);
    // Exact equality, with no tolerance: the key must play no part at all in the rise.
    EXPECT_EQ(r_held, r_free);

    // Fall onto a bug with the key held, then release it during the bounce.
    Sim st = load({"..S.", "....", "....", "....", "..e.", "####"});
    st.bugs[0].x = 160;
    // Marks the key as held from before the fall, so JUMP here is not a fresh press.
    st.jump_was_down = true;
    ASSERT_GT(run_until(st, JUMP, [](const Sim& x) { return has(x, PlatEvent::stomp); }), 0);
    Sim kept = st.clone();
    const double from = st.pos.y;
    double r_kept = rise_of(kept, JUMP, from);
    // Letting go cuts an ordinary jump short, 70 px against 161, but must not shorten a bounce.
    double r_let_go = rise_of(st, NONE, from);
    EXPECT_EQ(r_kept, r_let_go);
    EXPECT_NEAR(r_kept, 78, 3.0);
}

TEST(RunSim, CoyoteTimeLastsSixAirSteps) {
    Sim s = load({"........", "........", "........", "........", "S.......", "###.....", "###....."});
    // Stops after the first step that ends off the ground; the steps below are counted from there.
    int n = run_until(s, RIGHT, [](const Sim& x) { return !x.on_ground; });
    ASSERT_GT(n, 0);
    for (int k = 1; k <= 8; ++k) {
        Sim c = s.clone();
        // Takes k - 1 more steps in the air, then presses jump on the next. With k = 6 that is
        // five steps and a press that still jumps; k = 7 comes too late.
        for (int i = 1; i < k; ++i) c.step(RIGHT);
        c.step({false, true, true, false});
        EXPECT_EQ(has(c, PlatEvent::jump), k <= 6) << "air step " << k;
    }
}

TEST(RunSim, JumpBufferKeepsAPressSixSteps) {
    // Fall from high up; find the landing step.
    const TileRows drop = {"S.", "..", "..", "..", "..", "..", "..", "##"};
    // The same level and inputs always land on the same step, so one trial fall gives the landing
    // step for the runs below.
    Sim probe = load(drop);
    int land = run_until(probe, NONE, [](const Sim& x) { return x.on_ground; });
    // Keeps land - before positive for the earliest press, 7 steps ahead.
    ASSERT_GT(land, 10);
    for (int before = 0; before <= 7; ++before) {
        // Press `before` steps ahead of the landing step and keep holding.
        Sim s = load(drop);
        // Idles up to the step before the press, so the first JUMP falls on step land - before.
        // For 5 that makes six steps, counting both the press and the landing; for 0 the press is
        // on the landing step itself.
        for (int i = 1; i < land - before; ++i) s.step(NONE);
        bool jumped = false;
        // Runs on for some steps past the landing, so a jump that came late would be seen as well.
        for (int i = 0; i <= before + 8 && !jumped; ++i) {
            s.step(JUMP);
            jumped = has(s, PlatEvent::jump);
        }
        EXPECT_EQ(jumped, before <= 5) << "pressed " << before << " steps before landing";
    }
}

TEST(RunSim, HoldingJumpGivesOneJump) {
    Sim s = load(FLAT);
    s.step(NONE);
    int jumps = 0;
    // Long enough for the hero to land again with the key still down, when a second jump could
    // wrongly start.
    for (int i = 0; i < 200; ++i) {
        s.step(JUMP);
        jumps += has(s, PlatEvent::jump);
    }
    EXPECT_EQ(jumps, 1);
    // A single step with the key up is enough to make the next press count as new.
    s.step(NONE);
    s.step(JUMP);
    EXPECT_TRUE(has(s, PlatEvent::jump));
}

TEST(RunSim, WallsAtBothEndsAndOpenAirAboveAndBelow) {
    Sim s = load({"S...", "####"});
    for (int i = 0; i < 120; ++i) s.step(LEFT);
    // The hero's middle stops 18 px from the edge on either side, so x stays within 18 to 238 in
    // this level of four columns.
    EXPECT_GE(s.pos.x, 18.0f);
    for (int i = 0; i < 120; ++i) s.step(RIGHT);
    EXPECT_LE(s.pos.x, 4 * 64 - 18.0f);
    s.step(JUMP);
    double r = rise_of(s, JUMP, 64);
    // The feet start at y 64, so a rise of 150 takes them to -86, well above the top row.
    EXPECT_GT(r, 150);  // nothing above the top row stops a jump
}

TEST(RunSim, PlanksAreOneWay) {
    const TileRows rows = {"........", "........", "........", "........",
                           "....====", ".S......", "########"};
    // From below: the jump passes up through the plank and lands on it.
    Sim s = load(rows);
    s.step(NONE);
    for (int i = 0; i < 20; ++i) s.step(RIGHT);
    // The plank's top is 128 px above the floor, within reach of a full jump of 161 but not of a
    // tap, so the key stays down.
    s.step({false, true, true, false});
    bool above = false;
    for (int i = 0; i < 60; ++i) {
        s.step({false, true, true, false});
        // Noted along the way, since the final height alone would not show that he rose past the
        // plank and came down onto it.
        above = above || s.pos.y < 4 * 64;
    }
    EXPECT_TRUE(above);
    EXPECT_TRUE(s.on_ground);
    EXPECT_EQ(s.pos.y, 4 * 64.0f);
    // Sideways: walking along the floor under the planks is never blocked.
    Sim w = load(rows);
    for (int i = 0; i < 80; ++i) w.step(RIGHT);
    EXPECT_GT(w.pos.x, 7 * 64.0f);
    EXPECT_EQ(w.pos.y, 5 * 64.0f + 64);
    // Feet more than 1 px below the plank's top at the start of a step fall through.
    Sim f = load(rows);
    f.pos = {5 * 64 + 32, 4 * 64 + 1.5f};
    f.vel = {0, 0};
    f.step(NONE);
    EXPECT_FALSE(f.on_ground);
    Sim g = load(rows);
    // Half a pixel is within the margin: the step lands him and puts his feet back at exactly 256.
    g.pos = {5 * 64 + 32, 4 * 64 + 0.5f};
    g.step(NONE);
    EXPECT_TRUE(g.on_ground);
    EXPECT_EQ(g.pos.y, 4 * 64.0f);
}

TEST(RunSim, FallingOutDiesAndRespawnsAfter54StepsAtTheLastFlag) {
    Sim s = load({"..........", "S..C......", "####......"});
    int n = run_until(s, RIGHT, [](const Sim& x) { return has(x, PlatEvent::die); });
    ASSERT_GT(n, 0);
    // Death comes only more than 220 px below the level's bottom edge, here past y 412.
    EXPECT_GT(s.pos.y, 3 * 64 + 220.0f);
    EXPECT_EQ(s.hearts, 3);  // a fall costs no heart
    EXPECT_EQ(s.hits, 0);
    EXPECT_EQ(s.deaths, 1);
    EXPECT_TRUE(s.checkpoints[0].got);
    // The hero stays dead for 53 steps whatever the input; the 54th, after the loop, brings him
    // back.
    for (int i = 1; i < 54; ++i) {
        s.step(RIGHT);
        ASSERT_EQ(s.state, PlatState::dead) << i;
    }
    s.step(RIGHT);
    EXPECT_EQ(s.state, PlatState::play);
    EXPECT_EQ(s.pos, (Vec2f{3 * 64 + 32, 128}));
    EXPECT_EQ(s.hearts, 3);
    // The clock is still full at the end of the respawn step, so none of the protection is used up
    // yet.
    EXPECT_DOUBLE_EQ(s.invuln_t, Sim::INVULN);
}

TEST(RunSim, HurtsInvulnerabilityAndTheThirdHurt) {
    Sim s = load({"..........", "S.^.......", "##########"});
    s.step(NONE);
    int n = run_until(s, RIGHT, [](const Sim& x) { return has(x, PlatEvent::hurt); });
    ASSERT_GT(n, 0);
    EXPECT_EQ(s.hearts, 2);
    EXPECT_DOUBLE_EQ(s.invuln_t, 1.4);
    EXPECT_EQ(s.vel, (Vec2f{-240, -420}));
    // Nothing hurts for 1.4 s: stand on the thorns.
    int hurts = 0;
    // 1.4 s is 84 steps, so 83 stay inside it. The position is set again each time because the
    // knockback would carry him off the thorns.
    for (int i = 0; i < 83; ++i) {
        s.pos = {2 * 64 + 32, 128};
        s.step(NONE);
        hurts += has(s, PlatEvent::hurt);
    }
    EXPECT_EQ(hurts, 0);
    // One heart left and no protection make the next touch the last one. Hurt and die then come in
    // the same step, and unlike a fall this takes the heart.
    s.hearts = 1;
    s.invuln_t = 0;
    s.pos = {2 * 64 + 32, 128};
    s.step(NONE);
    EXPECT_TRUE(has(s, PlatEvent::hurt));
    EXPECT_TRUE(has(s, PlatEvent::die));
    EXPECT_EQ(s.hearts, 0);
    EXPECT_EQ(s.state, PlatState::dead);
}

TEST(RunSim, StompFromAboveHurtFromTheSideOrARisingJump) {
    const TileRows rows = {"....", "....", "....", "....", ".S..", "####"};
    struct Case {
        const char* what;
        Vec2f pos, vel;
        bool stomp;
    };
    // The bug's box spans x 138..182, y 280..320.
    const Case cases[] = {
        {"falling onto it", {160, 279}, {0, 300}, true},
        {"falling from deep inside", {160, 310}, {0, 300}, false},
        {"falling too slowly", {160, 282}, {0, 0}, false},
        {"rising into it", {160, 290}, {0, -300}, false},
        {"walking into it", {125, 320}, {300, 0}, false},
    };
    for (const Case& c : cases) {
        // Each case needs its own sim, because a hurt would leave the hero protected in the next.
        // The level has no bug of its own, so the one added is bugs[0].
        Sim s = load(rows);
        s.bugs.push_back({160, 320, 1, true, 0});
        s.pos = c.pos;
        s.vel = c.vel;
        s.on_ground = false;
        s.step(NONE);
        EXPECT_EQ(has(s, PlatEvent::stomp), c.stomp) << c.what;
        EXPECT_EQ(has(s, PlatEvent::hurt), !c.stomp) << c.what;
        EXPECT_EQ(s.bugs[0].alive, !c.stomp) << c.what;
        if (c.stomp) {
            // The bounce speed is read unchanged after the step, so no gravity is added to it
            // within the step that sets it.
            EXPECT_FLOAT_EQ(s.vel.y, -620);
            EXPECT_DOUBLE_EQ(s.bugs[0].dead_t, 0.5);
        }
    }
}

TEST(RunSim, BugsTurnAtLedgesAndWallsAndWalkInEveryState) {
    Sim s = load({"..........", "S.........", "#...e...#.", "#########."});
    double lo = s.bugs[0].x, hi = lo;
    // With the hero's run over, the bug must go on walking.
    s.state = PlatState::done;
    // At 70 px a second this is 1400 px, enough to reach both walls. The left wall ends at x 64,
    // so the bug turns near 88; the right one starts at 512, so it turns near 488. The 2 px
    // allowed cover one step of about 1.17 px.
    for (int i = 0; i < 1200; ++i) {
        s.step(NONE);
        lo = std::min(lo, s.bugs[0].x);
        hi = std::max(hi, s.bugs[0].x);
    }
    // Walls in columns 0 and 8: it turns while the point 24 px ahead is in them.
    EXPECT_GE(lo, 64 + 24 - 2);
    EXPECT_LT(lo, 64 + 24 + 2);
    EXPECT_GT(hi, 8 * 64 - 24 - 2);
    EXPECT_LE(hi, 8 * 64 - 24 + 2);

    Sim l = load({"S.........", "..........", "...####...", ".........."});
    l.bugs.push_back({5 * 64 + 32, 128, -1, true, 0});
    // Starts outside any possible position, so the first step sets both ends.
    double llo = 1e9, lhi = -1e9;
    // The hero has no ground here, so he keeps falling, dying and coming back while the bug walks,
    // which covers those states as well.
    for (int i = 0; i < 1200; ++i) {
        l.step(NONE);
        llo = std::min(llo, l.bugs[0].x);
        lhi = std::max(lhi, l.bugs[0].x);
    }
    // On a short ledge from x 192 to 448 it walks to and fro, turning while
    // the point 24 px ahead would be over the edge.
    EXPECT_GE(llo, 192 + 24);
    // At a ledge the bug turns before the point ahead leaves the ground, so the slack is on the
    // inner side only, unlike at the walls.
    EXPECT_LT(llo, 192 + 24 + 2);
    EXPECT_GT(lhi, 448 - 24 - 2);
    EXPECT_LT(lhi, 448 - 24);
}

TEST(RunSim, WaspsFlyAFigureOfEightInEveryState) {
    Sim s = load({"S...w....w", "..........", "##########"});
    ASSERT_EQ(s.wasps.size(), 2u);
    EXPECT_DOUBLE_EQ(s.wasps[1].ph, 1.7);
    for (int f : {0, 37, 400}) {
        for (const PlatWasp& w : s.wasps) {
            double t = f * Sim::DT * 1.6 + w.ph;
            // The position depends only on the record and the frame. The vertical swing runs at
            // twice the rate of the horizontal one, which draws the eight.
            Vec2f p = Sim::wasp_pos(w, f);
            EXPECT_FLOAT_EQ(p.x, static_cast<float>(w.cx + std::sin(t) * 140.8));
            EXPECT_FLOAT_EQ(p.y, static_cast<float>(w.cy + std::sin(2 * t) * 32.0));
        }
    }
    // A stomped wasp hurts no more.
    Sim h = load({"S........", ".........", ".........", "#########"});
    PlatWasp w;
    w.cx = 300;
    w.cy = 100;
    // Zero widths keep the wasp still at (300, 100), so the hero can be placed against it exactly.
    w.ax = 0;
    w.ay = 0;
    h.wasps.push_back(w);
    h.pos = {300, 81};
    h.vel = {0, 200};
    h.step(NONE);
    EXPECT_TRUE(has(h, PlatEvent::stomp));
    h.vel = {0, 0};
    // Without protection, and set back into the wasp's place on each step, the hero could be
    // spared only because the wasp is dead.
    h.invuln_t = 0;
    for (int i = 0; i < 5; ++i) {
        h.pos = {300, 110};
        h.step(NONE);
        EXPECT_FALSE(has(h, PlatEvent::hurt));
    }
}

TEST(RunSim, EnemyRecordsMoveInFullPrecision) {
    // Only the hero's vectors are 32-bit: a bug's x adds up its 70/60 px
    // steps, and a wasp's path widths stay 2.2 and 0.5 tiles, in doubles.
    Sim s = load({"S..............................", "....w....................e.....",
                  "###############################"});
    double want = s.bugs[0].x;
    for (int i = 1; i <= 300; ++i) {
        s.step(NONE);
        // Repeats the sum in doubles in the same order, so the values can be compared exactly and
        // any rounding to 32 bits would show. The 350 px walked meet no wall or ledge, so the
        // direction stays -1.
        want += -1 * Sim::BUG_SPEED * Sim::DT;
        ASSERT_EQ(s.bugs[0].x, want) << "step " << i;
    }
    const PlatWasp& w = s.wasps[0];
    for (int f = 0; f < 2000; ++f) {
        double t = f * Sim::DT * 1.6 + w.ph;
        Vec2f p = Sim::wasp_pos(w, f);
        // Rounded to 32 bits once, at the end; rounding the widths or the angle earlier could
        // change the last digit.
        ASSERT_EQ(p.x, static_cast<float>(4 * 64 + 32 + std::sin(t) * 140.8)) << "frame " << f;
        ASSERT_EQ(p.y, static_cast<float>(64 + 32 + std::sin(2 * t) * 32.0)) << "frame " << f;
    }
}

TEST(RunSim, FireJetsArePhasedAndBurnOnlyWhenOn) {
    Sim s = load({"..........", "..........", "..........", "S.F.F.F...", "##########"});
    ASSERT_EQ(s.jets().size(), 3u);
    EXPECT_EQ(s.jets()[0].off, 0);
    EXPECT_EQ(s.jets()[1].off, 47);
    EXPECT_EQ(s.jets()[2].off, 94);
    const PlatJet& j = s.jets()[1];
    struct Case {
        int f;
        bool spark, on;
    };
    // This jet is 47 steps ahead. Frame 73 is phase 120, where the sparks begin; 103 is phase 150,
    // where the flame starts; 133 wraps round to phase 0 and is off. Frame 283 is phase 150 again,
    // one cycle later.
    const Case cases[] = {{0, false, false},  {72, false, false}, {73, true, false},   {102, true, false},
                          {103, false, true}, {132, false, true}, {133, false, false}, {283, false, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(Sim::jet_phase(j, c.f), (c.f + 47) % 180);
        EXPECT_EQ(Sim::jet_sparking(j, c.f), c.spark) << c.f;
        EXPECT_EQ(Sim::jet_on(j, c.f), c.on) << c.f;
    }
    // Stand in the flame of the first jet (off 0): hurt on step 150, not before.
    Sim t = load({"..........", "..........", "..........", "S.F.......", "##########"});
    t.pos = {2 * 64 + 32, 3 * 64 - 100};
    t.vel = {};
    int hurt_at = -1;
    for (int i = 1; i <= 179 && hurt_at < 0; ++i) {
        // Put back on every step, or gravity would pull him out of the flame's reach before it
        // lights.
        t.pos = {2 * 64 + 32, 3 * 64 - 100};
        t.vel = {};
        t.step(NONE);
        if (has(t, PlatEvent::hurt)) hurt_at = t.frame;
    }
    // The flame is tested against the frame number this step ends with, so the burn comes at 150
    // and not at 151.
    EXPECT_EQ(hurt_at, 150);
}

TEST(RunSim, PipesPairInReadingOrder) {
    Sim s = load({
        "..........",
        "S.........",
        "#T#T#t#t#T",
        "##########",
    });
    // Entrances are in columns 1, 3 and 9, exits in 5 and 7. Counted from the left, the second
    // entrance leads to the second exit, in column 7.
    s.pos = {3 * 64 + 32, 128};  // on the second entrance
    s.step(NONE);
    ASSERT_TRUE(s.on_ground);
    s.step(DOWN);
    EXPECT_EQ(s.state, PlatState::pipe);
    EXPECT_TRUE(has(s, PlatEvent::pipe));
    EXPECT_EQ(s.pipe_to, (Vec2f{7 * 64 + 32, 128}));
    const Vec2f at = s.pos;
    // After the step that entered, 27 more keep the hero in place and ignore the keys. The 28th
    // moves him to the exit, and the second phase then lasts 28 steps in the same way.
    for (int i = 1; i < 28; ++i) {
        s.step(RIGHT);
        ASSERT_EQ(s.pipe_phase, 0);
        ASSERT_EQ(s.pos, at);
    }
    s.step(NONE);
    EXPECT_TRUE(has(s, PlatEvent::pipe));
    EXPECT_EQ(s.pipe_phase, 1);
    EXPECT_EQ(s.pos, s.pipe_to);
    for (int i = 1; i < 28; ++i) s.step(NONE);
    EXPECT_EQ(s.state, PlatState::pipe);
    s.step(NONE);
    EXPECT_EQ(s.state, PlatState::play);
    // He comes out 66 px above the exit's top and still moving up, so he drops onto the pipe
    // afterwards.
    EXPECT_EQ(s.pos, (Vec2f{7 * 64 + 32, 128 - 66}));
    EXPECT_EQ(s.vel, (Vec2f{0, -200}));

    // The third entrance has no exit: an ordinary pipe.
    Sim x = load({"..........", "S.........", "#T#T#t#t#T", "##########"});
    x.pos = {9 * 64 + 32, 128};
    x.step(NONE);
    x.step(DOWN);
    EXPECT_EQ(x.state, PlatState::play);
}

TEST(RunSim, CheckpointsGoByColumn) {
    Sim s = load({"S.........", "..........", "..........", "..C.C.....", "##########"});
    // High above both flags in one step: the respawn ends at the later one.
    s.pos = {4 * 64 + 40, 10};
    s.vel = {};
    s.step(NONE);
    EXPECT_TRUE(s.checkpoints[0].got && s.checkpoints[1].got);
    EXPECT_EQ(std::count(s.events.begin(), s.events.end(), PlatEvent::flag), 2);
    EXPECT_EQ(s.respawn, (Vec2f{4 * 64 + 32, 256}));
}

TEST(RunSim, GemsAndTheGoal) {
    Sim s = load({".........", "S.oo...D.", "#########"});
    int n = run_until(s, RIGHT, [](const Sim& x) { return x.state == PlatState::done; });
    ASSERT_GT(n, 0);
    EXPECT_EQ(s.gems_taken, 2);
    EXPECT_TRUE(has(s, PlatEvent::goal));
    // Once done, steps change nothing but the frame and the enemies.
    uint64_t before = state_hash(s);
    int frame = s.frame;
    for (int i = 0; i < 30; ++i) s.step(JUMP);
    EXPECT_TRUE(s.events.empty());
    // The frame is part of the hash and does go on counting, so it is put back first. The level
    // has no enemies whose movement would show.
    s.frame = frame;
    EXPECT_EQ(state_hash(s), before);
}

TEST(RunSim, DeterministicAndClonesNeverChangeTheOriginal) {
    Gen gen;
    TileRows rows = gen.make(57, 0).rows;
    auto play = [&rows](int steps, Sim* mid) {
        Sim s = load(rows);
        zumro::Random r(99);
        for (int i = 0; i < steps; ++i) {
            uint32_t k = r.below(16);
            // Bit 8 forces right and cancels left, so 12 of the 16 values run right and the hero
            // gets along the level. Down is pressed only for 15, together with right and jump.
            s.step({(k & 1) != 0 && (k & 8) == 0, (k & 2) != 0 || (k & 8) != 0, (k & 4) != 0, k == 15});
            if (mid && i == steps / 2) *mid = s.clone();
        }
        return s;
    };
    Sim mid;
    // The first run is cloned halfway and the second is not, so equal hashes show both that play
    // repeats exactly and that cloning leaves the source alone.
    Sim a = play(3000, &mid);
    Sim b = play(3000, nullptr);
    EXPECT_EQ(state_hash(a), state_hash(b));
    EXPECT_GT(a.frame, 0);

    uint64_t at_mid = state_hash(mid);
    Sim c = mid.clone();
    EXPECT_TRUE(c.events.empty());
    EXPECT_EQ(state_hash(c), at_mid);
    for (int i = 0; i < 500; ++i) c.step(i % 30 < 20 ? RIGHT : JUMP);
    // Playing on with the copy must not reach back into its source, so gems, enemies and flags
    // have to be copied, not shared.
    EXPECT_EQ(state_hash(mid), at_mid);
    // Shows that the copy really moved on; otherwise the check above would prove nothing.
    EXPECT_NE(state_hash(c), at_mid);
    // Compares addresses, not contents. With the rows shared between clones, a write to them after
    // loading would change the level for all of them.
    EXPECT_EQ(&c.rows(), &mid.rows());  // the fixed parts are shared
}
