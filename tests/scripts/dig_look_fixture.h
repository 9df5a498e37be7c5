// A sound port that writes down what the dig look asked for, for the tests
// of the effects, the drawing and the stand-in stage.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scripts/dig_fields.h"

namespace zumro::dig::test {

struct HeardPort : DigSoundPort {
    struct Call {
        std::string key;  // effects as they are, lines as "vo:", "hero:" + id
        double vol = 0, pitch = 0, gap = 0;
        bool interrupt = false;
    };
    std::vector<Call> calls;
    std::vector<std::string> keys;  // the keys alone, in order
    bool say_answer = true;

    void sfx(std::string_view key, double vol, double pitch, int gap_ms) override {
        calls.push_back({std::string(key), vol, pitch, static_cast<double>(gap_ms)});
        keys.emplace_back(key);
    }
    bool say(std::string_view id, double gap, bool interrupt) override {
        calls.push_back({"vo:" + std::string(id), 0, 0, gap, interrupt});
        keys.push_back("vo:" + std::string(id));
        return say_answer;
    }
    bool say_hero(std::string_view id, double gap, double chance) override {
        calls.push_back({"hero:" + std::string(id), chance, 0, gap});
        keys.push_back("hero:" + std::string(id));
        return say_answer;
    }
    void diamond_voice() override {
        calls.push_back({"diamond_voice"});
        keys.emplace_back("diamond_voice");
    }
    const Call* find(std::string_view key) const {
        for (const Call& c : calls)
            if (c.key == key) return &c;
        return nullptr;
    }
    void clear() {
        calls.clear();
        keys.clear();
    }
};

}  // namespace zumro::dig::test
