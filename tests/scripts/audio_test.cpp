// The sound manager's rules, headless, on a fake backend with a fake clock.
#include "scripts/audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "engine/scene_tree.h"
#include "scripts/assets.h"
#include "scripts/mixer_backend.h"
#include "scripts/world.h"
#include "tests/engine/ogg_fixture.h"
#include "tests/scripts/fake_sound_backend.h"

namespace fs = std::filesystem;
using zumro::AmbienceCounts;
using zumro::Assets;
using zumro::Audio;
using zumro::ResourceRoots;
using zumro::test::FakeSoundBackend;

namespace {

// A resource folder in a temporary directory, with a manager over it.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zumro_audio_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "res" / "audio");
        fs::create_directories(dir / "exe");
    }
    void TearDown() override {
        audio.reset();
        fs::remove_all(dir);
    }

    // A sound file: its text is its length in seconds, or "broken".
    void file(const std::string& rel, const std::string& text = "1.0") {
        fs::path p = dir / "res" / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }

    Audio& make(uint64_t seed = 7) {
        ResourceRoots roots{(dir / "res").string(), (dir / "exe").string()};
        audio = std::make_unique<Audio>(
            fake, [this] { return now_ms; }, seed,
            [roots](const std::string& p) { return Assets::fs_path(p, roots); });
        audio->start();
        return *audio;
    }

    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) {
            now_ms += static_cast<int64_t>(dt * 1000.0);
            audio->process(dt);
        }
    }

    int playing_fx() {
        int n = 0;
        for (int p : audio->sfx_pool()) n += fake.is_playing(p);
        return n;
    }

    fs::path dir;
    FakeSoundBackend fake;
    int64_t now_ms = 1000000;
    std::unique_ptr<Audio> audio;
};

}  // namespace

TEST_F(AudioTest, BusesAndTheirLevels) {
    Audio& a = make();
    EXPECT_EQ(fake.buses, (std::vector<std::string>{"Music", "SFX", "Ambience", "Voice"}));
    EXPECT_EQ(fake.limiters, 1);
    EXPECT_EQ(fake.limiter_threshold, -3.0f);
    EXPECT_EQ(fake.limiter_ceiling, -1.0f);
    a.setup_buses();  // again: nothing is added twice
    EXPECT_EQ(fake.buses.size(), 4u);
    EXPECT_EQ(fake.limiters, 1);

    struct Case {
        std::string bus;
        double level, duck_db, want_db;
    };
    for (Case c :
         {Case{"Music", 0.8, 0.0, -5.94}, Case{"Music", 0.8, -7.0, -12.94},
          Case{"SFX", 1.0, -7.0, -1.5 - 7.0 * 0.45}, Case{"Ambience", 0.8, -3.5, -1.94 - 2.0 - 3.5},
          Case{"Voice", 1.0, -7.0, 0.0}, Case{"Music", 0.0, -7.0, -80.0}, Case{"Music", 0.001, 0.0, -80.0},
          Case{"SFX", 1.7, 0.0, -1.5}, Case{"SFX", -1.0, 0.0, -80.0}}) {
        a.volumes[c.bus] = c.level;
        a.duck_db = c.duck_db;
        a.apply_volumes();
        EXPECT_NEAR(fake.bus_db[c.bus], c.want_db, 0.01)
            << c.bus << " at " << c.level << ", duck " << c.duck_db;
    }
    a.duck_db = 0.0;
    a.set_volume("Voice", 4.0);
    EXPECT_EQ(a.volumes["Voice"], 1.0);
}

TEST_F(AudioTest, IndexFromTheJsonFileOrTheFolders) {
    file("audio/sfx/s_disk_only.ogg");
    file("audio/music/m_disk.ogg");
    struct Case {
        std::string index;  // "" for no file
        std::vector<std::string> keys;
    };
    const std::vector<std::string> from_disk = {"m_disk", "s_disk_only"};
    for (const Case& c : std::vector<Case>{
             {R"({"audio":{"sfx":["s_a.ogg","s_b.ogg.import","notes.txt","s_c.wav"],"vo":["vo_hi.ogg"]}})",
              {"m_disk", "s_a", "s_b", "vo_hi"}},  // folders the index lacks come from the disk
             {R"({"audio":{"sfx":[],"music":[]}})", {}},
             {"", from_disk},
             {"{not json", from_disk},
             {"[1,2]", from_disk},
             {R"({"audio":[]})", from_disk},
             {R"({"other":{}})", from_disk},
         }) {
        fs::remove(dir / "res" / "assets_index.json");
        if (!c.index.empty()) std::ofstream(dir / "res" / "assets_index.json") << c.index;
        FakeSoundBackend fresh;
        ResourceRoots roots{(dir / "res").string(), (dir / "exe").string()};
        Audio a(
            fresh, [] { return int64_t{0}; }, 1,
            [roots](const std::string& p) { return Assets::fs_path(p, roots); });
        a.start();
        std::vector<std::string> keys;
        for (const auto& [k, path] : a.entries) keys.push_back(k);
        EXPECT_EQ(keys, c.keys) << c.index;
    }
    // Entries are resource paths; an index is read only for the standard root.
    std::ofstream(dir / "res" / "assets_index.json") << R"({"audio":{"sfx":["s_b.ogg.import"]}})";
    Audio& a = make();
    EXPECT_EQ(a.entries.at("s_b"), "res://audio/sfx/s_b.ogg");
    EXPECT_EQ(a.entries.at("m_disk"), "res://audio/music/m_disk.ogg");
    a.root = "res://other";
    a.reload();
    EXPECT_TRUE(a.entries.empty());
}

TEST_F(AudioTest, VariantsSortAsText) {
    for (const char* f : {"s_rock_land", "s_rock_land_2", "s_rock_land_10", "s_rock_land_big",
                          "s_rock_land_-3", "s_rock_land_", "s_rock_land_2a", "s_rock"})
        file(std::string("audio/sfx/") + f + ".ogg");
    Audio& a = make();
    EXPECT_EQ(a.variants("s_rock_land"),
              (std::vector<std::string>{"s_rock_land", "s_rock_land_-3", "s_rock_land_10", "s_rock_land_2"}));
    EXPECT_EQ(a.variants("s_rock_land_big"), std::vector<std::string>{"s_rock_land_big"});
    EXPECT_TRUE(a.variants("s_none").empty());
    // Effects are loaded at start, decoded and not looping.
    EXPECT_EQ(fake.takes.size(), 8u);
    for (const auto& t : fake.takes) EXPECT_FALSE(t.streamed || t.loop) << t.path;
}

TEST_F(AudioTest, LoadingRulesAndBrokenFiles) {
    for (const char* f : {"music/m_victory", "music/m_victory_ending", "music/m_defeat", "music/m_camp",
                          "ambience/a_cave", "vo/vo_hi"})
        file(std::string("audio/") + f + ".ogg");
    file("audio/sfx/s_bad.ogg", "broken");
    file("audio/sfx/s_good.ogg");
    Audio& a = make();
    struct Case {
        std::string key;
        bool loop;
    };
    for (Case c : {Case{"m_victory", false}, Case{"m_victory_ending", false}, Case{"m_defeat", false},
                   Case{"m_camp", true}, Case{"a_cave", true}, Case{"vo_hi", false}}) {
        int s = a.get_stream(c.key);
        ASSERT_NE(s, FakeSoundBackend::NONE) << c.key;
        EXPECT_EQ(fake.takes[static_cast<size_t>(s)].loop, c.loop) << c.key;
        EXPECT_TRUE(fake.takes[static_cast<size_t>(s)].streamed) << c.key;
    }
    // A broken take is not cached and stops nothing else; it is tried again on request.
    EXPECT_NE(a.get_stream("s_good"), FakeSoundBackend::NONE);
    std::string bad = (dir / "res/audio/sfx/s_bad.ogg").string();
    EXPECT_EQ(fake.load_calls[bad], 1);
    EXPECT_EQ(a.sfx("bad"), "");
    EXPECT_EQ(fake.load_calls[bad], 2);
    EXPECT_EQ(a.sfx("good"), "s_good");
    EXPECT_EQ(a.get_stream("s_missing"), FakeSoundBackend::NONE);
    // Loaded takes are kept.
    a.get_stream("m_camp");
    EXPECT_EQ(fake.load_calls[(dir / "res/audio/music/m_camp.ogg").string()], 1);
}

TEST_F(AudioTest, EffectRules) {
    for (const char* f : {"s_dig_dirt", "s_dig_dirt_2", "s_star_earn", "s_lava_hiss", "m_full_key"})
        file(std::string("audio/sfx/") + f + ".ogg");
    Audio& a = make();
    // Fallbacks, then the event as a full key.
    EXPECT_EQ(a.sfx("level_complete"), "s_star_earn");
    EXPECT_EQ(a.sfx("steam_hiss"), "s_lava_hiss");
    EXPECT_EQ(a.sfx("m_full_key"), "m_full_key");
    EXPECT_EQ(a.sfx("nothing"), "");
    // Volume: at most 0.02 is silence; 0.5 is about -9.02 dB; pitch jitters by 3 %.
    EXPECT_EQ(a.sfx("dig_dirt", 0.02), "");
    EXPECT_EQ(playing_fx(), 3);
    now_ms += 1000;
    std::string k = a.sfx("dig_dirt", 0.5, 1.5);
    EXPECT_TRUE(k == "s_dig_dirt" || k == "s_dig_dirt_2");
    auto& p = fake.at(a.sfx_pool()[3]);
    EXPECT_NEAR(p.volume_db, -9.02, 0.01);
    EXPECT_GE(p.pitch, 1.5f * 0.97f);
    EXPECT_LE(p.pitch, 1.5f * 1.03f);
    // The gap per event: 30 ms later is too soon, unless the gap is 0.
    now_ms += 30;
    EXPECT_EQ(a.sfx("dig_dirt"), "");
    EXPECT_NE(a.sfx("dig_dirt", 1.0, 1.0, 0), "");
    now_ms += 60;
    EXPECT_NE(a.sfx("dig_dirt"), "");
    // Both takes come up.
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        now_ms += 100;
        for (int q : a.sfx_pool()) fake.stop(q);
        seen.insert(a.sfx("dig_dirt"));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"s_dig_dirt", "s_dig_dirt_2"}));
}

TEST_F(AudioTest, ThirteenthEffectIsDropped) {
    file("audio/sfx/s_boom.ogg");
    Audio& a = make();
    for (int i = 0; i < 12; ++i) {
        now_ms += 100;
        ASSERT_EQ(a.sfx("boom"), "s_boom") << i;
    }
    std::vector<int> plays;
    for (int q : a.sfx_pool()) plays.push_back(fake.at(q).plays);
    now_ms += 100;
    EXPECT_EQ(a.sfx("boom"), "");
    EXPECT_FALSE(a.play_exact("s_boom"));
    std::vector<int> after;
    for (int q : a.sfx_pool()) after.push_back(fake.at(q).plays);
    EXPECT_EQ(after, plays);  // nothing cut off or restarted
    EXPECT_EQ(playing_fx(), 12);
    // The dropped request still counts for the gap.
    fake.stop(a.sfx_pool()[0]);
    now_ms += 30;
    EXPECT_EQ(a.sfx("boom"), "");
    EXPECT_TRUE(a.play_exact("s_boom", 0.0));  // no gap for exact plays; silence is -80 dB
    EXPECT_LE(fake.at(a.sfx_pool()[0]).volume_db, -80.0f);
    EXPECT_FALSE(a.play_exact("s_none"));
}

TEST_F(AudioTest, MusicCrossFades) {
    file("audio/music/m_menu_main.ogg");
    file("audio/music/m_camp.ogg");
    Audio& a = make();
    a.play_music("m_menu_main");
    int first = a.music_front();
    EXPECT_EQ(fake.file_of(first), "m_menu_main.ogg");
    EXPECT_EQ(fake.at(first).volume_db, -60.0f);
    frames(48);  // 0.8 s of a 1.6 s fade, in dB
    EXPECT_NEAR(fake.at(first).volume_db, -30.0, 0.5);
    frames(60);
    EXPECT_EQ(fake.at(first).volume_db, 0.0f);
    EXPECT_EQ(a.music_playing(), "m_menu_main");
    int plays = fake.at(first).plays;
    a.play_music("m_menu_main");  // the same piece: nothing
    EXPECT_EQ(a.music_front(), first);
    EXPECT_EQ(fake.at(first).plays, plays);

    a.play_music("m_camp");
    int second = a.music_front();
    EXPECT_NE(second, first);
    frames(48);
    EXPECT_NEAR(fake.at(first).volume_db, -30.0, 0.5);
    EXPECT_NEAR(fake.at(second).volume_db, -30.0, 0.5);
    // Back before the fade ends: the fading player is taken over, and not stopped later.
    a.play_music("m_menu_main");
    EXPECT_EQ(a.music_front(), first);
    EXPECT_EQ(fake.at(first).volume_db, -60.0f);
    frames(120);
    EXPECT_TRUE(fake.is_playing(first));
    EXPECT_EQ(fake.at(first).volume_db, 0.0f);
    EXPECT_FALSE(fake.is_playing(second));

    a.play_music("");
    frames(120);
    EXPECT_FALSE(fake.is_playing(first));
    EXPECT_EQ(a.music_playing(), "");
    a.play_music("m_menu_main");  // after silence it comes back
    EXPECT_TRUE(fake.is_playing(a.music_front()));
    // A piece without takes lets the music fall silent, but is remembered.
    a.play_music("m_none", 0.0);
    EXPECT_EQ(a.music_current, "m_none");
    EXPECT_EQ(a.music_playing(), "");
    EXPECT_FALSE(fake.is_playing(first) || fake.is_playing(second));
}

// The music test's rows: exactly the take asked for, never another take of
// its piece; a take that is not there falls silent and is remembered.
TEST_F(AudioTest, MusicTakeIsExactlyThatTake) {
    file("audio/music/m_menu_main.ogg");
    file("audio/music/m_menu_main_2.ogg");
    Audio& a = make();
    for (int i = 0; i < 16; ++i) {
        a.music_current = "";
        a.play_music_take(i % 2 ? "m_menu_main_2" : "m_menu_main", 0.3);
        EXPECT_EQ(fake.file_of(a.music_front()), i % 2 ? "m_menu_main_2.ogg" : "m_menu_main.ogg");
        EXPECT_TRUE(fake.is_playing(a.music_front()));
    }
    int front = a.music_front();
    a.play_music_take("m_menu_main_2");  // already the piece: nothing
    EXPECT_EQ(a.music_front(), front);
    a.play_music_take("m_menu_main_3", 0.0);
    frames(30);  // the earlier takes' fades end
    EXPECT_EQ(a.music_current, "m_menu_main_3");
    EXPECT_FALSE(fake.is_playing(a.music_front()));
    EXPECT_FALSE(fake.is_playing(front));
}

TEST_F(AudioTest, AmbienceBeds) {
    for (const char* f : {"a_cave", "a_surface", "a_lava", "a_water"})
        file(std::string("audio/ambience/") + f + ".ogg");
    Audio& a = make();
    for (const char* k : {"a_cave", "a_surface", "a_lava", "a_water"}) {
        int p = a.amb_player(k);
        ASSERT_NE(p, FakeSoundBackend::NONE) << k;
        EXPECT_TRUE(fake.is_playing(p));
        EXPECT_EQ(fake.at(p).volume_db, -80.0f);
        EXPECT_EQ(a.amb_target[k], 0.0);
    }
    EXPECT_EQ(a.amb_player("a_gas"), FakeSoundBackend::NONE);

    AmbienceCounts lava;
    lava.lava = 50;
    a.set_ambience(false, true, lava);
    std::map<std::string, double> want = {{"a_cave", 0},   {"a_surface", 0.8}, {"a_water", 0},
                                          {"a_lava", 1.0}, {"a_gas", 0},       {"a_fire", 0}};
    for (const auto& [k, v] : want) EXPECT_EQ(a.amb_target[k], v) << k;
    AmbienceCounts some;
    some.water = 25;
    some.fire = 3;
    some.gas = 5;
    a.set_ambience(true, false, some);
    EXPECT_EQ(a.amb_target["a_cave"], 0.9);
    EXPECT_EQ(a.amb_target["a_water"], 0.5);
    EXPECT_EQ(a.amb_target["a_fire"], 0.25);
    EXPECT_EQ(a.amb_target["a_gas"], 0.2);

    a.set_ambience(false, true, lava);
    auto level = [&](const char* k) {
        float db = fake.at(a.amb_player(k)).volume_db;
        return db > -79.0f ? std::pow(10.0, db / 20.0) : 0.0;
    };
    frames(74);
    EXPECT_LT(level("a_lava"), 0.999);
    frames(1);  // 75 frames at 60 a second: 1.25 s
    EXPECT_NEAR(level("a_lava"), 1.0, 1e-4);
    EXPECT_NEAR(level("a_surface"), 0.8, 1e-4);
    a.set_ambience(false, false, {});
    frames(75);
    EXPECT_EQ(fake.at(a.amb_player("a_lava")).volume_db, -80.0f);
    // A reload restarts the beds at silence.
    a.reload();
    EXPECT_EQ(fake.at(a.amb_player("a_lava")).volume_db, -80.0f);
}

TEST_F(AudioTest, VoiceDucksTheOtherBuses) {
    file("audio/vo/vo_short.ogg", "1.2");
    file("audio/vo/vo_long.ogg", "2.0");
    Audio& a = make();
    double music0 = fake.bus_db["Music"];
    struct Case {
        std::string id;
        double voice_level, duck;
    };
    for (Case c : {Case{"short", 1.0, -3.5}, Case{"long", 1.0, -7.0}, Case{"long", 0.05, 0.0}}) {
        a.set_volume("Voice", c.voice_level);
        ASSERT_TRUE(a.say(c.id, 0.0, true));
        frames(60);
        EXPECT_NEAR(a.duck_db, c.duck, 1e-9) << c.id;
        EXPECT_NEAR(fake.bus_db["Music"], music0 + c.duck, 0.01) << c.id;
        EXPECT_NEAR(fake.bus_db["SFX"], -1.5 + c.duck * 0.45, 0.01) << c.id;
        fake.finish(a.voice_player());
        frames(60);
        EXPECT_EQ(a.duck_db, 0.0);
    }
    // In at 30 dB a second, out at 12.
    a.set_volume("Voice", 1.0);
    a.say("long", 0.0, true);
    frames(6, 0.05);
    EXPECT_NEAR(a.duck_db, -7.0, 1e-9);
    a.stop_voice();
    frames(5, 0.05);
    EXPECT_NEAR(a.duck_db, -4.0, 1e-9);
}

TEST_F(AudioTest, VoiceLines) {
    for (const char* f : {"vo_hero_dig", "vo_a", "vo_b", "vo_c"}) file(std::string("audio/vo/") + f + ".ogg");
    Audio& a = make();
    int v = a.voice_player();
    EXPECT_TRUE(a.has_voice("hero_dig"));
    EXPECT_FALSE(a.has_voice("none"));
    EXPECT_FALSE(a.say("none"));
    EXPECT_TRUE(a.say("hero_dig"));
    EXPECT_EQ(a.voice_current, "hero_dig");
    fake.finish(v);
    now_ms += 3000;
    EXPECT_FALSE(a.say("hero_dig"));  // within the default 8 s
    now_ms += 5000;
    EXPECT_TRUE(a.say("hero_dig"));
    // While a line plays: refused, unless it interrupts.
    EXPECT_FALSE(a.say("a"));
    EXPECT_TRUE(a.say("a", 8.0, true));
    EXPECT_EQ(fake.file_of(v), "vo_a.ogg");

    // Queued lines follow one another, each when the previous ends.
    a.say_queue("b");
    a.say_queue("c");
    a.say_queue("none");  // no takes: not queued
    EXPECT_EQ(a.voice_queue.size(), 2u);
    fake.finish(v);
    EXPECT_EQ(fake.file_of(v), "vo_b.ogg");
    EXPECT_TRUE(fake.is_playing(v));
    fake.finish(v);
    EXPECT_EQ(fake.file_of(v), "vo_c.ogg");
    fake.finish(v);
    EXPECT_FALSE(fake.is_playing(v));
    // Nothing plays: say_queue starts at once.
    a.say_queue("b");
    EXPECT_EQ(a.voice_current, "b");
    // stop_voice drops the queue, and the stopped line starts nothing.
    a.say_queue("c");
    a.stop_voice();
    EXPECT_EQ(a.voice_current, "");
    EXPECT_TRUE(a.voice_queue.empty());
    EXPECT_FALSE(fake.is_playing(v));
    // say_exact: no gap, clears the queue, names the line without its prefix.
    a.say("a", 0, true);
    a.say_queue("b");
    EXPECT_TRUE(a.say_exact("vo_a"));
    EXPECT_EQ(a.voice_current, "a");
    EXPECT_TRUE(a.voice_queue.empty());
    EXPECT_FALSE(a.say_exact("vo_none"));
}

TEST(AudioScan, CountsHazardsAroundACell) {
    struct World {
        int w = 60, h = 40;
        int get_cell(int x, int y) const {
            if (x < 0 || y < 0 || x >= w || y >= h) return zumro::DigMaterials::BEDROCK;
            if (y < 10) return zumro::DigMaterials::WATER;
            if (y == 20) return x < 30 ? zumro::DigMaterials::LAVA : zumro::DigMaterials::GAS;
            if (x == 50) return zumro::DigMaterials::FIRE;
            return 0;
        }
    } world;
    // At the top-left corner only the 19 x 10 cells of water inside the world count.
    AmbienceCounts corner = Audio::scan_around(world, 0, 0);
    EXPECT_EQ(corner.water, 19 * 10);
    EXPECT_EQ(corner.lava + corner.gas + corner.fire, 0);
    // In the middle the square is 37 x 37 cells.
    AmbienceCounts mid = Audio::scan_around(world, 30, 20);
    EXPECT_EQ(mid.water, 37 * 8);  // rows 2..9
    EXPECT_EQ(mid.lava, 18);       // x 12..29 on row 20
    EXPECT_EQ(mid.gas, 19);        // x 30..48
    EXPECT_EQ(mid.fire, 0);        // x 50 is outside 12..48
    AmbienceCounts small = Audio::scan_around(world, 50, 20, 1);
    EXPECT_EQ(small.fire, 2);
    EXPECT_EQ(small.gas, 3);
}

// The manager on the real mixer, rendered offline: takes end by themselves
// and the voice queue moves on through the mixer's end notifications.
TEST_F(AudioTest, OnTheMixer) {
    auto ogg = [&](const std::string& rel, double seconds) {
        fs::path p = dir / "res" / rel;
        fs::create_directories(p.parent_path());
        ASSERT_TRUE(zumro::test::write_file(
            p.string(), zumro::test::encode_ogg(zumro::test::sine(440, seconds, 48000, 0.3f), 2, 48000)));
    };
    ogg("audio/sfx/s_dig.ogg", 0.05);
    ogg("audio/vo/vo_one.ogg", 0.1);
    ogg("audio/vo/vo_two.ogg", 0.1);
    ogg("audio/ambience/a_cave.ogg", 0.5);
    file("audio/music/m_broken.ogg", "broken");
    zumro::audio::Mixer mix({.rate = 48000, .open_device = false, .stream_thread = false});
    zumro::MixerBackend backend(mix);
    ResourceRoots roots{(dir / "res").string(), (dir / "exe").string()};
    Audio a(
        backend, [this] { return now_ms; }, 3,
        [roots](const std::string& p) { return Assets::fs_path(p, roots); });
    a.start();
    EXPECT_EQ(mix.bus_count(), 5);
    ASSERT_EQ(mix.effects(zumro::audio::Mixer::MASTER).size(), 1u);
    EXPECT_EQ(mix.effects(zumro::audio::Mixer::MASTER)[0].kind, zumro::audio::EffectKind::Limiter);
    EXPECT_NEAR(mix.bus_volume_db(mix.find_bus("Music")), -5.94, 0.01);
    EXPECT_EQ(a.sfx("dig"), "s_dig");
    a.play_music("m_broken");  // does not load: silence, and nothing else stops
    a.say_queue("one");
    a.say_queue("two");
    EXPECT_EQ(a.voice_current, "one");
    a.set_ambience(true, false, {});
    std::vector<float> buf(2 * 480);
    std::vector<std::string> heard;
    float loudest = 0;
    for (int i = 0; i < 60; ++i) {  // 0.6 s in 10 ms blocks
        mix.render(buf.data(), 480);
        backend.update(0.0);
        now_ms += 10;
        a.process(0.01);
        if (heard.empty() || heard.back() != a.voice_current) heard.push_back(a.voice_current);
        for (float x : buf) loudest = std::max(loudest, std::abs(x));
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"one", "two"}));
    EXPECT_FALSE(a.voice_playing());
    EXPECT_FALSE(backend.is_playing(a.sfx_pool()[0]));
    EXPECT_TRUE(backend.is_playing(a.amb_player("a_cave")));  // the bed loops on
    EXPECT_GT(loudest, 0.05f);
    EXPECT_LT(loudest, 0.9f);
}

TEST(AudioScan, OnTheDigWorld) {
    using zumro::dig::World;
    static_assert(zumro::DigMaterials::WATER == World::WATER && zumro::DigMaterials::LAVA == World::LAVA &&
                  zumro::DigMaterials::GAS == World::GAS && zumro::DigMaterials::FIRE == World::FIRE &&
                  zumro::DigMaterials::BEDROCK == World::BEDROCK);
    World w;
    w.setup(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) w.set_cell(x, y, World::AIR);
    w.set_cell(0, 0, World::WATER);
    w.set_cell(3, 2, World::LAVA);
    w.set_cell(18, 18, World::GAS);
    w.set_cell(19, 0, World::FIRE);  // just outside the square
    w.set_cell(63, 47, World::FIRE);
    AmbienceCounts c = Audio::scan_around(w, 0, 0);
    EXPECT_EQ(c.water, 1);
    EXPECT_EQ(c.lava, 1);
    EXPECT_EQ(c.gas, 1);
    EXPECT_EQ(c.fire, 0);
    EXPECT_EQ(Audio::scan_around(w, 63, 47).fire, 1);
}

// The manager as the shell holds it: a node in the tree, on the sound device.
TEST_F(AudioTest, AsANodeOnTheDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    fs::create_directories(dir / "res/audio/vo");
    ASSERT_TRUE(
        zumro::test::write_file((dir / "res/audio/vo/vo_hi.ogg").string(),
                                zumro::test::encode_ogg(zumro::test::sine(440, 0.1, 48000, 0.3f), 2, 48000)));
    ResourceRoots roots{(dir / "res").string(), (dir / "exe").string()};
    zumro::SceneTree tree;
    Audio* a = tree.root()->add_child(
        std::make_unique<Audio>(std::make_unique<zumro::MixerBackend>(), Audio::ClockMs{}, std::nullopt,
                                [roots](const std::string& p) { return Assets::fs_path(p, roots); }));
    tree.advance(0.0);
    EXPECT_EQ(a->name, "Audio");
    ASSERT_TRUE(a->has_voice("hi"));
    ASSERT_TRUE(a->say("hi"));
    // One frame at once: on a busy machine the whole line may be over before
    // the first sleep ends.
    tree.advance(0.01);
    double deepest = a->duck_db;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (a->voice_playing() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        tree.advance(0.01);
        tree.end_frame();
        deepest = std::min(deepest, a->duck_db);
    }
    EXPECT_FALSE(a->voice_playing());
    EXPECT_LT(deepest, 0.0);  // it ducked while the line played
}
