// RunDraw: what the run scene draws each frame besides the terrain chunks:
// the sky, the level's objects (fire-jet glows and flames, pipe arrows,
// checkpoint flags, the goal gate, gems, bugs, wasps), the hero as the
// puppet rig (or a plain box without its files), the particles, the night
// glow and fireflies, the red hurt flash, and the heads-up layer with the
// intro title.
//
//   RunDraw::sky(canvas, flow);                  // screen pixels, every frame
//   RunDraw::world(canvas, flow, rig);           // world pixels (the node carries the camera)
//   RunDraw::hud(canvas, flow, font);            // screen pixels, when the signature changed
//
// Every picture is optional: each object tries its picture through the
// look's cache (Look::tex, "art/plat/") and falls back to shapes. The sky
// theme's tint colours the world's objects except gems, wasps, lanterns and
// glows; the hero is never tinted. Objects are culled to the visible tile
// columns or to the view's half width plus a margin. Reads the flow only;
// main thread. Nothing throws.
#pragma once

#include <vector>

#include "classic/scripts/hero_rig.h"
#include "engine/canvas.h"
#include "engine/font.h"
#include "platformer/run_flow.h"

namespace zumro::plat {

class RunDraw {
public:
    static constexpr Color GEM_COLOURS[3] = {Color(0x46 / 255.0f, 0xd8 / 255.0f, 1.0f),
                                             Color(1.0f, 0x7a / 255.0f, 0xd9 / 255.0f),
                                             Color(1.0f, 0xd8 / 255.0f, 0x4a / 255.0f)};

    static void sky(Canvas& c, const RunFlow& f);
    static void world(Canvas& c, const RunFlow& f, const cave::HeroRig* rig);
    static void hud(Canvas& c, const RunFlow& f, Font* font);

    // The hero's pose record for the rig.
    static cave::RigState rig_state(const RunFlow& f);
    // The visible tile columns, both included (x1 < x0 when none).
    struct Columns {
        int x0 = 0, x1 = -1;
    };
    static Columns visible_columns(const RunFlow& f);

    // The pieces, each at its place in world pixels.
    static void flag(Canvas& c, const PlatCheckpoint& cp, double anim, Color tint);
    static void gate(Canvas& c, Vec2i goal, double anim, Color tint);
    // A five-pointed star pointing up.
    static void star(Canvas& c, Vec2 centre, float r, Color col);
    static void gem(Canvas& c, Vec2 centre, int k, double anim);
    static void bug(Canvas& c, const PlatBug& b, double anim, int land, Color tint);
    static void wasp(Canvas& c, Vec2 p, double anim);
    static void flames(Canvas& c, const PlatJet& j, int frame, double anim);
    static void hero(Canvas& c, const RunFlow& f, const cave::HeroRig* rig);
    static void particles(Canvas& c, const std::vector<Particle>& list);
    static void night_lights(Canvas& c, const RunFlow& f);
    static void heart(Canvas& c, Vec2 centre, float r, bool full);
};

}  // namespace zumro::plat
