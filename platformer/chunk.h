// Chunk: the still part of ten tile columns of a run level (ground, cave
// roofs, bottomless pits, planks, thorns, fire vents, pipes, springs, and
// the trees, bushes, flowers and night lanterns on the ground), drawn once.
//
//   std::vector<std::unique_ptr<Chunk>> cs = Chunk::make_all(sim, land, tint, night, level_g);
//   for (auto& ch : cs) world_node->add_child(std::move(ch));   // before the moving objects
//
// A chunk keeps its drawing (Node::keep_drawing): it paints on the first
// frame it is shown and is replayed after that through its parent's camera
// transform, so the terrain costs no drawing work per frame. The scene hides
// the chunks outside the view. It reads only the fixed tiles of the
// simulation (ch_at, is_solid_ch, tunnel_cover, w, h), never its moving
// state, so gems, enemies and flames are not part of it. The simulation must
// outlive the chunk. Pictures come through the look's cache and are all
// optional; each has a drawn form. Every colour from the land palette or a
// hex value is multiplied by the sky's tint, except the pits, the vent's
// glowing slots, the pipe's opening and the lanterns.
//
// Units: world pixels, tiles of 64 px, y down. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/canvas.h"
#include "engine/node.h"
#include "platformer/sim.h"

namespace zumro::plat {

class Chunk : public Node {
public:
    static constexpr int COLS = 10;

    // Set before the chunk enters the tree.
    const Sim* sim = nullptr;  // nothing is drawn without it
    int land = 0;
    Color tint;
    bool night = false;
    int level_g = 0;  // mixed into the decoration hashes
    int x0 = 0, x1 = -1;
    std::shared_ptr<const std::vector<int>> tops;  // by column, the whole level

    Chunk() { keep_drawing = true; }
    void draw(Canvas& c) override { paint(c); }
    // The five passes: props, pits, ground, tile objects, flowers.
    void paint(Canvas& c) const;

    // The row of each column's top ground tile ("#", "F", "T" or "t"), or -1;
    // under a roof rows 0 to 4 are skipped.
    static std::vector<int> tops_of(const Sim& sim);
    // One chunk for every ten columns of the level, sharing one tops list.
    static std::vector<std::unique_ptr<Chunk>> make_all(const Sim& sim, int land, Color tint, bool night,
                                                        int level_g);
    // The smallest top among the columns x - 4 .. x + 4 that have ground, -1 for none.
    static int pit_top(const std::vector<int>& tops, int x);
    // The ground atlas band of a tile d tiles below the surface (d >= 1):
    // 1 to 4, then 4 and 3 by turns.
    static int band_of(int d) { return d <= 4 ? d : 3 + d % 2; }

private:
    bool _roofed(int x) const;
    bool _roof_cell(int x, int y) const;
    void _props(Canvas& c) const;
    void _pits(Canvas& c) const;
    void _ground(Canvas& c) const;
    void _objects(Canvas& c) const;
    void _flowers(Canvas& c) const;
};

}  // namespace zumro::plat
