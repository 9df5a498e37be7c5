// The run scene's rules with fakes around them: a recording sound service
// and music bus, a progress record in a temporary folder, a touch overlay
// the test holds, and small level tables written as tile rows.
//
//   RunFixture f({flat_level(1, 0)});      // a table of one level
//   f.make();                               // hosted: sound, progress, bus
//   f.until(RunMode::play);                 // past the intro
//   f.frames(10, Keys{.right = true});
//   EXPECT_EQ(f.sound.count("jump_land"), 1);
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platformer/look.h"
#include "platformer/run_flow.h"
#include "platformer/run_ports.h"
#include "scripts/progress.h"

namespace zumro::plat::test {

// A colour written as the Parts write it, "ff4d3a".
constexpr Color hex(uint32_t v, float a = 1) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a};
}

struct FakeSound : RunSound {
    struct Sfx {
        std::string name;
        double vol = 0, pitch = 0;
        int gap = 0;
    };
    std::vector<Sfx> played;
    std::vector<std::pair<std::string, double>> music;  // key, fade
    std::map<std::string, double> amb;

    void sfx(const std::string& name, double vol, double pitch, int gap_ms) override {
        played.push_back({name, vol, pitch, gap_ms});
    }
    void play_music(const std::string& name, double fade) override { music.emplace_back(name, fade); }
    void set_ambience(const std::string& bed, double level) override { amb[bed] = level; }

    int count(const std::string& name) const {
        return static_cast<int>(
            std::count_if(played.begin(), played.end(), [&](const Sfx& s) { return s.name == name; }));
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Sfx& s : played) out.push_back(s.name);
        return out;
    }
};

struct FakeBus : MusicBus {
    struct Effect {
        int bus = 0;
        uint32_t id = 0;
        float cutoff = 0;
    };
    std::vector<std::string> buses = {"Master", "Music", "SFX"};
    std::vector<Effect> effects;
    uint32_t next_id = 7;
    int adds = 0, removes = 0;

    int find_bus(const std::string& name) const override {
        for (size_t i = 0; i < buses.size(); ++i)
            if (buses[i] == name) return static_cast<int>(i);
        return -1;
    }
    bool bus_valid(int bus) const override { return bus >= 0 && bus < static_cast<int>(buses.size()); }
    uint32_t add_lowpass(int bus, float cutoff_hz) override {
        ++adds;
        effects.push_back({bus, next_id, cutoff_hz});
        return next_id++;
    }
    void set_cutoff(uint32_t effect, float cutoff_hz) override {
        for (Effect& e : effects)
            if (e.id == effect) e.cutoff = cutoff_hz;
    }
    bool has_effect(int bus, uint32_t effect) const override {
        return std::any_of(effects.begin(), effects.end(),
                           [&](const Effect& e) { return e.bus == bus && e.id == effect; });
    }
    void remove_effect(int bus, uint32_t effect) override {
        ++removes;
        std::erase_if(effects, [&](const Effect& e) { return e.bus == bus && e.id == effect; });
    }
    float cutoff() const { return effects.empty() ? -1 : effects.front().cutoff; }
};

// The run mode's picture folder as the look's loader sees it: empty unless
// a test puts a picture in it. Installed for the object's lifetime.
class FakePictures {
public:
    FakePictures() {
        Look::reset();
        Look::set_loader([this](const std::string& path) {
            auto it = _files.find(path);
            return it == _files.end() ? LookPicture{} : LookPicture{it->second, nullptr};
        });
    }
    ~FakePictures() {
        Look::set_loader(nullptr);
        Look::reset();
    }
    FakePictures(const FakePictures&) = delete;
    FakePictures& operator=(const FakePictures&) = delete;

    // An empty folder again, and nothing cached.
    void clear() {
        _files.clear();
        Look::reset();
    }
    // A picture `name` of w x h; its texture id. The look's cache forgets
    // what it looked for so far (it remembers misses).
    uint32_t add(const std::string& name, int w = 64, int h = 64) {
        Look::reset();
        const uint32_t id = _next++;
        _files["res://art/plat/" + name + ".png"] = TextureRef{id, w, h, true};
        return id;
    }

private:
    std::map<std::string, TextureRef> _files;
    uint32_t _next = 100;
};

// A level record over tile rows, numbered as entry g of its table.
inline PlatLevel level_of(int g, int world, TileRows rows, std::string theme = "day", std::string name = "") {
    PlatLevel lv;
    lv.n = g + 1;
    lv.world = world;
    lv.name = name.empty() ? "مرحلة " + std::to_string(g + 1) : name;
    lv.theme = std::move(theme);
    lv.gems = 0;
    for (const std::string& r : rows) lv.gems += static_cast<int>(std::count(r.begin(), r.end(), 'o'));
    lv.rows = std::move(rows);
    return lv;
}

// Flat ground with two gems on the way and the goal twelve tiles from the
// start: holding right takes both and finishes in about 2.3 s. A third gem
// high in the air (with_sky_gem) cannot be reached.
inline TileRows flat_rows(bool with_sky_gem = false) {
    return {with_sky_gem ? "......o.............." : "....................", "....................",
            "S..o..o.....D.......", "####################"};
}

// Level 0 of world w (flat, gems on the way).
inline PlatLevel flat_level(int g, int world, std::string theme = "day") {
    return level_of(g, world, flat_rows(), std::move(theme));
}

// The step inputs the keys of a frame hold.
struct Keys {
    bool left = false, right = false, jump = false, down = false;
};

class RunFixture {
public:
    std::vector<PlatLevel> levels;
    FakeSound sound;
    FakeBus bus;
    std::string dir;
    std::unique_ptr<Progress> progress;
    std::vector<int> buzzes;
    int leaves = 0, arranges = 0;
    std::optional<TouchView> touch;  // none: no overlay
    std::unique_ptr<RunFlow> flow;

    explicit RunFixture(std::vector<PlatLevel> table) : levels(std::move(table)) {
        char pattern[] = "/tmp/zumro-runflow-XXXXXX";
        dir = std::string(mkdtemp(pattern)) + "/";
        progress = std::make_unique<Progress>(dir + "save.json");
    }
    ~RunFixture() {
        flow.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // hosted: with the shell's progress, sound and music bus; else stand-alone.
    RunFlow& make(bool hosted = true, int g = 0, int autoplay = 0) {
        RunFlow::Env env;
        if (hosted) {
            env.progress = progress.get();
            env.sound = &sound;
            env.music_bus = &bus;
        }
        env.buzz = [this](int ms) { buzzes.push_back(ms); };
        env.leave = [this] { ++leaves; };
        env.begin_arrange = [this] { ++arranges; };
        env.touch = [this] { return touch; };
        env.levels = &levels;
        env.fx_seed = 99;
        flow = std::make_unique<RunFlow>(std::move(env));
        flow->start(g, autoplay);
        return *flow;
    }
    void hold(Keys k) {
        flow->key_state(Key::LEFT, k.left);
        flow->key_state(Key::RIGHT, k.right);
        flow->key_state(Key::SPACE, k.jump);
        flow->key_state(Key::DOWN, k.down);
    }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) flow->process(dt);
    }
    // Frames of 1/60 s until the mode is reached; false after `limit` frames.
    bool until(RunMode m, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (flow->mode == m) return true;
            flow->process(1.0 / 60);
        }
        return flow->mode == m;
    }
    bool press(Key k) { return flow->key_pressed(k); }
    std::vector<std::string> entry_texts() const {
        std::vector<std::string> out;
        if (flow->panel)
            for (const PanelEntry& e : flow->panel->entries) out.push_back(e.text);
        return out;
    }
};

}  // namespace zumro::plat::test
