// CaveRenderer: draws a cave in world space, 64 px to a cell, once a frame.
//
//   renderer.use_skin(flow.skin_name);                 // per attempt: the skin's pictures, loaded once
//   CaveFrame f{.centre = cam.get_screen_center(), .view = vp, .zoom = cam.get_zoom(),
//               .frac = clock.fraction(), .anim = anim, .fx = &effects, .enemy_face = &faces};
//   renderer.draw(canvas, sim, f);                     // then the effects draw their rings and particles
//
// In order: rock beyond the cave's edge (darkening away from it) where the
// view reaches past it; the terrain of the cells around the camera (dirt,
// solid rock, brick wall, ice, and a tunnel floor under everything else),
// the doors; the dirt's edge strips; then the movers in scan order (a lower
// row over the row above), each slid from the cell it left by the share of
// the tick already run: boulders, diamonds, loose ground, water, lava,
// blasts, the special objects and enemies (CaveObjects) and the hero (the
// `draw_hero` hook, at its tweened corner).
//
// Every look has a skin picture and a drawn form for a skin without it; the
// drawn forms take their colours and materials from the cave's world
// (CavePalette). Every per-cell variation comes from CaveHash, so a still
// cave looks the same in every frame; nothing is kept between frames but the
// pictures. The hero is drawn through a colour multiplier (`hero_light`)
// so that its own lamp, which sits on its helmet, does not wash it out.
//
// Units: world pixels, seconds, radians. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "classic/scripts/cave_objects.h"
#include "classic/scripts/cave_palette.h"
#include "classic/scripts/cave_skin.h"
#include "classic/scripts/sim.h"
#include "engine/canvas.h"

namespace zumro {
class Font;
}

namespace zumro::cave {

class CaveEffects;

// What one frame's drawing reads besides the simulator.
struct CaveFrame {
    Vec2 centre{0, 0};                // the camera's shown centre (after its glide and shake), world px
    Vec2 view{1280, 720};             // the visible canvas size
    float zoom = 1;                   // screen px per world px
    double frac = 0;                  // share of the current tick already run
    double anim = 0;                  // seconds since the game started
    const CaveEffects* fx = nullptr;  // pushed boulders and landing squashes
    const std::vector<uint8_t>* enemy_face = nullptr;  // per cell: 0 none, 1 right, 2 left
    Color hero_light{1, 1, 1, 1};                      // multiplies the hero's colours
};

// An inclusive range of cells.
struct CellRange {
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
    bool operator==(const CellRange&) const = default;
};

class CaveRenderer {
public:
    static constexpr float CELL = 64;
    static constexpr int PUSH_TICKS = 8;

    CaveSkins skins;
    std::shared_ptr<Font> font;  // the dynamite's label; none draws it without
    // Draws the hero with its tweened cell corner at the position.
    std::function<void(Canvas&, Vec2)> draw_hero;

    // The pictures and the colours of a skin ("" for none: everything drawn).
    void use_skin(std::string_view skin);
    const std::string& skin_name() const { return _skin_name; }
    const CavePalette& palette() const { return *_pal; }

    void draw(Canvas& c, const Sim& sim, const CaveFrame& f);

    // The cells the terrain pass visits: the view's half-size either side of
    // the centre, unzoomed (zoom is never below 1), with a cell of margin,
    // held to the grid.
    static CellRange terrain_range(const Sim& sim, Vec2 centre, Vec2 view);
    // The cells the view really shows, with a cell of margin, not held to the grid.
    static CellRange fringe_range(Vec2 centre, Vec2 view, float zoom);
    // The black over a rock cell outside the grid: deeper away from the cave.
    static float fringe_alpha(const Sim& sim, int x, int y);
    // Where the mover in cell (x, y) is drawn: its corner slid back along
    // its last move by the share of the tick still to come (a fall starts
    // slowly, a pushed boulder eases out) and shaken while the hero strains
    // against it.
    static Vec2 mover_pos(const Sim& sim, int x, int y, double p, double anim, const CaveEffects* fx);
    // The type at (x, y), SOLID outside the grid.
    static int type_at(const Sim& sim, int x, int y);
    // The kinds that count as solid mass for edges, shading and pockets.
    static bool is_mass(int t);

    int cells_drawn = 0;   // terrain cells of the last draw
    int movers_drawn = 0;  // movers of the last draw

private:
    void _fringe(Canvas& c, const Sim& sim, const CaveFrame& f);
    void _terrain(Canvas& c, const Sim& sim, const CaveFrame& f, CellRange r);
    void _movers(Canvas& c, const Sim& sim, const CaveFrame& f);
    void _draw_dirt(Canvas& c, const Sim& sim, int x, int y);
    void _draw_solid(Canvas& c, const Sim& sim, int x, int y, bool unknown);
    void _draw_wall(Canvas& c, int x, int y);
    void _draw_ice(Canvas& c, int x, int y);
    void _draw_tunnel(Canvas& c, const Sim& sim, int x, int y);
    void _draw_door(Canvas& c, int x, int y, bool is_exit, bool open, double anim);
    void _draw_boulder(Canvas& c, Vec2 pos, int x, int y, const CaveEffects* fx);
    void _draw_diamond(Canvas& c, const Sim& sim, Vec2 pos, int x, int y, int i, double anim);
    void _draw_loose(Canvas& c, Vec2 pos, int x, int y, double anim);
    void _draw_fluid(Canvas& c, const Sim& sim, Vec2 pos, int x, int y, bool lava, double anim);
    void _draw_explosion(Canvas& c, const Sim& sim, Vec2 pos, int i, double p);
    void _draw_hero(Canvas& c, Vec2 pos, Color light);
    void _edges(Canvas& c, const Sim& sim, int x, int y, const Color (&col)[4], bool collect);

    std::string _skin_name;
    const SkinSet* _skin = nullptr;
    const EnemySet* _enemies = nullptr;
    const CavePalette* _pal = &CavePalette::of("");
    std::vector<int> _mover_cells;  // the terrain pass collects them in scan order
    struct Edge {
        Rect2 r;
        Color c;
    };
    std::vector<Edge> _dirt_edges;
    DrawRecording _hero_rec;
    static const SkinSet EMPTY_SKIN;
};

}  // namespace zumro::cave
