// CaveScreenArt: the drawn stand-ins of the cave game's screen pictures and
// the loading mark. Where the title background or a chapter card is missing
// its place gets a cave drawn in the world's colours (a glow behind ridges
// of rock, hanging rock and glinting gems); a missing logo becomes the
// game's name in outlined letters; the loading screen shows three gems that
// hop in turn.
//
//   CaveScreenArt::backdrop(canvas, {{0, 0}, view}, world, anim);
//   CaveScreenArt::logo(canvas, font, {{880, 30}, {360, 240}});
//   CaveScreenArt::loading(canvas, {640, 460}, anim);
//
// Shapes come from a fixed seed per world, so a world's cave looks the same
// every frame and every run; only the glints and hops follow `anim` (real
// seconds since the scene started). Design-canvas units; main thread only.
#pragma once

#include "engine/canvas.h"

namespace zumro {
class Font;
}

namespace zumro::cave {

class CaveScreenArt {
public:
    struct Palette {
        Color top, bottom;  // the air, top to bottom
        Color far_rock, near_rock;
        Color glow, gem;
    };
    // By world 0..5; others take the last.
    static const Palette& palette(int world);

    // `gain` brightens the whole picture (a card stand-in lies under a
    // darker shade than the menu's background).
    static void backdrop(Canvas& c, Rect2 r, int world, double anim, float gain = 1);
    static void logo(Canvas& c, Font& font, Rect2 box);
    static void loading(Canvas& c, Vec2 centre, double anim);
    // One gem: a cut stone `size` units high.
    static void gem(Canvas& c, Vec2 centre, float size, Color col);

    static constexpr const char* TITLE = "الخلد زمرو";
    static constexpr const char* SUBTITLE = "كنوز المغارات";
};

}  // namespace zumro::cave
