// DoorArt: the cave doors drawn from shapes, for a skin without door
// pictures. An arched wooden door in a stone arch: shut, planked, studded
// and banded with iron (brass rings and a keyhole on the exit, iron rings on
// the start door); open, a glowing doorway with its two leaves swung aside.
//
//   DoorArt::draw(canvas, 64 * x, 64 * y, is_exit, open, anim);
//
// (px, py) is the top-left corner of the door's cell in world pixels; the
// door stands on the cell's bottom edge, its arch reaches 2 px above the
// cell and its glow 16 px below. `t` (seconds) breathes the open door's
// light. Stateless; main thread (it draws).
#pragma once

#include "engine/canvas.h"

namespace zumro::cave {

class DoorArt {
public:
    static constexpr Color STONE_LIGHT{0.9f, 0.86f, 0.77f};
    static constexpr Color STONE_DARK{0.2f, 0.17f, 0.16f};
    static constexpr Color WOOD{0.34f, 0.19f, 0.09f};
    static constexpr Color WOOD_LIGHT{0.46f, 0.28f, 0.14f};
    static constexpr Color IRON{0.13f, 0.13f, 0.15f};
    static constexpr Color BRASS{0.86f, 0.68f, 0.26f};
    static constexpr Color DOORWAY_LIGHT{1.0f, 0.82f, 0.38f};

    static void draw(Canvas& ci, float px, float py, bool is_exit, bool open, double t);

private:
    static void _open(Canvas& c, float px, float py, double t);
    static void _closed(Canvas& c, float px, float py, bool is_exit);
    static void _frame(Canvas& c, float px, float py);
};

}  // namespace zumro::cave
