// CavePalette: the colours and materials a cave's drawn looks take from its
// world, so that a cave drawn without pictures still tells its world at a
// glance: the mine's brown earth, pebbles and grey rock; the ice world's
// packed snow, frosted blue rock with icicles and blue-grey bricks; the
// volcano's ash and embers over black basalt with glowing cracks; the
// crystal world's violet earth with glints and indigo rock set with
// crystals; and the red sandstone of the rock city, layered in strata that
// run on from cell to cell, with carved blocks for its walls.
//
//   const CavePalette& pal = CavePalette::of(sim_skin);   // "mine" for any other name
//
// The mine's values are the game's own plain look; the other worlds vary
// it. Plain constants, any thread.
#pragma once

#include <string_view>

#include "engine/color.h"

namespace zumro::cave {

enum class CaveMaterial : unsigned char { mine, ice, volcano, crystal, petra };

struct CavePalette {
    CaveMaterial material = CaveMaterial::mine;
    // The floor of a tunnel, its specks, and the light on a dirt edge drawn
    // from a picture.
    Color tunnel, tunnel_speck, edge_light;
    // Dirt: the fill mixed between a and b by the cell's hash, dark and light specks, the lit top edge.
    Color dirt_a, dirt_b, dirt_dark, dirt_light, dirt_top;
    // Solid rock: the fill mixed between a and b, its cracks and its top strip.
    Color rock_a, rock_b, rock_crack, rock_top;
    // Brick wall: the mortar and the bricks mixed between a and b.
    Color mortar, brick_a, brick_b;
    // Loose ground: fill mix, specks (even and odd), cracks, the top strip.
    Color loose_a, loose_b, loose_dark, loose_light, loose_crack, loose_top;
    // Boulder: the dark rim, the body, the lit side, the shine.
    Color boulder_rim, boulder_body, boulder_lit, boulder_shine;
    // The world's accent: icicles and frost, embers and glowing cracks,
    // crystals, the strata's dark band.
    Color accent, accent_light;

    static const CavePalette& of(std::string_view skin);
};

}  // namespace zumro::cave
