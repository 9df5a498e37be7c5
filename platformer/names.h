// The run mode's level index space and its names.
//
// Level index g (from 0): g 0..99 are the five lands of 20 levels each
// (world g / 20), from ENV_FIRST on come the environment worlds of
// ENV_LEVELS levels each (world 5 + (g - 100) / 5, up to world 24 at g 199).
// Each index has a title and a sky theme ("day", "dawn", "dusk", "night").
//
//   int w = Names::world_of(g);          // never fails
//   std::string t = Names::title(g);     // "" for an index without a world title
//
// Constants and static functions only; safe from any thread.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zumro::plat {

class Names {
public:
    static constexpr int ENV_FIRST = 100;
    static constexpr int ENV_LEVELS = 5;
    static constexpr int WORLDS = 25;

    // World titles by world: the five lands, then the environment worlds
    // ("group number · place").
    static const std::array<std::string_view, WORLDS> LANDS;
    // The five levels of an environment world, in order.
    static const std::array<std::string_view, ENV_LEVELS> ENV_PARTS;
    // Level titles by land, then by level within the land.
    static const std::array<std::array<std::string_view, 20>, 5> TITLES;
    // Sky themes by land, then by g mod 5.
    static const std::array<std::array<std::string_view, 5>, 5> THEMES;

    static int world_of(int g);
    static int index_in_world(int g);
    static std::string title(int g);
    static std::string theme(int g);
};

}  // namespace zumro::plat
