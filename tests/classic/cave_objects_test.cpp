// The special objects and the enemies as drawn: tube pictures picked and
// turned by their open sides, enemies facing, animated and marked while
// they hunt, the magic wall's glow.
#include "classic/scripts/cave_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/classic/cave_render_fixture.h"

namespace zumro::cave::test {
namespace {

// Draws the one cell (x, y) into a fresh canvas, with its top-left corner at (64x, 64y), and
// returns the vertices. Expected positions are therefore in cave pixels: cell (1, 1) spans 64 to
// 128 and its middle is 96. The layer must be 0, since world_vertices reads that layer alone.
std::vector<Vertex> drawn(const Sim& s, int x, int y, const ObjectLook& look) {
    Canvas c;
    c.begin_frame({1280, 720});
    c.set_layer(0);
    const int i = y * s.w + x;
    CaveObjects::draw(c, s, {x * 64.0f, y * 64.0f}, x, y, s.cell[static_cast<size_t>(i)], i, look);
    return world_vertices(c);
}

// Keeps the vertices whose slot is above 0.5, which these tests take as drawn with a picture.
// Their order is kept, so index 0 is still the first corner of the first such rectangle.
std::vector<Vertex> textured(const std::vector<Vertex>& v) {
    std::vector<Vertex> out;
    for (const Vertex& q : v)
        if (q.slot > 0.5f) out.push_back(q);
    return out;
}

// The mask bits are 1 right, 2 up, 4 left and 8 down. The corner's base is 12, down and left; one
// turn gives 6, two give 3 and three give 9, so mask 9 must pick the corner with r = 3.
TEST(CaveObjectsTubes, EachMaskPicksAPictureAndItsQuarterTurns) {
    struct Case {
        int mask;
        TubeKind kind;
        int r;
    } cases[] = {
        {4, TubeKind::cap, 0},     {2, TubeKind::cap, 1},      {1, TubeKind::cap, 2},
        {8, TubeKind::cap, 3},     {5, TubeKind::straight, 0}, {10, TubeKind::straight, 1},
        {12, TubeKind::corner, 0}, {6, TubeKind::corner, 1},   {3, TubeKind::corner, 2},
        {9, TubeKind::corner, 3},  {13, TubeKind::tee, 0},     {14, TubeKind::tee, 1},
        {7, TubeKind::tee, 2},     {11, TubeKind::tee, 3},     {15, TubeKind::cross, 0},
        {0, TubeKind::none, 0},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(CaveObjects::tube_pick(k.mask), (TubePick{k.kind, k.r})) << k.mask;
        // A closed tube has no picture and so no base mask to turn back into its own; the round
        // trip is checked for the other kinds.
        if (k.kind != TubeKind::none) {
            EXPECT_EQ(CaveObjects::rot_mask(CaveObjects::tube_base(k.kind), k.r), k.mask) << k.mask;
        }
    }
    // One step turns right to down, down to left, left to up, up to right.
    EXPECT_EQ(CaveObjects::rot_mask(1, 1), 8);
    EXPECT_EQ(CaveObjects::rot_mask(8, 1), 4);
    EXPECT_EQ(CaveObjects::rot_mask(2, 1), 1);
    EXPECT_EQ(CaveObjects::rot_mask(5, 5), 10) << "five steps are one";

    // Drawn: the picture about the middle, turned clockwise by r quarters; or
    // the plain box with a square per open side; a closed tube the box alone.
    Sim s = laid_out({"000", "000", "000"});
    put(s, 1, 1, TUBE);
    // The masks are stored by cell index: 1 * 3 + 1 = 4 is the middle of this cave three cells
    // wide.
    s.tube_mask[4] = 9;  // right and down: the corner three turns on
    SkinSet skin;
    skin.pictures[static_cast<size_t>(SkinImage::tube_corner)].ref = TextureRef{7, 64, 64, true};
    std::vector<Vertex> v = textured(drawn(s, 1, 1, ObjectLook{.skin = &skin}));
    ASSERT_EQ(v.size(), 4u);
    // The rectangle's top-left corner, turned 270 degrees clockwise about the
    // middle, lands at the bottom-left.
    EXPECT_NEAR(v[0].x, 96 - 34, 1e-3);
    EXPECT_NEAR(v[0].y, 96 + 34, 1e-3);
    v = drawn(s, 1, 1, ObjectLook{});
    const Rect2 open = bounds(of_color(v, CaveObjects::TUBE_OPEN));
    // The open parts run from 87 to 127 on both axes, one short of the cell's edge. An opening
    // drawn up or left by mistake would pull the start below 87.
    EXPECT_EQ(open.pos, Vec2(96 - 9, 96 - 9));
    EXPECT_EQ(open.size, Vec2(18 + 22, 18 + 22)) << "toward the right and down";
    s.tube_mask[4] = 0;
    v = drawn(s, 1, 1, ObjectLook{.skin = &skin});
    EXPECT_TRUE(of_color(v, CaveObjects::TUBE_OPEN).empty());
    EXPECT_EQ(bounds(of_color(v, CaveObjects::TUBE_BODY)).size, Vec2(52, 52));
}

TEST(CaveObjectsEnemies, TheyFaceTheirWayTheAggressorFacesTheHero) {
    Sim s = laid_out({"00000", "1000f", "0c000"});
    std::vector<uint8_t> face(15, 0);
    // The aggressor last went right, but the hero is to its left.
    face[9] = 1;
    // Cell 9 is column 4 of row 1 and the hero stands in column 0 of that row, so the hero's side
    // overrules the stored face. Here 1 faces right, unflipped, and 2 faces left, flipped.
    EXPECT_TRUE(CaveObjects::enemy_flipped(s, AGGRESSOR, 9, 4, &face));
    s.player_idx = -1;
    EXPECT_FALSE(CaveObjects::enemy_flipped(s, AGGRESSOR, 9, 4, &face)) << "no hero: its own way";
    face[11] = 2;
    EXPECT_TRUE(CaveObjects::enemy_flipped(s, CAVEGULL, 11, 1, &face));
    // Without a face list there is no stored way to read, and the enemy stays unflipped.
    EXPECT_FALSE(CaveObjects::enemy_flipped(s, CAVEGULL, 11, 1, nullptr));

    // The fallback never turns: facing left draws the same shapes.
    face[11] = 1;
    const std::vector<Vertex> right = drawn(s, 1, 2, ObjectLook{.enemy_face = &face});
    face[11] = 2;
    const std::vector<Vertex> left = drawn(s, 1, 2, ObjectLook{.enemy_face = &face});
    // Must stop the test on a mismatch, because the loop below indexes both lists by the length of
    // the first.
    ASSERT_EQ(right.size(), left.size());
    for (size_t i = 0; i < right.size(); ++i) EXPECT_EQ(right[i].x, left[i].x);
    // Shows that the enemy really was drawn; two empty lists would pass the comparison above.
    EXPECT_FALSE(of_color(right, CaveObjects::ENEMY_COLORS[1]).empty());
}

// A floater is squashed about the cell's middle, 32 down, and a stander about a point 58 down, 6
// above the cell's bottom. The picture's top edge, after scaling, tells which pivot was used.
TEST(CaveObjectsEnemies, FloatersHoverAboutTheMiddleTheOthersStandOnTheFloor) {
    Sim s = laid_out({"000", "0b0", "0e0"});
    EnemySet set;
    for (auto& p : set.pictures) p.ref = TextureRef{9, 72, 72, true};
    const ObjectLook look{.anim = 0.37, .enemies = &set};
    const struct {
        int y;
        float pivot_dy;
    } cases[] = {{1, 32}, {2, 58}};
    for (const auto& k : cases) {
        const int i = k.y * 3 + 1;
        const int t = s.cell[static_cast<size_t>(i)];
        const EnemyAnim a = CaveObjects::enemy_anim(s, t, i, 1, look.anim);
        // At a scale of exactly 1 the top edge would land in the same place for either pivot, and
        // the test could not tell them apart.
        ASSERT_NE(a.sy, 1.0f) << "a moment of squash";
        const Rect2 b = bounds(textured(drawn(s, 1, k.y, look)));
        const float bob = static_cast<float>(1.5 * std::sin(7 * look.anim + 1));
        const float pivot = k.y * 64 + k.pivot_dy, top = k.y * 64 - 6 + bob + a.dy;
        // Before bob and a.dy, the top is 58 against a pivot of 96 for the floater, a distance of
        // 38, and 122 against 186 for the other, a distance of 64. Scaling shortens or stretches
        // that distance and leaves the pivot where it is.
        EXPECT_NEAR(b.pos.y, pivot + (top - pivot) * a.sy, 1e-3) << t;
        EXPECT_NEAR(b.size.x, 72 * a.sx, 1e-3) << t;
    }
    // The enemy animations by kind (ph = anim + 1.3 x).
    const double ph = 0.37 + 1.3;
    // With ph = 1.67 the width is about 0.78 + 0.22 * 0.28 = 0.84; the formula keeps it between
    // 0.78 and 1.
    EXPECT_NEAR(CaveObjects::enemy_anim(s, CAVEGULL, 4, 1, 0.37).sx,
                0.78 + 0.22 * std::fabs(std::sin(13 * ph)), 1e-6);
    EXPECT_FLOAT_EQ(CaveObjects::enemy_anim(s, CILLA, 4, 1, 0.37).rot, 0) << "a cilla sways only on the move";
    // laid_out leaves every direction at -1, which counts as standing still; 0 is already a real
    // direction.
    s.dirv[4] = 0;
    EXPECT_NEAR(CaveObjects::enemy_anim(s, CILLA, 4, 1, 0.37).rot, 0.14 * std::sin(9 * ph), 1e-6);
    EXPECT_FLOAT_EQ(CaveObjects::enemy_anim(s, AGGRESSOR, 4, 1, 0.37).rot, 0);
    s.alert[4] = 1;
    EXPECT_FLOAT_EQ(CaveObjects::enemy_anim(s, AGGRESSOR, 4, 1, 0.37).rot, 0.13f) << "leaning into the hunt";
}

TEST(CaveObjectsEnemies, AHunterWearsItsAlertMarkBehindIt) {
    Sim s = laid_out({"000", "0d0", "000"});
    const ObjectLook look{.anim = 0.5};
    const Color red(0.88f, 0.1f, 0.08f, 0.96f);
    EXPECT_TRUE(of_color(drawn(s, 1, 1, look), red).empty());
    s.alert[4] = 1;
    const std::vector<Vertex> v = drawn(s, 1, 1, look);
    const Vec2 mark(96, static_cast<float>(96 - 42 + 2 * std::sin(11 * 0.5 + 1)));
    // reach gives 0 for an empty list, so this also fails when no mark is drawn. The mark's centre
    // moves up to 2 either way about y = 54.
    EXPECT_NEAR(reach(of_color(v, red), mark), 10, 1e-3);
    // Later vertices cover earlier ones, so the mark's last vertex must come before the enemy's
    // first. If the enemy were absent, first_of would give -1 and the check would fail.
    EXPECT_LT(last_of(v, red), first_of(v, CaveObjects::ENEMY_COLORS[2])) << "drawn before the enemy";
}

TEST(CaveObjectsMagic, TheWallGlowsOnlyWhileActiveWithOrWithoutItsPicture) {
    Sim s = laid_out({"000", "0j0", "000"});
    SkinSet skin;
    skin.pictures[static_cast<size_t>(SkinImage::magic)].ref = TextureRef{5, 64, 64, true};
    const ObjectLook plain{.anim = 1}, pictured{.anim = 1, .skin = &skin};
    // Counts vertices by red and green alone, so the glow is found whatever its blue and alpha
    // are. One rectangle gives 4.
    const auto glow = [](const std::vector<Vertex>& v) {
        int n = 0;
        for (const Vertex& q : v) n += std::fabs(q.r - 0.8f) < 1e-4f && std::fabs(q.g - 0.4f) < 1e-4f;
        return n;
    };
    s.magic_state = MagicState::dormant;
    const std::vector<Vertex> dormant = drawn(s, 1, 1, plain);
    EXPECT_EQ(glow(dormant), 0);
    s.magic_state = MagicState::extinct;
    EXPECT_EQ(drawn(s, 1, 1, plain).size(), dormant.size()) << "an extinct wall looks dormant";
    s.magic_state = MagicState::active;
    EXPECT_EQ(glow(drawn(s, 1, 1, plain)), 4);
    const std::vector<Vertex> v = drawn(s, 1, 1, pictured);
    EXPECT_EQ(glow(v), 4);
    // The glow is added to the picture and does not replace it: four textured vertices beside the
    // four glowing ones.
    EXPECT_EQ(textured(v).size(), 4u);
}

}  // namespace
}  // namespace zumro::cave::test
