// RaceView: the race scene's picture, drawn every frame from the flow.
//
//   RaceView view;                       // one per scene: it keeps its scratch buffers
//   view.draw(canvas, flow, font.get()); // sky, world under the camera, heads-up display
//
// Three layers: the sky on screen layer SKY_LAYER behind everything, the
// world (earth, ground strip, finish, pickups, car, particles, night shade,
// crash flash) on the world layer under the camera's view, and the heads-up
// display (fuel, coins, progress or distance, the stage's rule, the intro
// title, the key hint) on screen layer HUD_LAYER. The scene's panels and
// touch buttons lie above it on the same layer.
//
// Pictures come by plain name from the run mode's look (Look::tex) and are
// all optional; without any picture every element has a drawn form: the
// land's drawn backdrop for the sky, an earth gradient under a grass band,
// drawn coins, cans, flags and driver. Units: world px on the world layer,
// canvas units on the screen layers, y down. Main thread only; nothing is
// kept between frames but the buffers.
#pragma once

#include <string_view>
#include <vector>

#include "engine/canvas.h"
#include "racing/race_flow.h"

namespace zumro {
class Font;
}

namespace zumro::race {

class RaceView {
public:
    static constexpr int SKY_LAYER = -5;
    static constexpr int HUD_LAYER = 6;

    // By stage 0..4: morning, moon, ice, night, summit.
    static constexpr zumro::Color STAGE_TINT[5] = {
        {1, 1, 1}, {0.78f, 0.72f, 1.0f}, {0.78f, 0.9f, 1.05f}, {0.36f, 0.42f, 0.78f}, {1.0f, 0.88f, 0.8f}};
    static constexpr std::string_view STAGE_RULE[5] = {"", "جاذبية القمر: قفزات طويلة",
                                                       "جليد: الدواليب بتزلق",
                                                       "ليل: ضوء السيارة بيكشف الطريق", "القمّة: أطول وأصعب"};
    static constexpr std::string_view KEY_HINT = "→ بنزين     ← فرامل";
    static constexpr std::string_view FUEL_WORD = "بنزين";
    static constexpr zumro::Color EARTH_TOP{0.36f, 0.22f, 0.1f};
    static constexpr zumro::Color EARTH_BOTTOM{0.17f, 0.1f, 0.06f};
    static constexpr zumro::Color GRASS{0.4f, 0.8f, 0.3f};
    static constexpr zumro::Color COIN{1, 0.85f, 0.3f};
    static constexpr zumro::Color NIGHT_SHADE{0.02f, 0.04f, 0.16f, 0.35f};

    void draw(Canvas& c, const RaceFlow& f, Font* font);

    void draw_sky(Canvas& c, const RaceFlow& f, ::zumro::Vec2 s);
    void draw_world(Canvas& c, const RaceFlow& f);
    void draw_hud(Canvas& c, const RaceFlow& f, Font* font, ::zumro::Vec2 s);

    // World px to screen units: cam at the viewport's centre, scaled by zoom, shaken.
    static Xform2D world_view(const RaceFlow& f);
    // The gauge's colour at fuel share `share` and animation time `anim`.
    static zumro::Color fuel_colour(double share, double anim);
    // The drawn backdrop standing in for a missing sky picture: its sky theme and land.
    static std::string_view fallback_theme(int stage);
    static int fallback_land(int env, int stage);

private:
    void _ground(Canvas& c, const RaceFlow& f, int i0, int i1, double x0, double bottom);
    void _drawn_ground(Canvas& c, const RaceFlow& f, int i0, int i1, float apron);
    void _finish(Canvas& c, const RaceFlow& f);
    void _pickups(Canvas& c, const RaceFlow& f, double x0, double x1);
    void _car(Canvas& c, const RaceFlow& f);
    void _driver(Canvas& c, ::zumro::Vec2 top);
    void _wheel(Canvas& c, ::zumro::Vec2 at, double spin, double r, std::string_view car);
    void _coin_icon(Canvas& c, ::zumro::Vec2 centre, float radius);
    void _flag_sign(Canvas& c, ::zumro::Vec2 at);

    std::vector<::zumro::Vec2> _pts;
    std::vector<zumro::Color> _cols;
};

}  // namespace zumro::race
