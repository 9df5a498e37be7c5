// CaveCamera: how the cave game looks at its cave. A small cave is fitted
// whole on the screen; a larger one is followed at a zoom step (Z cycles
// 1.5, 2.0, 1.0) within limits that never show beyond the cave but 60 px
// above it. The camera follows the hero's drawn position between ticks,
// holds still after a death or after the exit, shakes with `shake`, and
// glides with the engine camera's smoothing. The hero's lamp trails the
// hero's moves a little and flickers; the ambient colour comes from the
// cave's skin (a lesson and the dark mode have their own).
//
//   cam.update_zoom(sim, view);                       // each attempt, each resize
//   cam.snap(sim, clock.fraction(), view);            // at once, no glide
//   cam.follow(sim, frac, shake, delta, view);        // every frame
//   canvas.set_view(0, cam.cam.view_xform(view));
//
// World units are pixels, 64 to a cell; `view` is the visible canvas size.
// Plain maths over the simulator's fields; main thread.
#pragma once

#include <array>
#include <string_view>

#include "classic/scripts/sim.h"
#include "engine/camera2d.h"
#include "engine/color.h"
#include "engine/random.h"

namespace zumro::cave {

class CaveCamera {
public:
    static constexpr float CELL = 64;
    static constexpr float TOP_BAR = 62;  // px of the heads-up bar
    static constexpr float FRAME_KEEP = 0.1f;
    static constexpr float MAX_WHOLE_ZOOM = 2.0f;
    static constexpr std::array<float, 3> ZOOMS = {1.0f, 1.5f, 2.0f};
    static constexpr float SMOOTHING = 9;
    static constexpr float SHAKE_PX = 22;
    static constexpr float NO_LIMIT = 100000;

    Camera2D cam;
    int zoom_i = 1;
    bool fit_whole = false;
    CellXY cam_cell;          // a fixed cell to look at, (-1, -1) for none
    Vec2 last_target{0, 0};   // the last unshaken target, held after a death or the exit
    Vec2 lamp_lag{0, 0};      // px
    bool hero_image = false;  // the hero's "idle_right" picture is loaded (lamp offset)

    CaveCamera();

    // 1 when the cave is at least 5 x 5 and ringed by SOLID cells, else 0.
    static int frame_cells(const Sim& sim);
    // The zoom and limits for the cave and view; nothing for an empty cave.
    void update_zoom(const Sim& sim, Vec2 view);
    // The Z key: the next zoom step, only while the cave is not fitted whole.
    bool zoom_step();

    // The hero's drawn centre: its cell, pulled back against a move in
    // progress by the part of the tick still to come; without a hero the
    // start door or a blast; (-1, -1)'s centre when there is neither.
    Vec2 focus_world(const Sim& sim, double frac) const;
    Vec2 camera_target(const Sim& sim, double frac) const;
    // The point to look at this frame: the target, the developer cell, or
    // the held point after a death or the exit.
    Vec2 frame_target(const Sim& sim, double frac) const;

    // Every frame: target plus shake, then the glide.
    void follow(const Sim& sim, double frac, double shake, double delta, Vec2 view);
    // Onto the target at once (an attempt starts, the view changes size).
    void snap(const Sim& sim, double frac, Vec2 view);

    // The lamp's lag: toward the back of a move in progress, with a bob.
    void update_lamp(const Sim& sim, bool was_moving, double anim, double delta);
    Vec2 lamp_position(const Sim& sim, double frac) const;
    static bool lamp_visible(const Sim& sim) { return sim.player_dead_tick < 0 && !sim.level_complete; }
    static double lamp_energy(double flash, double anim);
    // The lamp picture's alpha at the share t of its radius (256 px before
    // scaling): 1 at the centre, 0.75 at 0.35, 0.22 at 0.7, 0 from 1 on.
    static float lamp_alpha(float t);
    // The colour multiplier the hero is drawn with. The lamp sits on the
    // hero's helmet and adds light to what it shines on, so the hero, at its
    // very centre, would be washed toward orange: its colours are scaled so
    // that ambient plus lamp gives HERO_LIGHT there, never brightened.
    static Color hero_light(Color ambient, bool lamp_on, float energy, float scale, Vec2 lamp, Vec2 hero);
    static constexpr Color HERO_LIGHT{1.0f, 0.95f, 0.88f};

    // The ambient colour multiplier of an attempt, and the lamp's scale.
    static Color ambient(std::string_view skin, bool lesson, bool dark);
    static float lamp_scale(bool dark) { return dark ? 1.15f : 1.55f; }
    static constexpr Color START_AMBIENT{0.2f, 0.19f, 0.25f};
    static constexpr Color LAMP_COLOR{1.0f, 0.82f, 0.58f};

private:
    Random _shake_rng{0x5eedcafeULL};
};

}  // namespace zumro::cave
