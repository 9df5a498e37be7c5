// The dig scene's sound direction over a fake sound service and a fake
// clock: the hero rule, the diamond streak, the music by state with its
// holds, the ambience scan and the voices of the digger's state.
#include "scripts/dig_sound.h"

#include <gtest/gtest.h>

#include <set>

#include "scripts/pabo.h"
#include "scripts/rocks.h"
#include "scripts/run.h"
#include "tests/scripts/dig_fixture.h"

using namespace zumro::dig;
using namespace zumro::dig::test;

namespace {

struct FakeService : SoundService {
    std::set<std::string> music;  // keys with takes
    std::vector<std::string> effects, lines, played;
    std::string current;
    bool voice_busy = false;
    struct Amb {
        bool under, surface;
        zumro::AmbienceCounts c;
    };
    std::vector<Amb> amb;
    std::string sfx(const std::string& key, double, double, int) override {
        effects.push_back(key);
        return key;
    }
    bool say(const std::string& id, double, bool interrupt) override {
        if (voice_busy && !interrupt) return false;
        lines.push_back(id);
        return true;
    }
    void play_music(const std::string& name) override {
        played.push_back(name);
        current = name;
    }
    std::string music_current() const override { return current; }
    bool has_music(const std::string& name) override { return music.count(name) > 0; }
    void set_ambience(bool u, bool s, const zumro::AmbienceCounts& c) override { amb.push_back({u, s, c}); }
    void stop_voice() override {}
};

struct Rig {
    World world = boxed(448, 720);
    Rocks rocks{&world, 1};
    Pabo pabo{&world, &rocks.bodies};
    zumro::Progress progress;
    Run run;
    DigSceneState f;
    FakeService svc;
    int64_t now = 1'000'000;
    DigSoundDirection sound{&svc, &f, [this] { return now; }, 3};

    Rig() {
        f.mode = "play";
        run.start(progress, 1);
        run.in_camp = false;
        pabo.pos = {800, 4.0 * 120};  // 12 m deep
        pabo.on_ground = true;
    }
    DigBodies bodies() { return {&world, &pabo, &rocks, nullptr, &run}; }
    // Frames of the music decisions and ambience, `seconds` long.
    void frames(double seconds) {
        DigBodies b = bodies();
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 100)); ++i) {
            now += 10;
            sound.update_audio(0.01, b);
        }
    }
    // When the music last changed, in seconds from now back.
    std::string playing() const { return svc.current; }
};

}  // namespace

TEST(DigSoundDirection, HeroRemarksAreSpacedAndOnlyInPlayWhileAlive) {
    Rig r;
    EXPECT_TRUE(r.sound.say_hero("hero_dig", 20, 1));
    r.now += 7999;
    EXPECT_FALSE(r.sound.say_hero("hero_land", 8, 1));  // within 8 s of the last remark
    EXPECT_TRUE(r.sound.say("bank", 14));               // a narrator line is not held back
    r.now += 1;
    EXPECT_TRUE(r.sound.say_hero("hero_land", 8, 1));
    r.now += 9000;
    EXPECT_FALSE(r.sound.say_hero("hero_land", 8, 0));  // chance 0
    r.f.dead_t = 1;
    EXPECT_FALSE(r.sound.say_hero("hero_land", 8, 1));
    r.f.dead_t = 0;
    r.f.mode = "pause";
    EXPECT_FALSE(r.sound.say_hero("hero_land", 8, 1));
    r.f.mode = "play";
    r.svc.voice_busy = true;  // a remark never cuts in, and a refused one is not remembered
    EXPECT_FALSE(r.sound.say_hero("hero_land", 8, 1));
    r.svc.voice_busy = false;
    EXPECT_TRUE(r.sound.say_hero("hero_land", 8, 1));
    EXPECT_EQ(r.svc.lines, (std::vector<std::string>{"hero_dig", "bank", "hero_land", "hero_land"}));
}

TEST(DigSoundDirection, ThreeDiamondsInSixSecondsAskForTheStreakLine) {
    Rig r;
    r.sound.last_hero_voice_ms = r.now;  // keep the hero's own diamond remark out of the way
    r.sound.diamond_voice();
    r.now += 2000;
    r.sound.diamond_voice();
    r.now += 3000;
    r.svc.voice_busy = true;
    r.sound.diamond_voice();  // the line cannot start: the streak keeps growing
    EXPECT_EQ(r.sound.diamond_times.size(), 3u);
    r.svc.voice_busy = false;
    r.now += 500;
    r.sound.diamond_voice();
    EXPECT_EQ(r.svc.lines, (std::vector<std::string>{"hero_many"}));
    EXPECT_TRUE(r.sound.diamond_times.empty());
    r.now += 10000;
    r.sound.diamond_voice();  // alone: the hero's remark, under the hero rule
    r.now += 7000;
    r.sound.diamond_voice();
    EXPECT_EQ(r.sound.diamond_times.size(), 1u);  // older than 6 s are dropped
}

TEST(DigSoundDirection, MusicByStateWithItsFallbacks) {
    struct Case {
        std::set<std::string> music;
        std::string mode;
        int row;
        bool in_camp, danger, dev;
        std::string want;
    };
    const std::set<std::string> all = {"m_camp", "m_victory", "m_tension", "m_mine_deep", "m_mine_shallow"};
    const Case cases[] = {
        {all, "play", 120, false, false, false, "m_mine_shallow"},
        {all, "play", 170, false, false, false, "m_mine_deep"},  // 25 m
        {all, "play", 169, false, false, false, "m_mine_shallow"},
        {{"m_mine_shallow"}, "play", 400, false, false, false, "m_mine_shallow"},
        {{"m_mine_deep"}, "play", 100, false, false, false, "m_mine_deep"},
        {{"m_camp"}, "play", 400, false, false, false, ""},  // neither: the music fades out
        {all, "play", 400, false, true, false, "m_tension"},
        {{"m_mine_deep", "m_camp"}, "play", 400, false, true, false, "m_mine_deep"},  // no tension take
        {all, "play", 60, true, true, false, "m_camp"},
        {all, "brief", 400, false, false, false, "m_camp"},
        {all, "result", 400, false, false, false, "m_victory"},
        {{"m_camp"}, "result", 400, false, false, false, "m_camp"},
        {all, "play", 400, false, true, true, ""},  // developer runs have no music
    };
    for (const Case& c : cases) {
        Rig r;
        r.svc.music = c.music;
        r.f.mode = c.mode;
        r.f.dev_mode = c.dev;
        r.pabo.pos.y = 4.0 * c.row + 1;
        r.run.in_camp = c.in_camp;
        if (c.danger) r.run.air = 0.2 * r.run.air_max;
        EXPECT_EQ(r.sound.music_for_state(r.bodies()), c.want) << c.mode << " row " << c.row;
    }
    Rig r;  // the pause screen keeps the last wish
    r.svc.music = all;
    r.sound.music_want = "m_mine_deep";
    r.f.mode = "pause";
    EXPECT_EQ(r.sound.music_for_state(r.bodies()), "m_mine_deep");
    r.f.mode = "play";  // tension wished by a creature
    r.sound.wish_tension(6);
    EXPECT_EQ(r.sound.music_for_state(r.bodies()), "m_tension");
    r.now += 6001;
    EXPECT_EQ(r.sound.music_for_state(r.bodies()), "m_mine_shallow");
}

TEST(DigSoundDirection, AWishIsObeyedAfterItsHoldAndTensionLingers) {
    Rig r;
    r.svc.music = {"m_tension", "m_mine_shallow", "m_camp"};
    r.frames(1.1);
    EXPECT_EQ(r.playing(), "");  // decisions at 0, 0.4, 0.8: not yet
    r.frames(0.2);
    EXPECT_EQ(r.playing(), "m_mine_shallow");  // the fourth decision, 1.2 s after the first
    r.run.air = 0.1 * r.run.air_max;
    r.frames(1.3);
    EXPECT_EQ(r.playing(), "m_mine_shallow");
    r.frames(0.3);
    EXPECT_EQ(r.playing(), "m_tension");
    r.run.air = r.run.air_max;  // the danger ends: the tension lingers 6 s
    r.frames(5.9);
    EXPECT_EQ(r.playing(), "m_tension");
    r.run.air = 0.1 * r.run.air_max;  // flips back: the count starts again
    r.frames(0.4);
    r.run.air = r.run.air_max;
    r.frames(5.9);
    EXPECT_EQ(r.playing(), "m_tension");
    r.frames(0.4);
    EXPECT_EQ(r.playing(), "m_mine_shallow");

    // Muting fades the music out between 1.2 and 1.6 s after the key.
    r.sound.muted_music = true;
    r.frames(1.15);
    EXPECT_EQ(r.playing(), "m_mine_shallow");
    r.frames(0.5);
    EXPECT_EQ(r.playing(), "");
    EXPECT_EQ(r.svc.played.back(), "");
}

TEST(DigSoundDirection, AmbienceScansAroundTheDiggerFourTimesASecond) {
    Rig r;
    fill(r.world, 195, 100, 204, 104, WATER);  // 50 water cells near the feet's column 200
    fill(r.world, 300, 100, 305, 104, LAVA);   // out of the square
    r.pabo.pos = {800, 4.0 * 110};
    r.frames(1.0);
    ASSERT_EQ(r.svc.amb.size(), 4u);
    EXPECT_EQ(r.svc.amb[0].c.water, 50);
    EXPECT_EQ(r.svc.amb[0].c.lava, 0);
    EXPECT_TRUE(r.svc.amb[0].under);
    EXPECT_FALSE(r.svc.amb[0].surface);
    struct Case {
        int row;
        bool under, surface;
    };
    for (Case c : {Case{87, true, false}, Case{86, false, false}, Case{83, false, false},
                   Case{80, false, false}, Case{79, false, true}}) {
        r.svc.amb.clear();
        r.pabo.pos.y = 4.0 * c.row + 2;
        r.frames(0.25);
        ASSERT_FALSE(r.svc.amb.empty());
        EXPECT_EQ(r.svc.amb.back().under, c.under) << c.row;
        EXPECT_EQ(r.svc.amb.back().surface, c.surface) << c.row;
    }
    r.f.mode = "shop";  // every screen fades every bed out
    r.svc.amb.clear();
    r.pabo.pos.y = 440;
    r.frames(0.25);
    EXPECT_FALSE(r.svc.amb.back().under || r.svc.amb.back().surface);
    EXPECT_EQ(r.svc.amb.back().c.water, 0);
}

TEST(DigSoundDirection, FootstepsAndTheStateVoices) {
    Rig r;
    DigBodies b = r.bodies();
    r.pabo.vel = {120, 0};
    for (int i = 0; i < 60; ++i) r.sound.footsteps(1.0 / 60, b, false);
    EXPECT_EQ(std::count(r.svc.effects.begin(), r.svc.effects.end(), "step"), 4);  // every 0.3 s
    r.svc.effects.clear();
    for (int i = 0; i < 60; ++i) r.sound.footsteps(1.0 / 60, b, true);  // the puppet counts its own
    EXPECT_TRUE(r.svc.effects.empty());

    r.pabo.vel = {0, 0};
    r.sound.last_hero_voice_ms = -1'000'000;
    for (int i = 0; i < 25 * 60 + 1; ++i) {
        r.now += 16;
        r.sound.footsteps(1.0 / 60, b, true);
    }
    EXPECT_EQ(r.svc.lines, (std::vector<std::string>{"hero_idle"}));
    r.f.dig_held = true;  // digging is not idling
    r.sound.footsteps(1.0 / 60, b, true);
    EXPECT_EQ(r.sound.voice_idle_t, 0);
    r.f.dig_held = false;

    r.svc.lines.clear();
    r.pabo.gas_t = 0.5;
    r.pabo.on_ground = false;
    r.pabo.vel = {0, 800};
    r.now += 9000;
    r.sound.footsteps(1.0 / 60, b, true);
    EXPECT_EQ(r.svc.lines, (std::vector<std::string>{"gas", "hero_scared"}));
    r.svc.lines.clear();
    r.pabo.in_water = true;
    r.pabo.gas_t = 0;
    r.now += 9000;
    r.sound.footsteps(1.0 / 60, b, true);
    EXPECT_TRUE(r.svc.lines.empty());
}

TEST(DigSoundDirection, NoServicePlaysNothing) {
    DigSceneState f;
    f.mode = "play";
    DigSoundDirection quiet(nullptr, &f);
    quiet.sfx("step");
    EXPECT_FALSE(quiet.say("bank"));
    EXPECT_FALSE(quiet.say_hero("hero_dig", 1, 1));
    EXPECT_EQ(quiet.first_music({"m_camp"}), "");
    EXPECT_EQ(DigSoundPort::dig_sound(SAND), "dig_sand");
    EXPECT_EQ(DigSoundPort::dig_sound(DIAMOND), "dig_rock");
    EXPECT_EQ(DigSoundPort::dig_sound(FALLING), "dig_dirt");
}
