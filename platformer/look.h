// The run mode's look: its picture cache, the current environment, the land
// palettes and sky themes, the sky backdrop and the props on the ground.
//
// Every picture is optional. Each element is drawn from its picture in
// "art/plat/" when there is one and from shapes otherwise, so with an empty
// picture folder the whole look still stands.
//
//   Look::set_world(world);                                  // the run scene, on a level load
//   Look::draw_sky(canvas, vp, cam_x, anim, "dusk", Look::land_index(world));
//   Look::draw_tree(canvas, {x * 64 + 32, top * 64}, 1.2f, land, Look::sky("dusk").tint);
//   TextureRef bg = Look::tex("e001_bg");                    // empty when there is none
//
// Two pieces of process-wide state, shared by the run scene, the race scene
// and the menu's backdrop: the picture cache (a name is looked up once per
// run, as PNG then JPEG; a miss is remembered) and the current environment,
// which only set_world changes and which stays set after the run mode ends.
// The cache owns its textures for the whole run. Tests replace the loader
// and call reset().
//
// Units: design-canvas or world pixels, y down; times in seconds. Drawing
// adds primitives to the canvas's current layer through its current
// transform and never changes the transform. draw_sky may spill up to a few
// hundred pixels past the sides of its rectangle (clouds and hills wrap off
// screen); a caller that shares the layer with other things clips it.
//
// Nothing draws random numbers: decorations, stars and clouds are placed by
// hash2, so they keep their places on every run. Main thread only (the
// cache makes GL textures). Nothing throws; a land outside 0..4 is clamped,
// an unknown sky theme is "day".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/canvas.h"
#include "engine/color.h"
#include "platformer/envs_data.h"

namespace zumro::plat {

// The colours of one land (meadow, forest, desert, snow mountains, cloud
// islands): the grass band of drawn ground, the earth and its specks, cave
// roofs, the drawn round tree and bush, the backdrop hills, the flowers.
struct LandPalette {
    Color top, top2, soil, soil2, stone, leaf, hill_far, hill_near;
    std::array<Color, 4> flower;
};

// A sky theme: its gradient, the hills of land 0, clouds, the tint of the
// world drawn under it, the glow round the sun or moon, whether it has stars,
// and the tint of the background picture.
struct SkyTheme {
    std::string_view name;
    Color top, bot, far, near, cloud, tint, orb_glow;
    bool stars = false;
    Color bg_tint;
};

// What a picture loader hands the cache: the picture as the canvas sees it
// (empty when missing or unreadable) and whatever keeps it alive.
struct LookPicture {
    TextureRef ref;
    std::shared_ptr<const void> keep;
};

class Look {
public:
    static constexpr int LANDS_COUNT = 5;
    // By land 0..4 (the world titles' order).
    static const std::array<LandPalette, LANDS_COUNT> PALETTES;
    // "day", "dawn", "dusk", "night".
    static const std::array<SkyTheme, 4> SKIES;

    // A ground picture is GROUND_COLS tile columns side by side; the land's
    // own picture has a surface band of GROUND_SURF tiles, and on the lands
    // marked in GROUND_GRASS the grass strip picture is laid over its tops.
    static constexpr int GROUND_COLS = 12;
    static constexpr std::array<double, LANDS_COUNT> GROUND_SURF = {0.45, 0.0, 0.2, 0.3, 0.45};
    static constexpr std::array<bool, LANDS_COUNT> GROUND_GRASS = {false, true, false, false, false};

    static const SkyTheme& sky(std::string_view theme);  // unknown: "day"
    static const LandPalette& palette(int land);         // land clamped to 0..4
    static int clamp_land(int land);

    // --- pictures -------------------------------------------------------
    // The picture of a plain name ("sun", "e001_bg"), or an empty ref. The
    // first request loads "res://art/plat/NAME.png", else ".jpg"; a picture
    // that is missing, does not decode or has no width or height is a
    // remembered miss.
    static TextureRef tex(std::string_view name);
    // tex() of the current environment's "bg", "ground" or "enemy"; empty
    // without an environment or for another key.
    static TextureRef env_tex(std::string_view key);

    using Loader = std::function<LookPicture(const std::string& res_path)>;
    // Tests: a loader in place of the game's files (null: the game's files).
    static void set_loader(Loader loader);
    // Tests: forgets every picture and the environment.
    static void reset();
    static size_t cached_count();

    // --- environment ----------------------------------------------------
    // The ENVS row of world - 5 for worlds 5 to 24; any other world clears it.
    static void set_world(int world);
    static const PlatEnv* env();  // null when none is current
    // The land of a world: worlds 0 to 4 are lands 0 to 4, 5 to 14 the
    // meadow, from 15 on the forest.
    static int land_index(int world);

    // --- helpers --------------------------------------------------------
    // A position hash in [0, 1], the same on every run (wrapping 64-bit products).
    static double hash2(int64_t a, int64_t b, int64_t c = 0);
    // (r, g, b) times the tint's, alpha kept; components above 1 pass through.
    static Color tinted(Color col, Color tint) {
        return {col.r * tint.r, col.g * tint.g, col.b * tint.b, col.a};
    }
    // The flower picture a palette colour asks for: "flower_red", "flower_yellow" or "flower_blue".
    static std::string_view flower_picture(Color col);

    // Picture `name` h high (aspect kept), its bottom centre at p and sunk 2 %
    // of its height below it, mirrored when flip; false, nothing drawn, when
    // the picture is missing.
    static bool sprite(Canvas& ci, std::string_view name, Vec2 p, float h, Color tint, bool flip = false);
    // The same with the larger of its width and height equal to maxdim.
    static bool sprite_fit(Canvas& ci, std::string_view name, Vec2 p, float maxdim, Color tint,
                           bool flip = false);

    // --- drawing --------------------------------------------------------
    // The backdrop over (0, 0)..vp: gradient, background picture, sun or
    // moon, stars, clouds and the land's scenery. cam_x: the camera's x in
    // world pixels (parallax); t: seconds (motion).
    static void draw_sky(Canvas& ci, Vec2 vp, double cam_x, double t, std::string_view theme, int land);
    // A tree or bush standing on p (a tile column's centre on the ground
    // line), sz times its size; every colour times tint.
    static void draw_tree(Canvas& ci, Vec2 p, float sz, int land, Color tint);
    static void draw_bush(Canvas& ci, Vec2 p, float sz, int land, Color tint);
    // A flower of palette colour col standing on p, swaying with t.
    static void draw_flower(Canvas& ci, Vec2 p, Color col, double t, Color tint);
};

}  // namespace zumro::plat
