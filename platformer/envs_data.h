// The twenty environments: sets of pictures (a background, a ground strip,
// three props, an enemy) with the height of the ground picture's surface band.
//
// Run world 5 + e and race place e + 1 share row e. Rows are reached by their
// key, the row number written in decimal ("0" to "19"); any other key finds
// nothing.
//
//   const PlatEnv* e = ENVS.find(std::to_string(world - 5));  // null: no row
//   if (e) use(e->bg, e->ground, e->surf_or_default());
//
// Picture names are plain names, looked up by the run mode's look. The table
// is built once, thread-safely, on first access; afterwards it is read-only.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zumro::plat {

struct PlatEnv {
    std::string id;                  // "e001" ... "e020", the stem of the picture names
    std::string bg;                  // background picture
    std::optional<double> surf;      // surface band above the ground line, in tiles
    std::string ground;              // ground strip of GROUND_COLS tile columns
    std::vector<std::string> props;  // the first two serve as trees, the last as the bush
    std::string enemy;               // the walking bug

    static constexpr double SURF_DEFAULT = 0.3;
    double surf_or_default() const { return surf.value_or(SURF_DEFAULT); }
};

class EnvsData {
public:
    static constexpr int COUNT = 20;
    static const std::array<PlatEnv, COUNT>& rows();
    // The row of an exact key "0" .. "19"; null for anything else ("07", "-1", "20", "").
    static const PlatEnv* find(std::string_view key);
};

// The environment table, by key or by row number.
struct EnvTable {
    const PlatEnv* find(std::string_view key) const { return EnvsData::find(key); }
    const PlatEnv& operator[](size_t i) const { return EnvsData::rows()[i]; }
    size_t size() const { return EnvsData::rows().size(); }
    auto begin() const { return EnvsData::rows().begin(); }
    auto end() const { return EnvsData::rows().end(); }
};
inline constexpr EnvTable ENVS{};

}  // namespace zumro::plat
