/*
 * Holds one constant set of colours per cave look and picks a set by the skin's name. The sets
 * share some rules that drawing code can build on: of the a and b colours, b is the lighter for
 * dirt, rock and loose stone, but a is for bricks, and a boulder brightens from rim to body to lit
 * to shine. A fourth number is the colour's alpha. The fields are named in their initialisers, and
 * C++ wants them in the order the struct declares them, so a new field goes in the same place in
 * each set.
 */
#include "classic/scripts/cave_palette.h"

namespace zumro::cave {

namespace {

// The mine: the game's plain look.
constexpr CavePalette MINE{
    .material = CaveMaterial::mine,
    .tunnel = {0.075f, 0.062f, 0.055f},
    .tunnel_speck = {0.14f, 0.11f, 0.09f, 0.5f},
    .edge_light = {0.95f, 0.82f, 0.6f, 0.3f},
    .dirt_a = {0.3f, 0.225f, 0.165f},
    .dirt_b = {0.4f, 0.3f, 0.21f},
    .dirt_dark = {0.1f, 0.07f, 0.05f, 0.5f},
    .dirt_light = {0.6f, 0.48f, 0.34f, 0.35f},
    .dirt_top = {0.95f, 0.82f, 0.6f, 0.35f},
    // (v, 0.97v, 1.05v) for v from 0.13 to 0.19
    .rock_a = {0.13f, 0.1261f, 0.1365f},
    .rock_b = {0.19f, 0.1843f, 0.1995f},
    .rock_crack = {0, 0, 0, 0.55f},
    .rock_top = {1, 1, 1, 0.06f},
    .mortar = {0.4f, 0.23f, 0.17f},
    .brick_a = {0.55f, 0.32f, 0.23f},
    .brick_b = {0.36f, 0.2f, 0.15f},
    .loose_a = {0.55f, 0.43f, 0.3f},
    .loose_b = {0.66f, 0.53f, 0.38f},
    .loose_dark = {0.3f, 0.22f, 0.15f, 0.6f},
    .loose_light = {0.8f, 0.68f, 0.5f, 0.5f},
    .loose_crack = {0.15f, 0.1f, 0.07f, 0.6f},
    .loose_top = {1, 0.95f, 0.8f, 0.3f},
    .boulder_rim = {0.16f, 0.155f, 0.15f},
    .boulder_body = {0.36f, 0.34f, 0.31f},
    .boulder_lit = {0.5f, 0.48f, 0.44f},
    .boulder_shine = {0.66f, 0.64f, 0.6f, 0.8f},
    .accent = {0.5f, 0.45f, 0.38f},
    .accent_light = {0.7f, 0.64f, 0.55f},
};

// Packed snow over frozen blue rock.
constexpr CavePalette ICE{
    .material = CaveMaterial::ice,
    .tunnel = {0.03f, 0.05f, 0.08f},
    .tunnel_speck = {0.3f, 0.42f, 0.55f, 0.45f},
    .edge_light = {0.85f, 0.95f, 1.0f, 0.5f},
    .dirt_a = {0.4f, 0.47f, 0.57f},
    .dirt_b = {0.46f, 0.53f, 0.63f},
    .dirt_dark = {0.22f, 0.3f, 0.42f, 0.5f},
    .dirt_light = {0.95f, 0.98f, 1.0f, 0.55f},
    .dirt_top = {0.95f, 1.0f, 1.0f, 0.6f},
    .rock_a = {0.14f, 0.19f, 0.27f},
    .rock_b = {0.2f, 0.27f, 0.37f},
    .rock_crack = {0.02f, 0.05f, 0.1f, 0.55f},
    .rock_top = {0.85f, 0.95f, 1.0f, 0.35f},
    .mortar = {0.2f, 0.25f, 0.33f},
    .brick_a = {0.46f, 0.55f, 0.66f},
    .brick_b = {0.32f, 0.4f, 0.5f},
    .loose_a = {0.62f, 0.7f, 0.78f},
    .loose_b = {0.74f, 0.8f, 0.88f},
    .loose_dark = {0.3f, 0.38f, 0.5f, 0.6f},
    .loose_light = {1.0f, 1.0f, 1.0f, 0.5f},
    .loose_crack = {0.16f, 0.22f, 0.32f, 0.6f},
    .loose_top = {1, 1, 1, 0.45f},
    .boulder_rim = {0.13f, 0.16f, 0.21f},
    .boulder_body = {0.34f, 0.39f, 0.46f},
    .boulder_lit = {0.5f, 0.56f, 0.64f},
    .boulder_shine = {0.9f, 0.96f, 1.0f, 0.85f},
    .accent = {0.7f, 0.88f, 1.0f, 0.85f},
    .accent_light = {0.95f, 1.0f, 1.0f, 0.9f},
};

// Ash and cinders over black basalt.
constexpr CavePalette VOLCANO{
    .material = CaveMaterial::volcano,
    .tunnel = {0.07f, 0.035f, 0.03f},
    .tunnel_speck = {0.3f, 0.12f, 0.06f, 0.5f},
    .edge_light = {1.0f, 0.55f, 0.25f, 0.45f},
    .dirt_a = {0.23f, 0.155f, 0.13f},
    .dirt_b = {0.27f, 0.185f, 0.15f},
    .dirt_dark = {0.06f, 0.04f, 0.04f, 0.6f},
    .dirt_light = {1.0f, 0.45f, 0.12f, 0.6f},
    .dirt_top = {1.0f, 0.55f, 0.25f, 0.35f},
    .rock_a = {0.08f, 0.065f, 0.065f},
    .rock_b = {0.13f, 0.1f, 0.095f},
    .rock_crack = {1.0f, 0.36f, 0.08f, 0.8f},
    .rock_top = {1.0f, 0.6f, 0.4f, 0.08f},
    .mortar = {0.12f, 0.06f, 0.05f},
    .brick_a = {0.36f, 0.16f, 0.11f},
    .brick_b = {0.24f, 0.11f, 0.08f},
    .loose_a = {0.3f, 0.2f, 0.16f},
    .loose_b = {0.38f, 0.26f, 0.2f},
    .loose_dark = {0.08f, 0.05f, 0.04f, 0.65f},
    .loose_light = {1.0f, 0.5f, 0.15f, 0.55f},
    .loose_crack = {0.06f, 0.03f, 0.02f, 0.7f},
    .loose_top = {1.0f, 0.6f, 0.3f, 0.3f},
    .boulder_rim = {0.06f, 0.05f, 0.05f},
    .boulder_body = {0.2f, 0.16f, 0.15f},
    .boulder_lit = {0.3f, 0.24f, 0.22f},
    .boulder_shine = {0.46f, 0.38f, 0.35f, 0.8f},
    .accent = {1.0f, 0.4f, 0.08f, 0.85f},
    .accent_light = {1.0f, 0.82f, 0.4f, 0.9f},
};

// Violet earth with glints over indigo rock set with crystals.
constexpr CavePalette CRYSTAL{
    .material = CaveMaterial::crystal,
    .tunnel = {0.03f, 0.05f, 0.08f},
    .tunnel_speck = {0.25f, 0.3f, 0.5f, 0.45f},
    .edge_light = {0.7f, 1.0f, 1.0f, 0.45f},
    .dirt_a = {0.24f, 0.21f, 0.35f},
    .dirt_b = {0.28f, 0.245f, 0.4f},
    .dirt_dark = {0.07f, 0.05f, 0.13f, 0.55f},
    .dirt_light = {0.55f, 0.95f, 1.0f, 0.6f},
    .dirt_top = {0.7f, 1.0f, 1.0f, 0.4f},
    .rock_a = {0.09f, 0.09f, 0.17f},
    .rock_b = {0.14f, 0.13f, 0.25f},
    .rock_crack = {0, 0, 0.05f, 0.55f},
    .rock_top = {0.7f, 0.8f, 1.0f, 0.1f},
    .mortar = {0.16f, 0.12f, 0.24f},
    .brick_a = {0.42f, 0.32f, 0.58f},
    .brick_b = {0.3f, 0.23f, 0.44f},
    .loose_a = {0.34f, 0.3f, 0.48f},
    .loose_b = {0.42f, 0.37f, 0.58f},
    .loose_dark = {0.1f, 0.08f, 0.18f, 0.6f},
    .loose_light = {0.6f, 0.95f, 1.0f, 0.5f},
    .loose_crack = {0.08f, 0.06f, 0.14f, 0.6f},
    .loose_top = {0.8f, 0.9f, 1.0f, 0.3f},
    .boulder_rim = {0.1f, 0.09f, 0.16f},
    .boulder_body = {0.3f, 0.27f, 0.4f},
    .boulder_lit = {0.44f, 0.4f, 0.56f},
    .boulder_shine = {0.75f, 0.95f, 1.0f, 0.8f},
    .accent = {0.35f, 0.85f, 0.95f},
    .accent_light = {0.85f, 0.45f, 0.95f},
};

// The rock city: layered red sandstone, carved blocks.
constexpr CavePalette PETRA{
    .material = CaveMaterial::petra,
    .tunnel = {0.03f, 0.05f, 0.08f},
    .tunnel_speck = {0.35f, 0.18f, 0.14f, 0.45f},
    .edge_light = {0.7f, 1.0f, 1.0f, 0.45f},
    .dirt_a = {0.56f, 0.31f, 0.23f},
    .dirt_b = {0.61f, 0.35f, 0.26f},
    .dirt_dark = {0.3f, 0.13f, 0.09f, 0.45f},
    .dirt_light = {0.9f, 0.66f, 0.5f, 0.4f},
    .dirt_top = {1.0f, 0.85f, 0.7f, 0.4f},
    .rock_a = {0.3f, 0.15f, 0.12f},
    .rock_b = {0.4f, 0.2f, 0.16f},
    .rock_crack = {0.12f, 0.05f, 0.04f, 0.5f},
    .rock_top = {1.0f, 0.85f, 0.75f, 0.1f},
    .mortar = {0.4f, 0.24f, 0.18f},
    .brick_a = {0.76f, 0.54f, 0.4f},
    .brick_b = {0.62f, 0.42f, 0.31f},
    .loose_a = {0.7f, 0.46f, 0.34f},
    .loose_b = {0.8f, 0.55f, 0.41f},
    .loose_dark = {0.36f, 0.18f, 0.12f, 0.6f},
    .loose_light = {0.98f, 0.8f, 0.62f, 0.5f},
    .loose_crack = {0.28f, 0.12f, 0.08f, 0.6f},
    .loose_top = {1, 0.9f, 0.78f, 0.35f},
    .boulder_rim = {0.22f, 0.11f, 0.09f},
    .boulder_body = {0.5f, 0.29f, 0.22f},
    .boulder_lit = {0.64f, 0.4f, 0.3f},
    .boulder_shine = {0.92f, 0.72f, 0.58f, 0.8f},
    .accent = {0.2f, 0.08f, 0.06f, 0.35f},
    .accent_light = {1.0f, 0.8f, 0.65f, 0.18f},
};

}  // namespace

// The result refers to a constant that lives as long as the program, so callers may keep the
// reference and need not copy it. Names are compared exactly, capitals included: "Ice" does not
// match "ice". A further look needs both its own set above and a line here, since a set without a
// line is never returned.
const CavePalette& CavePalette::of(std::string_view skin) {
    // Here the ground is much lighter than the rock: dirt_a has a red of 0.4 against 0.14 for
    // rock_a. Overlays tuned to the mine's darker earth can therefore look weaker on it.
    if (skin == "ice") return ICE;
    // Cracks are not dark in this set: rock_crack is a bright orange at alpha 0.8, where the mine
    // has black at 0.55. Drawing code should not count on a crack being darker than its rock.
    if (skin == "volcano") return VOLCANO;
    // The tunnel colour has the same numbers as in the ice and petra sets, but each set holds its
    // own copy, so changing one leaves the others as they are.
    if (skin == "crystal") return CRYSTAL;
    // Both accents are faint washes here, with alphas of 0.35 and 0.18, so they show properly only
    // when drawn with blending.
    if (skin == "petra") return PETRA;
    // An empty or unknown name ends here, so the call cannot fail. A misspelt skin shows up as a
    // cave in the mine's colours and not as an error.
    return MINE;
}

}  // namespace zumro::cave
