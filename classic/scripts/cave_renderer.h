// CaveRenderer: draws the cells of a cave in world space, 64 px to a cell.
//
//   renderer.draw(canvas, sim, cam.visible_rect(view), clock.fraction(), faces);
//
// Only the cells the camera sees (and a ring around them) are drawn. This
// is the plain drawing: every cell type has its own colour and a simple
// shape (boulders round, diamonds cut, the hero and the enemies with eyes),
// and things that moved in the last tick slide from their old cell by the
// part of the tick that has passed. Untextured, so a frame is one batch.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "classic/scripts/sim.h"
#include "engine/canvas.h"

namespace zumro::cave {

class CaveRenderer {
public:
    static constexpr float CELL = 64;

    // `enemy_face` per cell: 0 none, 1 faces right, 2 faces left.
    void draw(Canvas& c, const Sim& sim, Rect2 visible, double frac, const std::vector<uint8_t>& enemy_face);

    // The colour a cell type is drawn in.
    static Color color_of(int type);
    // Whether the type is drawn as a thing on the tunnel floor (and may slide).
    static bool is_object(int type);

    // Draws the hero with its tweened cell corner at the position (the cave
    // hero); unset, the hero is a plain shape like the others.
    std::function<void(Canvas&, Vec2)> draw_hero;

    int cells_drawn = 0;  // in the last draw
};

}  // namespace zumro::cave
