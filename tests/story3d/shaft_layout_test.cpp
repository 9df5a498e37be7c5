// Where the shaft's pieces stand, for every theme: platforms on their
// walls, ladders that reach from a free end down to the level below, the
// gems, the decor and the chest; the draws that fix each theme's layout.
#include "story3d/shaft_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/random.h"
#include "story3d/shaft_theme.h"

using namespace zumro;

namespace {

constexpr float W = ShaftLayout::SHAFT_HALF_WIDTH;

// The platform under a point of the play plane, or -1.
int platform_under(const ShaftLayout& L, float x, float y) {
    for (size_t i = 0; i < L.platforms.size(); ++i) {
        const ShaftPlatform& p = L.platforms[i];
        if (std::abs(p.y - y) < 1e-4f && std::abs(x - p.cx) <= p.length / 2) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

TEST(ShaftLayout, EveryThemeBuildsAWalkableShaft) {
    for (int theme = 0; theme < ShaftThemes::COUNT; ++theme) {
        SCOPED_TRACE(theme);
        const ShaftLayout L = ShaftLayout::make(theme);
        ASSERT_EQ(L.platforms.size(), 9u);
        ASSERT_EQ(L.ladder_info.size(), 9u);
        EXPECT_EQ(L.gems.size(), 13u);
        EXPECT_EQ(L.decor.size(), 36u);
        EXPECT_EQ(L.lanterns.size(), 9u);
        EXPECT_EQ(L.ropes.size(), 9u);
        for (size_t i = 0; i < L.platforms.size(); ++i) {
            const ShaftPlatform& p = L.platforms[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(p.side, i % 2 ? -1 : 1) << "alternating, right wall first";
            EXPECT_GE(p.length, 8.5f);
            EXPECT_LE(p.length, 10.5f);
            EXPECT_NEAR(p.cx + p.side * p.length / 2, p.side * W, 1e-4f) << "touches its wall";
            EXPECT_NEAR(p.y, -3.2f * static_cast<float>(i), 1e-4f);

            const ShaftLadder& l = L.ladder_info[i];
            EXPECT_EQ(l.inward, p.side);
            EXPECT_NEAR(l.y_top, p.y, 1e-4f);
            EXPECT_NEAR(l.y_top - l.y_bottom, ShaftLayout::DEPTH_STEP, 1e-4f);
            const float free_end = p.cx - p.side * p.length / 2;
            EXPECT_NEAR(std::abs(l.x - free_end), 0.85f, 1e-4f) << "just past the free end";
            EXPECT_GT((l.x - free_end) * -p.side, 0) << "on the open side";
            // It stands on the next level: a platform, or the floor under the last.
            if (i + 1 < L.platforms.size())
                EXPECT_EQ(platform_under(L, l.x, l.y_bottom), static_cast<int>(i) + 1);
            else
                EXPECT_NEAR(l.y_bottom, ShaftLayout::BOTTOM, 1e-4f);
            EXPECT_LT(std::abs(l.x) + 0.7f, W) << "room for the hero beside the walls";
        }
        EXPECT_NEAR(L.chest_pos.x, 0, 1e-6f);
        EXPECT_NEAR(L.chest_pos.y, -28.8f + 0.45f, 1e-4f);
        EXPECT_EQ(L.lava, theme == 2);
        EXPECT_EQ(L.decor_glows, theme == 1 || theme == 2 || theme == 3);
        for (size_t g = 0; g < L.gems.size(); ++g) EXPECT_FLOAT_EQ(L.gems[g].phase, 0.7f * g);
    }
}

TEST(ShaftLayout, OnlyWhatReachesThePlayPlaneStopsTheHero) {
    const ShaftLayout L = ShaftLayout::make(0);
    // Two side walls, nine platforms and the floor; not the back wall.
    ASSERT_EQ(L.solid.size(), 12u);
    for (const CollisionRect& r : L.solid) EXPECT_FALSE(r.half.x > W) << "the back wall is 22 m wide";
    int solid_boxes = 0;
    for (const ShaftBox& b : L.boxes) solid_boxes += b.solid;
    EXPECT_EQ(solid_boxes, 13);
    // Ladders, beams, posts and the chest are walked through.
    for (const ShaftBox& b : L.boxes)
        if (b.mat == ShaftMat::WOOD) {
            EXPECT_FALSE(b.solid);
        }
}

TEST(ShaftLayout, ThemesOutsideTheRangeAreClamped) {
    EXPECT_EQ(ShaftLayout::make(-1).theme, 0);
    EXPECT_EQ(ShaftLayout::make(7).theme, 4);
    EXPECT_EQ(ShaftLayout::make(-1).platforms[3].length, ShaftLayout::make(0).platforms[3].length);
    EXPECT_EQ(ShaftLayout::make(7).decor[5].pos.x, ShaftLayout::make(4).decor[5].pos.x);
    EXPECT_EQ(&ShaftThemes::get(99), &ShaftThemes::THEMES[4]);
}

TEST(ShaftLayout, DrawsLengthThenEachDecorPieceInOrder) {
    // The crystal theme draws the most: per piece its x, base, height and tilt.
    const ShaftLayout L = ShaftLayout::make(3);
    Random r(41);
    auto uni = [&] { return static_cast<float>(r.next_double()); };
    for (int i = 0; i < 9; ++i) {
        const float len = 8.5f + 2 * uni();
        EXPECT_FLOAT_EQ(L.platforms[i].length, len);
        for (int k = 0; k < 4; ++k) {
            const ShaftDecor& d = L.decor[i * 4 + k];
            const float x = L.platforms[i].cx + (uni() - 0.5f) * 0.9f * len;
            const float base = 0.14f + 0.1f * uni(), height = 0.7f + 0.8f * uni();
            const float tilt = (uni() - 0.5f) * 0.5f;
            EXPECT_FLOAT_EQ(d.pos.x, x);
            EXPECT_FLOAT_EQ(d.radius, base);
            EXPECT_FLOAT_EQ(d.height, height);
            EXPECT_FLOAT_EQ(d.tilt, tilt);
            EXPECT_EQ(d.shape, DecorShape::CONE_UP);
            EXPECT_FLOAT_EQ(d.pos.y, L.platforms[i].y + height / 2);
        }
    }
    // Pillars draw nothing of their own: four x draws a platform.
    const ShaftLayout P = ShaftLayout::make(4);
    Random q(53);
    q.next_u32();
    for (int k = 0; k < 4; ++k) q.next_u32();
    EXPECT_FLOAT_EQ(P.platforms[1].length, 8.5f + 2 * static_cast<float>(q.next_double()));
    EXPECT_FLOAT_EQ(P.decor[0].height, ShaftLayout::DEPTH_STEP - 0.5f);
    EXPECT_FLOAT_EQ(P.decor[0].pos.z, -1.7f);
}

TEST(ShaftLayout, LaddersAreMadeOfRailsRungsAndAStepBoard) {
    const ShaftLayout L = ShaftLayout::make(0);
    const ShaftLadder& l = L.ladder_info[0];
    int rails = 0, rungs = 0, boards = 0;
    for (const ShaftBox& b : L.boxes) {
        if (b.mat != ShaftMat::WOOD || b.center.z != 0) continue;
        if (b.size == glm::vec3(0.1f, 3.2f, 0.1f) && std::abs(std::abs(b.center.x - l.x) - 0.35f) < 1e-4f)
            ++rails;
        if (b.size == glm::vec3(0.7f, 0.07f, 0.07f) && b.center.x == l.x) ++rungs;
        if (b.size == glm::vec3(0.9f, 0.12f, 0.2f) && std::abs(b.center.x - (l.x + 0.45f * l.inward)) < 1e-4f)
            ++boards;
    }
    EXPECT_EQ(rails, 2);
    EXPECT_EQ(rungs, 7);
    EXPECT_EQ(boards, 1);
}
