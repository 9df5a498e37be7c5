// The game node contract: how the shell makes a play mode's node, writes its
// orders on it before it enters the tree, and reads it back when it returns.
//
//   GameFactory games = ...;                       // one maker per kind of mode
//   GameOrders o{.app = this, .game_mode = "time"};
//   GameNode made = games.classic(o);              // the node, fields written
//   stage->add_child(std::move(made.node));        // its ready() reads them
//   ...
//   int g = made.level_g ? made.level_g() : 0;     // while the node still lives
//
// A mode's node is a plain Node with public fields of these names; each mode
// has the ones its contract names and make_game_node<T> writes exactly those
// (app always). So the real cave game replaces its stand-in with one line:
//   games.classic = make_game_node<cave::Game>;
// Tests inject fake nodes the same way. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "scripts/app_host.h"

namespace zumro {

// What the shell writes before a mode's node enters the tree; the defaults
// are the nodes' own.
struct GameOrders {
    AppHost* app = nullptr;              // none: the mode runs stand-alone
    std::string game_mode{};             // cave game: "", "time", "endless", "daily", "dark"
    std::vector<int> story_caves{};      // cave game: a story chapter's cave indexes
    std::function<void()> story_done{};  // cave game, dig adventure: the story step is done
    int story_level = -1;                // dig adventure: the story's dig level
    int level_g = 0;                     // run and race modes: level index from 0 (-1: endless race)
};

struct GameNode {
    std::unique_ptr<Node> node;
    // Reads the node's level index back (run and race modes); empty for modes
    // without one. Valid while the node lives.
    std::function<int()> level_g;
};

template <class T>
GameNode make_game_node(const GameOrders& o) {
    auto n = std::make_unique<T>();
    T* raw = n.get();
    raw->app = o.app;
    if constexpr (requires { raw->game_mode; }) raw->game_mode = o.game_mode;
    if constexpr (requires { raw->story_caves; }) raw->story_caves = o.story_caves;
    if constexpr (requires { raw->story_done; }) raw->story_done = o.story_done;
    if constexpr (requires { raw->story_level; }) raw->story_level = o.story_level;
    GameNode made{std::move(n), {}};
    if constexpr (requires { raw->level_g; }) {
        raw->level_g = o.level_g;
        made.level_g = [raw] { return static_cast<int>(raw->level_g); };
    }
    return made;
}

// One maker per kind of mode.
struct GameFactory {
    using Maker = std::function<GameNode(const GameOrders&)>;
    Maker classic;     // the cave game (classic/scripts/game)
    Maker physics;     // the dig adventure (the dig scene, scripts/main)
    Maker platformer;  // the run mode (platformer/game)
    Maker racing;      // the race mode (racing/game)
};

}  // namespace zumro
