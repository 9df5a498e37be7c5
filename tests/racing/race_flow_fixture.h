// The race flow with a fake sound manager and a fake node, and ways to put
// the car where a test needs it (on the finish, on its roof, in the air).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "racing/race_flow.h"
#include "scripts/progress.h"

namespace zumro::race::test {

struct FakeSound : RaceSound {
    struct Call {
        std::string what;  // "sfx", "music", "amb"
        std::string key;
        double a = 0;  // volume, fade or level
        double b = 0;  // pitch
        int gap = 0;
    };
    std::vector<Call> calls;

    void sfx(std::string_view key, double vol, double pitch, int gap_ms) override {
        calls.push_back({"sfx", std::string(key), vol, pitch, gap_ms});
    }
    void play_music(std::string_view key, double fade) override {
        calls.push_back({"music", std::string(key), fade});
    }
    void set_ambience(std::string_view bed, double level) override {
        calls.push_back({"amb", std::string(bed), level});
    }
    std::vector<Call> of(const std::string& what) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.what == what) out.push_back(c);
        return out;
    }
    std::vector<std::string> sfx_keys() const {
        std::vector<std::string> out;
        for (const Call& c : of("sfx")) out.push_back(c.key);
        return out;
    }
};

struct FakeHost : RaceHost {
    int leaves = 0, saves = 0, arranges = 0, stores = 0;
    std::vector<int> buzzes;
    void leave() override { ++leaves; }
    void save() override { ++saves; }
    void buzz(int ms) override { buzzes.push_back(ms); }
    void begin_arrange() override { ++arranges; }
    void store_touch_offsets() override { ++stores; }
};

class RaceFlowTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60;

    // A flow with the shell (progress and sound) or stand-alone.
    RaceFlow& make(int g = 0, bool shell = true, int race_bot = 0, uint64_t seed = 42) {
        flow = std::make_unique<RaceFlow>(RaceFlowEnv{.progress = shell ? &record : nullptr,
                                                      .sound = shell ? &sound : nullptr,
                                                      .host = &host,
                                                      .seed = seed});
        flow->set_viewport({1280, 720});
        flow->start(g, race_bot);
        return *flow;
    }
    // Past the intro without a step.
    void to_play() {
        flow->frame(RaceFlow::INTRO_S);
        flow->frame(1e-6);
        ASSERT_EQ(flow->mode, Mode::play);
        ASSERT_EQ(flow->steps, 0);
    }
    double ground(double x) const { return flow->track->height_at(x); }
    // The car standing still on its wheels at x, level.
    void place(double x) {
        Sim& s = flow->sim;
        s.pos = {static_cast<float>(x), static_cast<float>(ground(x) - Sim::WHEEL_Y - s.wheel_r)};
        s.vel = {0, 0};
        s.angle = 0;
        s.omega = 0;
    }
    // The car on its roof at x: the next step crashes.
    void flip_at(double x) {
        place(x);
        flow->sim.pos.y = static_cast<float>(ground(x) - 30);
        flow->sim.angle = std::numbers::pi;
    }
    // Coins on the track: `n` in all, none where the car drives.
    void coins_on_track(int n) {
        flow->track->coins.assign(static_cast<size_t>(n), TrackPickup{-1e6, 0, false});
    }
    // One step of the simulation, as a frame of exactly one step.
    void step() { flow->frame(FRAME); }

    Progress record;
    FakeSound sound;
    FakeHost host;
    std::unique_ptr<RaceFlow> flow;
};

}  // namespace zumro::race::test
