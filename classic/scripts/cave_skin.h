// CaveSkins: the pictures a cave is drawn with, by skin. Each skin may give
// a picture for any of the 25 cell looks ("classic/art/<skin>/<skin>_<name>.png");
// an ice or volcano skin without its own takes the crystal skin's picture of
// that name. The enemies have two sets: crystal and ice caves use the "C"
// set, every other skin the "B" set, whose missing pictures come from the C
// set. A missing or unreadable picture is simply absent, and the renderer
// draws that look from shapes.
//
//   CaveSkins skins;                          // skins.load_picture = fake;  (tests)
//   const SkinSet& s = skins.skin("volcano"); // loaded once, kept for the owner's life
//   if (s.has(SkinImage::dirt)) ...
//   const EnemySet& e = skins.enemies("ice");
//
// An empty skin name gives an empty set. Main thread (pictures are GL
// textures unless `load_picture` is replaced). Nothing throws.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/canvas.h"

namespace zumro::cave {

// A loaded picture and whatever keeps its texture alive.
struct SkinPicture {
    TextureRef ref;
    std::shared_ptr<const void> keep;
};

enum class SkinImage : uint8_t {
    dirt,
    bedrock,
    wall,
    boulder,
    diamond,
    door_start,
    door_exit_closed,
    door_exit_open,
    fragile,
    ore,
    bomb,
    tnt,
    detonator,
    magic,
    amoeba,
    plasma,
    tube_cross,
    tube_corner,
    tube_straight,
    tube_tee,
    tube_cap,
    lava,
    ice,
    loose,
    water,
};
inline constexpr size_t SKIN_IMAGES = 25;

struct SkinSet {
    std::array<SkinPicture, SKIN_IMAGES> pictures{};
    const TextureRef& operator[](SkinImage i) const { return pictures[static_cast<size_t>(i)].ref; }
    bool has(SkinImage i) const { return static_cast<bool>((*this)[i]); }
};

// By enemy type, protozoa first.
inline constexpr size_t ENEMY_KINDS = 5;
struct EnemySet {
    std::array<SkinPicture, ENEMY_KINDS> pictures{};
    const TextureRef& of(size_t k) const { return pictures[k].ref; }
};

class CaveSkins {
public:
    static constexpr const char* ART = "res://classic/art";
    static constexpr std::array<std::string_view, SKIN_IMAGES> NAMES = {"dirt",
                                                                        "bedrock",
                                                                        "wall",
                                                                        "boulder",
                                                                        "diamond",
                                                                        "door_start",
                                                                        "door_exit_closed",
                                                                        "door_exit_open",
                                                                        "fragile",
                                                                        "ore",
                                                                        "bomb",
                                                                        "tnt",
                                                                        "detonator",
                                                                        "magic",
                                                                        "amoeba",
                                                                        "plasma",
                                                                        "tube_cross",
                                                                        "tube_corner",
                                                                        "tube_straight",
                                                                        "tube_tee",
                                                                        "tube_cap",
                                                                        "lava",
                                                                        "ice",
                                                                        "loose",
                                                                        "water"};
    static constexpr std::array<std::string_view, ENEMY_KINDS> ENEMY_NAMES = {"protozoa", "cavegull", "cilla",
                                                                              "eater", "aggressor"};

    // The skin whose pictures fill in for a skin's missing ones, "" for none.
    static std::string_view base_of(std::string_view skin);
    // The resource path of a picture of a skin.
    static std::string path_of(std::string_view skin, std::string_view name);

    // Loads a picture by resource path (an empty ref when missing); null: the game's files.
    std::function<SkinPicture(const std::string& res_path)> load_picture;

    const SkinSet& skin(std::string_view name);
    const EnemySet& enemies(std::string_view skin);

    // The slice of a tiling picture that belongs to cell (x, y): the picture
    // spans 8 x 8 cells (it is made square), so neighbours continue it and
    // it repeats every 8 cells.
    static void draw_tex_cell(Canvas& c, const TextureRef& image, int x, int y);
    // A picture over the cell square at `pos` grown by `margin` on each side.
    static void draw_sprite_cell(Canvas& c, const TextureRef& image, Vec2 pos, float margin = 2);

private:
    SkinPicture _load(const std::string& path) const;
    std::map<std::string, SkinSet, std::less<>> _skins;
    std::map<char, EnemySet> _enemies;  // by set letter
};

}  // namespace zumro::cave
