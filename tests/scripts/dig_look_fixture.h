// For the tests of the dig look: a sound port that writes down what was
// asked of it, and a small boxed level with everything the look reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scripts/creatures.h"
#include "scripts/dig_fields.h"
#include "scripts/pabo.h"
#include "scripts/progress.h"
#include "scripts/rocks.h"
#include "scripts/run.h"
#include "tests/scripts/dig_fixture.h"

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

// A boxed cave of w x h cells with dirt from row `floor` down, its bodies and
// creatures, a descent of level index 1 and the scene's state in play.
struct BoxedLevel {
    World world;
    Rocks rocks;
    Pabo pabo;
    Creatures creatures;
    Progress progress;
    Run run;
    DigSceneState f;
    HeardPort heard;

    BoxedLevel(int w, int h, int floor, uint64_t seed)
        : world(boxed(w, h)), rocks(&world, seed), pabo(&world, &rocks.bodies), creatures(&world) {
        fill(world, 1, floor, w - 2, h - 2, World::DIRT);
        f.mode = "play";
        run.start(progress, 1);
    }
    DigBodies bodies() { return {&world, &pabo, &rocks, &creatures, &run}; }
};

}  // namespace zumro::dig::test
