// CaveObjects: how the cave draws its special things and its enemies:
// fragile stone, ore, bomb, dynamite, detonator, magic wall, amoeba, plasma,
// the two growing walls, tubes, and the five enemies. Each has a skin
// picture and a look drawn from shapes for a skin without it. A tube takes
// one of five pictures turned by quarter-turns to match its open sides;
// enemies face the way they last went (the aggressor faces the hero),
// bob, squash and sway by kind, and wear a red "!" while they hunt.
//
//   ObjectLook look{.anim = anim, .skin = &skin, .enemies = &enemy_set, .enemy_face = &faces};
//   CaveObjects::draw(canvas, sim, pos, x, y, sim.cell[i], i, look);   // pos: the tweened corner
//
// World pixels, 64 to a cell; `anim` in seconds; angles in radians,
// clockwise on screen. Stateless; main thread (it draws).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "classic/scripts/cave_skin.h"
#include "classic/scripts/sim.h"
#include "engine/canvas.h"

namespace zumro {
class Font;
}

namespace zumro::cave {

enum class TubeKind : uint8_t { none, cap, straight, corner, tee, cross };

struct TubePick {
    TubeKind kind = TubeKind::none;
    int r = 0;  // quarter-turns, clockwise on screen
    bool operator==(const TubePick&) const = default;
};

// An enemy's animation: scale, turn (radians) and lift (px).
struct EnemyAnim {
    float sx = 1, sy = 1, rot = 0, dy = 0;
};

// What the drawing reads besides the simulator.
struct ObjectLook {
    double anim = 0;
    const SkinSet* skin = nullptr;
    const EnemySet* enemies = nullptr;
    const std::vector<uint8_t>* enemy_face = nullptr;  // per cell: 0 none, 1 right, 2 left
    Font* font = nullptr;                              // for the dynamite's label
};

class CaveObjects {
public:
    // The open sides each tube picture is drawn with (bit d: open toward d).
    static constexpr int TUBE_STRAIGHT = 5, TUBE_CORNER = 12, TUBE_TEE = 13, TUBE_CAP = 4, TUBE_CROSS = 15;
    static constexpr float ENEMY_SIZE = 72;
    static constexpr Color TUBE_BODY{0.25f, 0.28f, 0.32f};
    static constexpr Color TUBE_OPEN{0.45f, 0.8f, 0.85f};
    static constexpr std::array<Color, 5> ENEMY_COLORS = {{{0.8f, 0.15f, 0.2f},
                                                           {0.8f, 0.85f, 1.0f},
                                                           {0.55f, 0.38f, 0.2f},
                                                           {0.25f, 0.65f, 0.3f},
                                                           {0.7f, 0.1f, 0.5f}}};

    static void draw(Canvas& c, const Sim& sim, Vec2 pos, int x, int y, int t, int i, const ObjectLook& look);

    // Every open side d of m becomes side (d - r) mod 4: a quarter-turn
    // clockwise on screen per step (right -> down -> left -> up).
    static int rot_mask(int m, int r);
    static int tube_base(TubeKind k);
    static TubePick tube_pick(int mask);
    static EnemyAnim enemy_anim(const Sim& sim, int t, int i, int x, double anim);
    // An exclamation mark on a red disc, centred on p.
    static void draw_alert_mark(Canvas& c, Vec2 p);
    // Whether an enemy's picture is drawn mirrored.
    static bool enemy_flipped(const Sim& sim, int t, int i, int x, const std::vector<uint8_t>* face);

private:
    static void _tube(Canvas& c, const Sim& sim, Vec2 pos, int i, const ObjectLook& look);
    static void _enemy(Canvas& c, const Sim& sim, Vec2 pos, int x, int t, int i, const ObjectLook& look);
};

}  // namespace zumro::cave
