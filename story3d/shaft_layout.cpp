/*
 * Computes the whole shaft from a theme in one pass from top to bottom. Each platform is placed
 * first, and its ladder, gems, lantern and decor take their positions from its centre, free end
 * and top. Visible boxes gather in one list, from which the collision rectangles are derived at
 * the very end. A single random generator is shared by the loop and the decor helper, so adding,
 * removing or reordering a draw shifts everything drawn after it.
 */
#include "story3d/shaft_layout.h"

#include <cmath>

#include "engine/random.h"
#include "story3d/shaft_theme.h"

namespace zumro {

namespace {

void add_ladder(ShaftLayout& L, float x, float y_bottom, float y_top, int inward) {
    L.ladder_info.push_back({x, y_bottom, y_top, inward});
    const float h = y_top - y_bottom;
    const float mid = y_bottom + h / 2;
    for (float dx : {-0.35f, 0.35f}) L.boxes.push_back({{x + dx, mid, 0}, {0.1f, h, 0.1f}, ShaftMat::WOOD});
    // A 3.2 m ladder gives 3.2 / 0.45 = 7.1, so 7 rungs, from 0.3 m to 3.0 m above its foot.
    const int rungs = static_cast<int>(h / 0.45f);
    for (int r = 0; r < rungs; ++r)
        L.boxes.push_back({{x, y_bottom + 0.3f + 0.45f * r, 0}, {0.7f, 0.07f, 0.07f}, ShaftMat::WOOD});
    // The top board runs 0.9 m from the ladder's line toward the platform, covering the 0.85 m gap
    // to the free end. Like the rest of the ladder it is not solid, so it holds nobody up.
    L.boxes.push_back({{x + 0.45f * inward, y_top - 0.05f, 0}, {0.9f, 0.12f, 0.2f}, ShaftMat::WOOD});
}

// One decor piece at x on the platform whose top is y; draws its own sizes.
ShaftDecor decor_piece(std::string_view kind, float x, float y, Random& rng) {
    auto uni = [&] { return static_cast<float>(rng.next_double()); };
    ShaftDecor d;
    if (kind == "stalactites" || kind == "icicles") {
        d.shape = DecorShape::CONE_DOWN;
        d.radius = 0.16f;
        d.height = 0.7f + 0.7f * uni();
        d.pos = {x, y - 0.4f - d.height / 2, 1.15f};
    } else if (kind == "embers") {
        d.shape = DecorShape::SPHERE;
        d.radius = 0.12f + 0.1f * uni();
        d.pos = {x, y + 0.05f, 1.1f};
    } else if (kind == "crystals") {
        d.shape = DecorShape::CONE_UP;
        // One draw a statement: their order is the layout.
        d.radius = 0.14f + 0.1f * uni();
        d.height = 0.7f + 0.8f * uni();
        d.tilt = (uni() - 0.5f) * 0.5f;
        d.pos = {x, y + d.height / 2, 1.1f};
    } else {
        // Any kind not named above becomes a pillar. It makes no draws of its own, and its top
        // ends 2.6 m above the platform, below the next slab's underside at 2.9 m.
        d.shape = DecorShape::PILLAR;
        d.radius = 0.3f;
        d.height = ShaftLayout::DEPTH_STEP - 0.5f;
        d.pos = {x, y + d.height / 2 - 0.1f, -1.7f};
    }
    return d;
}

}  // namespace

ShaftLayout ShaftLayout::make(int theme_index) {
    ShaftLayout L;
    L.theme = ShaftThemes::clamp(theme_index);
    const ShaftTheme& th = ShaftThemes::get(L.theme);
    L.lava = th.lava;
    L.decor_glows = th.decor != "pillars" && th.decor != "stalactites";
    const float D = DEPTH, W = SHAFT_HALF_WIDTH;

    // Centres lie 2 m beyond the half width and the boxes are 4 m wide, so the inner faces stand
    // exactly at x = -7 and 7.
    for (float s : {-1.0f, 1.0f})
        L.boxes.push_back({{s * (W + 2), -D / 2, 0}, {4, D + 8, 8}, ShaftMat::WALL, true});
    L.boxes.push_back({{0, -D / 2, -4.5f}, {2 * W + 8, D + 8, 1}, ShaftMat::WALL, true});

    Random rng(static_cast<uint64_t>(th.seed));
    auto uni = [&] { return static_cast<float>(rng.next_double()); };
    int side = 1;
    for (int i = 0; i < PLATFORMS; ++i) {
        const float y = -DEPTH_STEP * i;
        const float len = 8.5f + 2 * uni();
        // One end always touches the wall: with side 1 and length 9 the centre is 2.5 and the
        // platform spans -2 to 7.
        const float cx = side * (W - len / 2);
        L.platforms.push_back({cx, y, len, side});
        L.boxes.push_back({{cx, y - 0.15f, 0}, {len, 0.3f, 2.6f}, ShaftMat::PLATFORM, true});
        L.boxes.push_back({{cx, y - 0.9f, 0}, {len - 0.6f, 0.18f, 0.18f}, ShaftMat::WOOD});
        for (int k = 0; k < 3; ++k)
            L.boxes.push_back(
                {{cx + (k - 1) * 0.38f * len, y - 1.6f, 0.9f}, {0.22f, 2.9f, 0.22f}, ShaftMat::WOOD});

        const float fe = cx - side * len / 2;  // the free end, toward the middle
        // Beyond the free end, so the way down is clear of the slab: a free end at -2 puts the
        // ladder at -2.85, above the next platform, which reaches out from the opposite wall.
        const float lx = fe - side * 0.85f;
        add_ladder(L, lx, y - DEPTH_STEP, y, side);
        L.ropes.push_back({{-2.0f * side + 0.2f * lx, y - 0.4f * DEPTH_STEP, -1.6f}, 1.6f * DEPTH_STEP});

        L.gems.push_back({{cx - side, y + 0.8f, 0}, 0});
        // Odd platforms get a second gem past the ladder, 2 m above the level below, which makes
        // 13 in all.
        if (i % 2 == 1) L.gems.push_back({{fe - 1.8f * side, y - 1.2f, 0}, 0});
        L.lanterns.push_back({cx + 0.35f * side * len, y + 2.2f, 0.9f});

        for (int k = 0; k < DECOR_PER_PLATFORM; ++k) {
            const float x = cx + (uni() - 0.5f) * 0.9f * len;
            L.decor.push_back(decor_piece(th.decor, x, y, rng));
        }
        side = -side;
    }
    for (size_t g = 0; g < L.gems.size(); ++g) L.gems[g].phase = static_cast<float>(g) * 0.7f;

    L.boxes.push_back({{0, BOTTOM - 0.4f, 0}, {2 * W, 0.8f, 4}, ShaftMat::WALL, true});
    L.chest_pos = {0, BOTTOM + 0.45f, 0};
    L.chest_light = L.chest_pos + glm::vec3(0, 0.75f, 0.75f);
    L.boxes.push_back({L.chest_pos, L.chest_size, ShaftMat::WOOD});

    // Must follow the last box added. The back wall's near face is 4 m from the play plane and is
    // left out, while a platform straddles the plane and is kept; the rectangles hold half sizes.
    for (const ShaftBox& b : L.boxes)
        if (b.solid && std::abs(b.center.z) - b.size.z / 2 < PLAY_DEPTH)
            L.solid.push_back({{b.center.x, b.center.y}, {b.size.x / 2, b.size.y / 2}});
    return L;
}

}  // namespace zumro
