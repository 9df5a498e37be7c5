// The run scene's feedback on a recording sound service and music bus:
// landings, the events' sounds, particles, shake, flash and vibration, the
// gem chain, footsteps, fire jets, the level's music and ambience, the
// muffling filter and what leaving undoes.
#include "platformer/run_feedback.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/platformer/run_fixture.h"

namespace zumro::plat::test {
namespace {

// One frame; 78 of them make up the 1.3 s of the gem chain.
constexpr double DT = 1.0 / 60;

// A hero standing on flat ground, no jets.
Sim standing() {
    Sim s;
    s.load_rows({"....................", "S...........D.......", "####################"});
    // A few idle steps settle the hero on the ground, so that a landing depends on what the test
    // says about the moment before. The events are cleared because after_step acts on whatever is
    // in the list.
    for (int i = 0; i < 5; ++i) s.step({});
    s.events.clear();
    return s;
}

// fx holds pointers to sound and bus and a callback into buzzes, so it has to stay the last
// member: members are built in the order they are declared and torn down in reverse. The callback
// captures this, so a Bench must not be copied or moved. With hosted false both services are null
// while buzz still works. The fixed seed makes the random values repeat.
struct Bench {
    FakeSound sound;
    FakeBus bus;
    std::vector<int> buzzes;
    RunFeedback fx;
    explicit Bench(bool hosted = true)
        : fx({.sound = hosted ? &sound : nullptr,
              .bus = hosted ? &bus : nullptr,
              .buzz = [this](int ms) { buzzes.push_back(ms); },
              .seed = 5}) {}
};

TEST(RunFeedback, Landings) {
    struct Case {
        double vy;
        const char* sound;  // nullptr: nothing at all
        double vol;
        size_t puffs;
        int buzz;
        double shake;
    };
    // The cases sit on both sides of the thresholds: a landing counts above 220, turns heavy above
    // 700 and shakes above 760. The volume 0.2 + vy / 1800 stops at 0.6, reached at 720. The buzz
    // fits 10 + vy / 60 cut to a whole number, so 700 gives 21.
    for (const Case& c : std::vector<Case>{{220, nullptr, 0, 0, 0, 0},
                                           {221, "plat_land_light", 0.2 + 221 / 1800.0, 4, 13, 0},
                                           {700, "plat_land_light", 0.2 + 700 / 1800.0, 8, 21, 0},
                                           {701, "plat_land_heavy", 0.2 + 701 / 1800.0, 8, 21, 0},
                                           {760, "plat_land_heavy", 0.6, 8, 22, 0},
                                           {761, "plat_land_heavy", 0.6, 8, 22, 5},
                                           {1000, "plat_land_heavy", 0.6, 10, 26, 5}}) {
        SCOPED_TRACE(c.vy);
        Bench b;
        const Sim s = standing();
        // The last two arguments tell how things stood before the step: whether the hero was on
        // the ground, and his falling speed. They are passed in because s already shows the state
        // after the contact.
        b.fx.after_step(s, false, c.vy);
        if (!c.sound) {
            EXPECT_TRUE(b.sound.played.empty());
            EXPECT_TRUE(b.fx.particles.empty());
            EXPECT_TRUE(b.buzzes.empty());
            continue;
        }
        ASSERT_EQ(b.sound.played.size(), 1u);
        EXPECT_EQ(b.sound.played[0].name, c.sound);
        EXPECT_NEAR(b.sound.played[0].vol, c.vol, 1e-9);
        EXPECT_EQ(b.fx.particles.size(), c.puffs);
        EXPECT_EQ(b.buzzes, std::vector<int>{c.buzz});
        EXPECT_EQ(b.fx.shake, c.shake);
    }
    // Already standing before the step: no landing.
    Bench b;
    b.fx.after_step(standing(), true, 900);
    EXPECT_TRUE(b.sound.played.empty());
}

TEST(RunFeedback, EventsSoundShakeFlashAndBuzz) {
    struct Case {
        PlatEvent e;
        const char* sound;
        double vol;
        size_t particles;
        double shake, flash;
        std::vector<int> buzz;
    };
    // The particle counts are sums of separate bursts, such as 8 + 20 for the spring.
    for (const Case& c : std::vector<Case>{{PlatEvent::jump, "jump_land", 0.5, 4, 0, 0, {}},
                                           {PlatEvent::stomp, "plat_stomp", 0.9, 10 + 8, 6, 0, {25}},
                                           {PlatEvent::hurt, "plat_hurt", 0.9, 0, 14, 1, {80}},
                                           {PlatEvent::die, "player_death", 0.9, 0, 22, 1, {160}},
                                           {PlatEvent::spring, "plat_spring", 0.8, 8 + 20, 4, 0, {}},
                                           {PlatEvent::pipe, "plat_splash", 0.7, 0, 0, 0, {}},
                                           {PlatEvent::flag, "star_earn", 0.7, 18 + 20, 0, 0, {}},
                                           {PlatEvent::goal, "star_earn", 1.0, 20 + 30, 5, 0, {}}}) {
        SCOPED_TRACE(Sim::event_word(c.e));
        Bench b;
        Sim s = standing();
        s.events = {c.e};
        // On the ground before the step and with speed 0, so no landing adds a sound or a puff to
        // the event's own.
        b.fx.after_step(s, true, 0);
        ASSERT_EQ(b.sound.played.size(), 1u);
        const FakeSound::Sfx& p = b.sound.played[0];
        EXPECT_EQ(p.name, c.sound);
        EXPECT_EQ(p.vol, c.vol);
        EXPECT_EQ(p.gap, 60);
        // The pitch varies by up to 1.5 % either way, so a range is checked.
        EXPECT_GE(p.pitch, 0.985);
        EXPECT_LE(p.pitch, 1.015);
        EXPECT_EQ(b.fx.particles.size(), c.particles);
        EXPECT_EQ(b.fx.shake, c.shake);
        EXPECT_EQ(b.fx.flash, c.flash);
        EXPECT_EQ(b.buzzes, c.buzz);
    }
}

TEST(RunFeedback, StandAloneThereIsNoSoundButEverythingElse) {
    Bench b(false);
    Sim s = standing();
    // Together with the landing at 800 below, the hit and the gem fall into a single step.
    s.events = {PlatEvent::hurt, PlatEvent::gem};
    s.gems_taken = 1;
    b.fx.after_step(s, false, 800);
    b.fx.level_loaded(flat_level(0, 0), 0);
    b.fx.music_mood(1, true);
    b.fx.finished({0, 0}, true, true);
    b.fx.left();
    EXPECT_TRUE(b.sound.played.empty());
    EXPECT_TRUE(b.sound.music.empty());
    EXPECT_EQ(b.bus.adds, 0);
    EXPECT_EQ(b.fx.flash, 1);
    // The strongest shake wins and they do not add up: 5 from the landing, 14 from the hit and 7
    // from the finish leave 14.
    EXPECT_EQ(b.fx.shake, 14);
    EXPECT_FALSE(b.fx.particles.empty());
    // The landing comes first, 10 + 800 / 60 = 23, then the events in their order: 80 for the hit,
    // 12 for the gem. The finish adds none.
    EXPECT_EQ(b.buzzes, (std::vector<int>{23, 80, 12}));
}

TEST(RunFeedback, AGemChainRisesInPitchAndRunsOut) {
    // Seven gems a tile apart: each taken well within 1.3 s of the one before.
    Bench b;
    Sim s;
    s.load_rows({"........................", "S.ooooooo...........D...", "########################"});
    std::vector<size_t> added;
    std::vector<Color> colours;
    // The limit of 300 steps lets the test fail instead of hang if the hero does not reach all the
    // gems.
    for (int i = 0; i < 300 && s.gems_taken < 7; ++i) {
        // Read before the step, like the footing and speed that after_step needs. The second count
        // is taken before move_particles, which removes particles that have run out and would
        // spoil the difference.
        const size_t before = b.fx.particles.size();
        const bool ground = s.on_ground;
        const double vy = s.vel.y;
        s.step({.right = true});
        b.fx.after_step(s, ground, vy);
        b.fx.decay(DT);
        if (std::count(s.events.begin(), s.events.end(), PlatEvent::gem)) {
            added.push_back(b.fx.particles.size() - before);
            colours.push_back(b.fx.particles.back().c);
        }
        b.fx.move_particles(DT);
    }
    std::vector<double> pitches;
    for (const FakeSound::Sfx& p : b.sound.played)
        if (p.name == "diamond_pick") {
            pitches.push_back(p.pitch);
            EXPECT_EQ(p.gap, 0) << "every gem of a burst sounds";
            EXPECT_EQ(p.vol, 0.7);
        }
    // The pitches are 1, 9/8, 5/4, 3/2, 5/3 and 2, a pentatonic scale up to the octave. The
    // seventh gem shows that it stays at 2.0.
    EXPECT_EQ(pitches, (std::vector<double>{1.0, 1.125, 1.25, 1.5, 1.667, 2.0, 2.0}));
    // The sparkle grows with the chain (11 .. 17), plus the ring of 20.
    EXPECT_EQ(added, (std::vector<size_t>{31, 32, 33, 34, 35, 36, 37}));
    // By the gems taken: 1 -> pink, 2 -> gold, 3 -> blue, ...
    EXPECT_TRUE(colours[0].r == 1.0f && colours[0].g == 0.55f);
    EXPECT_TRUE(colours[2].r == 0.5f && colours[2].g == 0.85f);

    // 1.3 s without a gem: the chain is over and starts again at 1.0.
    for (int i = 0; i < 78; ++i) b.fx.decay(DT);
    EXPECT_EQ(b.fx.gem_chain, 0);
    s.events = {PlatEvent::gem};
    b.fx.after_step(s, true, 0);
    EXPECT_EQ(b.sound.played.back().pitch, 1.0);
}

TEST(RunFeedback, FootstepsFollowTheSpeedAndTheGround) {
    // Measures the time between two footsteps in ticks of 1 ms and returns -1 if three do not come
    // within 3 s. The first footstep is left out, as it depends on the timer's starting value and
    // not on the speed.
    auto interval = [](double speed) {
        Bench b;
        Sim s = standing();
        s.vel.x = static_cast<float>(speed);
        std::vector<double> at;
        for (int i = 0; i < 3000 && at.size() < 3; ++i) {
            b.fx.footsteps(0.001, s, true, 0, 0);
            if (b.sound.played.size() > at.size()) at.push_back(i * 0.001);
        }
        return at.size() < 3 ? -1.0 : at[2] - at[1];
    };
    // A footstep comes every 70 px, which at 340 is 0.206 s. At 100 it would be 0.7 s, cut to
    // 0.42. The tolerance is a tick and a half.
    EXPECT_NEAR(interval(340), 70 / 340.0, 0.0015);
    EXPECT_NEAR(interval(100), 0.42, 0.0015) << "the upper clamp";
    EXPECT_EQ(interval(59), -1) << "too slow for steps";

    // The land picks the surface until the cover passes 0.5: at exactly 0.5 land 3 still sounds of
    // snow, at 0.51 land 2 sounds of stone.
    for (auto [land, cover, kind] : std::vector<std::tuple<int, double, const char*>>{{0, 0, "grass"},
                                                                                      {1, 0, "grass"},
                                                                                      {2, 0, "sand"},
                                                                                      {3, 0.5, "snow"},
                                                                                      {4, 0, "grass"},
                                                                                      {2, 0.51, "stone"}}) {
        Bench b;
        Sim s = standing();
        s.vel.x = 300;
        // Half a second in all, longer than the longest interval of 0.42 s, so a footstep is due
        // whatever the surface.
        for (int i = 0; i < 10; ++i) b.fx.footsteps(0.05, s, true, cover, land);
        ASSERT_FALSE(b.sound.played.empty());
        EXPECT_EQ(b.sound.played[0].name, std::string("plat_step_") + kind);
        EXPECT_EQ(b.sound.played[0].vol, 0.12);
    }
    // Not in play, or in the air: silence, and the timer waits at 0.12 s.
    Bench b;
    Sim s = standing();
    s.vel.x = 300;
    b.fx.footsteps(0.05, s, false, 0, 0);
    s.on_ground = false;
    b.fx.footsteps(0.05, s, true, 0, 0);
    EXPECT_TRUE(b.sound.played.empty());
    EXPECT_EQ(b.fx.step_t, 0.12);
}

TEST(RunFeedback, ParticlesFlyFallAndFade) {
    Bench b;
    b.fx.ring({100, 100}, Color(1, 0.5f, 0.4f));
    ASSERT_EQ(b.fx.particles.size(), 20u);
    EXPECT_EQ(b.fx.particles[0].c.a, 0.9f);
    // Twenty particles share the circle, so number 5 is 5 / 20 of a turn round and flies straight
    // down at 230. Number 0 flies to the right, and 0.1 s take it from 100 to 123.
    EXPECT_NEAR(b.fx.particles[5].v.x, 0, 1e-3) << "a quarter turn, y down";
    EXPECT_NEAR(b.fx.particles[5].v.y, 230, 1e-3);
    b.fx.move_particles(0.1);
    EXPECT_NEAR(b.fx.particles[0].p.x, 123, 1e-3);
    b.fx.sparkle({0, 0}, 3, Color(0.2f, 0.4f, 0.6f, 0.1f));
    // The sparkle sets the alpha to 1 whatever the colour brings, here 0.1.
    EXPECT_EQ(b.fx.particles.back().c, Color(0.2f, 0.4f, 0.6f, 1));
    b.fx.puff({0, 0}, 1);
    // A copy, since move_particles changes the list. The puff's gravity adds 120 * 0.2 = 24 to its
    // speed.
    const Particle puff = b.fx.particles.back();
    EXPECT_EQ(puff.g, 120);
    b.fx.move_particles(0.2);
    EXPECT_NEAR(b.fx.particles.back().v.y, puff.v.y + 24, 1e-3) << "gravity first";
    // By now the ring has lived 0.1 + 0.2 + 0.46 = 0.76 s, the sparkle and the puff 0.66 s.
    b.fx.move_particles(0.46);
    EXPECT_TRUE(b.fx.particles.empty()) << "every kind has lived out its life";
}

TEST(RunFeedback, FireJetsWhooshAndSparkOnlyNearTheHero) {
    for (int far : {0, 1}) {
        SCOPED_TRACE(far);
        // The vent ends up in column gap + 1, which is 3 or 15 tiles from the start: 192 px when
        // near, 960 px when far.
        const std::string gap(far ? 14 : 2, '.');
        RunFixture f({level_of(0, 0, {"S" + gap + "..........D", "#" + gap + "F##########"})});
        RunFlow& fl = f.make();
        ASSERT_TRUE(f.until(RunMode::play));
        int sparks = 0;
        // Frame 160 lies past the ignition, so the sparks and the whoosh both fall inside the
        // loop.
        while (fl.sim.frame < 160) {
            // Looking just at what was added behind the old end counts a spark once, though it
            // lives on for several frames.
            const size_t before = fl.fx.particles.size();
            fl.process(DT);
            for (size_t i = before; i < fl.fx.particles.size(); ++i)
                sparks += fl.fx.particles[i].c == Color(1, 0.65f, 0.2f, 1);
        }
        if (far) {
            EXPECT_EQ(f.sound.count("fire_whoosh"), 0);
            EXPECT_EQ(sparks, 0);
        } else {
            EXPECT_EQ(f.sound.count("fire_whoosh"), 1) << "on the step of ignition";
            EXPECT_EQ(sparks, 10) << "every third frame of the half second of sparks";
        }
    }
}

TEST(RunFeedback, APipeTripSplashesTwice) {
    // T is the mouth under the hero's feet, t the exit eight columns to the right.
    RunFixture f({level_of(0, 0, {"S.........D.", "T#######t###"})});
    RunFlow& fl = f.make();
    ASSERT_TRUE(f.until(RunMode::play));
    f.frames(5);
    // Down stays held during the trip and after it. The 60 frames outlast the two halves of 0.45
    // s, 54 frames together, and the count of 2 shows that the exit does not take the hero back
    // in.
    f.hold({.down = true});
    f.frames(60);
    EXPECT_EQ(f.sound.count("plat_splash"), 2);
    EXPECT_EQ(fl.sim.state, PlatState::play);
}

TEST(RunFeedback, MusicAndAmbienceByLandAndTimeOfDay) {
    struct Case {
        int land;
        const char* theme;
        const char* music;
        double birds, wind, crickets;
    };
    // Night swaps the land's tune for a shared one, dusk does not. Birds belong to lands 0 and 1
    // and fall silent at night, the wind blows in 2 to 4 by day and by night, and the crickets
    // join in at night.
    for (const Case& c : std::vector<Case>{{0, "day", "m_plat0", 0.2, 0, 0},
                                           {1, "dusk", "m_plat1", 0.2, 0, 0},
                                           {1, "night", "m_plat_night", 0, 0, 0.2},
                                           {2, "day", "m_plat2", 0, 0.2, 0},
                                           {3, "night", "m_plat_night", 0, 0.2, 0.2},
                                           {4, "dusk", "m_plat4", 0, 0.2, 0}}) {
        SCOPED_TRACE(std::string(c.theme) + " " + std::to_string(c.land));
        Bench b;
        b.fx.level_loaded(flat_level(0, c.land, c.theme), c.land);
        ASSERT_EQ(b.sound.music.size(), 1u);
        EXPECT_EQ(b.sound.music[0], std::make_pair(std::string(c.music), 1.6));
        EXPECT_EQ(b.sound.amb["a_birds"], c.birds);
        EXPECT_EQ(b.sound.amb["a_wind"], c.wind);
        EXPECT_EQ(b.sound.amb["a_crickets"], c.crickets);
        // Checked before the value is read: operator[] on a map adds a missing key with 0, which
        // would hide that the sea had not been set.
        EXPECT_EQ(b.sound.amb.count("a_sea"), 1u);
        EXPECT_EQ(b.sound.amb["a_sea"], 0);
    }
}

TEST(RunFeedback, AFinishedLevelCelebrates) {
    struct Case {
        bool last_of_table, last_in_world;
        const char* music;
        size_t particles;
        double shake;
    };
    // The last level of a world adds seven fireworks, each a ring of 20 and a sparkle of 14: 30 +
    // 7 * 34 = 268. Ending the whole table on top of that changes the music.
    for (const Case& c : std::vector<Case>{{false, false, "m_victory", 30, 0},
                                           {false, true, "m_victory", 30 + 7 * (20 + 14), 7},
                                           {true, true, "m_victory_ending", 30 + 7 * (20 + 14), 7}}) {
        Bench b;
        b.fx.finished({500, 300}, c.last_of_table, c.last_in_world);
        ASSERT_EQ(b.sound.played.size(), 1u);
        EXPECT_EQ(b.sound.played[0].name, "level_complete");
        EXPECT_EQ(b.sound.played[0].vol, 1.0);
        EXPECT_EQ(b.sound.played[0].pitch, 1.0);
        EXPECT_EQ(b.sound.music.back(), std::make_pair(std::string(c.music), 0.4));
        EXPECT_EQ(b.fx.particles.size(), c.particles);
        EXPECT_EQ(b.fx.shake, c.shake);
        // The fireworks burst above the hero.
        for (const Particle& p : b.fx.particles) {
            // Nothing has moved the particles yet, so these are the places where they start: at
            // most 260 to the side and at least 50 above the hero. The 0.001 takes up float
            // rounding.
            EXPECT_LE(std::fabs(p.p.x - 500), 260.001);
            EXPECT_LE(p.p.y, 250.001);
        }
    }
}

TEST(RunFeedback, TheMusicIsMuffledUnderRoofsAndWhilePaused) {
    Bench b;
    b.bus.buses = {"Master", "SFX"};
    // A missing bus is no error. Nothing is stored as failed either, so a later call finds the bus
    // once it exists.
    b.fx.music_mood(0, false);
    EXPECT_EQ(b.bus.adds, 0) << "no music bus yet";
    b.bus.buses.push_back("Music");
    b.fx.music_mood(0, false);
    ASSERT_EQ(b.bus.adds, 1);
    // Music stands third in the list, hence index 2.
    EXPECT_EQ(b.bus.effects[0].bus, 2);
    EXPECT_EQ(b.bus.cutoff(), 20000);
    // The cutoff falls in a straight line with the cover: 20000 - 0.5 * 19100 = 10450, and 900
    // under a full roof. Pausing gives 900 whatever the cover, and the last row shows that the
    // filter opens again.
    for (auto [cover, paused, cutoff] : std::vector<std::tuple<double, bool, float>>{
             {0.5, false, 10450}, {1, false, 900}, {0, true, 900}, {0.2, true, 900}, {0, false, 20000}}) {
        b.fx.music_mood(cover, paused);
        EXPECT_FLOAT_EQ(b.bus.cutoff(), cutoff);
    }
    EXPECT_EQ(b.bus.adds, 1) << "made once";
    // Leaving removes the filter and quiets the beds.
    b.sound.amb = {{"a_birds", 0.2}, {"a_wind", 0.2}, {"a_sea", 0.2}, {"a_crickets", 0.2}, {"a_cave", 0.9}};
    b.fx.left();
    EXPECT_EQ(b.bus.removes, 1);
    EXPECT_TRUE(b.bus.effects.empty());
    EXPECT_EQ(b.sound.amb,
              (std::map<std::string, double>{
                  {"a_birds", 0}, {"a_wind", 0}, {"a_sea", 0}, {"a_crickets", 0}, {"a_cave", 0.9}}));
    // A bus that is gone by then is left alone.
    Bench g;
    g.fx.music_mood(0, false);
    // Drops every bus but the first, and with it the one that carries the filter. Removing by the
    // remembered index would now reach a bus that is not there.
    g.bus.buses.resize(1);
    g.fx.left();
    EXPECT_EQ(g.bus.removes, 0);
}

TEST(RunFeedback, ThePausePanelDullsTheMusicAtOnce) {
    RunFixture f({flat_level(0, 0)});
    RunFlow& fl = f.make();
    ASSERT_TRUE(f.until(RunMode::play));
    EXPECT_EQ(f.bus.cutoff(), 20000);
    f.press(Key::ESCAPE);
    // One frame after the key is enough: the cutoff jumps to 900 without easing.
    fl.process(DT);
    EXPECT_EQ(f.bus.cutoff(), 900);
    f.press(Key::ESCAPE);
    fl.process(DT);
    EXPECT_EQ(f.bus.cutoff(), 20000);
    // Leaving has to take the filter off, since the bus lives on after the scene and would stay
    // muffled.
    fl.exit();
    EXPECT_TRUE(f.bus.effects.empty());
}

TEST(RunFeedback, ShakeAndFlashEaseOff) {
    Bench b;
    b.fx.shake = 22;
    b.fx.flash = 1;
    b.fx.decay(0.1);
    // The shake first loses 40 a second and is then damped by exp(-4 dt): (22 - 4) * exp(-0.4).
    // The flash goes down by 2.2 a second, 1 - 0.22 = 0.78.
    EXPECT_NEAR(b.fx.shake, 18 * std::exp(-0.4), 1e-9);
    EXPECT_NEAR(b.fx.flash, 0.78, 1e-9);
    // The steady loss brings both to exactly 0, which damping alone would just approach, and they
    // stop there instead of turning negative.
    for (int i = 0; i < 60; ++i) b.fx.decay(DT);
    EXPECT_EQ(b.fx.shake, 0);
    EXPECT_EQ(b.fx.flash, 0);
}

}  // namespace
}  // namespace zumro::plat::test
