// The run mode's look on the recorded command list, without a GPU: pictures
// are made-up texture refs handed out by a fake loader.
#include "platformer/look.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "tests/platformer/look_probe.h"

using namespace zumro;
using namespace zumro::plat;
using zumro::test::Prim;
using zumro::test::prims_of;
using zumro::test::same_rgb;
using zumro::test::same_rgba;
using zumro::test::select;
using zumro::test::with_rgb;
using zumro::test::with_texture;

namespace {

// Takes the colour as 0xRRGGBB and scales each byte to 0..1, so 0x8a in the red place becomes 138
// / 255, about 0.54. Bits above the lowest 24 are masked off, so alpha has to come in as the
// second argument.
constexpr Color hex(uint32_t v, float a = 1) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a};
}

const Vec2 VP(1280, 720);
// The order matters: ABackgroundPictureReplacesTheDrawnScenery indexes its tint table with the
// same number and takes index 3 as night.
const char* const THEMES[4] = {"day", "dawn", "dusk", "night"};

// The picture folder as the fake loader sees it, and every path asked for.
class LookTest : public ::testing::Test {
protected:
    // Keyed by full path with extension. The loader reads this map when it is called, so a picture
    // may be added in mid-test, but a name Look has already asked for stays as cached until
    // Look::reset().
    std::map<std::string, TextureRef> files;
    std::vector<std::string> asked;
    // Starts well above 0 because a Prim with texture 0 counts as a plain shape throughout these
    // tests.
    uint32_t next_id = 100;

    // Look keeps its cache and loader outside the fixture, so state from an earlier test must be
    // dropped before this one counts requests.
    void SetUp() override {
        Look::reset();
        Look::set_loader([this](const std::string& path) {
            // Noted before the lookup, so misses are recorded too; the tests on request order and
            // counts rely on that.
            asked.push_back(path);
            auto it = files.find(path);
            // An empty LookPicture is how the loader says "no such file"; Look then goes on to the
            // next extension or remembers the name as missing.
            return it == files.end() ? LookPicture{} : LookPicture{it->second, nullptr};
        });
    }
    // The loader holds `this`, so it has to be taken out of Look before the fixture is destroyed.
    // The reset then drops the made-up texture refs from the cache.
    void TearDown() override {
        Look::set_loader(nullptr);
        Look::reset();
    }

    // A picture `name` of w x h in the folder; its texture id.
    uint32_t picture(const std::string& name, int w, int h, const char* ext = ".png") {
        // Ids are handed out in rising order, so two pictures in one test never share one and a
        // prim's texture tells which picture was drawn.
        uint32_t id = next_id++;
        files["res://art/plat/" + name + ext] = TextureRef{id, w, h, true};
        return id;
    }

    // Draws one sky as a frame of its own and returns its shapes in drawing order. The canvas
    // keeps that frame's vertices afterwards, which quad_of and the hill test read back.
    std::vector<Prim> sky(const char* theme, int land, double cam_x = 0, double t = 0, Vec2 vp = VP) {
        canvas.begin_frame(vp);
        Look::draw_sky(canvas, vp, cam_x, t, theme, land);
        return prims_of(canvas.layers().at(0));
    }

    // A Prim holds indices into this canvas's vertex list, so prims must be examined before the
    // next begin_frame replaces the vertices they point to.
    Canvas canvas;
};

// Opaque plain shapes of one colour with their centres in a band of heights.
std::vector<Prim> with_rgb_in(const std::vector<Prim>& all, Color c, float y0, float y1) {
    // The band is half open, y0 included and y1 not, and is tested on the centre. It separates
    // shapes that may share a colour, such as the high clouds and the sea of clouds at the bottom
    // of land 4.
    return select(all, [=](const Prim& p) {
        return p.texture == 0 && same_rgba(p.color, c.with_alpha(1)) && p.centre().y >= y0 &&
               p.centre().y < y1;
    });
}

// The four corners of a textured quad, in drawing order, and its u at the left and right.
struct Quad {
    // For an unturned quad this is top left, top right, bottom right, bottom left, so p[0] and
    // p[2] span the whole rectangle.
    Vec2 p[4];
    float u_left, u_right;
};

// The prim must come from the frame now in the canvas. The two u values are read along the top
// edge, from corners 0 and 1; a mirrored picture shows as u_left greater than u_right.
Quad quad_of(const Canvas& c, const Prim& p) {
    const CanvasLayer& L = c.layers().at(0);
    Quad q{};
    for (int i = 0; i < 4; ++i) q.p[i] = {L.vertices[p.verts[i]].x, L.vertices[p.verts[i]].y};
    q.u_left = L.vertices[p.verts[0]].u;
    q.u_right = L.vertices[p.verts[1]].u;
    return q;
}

}  // namespace

// The drawn world is laid out from this hash, so fixed values guard against scenery moving when
// the arithmetic is touched. The third argument defaults to 0.
TEST(RunLook, Hash2ReferenceValues) {
    struct Case {
        int64_t a, b, c;
        double want;
    };
    const Case cases[] = {{0, 0, 0, 0.0},
                          {1, 0, 0, 0.0818341},
                          {0, 1, 0, 0.6772564},
                          {1, 2, 3, 0.6695201},
                          {100, 3, 150, 0.6132753}};  // the second step wraps round
    for (const Case& k : cases) EXPECT_NEAR(Look::hash2(k.a, k.b, k.c), k.want, 1e-7) << k.a << "," << k.b;
    EXPECT_EQ(Look::hash2(7, 9), Look::hash2(7, 9, 0));
    // Negative and mixed-sign inputs must stay in range as well: i = -50 asks for (-50, 150,
    // 2500). The upper end 1 is allowed, so a caller that scales the result to an index can't
    // count on staying below the size.
    for (int64_t i = -50; i < 50; ++i) {
        double h = Look::hash2(i, -3 * i, i * i);
        EXPECT_TRUE(h >= 0 && h <= 1) << i;
    }
}

TEST(RunLook, LandOfEachWorld) {
    // Small worlds are their own land, 5 and 14 both give land 0, and 15 and 24 both give land 1.
    // World 30 gives 1 as well, where counting on in tens from 5 would give (30 - 5) / 10 = 2.
    // Negative worlds fall to land 0.
    const std::pair<int, int> cases[] = {{0, 0},  {3, 3},  {4, 4},  {5, 0}, {14, 0},
                                         {15, 1}, {24, 1}, {30, 1}, {-2, 0}};
    for (auto [world, land] : cases) EXPECT_EQ(Look::land_index(world), land) << world;
}

TEST(RunLook, FlowerPictureOfEveryPaletteColour) {
    // White sums to exactly 25, times 10 is 250: yellow.
    const char* want[5][4] = {{"yellow", "blue", "yellow", "yellow"},
                              {"blue", "red", "blue", "yellow"},
                              {"blue", "yellow", "yellow", "red"},
                              {"red", "yellow", "blue", "red"},
                              {"yellow", "blue", "yellow", "red"}};
    for (int land = 0; land < 5; ++land)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Look::flower_picture(Look::PALETTES[land].flower[k]),
                      std::string("flower_") + want[land][k])
                << "land " << land << " colour " << k;
}

TEST(RunLook, TintsMultiplyAndMayBrighten) {
    // Channel by channel: 0.5 * 1.35 = 0.675, 0.25 * 2 = 0.5 and 1 * 0.5 = 0.5. The tint's alpha
    // of 0.1 must not enter, or the result would be 0.03 instead of 0.3.
    Color c = Look::tinted(Color(0.5f, 0.25f, 1, 0.3f), Color(1.35f, 2, 0.5f, 0.1f));
    EXPECT_FLOAT_EQ(c.r, 0.675f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.3f);  // alpha of the colour
    // A tint above 1 reaches the vertices unclamped.
    Canvas canvas;
    canvas.begin_frame(VP);
    Look::draw_tree(canvas, {96, 500}, 1, 0, Color(2, 2, 2));
    auto trunk = with_rgb(prims_of(canvas.layers().at(0)), Look::tinted(hex(0x8a5a2b), Color(2, 2, 2)));
    ASSERT_EQ(trunk.size(), 1u);
    // The trunk's red is 0x8a, so doubled it is 138 / 255 * 2, about 1.08. Clamping anywhere on
    // the way to the vertices would make this fail.
    EXPECT_GT(trunk[0].color.r, 1.0f);
}

// ---- the picture cache ------------------------------------------------------

TEST_F(LookTest, ANameIsLookedUpOncePngThenJpeg) {
    const uint32_t png = picture("sun", 64, 64);
    const uint32_t jpg = picture("moon", 32, 32, ".jpg");
    // The id is valid and the file is there, so the zero height alone has to make Look reject it.
    files["res://art/plat/flat.png"] = TextureRef{77, 64, 0, true};  // no height: missing

    EXPECT_EQ(Look::tex("sun").id, png);
    EXPECT_EQ(asked, std::vector<std::string>{"res://art/plat/sun.png"});
    asked.clear();
    EXPECT_EQ(Look::tex("moon").id, jpg);
    EXPECT_EQ(asked, (std::vector<std::string>{"res://art/plat/moon.png", "res://art/plat/moon.jpg"}));
    asked.clear();
    EXPECT_FALSE(Look::tex("nothing"));
    EXPECT_FALSE(Look::tex("flat"));
    // Two names with two extensions each. "flat" was found as PNG but refused, and the search
    // still went on to its JPEG.
    EXPECT_EQ(asked.size(), 4u);
    // Misses take a cache entry just as hits do; without that a missing picture would be looked
    // for again in each frame.
    EXPECT_EQ(Look::cached_count(), 4u);

    // Found or not, nothing is asked twice.
    asked.clear();
    for (const char* n : {"sun", "moon", "nothing", "flat"}) Look::tex(n);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Look::cached_count(), 4u);

    // Reset forgets the names but leaves the loader in place, which is why "sun" can be found
    // again straight away, with one request since its PNG exists.
    Look::reset();
    EXPECT_EQ(Look::cached_count(), 0u);
    EXPECT_EQ(Look::tex("sun").id, png);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(LookTest, ASecondFrameAsksForNothing) {
    picture("bg_3", 400, 200);
    // Reaches as many picture names as it can in one go: all four themes, all lands, and enough
    // columns to meet both sides of the choices made by column.
    auto frame = [this] {
        canvas.begin_frame(VP);
        for (const char* theme : THEMES) Look::draw_sky(canvas, VP, 100, 1, theme, 3);
        for (int land = 0; land < 5; ++land) {
            // Eight columns include multiples of 3 and of 4 and others, so palm and cactus,
            // snowman and snow mound are all asked for.
            for (int col = 0; col < 8; ++col) {
                Look::draw_tree(canvas, {col * 64 + 32.0f, 600}, 1, land, Color());
                Look::draw_bush(canvas, {col * 64 + 32.0f, 600}, 1, land, Color());
            }
            for (Color c : Look::PALETTES[land].flower) Look::draw_flower(canvas, {300, 600}, c, 0, Color());
        }
    };
    frame();
    // Guards the checks below: had the first frame asked for nothing, a silent second frame would
    // prove nothing.
    EXPECT_FALSE(asked.empty());
    const size_t names = Look::cached_count();
    EXPECT_EQ(asked.size(), 2 * names - 1);  // every name PNG then JPEG, bg_3 found as PNG
    asked.clear();
    frame();
    EXPECT_TRUE(asked.empty());
}

TEST_F(LookTest, SetWorldPicksTheEnvironmentRowOrClearsIt) {
    // The id's number is the world less 4: world 5 gives e001 and world 24 gives e020. Worlds 4
    // and 25 lie just outside the range at either end, and -1 and 150 far outside.
    const std::pair<int, const char*> cases[] = {{5, "e001"},   {14, "e010"},  {24, "e020"},  {4, nullptr},
                                                 {25, nullptr}, {-1, nullptr}, {150, nullptr}};
    for (auto [world, id] : cases) {
        // World 7 has an environment, so a null afterwards can only mean that the second call
        // cleared it, not that nothing had been set.
        Look::set_world(7);  // something current before each
        Look::set_world(world);
        if (id) {
            ASSERT_NE(Look::env(), nullptr) << world;
            EXPECT_EQ(Look::env()->id, id);
        } else {
            EXPECT_EQ(Look::env(), nullptr) << world;
        }
    }
    // Without an environment nothing is looked for.
    EXPECT_FALSE(Look::env_tex("bg"));
    EXPECT_TRUE(asked.empty());

    // World 7 less 4 is 3, hence the e003 prefix. env_tex puts the environment's id and an
    // underscore before the kind of picture.
    const uint32_t bg = picture("e003_bg", 100, 50);
    const uint32_t enemy = picture("e003_enemy", 30, 30);
    Look::set_world(7);
    EXPECT_EQ(Look::env_tex("bg").id, bg);
    EXPECT_EQ(Look::env_tex("enemy").id, enemy);
    EXPECT_FALSE(Look::env_tex("ground"));
    // Asking for "ground" went to the loader and missed, so its requests are cleared first.
    // "props" and "id" must be turned away before the loader is reached at all.
    asked.clear();
    EXPECT_FALSE(Look::env_tex("props"));
    EXPECT_FALSE(Look::env_tex("id"));
    EXPECT_TRUE(asked.empty());
}

// ---- the sky without pictures ------------------------------------------------

TEST_F(LookTest, DrawnSkyOfEveryThemeAndLand) {
    for (const char* theme : THEMES)
        for (int land = 0; land < 5; ++land) {
            // Twenty combinations share the checks below, so a failure has to say which one it
            // belongs to.
            SCOPED_TRACE(testing::Message() << theme << " land " << land);
            const SkyTheme& s = Look::sky(theme);
            const bool night = std::string(theme) == "night", day = std::string(theme) == "day";
            auto all = sky(theme, land, 250, 1.5);

            // The gradient comes first, across the whole rectangle.
            ASSERT_FALSE(all.empty());
            EXPECT_EQ(all[0].lo, Vec2(0, 0));
            EXPECT_EQ(all[0].hi, VP);
            // The gradient has two colours but a Prim records one, so either end is accepted.
            EXPECT_TRUE(same_rgb(all[0].color, s.top) || same_rgb(all[0].color, s.bot));

            // The glow is five discs on one centre, each with 0.35 of the theme's glow alpha, so
            // they add up towards the middle.
            auto glow = select(all, [&](const Prim& p) {
                return same_rgba(p.color, s.orb_glow.with_alpha(s.orb_glow.a * 0.35f));
            });
            EXPECT_EQ(glow.size(), 5u);
            // The orb hangs low at dusk, at 0.46 * 720 = 331.2, and at 144 otherwise. Across, it
            // moves by a hundredth of the camera: 998.4 less 2.5 for a camera at 250.
            const float orb_y = std::string(theme) == "dusk" ? 0.46f * 720 : 0.2f * 720;
            for (const Prim& g : glow) {
                EXPECT_NEAR(g.centre().x, 0.78f * 1280 - 2.5f, 0.5f);
                EXPECT_NEAR(g.centre().y, orb_y, 0.5f);
            }
            EXPECT_EQ(with_rgb(all, hex(0x1a2260)).size(), night ? 1u : 0u);  // the moon's bite
            EXPECT_EQ(
                select(all, [](const Prim& p) { return same_rgba(p.color, Color(1, 0.95f, 0.55f, 0.55f)); })
                    .size(),
                day ? 12u : 0u);  // the sun's rays
            auto stars = with_rgb(all, Color(1, 1, 0.9f));
            EXPECT_EQ(stars.size(), night ? 70u : 0u);
            // Stars keep to the upper 432 pixels; the extra pixel is slack for how the centre is
            // measured.
            for (const Prim& p : stars) EXPECT_LT(p.centre().y, 0.6f * 720 + 1);

            // Eighteen clouds of five discs and a base in the upper half.
            EXPECT_EQ(with_rgb_in(all, s.cloud, 0, 0.6f * 720).size(), 18u * 6);

            // Land scenery.
            const Color tint_white = Look::tinted(Color(1, 1, 1), s.tint);
            // Land 4 has a sea of nine more clouds below y = 504, built from six shapes like those
            // above, so 54 in all. The height band keeps them apart from the high clouds even
            // where the two colours agree.
            EXPECT_EQ(with_rgb_in(all, tint_white, 0.7f * 720, 720).size(), land == 4 ? 9u * 6 : 0u);
            size_t bands = 0;
            // The seven colours of the rainbow, found by their alpha of 0.55 as well, so opaque
            // shapes of a like colour don't count.
            for (uint32_t c : {0xff5a6au, 0xff9a3cu, 0xffe04au, 0x5ad66au, 0x4ab4ffu, 0x8a6affu, 0xd46affu})
                bands += select(all, [c](const Prim& p) { return same_rgba(p.color, hex(c, 0.55f)); }).size();
            EXPECT_EQ(bands, land == 4 ? 7u : 0u);
            EXPECT_EQ(
                select(all, [](const Prim& p) { return same_rgba(p.color, Color(1, 1, 1, 0.7f)); }).size(),
                land == 3 ? 70u : 0u);  // snowflakes
            // The desert's three shapes have a light and a dark part, both multiplied by the
            // theme's tint, so each colour turns up three times.
            EXPECT_EQ(with_rgb(all, Look::tinted(hex(0xe8b772), s.tint)).size(), land == 2 ? 3u : 0u);
            EXPECT_EQ(with_rgb(all, Look::tinted(hex(0xc98f52), s.tint)).size(), land == 2 ? 3u : 0u);

            // Two bands of hills across the whole width down to the bottom.
            Color far = land == 0 ? s.far : Look::tinted(Look::PALETTES[land].hill_far, s.tint);
            Color near = land == 0 ? s.near : Look::tinted(Look::PALETTES[land].hill_near, s.tint);
            for (Color c : {far, near}) {
                auto hill = with_rgb_in(all, c, 0.3f * 720, 720);
                ASSERT_EQ(hill.size(), 1u);
                EXPECT_LE(hill[0].lo.x, 0);
                EXPECT_GE(hill[0].hi.x, 1280);
                EXPECT_GE(hill[0].hi.y, 720);
            }
            // The last thing drawn is the near band.
            EXPECT_TRUE(same_rgb(all.back().color, near));
        }
}

TEST_F(LookTest, UnknownThemeIsDayLandIsClampedAndAnEmptyRectangleDrawsNothing) {
    // Copies the positions and colours out, because the next sky reuses the same canvas. Exact
    // comparison is fine here: equal arguments must lead to equal arithmetic.
    auto vertices = [this](const char* theme, int land) {
        sky(theme, land, 40, 2);
        const auto& v = canvas.layers().at(0).vertices;
        std::vector<float> out;
        for (const Vertex& x : v) out.insert(out.end(), {x.x, x.y, x.r, x.g, x.b, x.a});
        return out;
    };
    EXPECT_EQ(vertices("noon", 9), vertices("day", 4));
    EXPECT_EQ(vertices("", -3), vertices("day", 0));
    // Without this, a sky that ignored its theme altogether would pass the two comparisons above.
    EXPECT_NE(vertices("dusk", 0), vertices("day", 0));
    // A rectangle without width or height has nothing to wrap the clouds round: nothing is drawn.
    for (Vec2 vp : {Vec2(0, 720), Vec2(1280, 0), Vec2(-5, 720)})
        EXPECT_TRUE(sky("night", 4, 10, 1, vp).empty());
}

TEST_F(LookTest, HillsAreFilledUnderTheirLineOnly) {
    // The outline dips and rises: a fan over it would paint over the sky.
    auto all = sky("day", 0, 3000, 0);
    // Land 0 uses the theme's own colours untinted, so they can be looked up directly.
    const Color bands[2] = {Look::sky("day").far, Look::sky("day").near};
    const CanvasLayer& L = canvas.layers().at(0);
    for (Color c : bands) {
        auto hill = with_rgb_in(all, c, 0.3f * 720, 720);
        ASSERT_EQ(hill.size(), 1u);
        // The fill uses the inner ring of the antialiased outline (every other vertex).
        const uint32_t first = hill[0].verts.front();
        const size_t n = hill[0].verts.size() / 2;
        // Twice the signed area inside the outline, by the shoelace sum; the modulo closes the
        // ring from the last point to the first. A unit square gives 2 or -2 depending on its
        // direction, hence the fabs below. Doubles keep the large cross products from losing the
        // small difference.
        double outline = 0;
        for (size_t i = 0; i < n; ++i) {
            const Vertex &a = L.vertices[first + 2 * i], &b = L.vertices[first + 2 * ((i + 1) % n)];
            outline += double(a.x) * b.y - double(b.x) * a.y;
        }
        // Twice the summed area of the triangles, each taken as positive. Triangles that overlap
        // or spill over a dip therefore add to the total instead of cancelling, and the sum
        // exceeds the outline's area.
        double filled = 0;
        for (size_t i = 0; i + 2 < L.indices.size(); i += 3) {
            uint32_t ia = L.indices[i], ib = L.indices[i + 1], ic = L.indices[i + 2];
            // Leaves out triangles of other shapes. Testing one corner is enough as long as a
            // shape's vertices lie together in the list.
            if (ia < first || ia >= first + 2 * n) continue;
            // An odd offset is a vertex of the outer ring, so a triangle touching one belongs to
            // the soft edge and not to the fill.
            if ((ia - first) % 2 || (ib - first) % 2 || (ic - first) % 2) continue;  // fringe
            const Vertex &a = L.vertices[ia], &b = L.vertices[ib], &d = L.vertices[ic];
            filled += std::fabs((double(b.x) - a.x) * (double(d.y) - a.y) -
                                (double(b.y) - a.y) * (double(d.x) - a.x));
        }
        EXPECT_NEAR(filled / 2, std::fabs(outline) / 2, 1.0);
    }
}

// ---- the sky with pictures ---------------------------------------------------

TEST_F(LookTest, ABackgroundPictureReplacesTheDrawnScenery) {
    // These three lands are the ones with scenery of their own: desert shapes, snow and the cloud
    // sea with its rainbow. A leftover from the drawn version would show here.
    for (int land : {2, 3, 4}) picture("bg_" + std::to_string(land), 200, 100);
    // One tint for each theme, in the order of THEMES; by day the picture keeps its own colours.
    const Color bg_tints[4] = {{1, 1, 1}, {1, 0.9f, 0.84f}, {1, 0.78f, 0.7f}, {0.36f, 0.42f, 0.78f}};
    for (int th = 0; th < 4; ++th)
        for (int land : {2, 3, 4}) {
            const char* theme = THEMES[th];
            SCOPED_TRACE(testing::Message() << theme << " land " << land);
            const SkyTheme& s = Look::sky(theme);
            const bool night = th == 3;
            auto all = sky(theme, land, 900, 4);
            auto copies = select(all, [](const Prim& p) { return p.texture != 0; });
            ASSERT_FALSE(copies.empty());
            for (const Prim& p : copies) EXPECT_TRUE(same_rgba(p.color, bg_tints[th]));
            // No sun by day, dawn or dusk; the moon and its glow stay at night.
            auto glow = select(all, [&](const Prim& p) {
                return same_rgba(p.color, s.orb_glow.with_alpha(s.orb_glow.a * 0.35f));
            });
            EXPECT_EQ(glow.size(), night ? 5u : 0u);
            EXPECT_EQ(with_rgb(all, hex(0x1a2260)).size(), night ? 1u : 0u);
            EXPECT_EQ(with_rgb(all, Color(1, 1, 0.9f)).size(), night ? 70u : 0u);
            EXPECT_EQ(
                select(all, [](const Prim& p) { return same_rgba(p.color, Color(1, 1, 1, 0.7f)); }).size(),
                land == 3 ? 70u : 0u);
            // Nothing else: gradient, copies, orb, stars and snow are all there is.
            size_t expected = 1 + copies.size() + (night ? 5 + 1 + 70 : 0) + (land == 3 ? 70 : 0);
            EXPECT_EQ(all.size(), expected);
        }
}

TEST_F(LookTest, BackgroundCopiesRepeatEveryTwoWidthsOddOnesMirrored) {
    // 200 x 100 drawn 110 high: each copy is 220 wide, the pair repeats every 440.
    const uint32_t bg = picture("bg_0", 200, 100);
    struct Case {
        float w;
        double cam_x;
        // The number k decides the mirroring, so it must count from the start of the pair and not
        // from the first copy that is visible.
        std::vector<std::pair<int, float>> copies;  // k, left edge
    };
    // The camera moves the copies by 0.06 of its own distance, wrapped into 0..440. At 5000 that
    // is 300, so copy k starts at 220 * k - 300: copy 0 ends at -80 and is skipped, and copies 1
    // to 3 start at -80, 140 and 360.
    const Case cases[] = {
        {500, 0, {{0, 0}, {1, 220}, {2, 440}}},
        {500, 5000, {{1, -80}, {2, 140}, {3, 360}}},  // 300 into the pair
        {100, -1000, {{1, -160}, {2, 60}}},           // -60 wraps to 380; the third copy lies off the right
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "width " << k.w << " cam " << k.cam_x);
        auto all = sky("day", 0, k.cam_x, 0, {k.w, 100});
        auto copies = with_texture(all, bg);
        ASSERT_EQ(copies.size(), k.copies.size());
        for (size_t i = 0; i < copies.size(); ++i) {
            Quad q = quad_of(canvas, copies[i]);
            const float x = k.copies[i].second;
            EXPECT_NEAR(q.p[0].x, x, 0.02f);
            EXPECT_NEAR(q.p[2].x, x + 220, 0.02f);
            // The picture is drawn 1.1 times as high as the view, 110 for 100, so it begins 10
            // above the top.
            EXPECT_NEAR(q.p[0].y, -10, 1e-3f);  // bottom-aligned, its top tenth cut off
            EXPECT_NEAR(q.p[2].y, 100, 1e-3f);
            // Mirroring the odd copies puts equal edges side by side, so the picture needn't tile
            // by itself to join without a seam.
            const bool mirrored = k.copies[i].first % 2 != 0;
            EXPECT_EQ(q.u_left > q.u_right, mirrored) << "copy " << k.copies[i].first;
        }
    }
}

TEST_F(LookTest, TheEnvironmentBackgroundComesBeforeTheLands) {
    // Both pictures exist, so what is tested is the order of preference and not which file happens
    // to be there.
    const uint32_t land_bg = picture("bg_0", 200, 100);
    const uint32_t env_bg = picture("e002_bg", 300, 100);
    Look::set_world(6);
    EXPECT_FALSE(with_texture(sky("day", 0), env_bg).empty());
    EXPECT_TRUE(with_texture(sky("day", 0), land_bg).empty());
    // The menu's day sky keeps the environment until a land's level clears it.
    Look::set_world(2);
    EXPECT_FALSE(with_texture(sky("day", 0), land_bg).empty());
    // An environment without its own picture falls back to the land's.
    Look::set_world(8);
    EXPECT_FALSE(with_texture(sky("day", 0), land_bg).empty());
}

TEST_F(LookTest, TheSunTurnsAboutItsPointAndTheMoonStands) {
    const uint32_t sun = picture("sun", 100, 50);  // 150 x 75 drawn
    const uint32_t moon = picture("moon", 40, 40);
    // The sun turns by 0.05 radians for each unit of t, so a quarter turn comes at t of about
    // 31.4.
    const double quarter = std::numbers::pi / 2 / 0.05;  // t of a quarter turn
    auto all = sky("day", 0, 1000, quarter);
    auto pics = with_texture(all, sun);
    ASSERT_EQ(pics.size(), 1u);
    // The point is shifted left by 10, a hundredth of the camera's 1000.
    const Vec2 orb(0.78f * 1280 - 10, 0.2f * 720);
    Quad q = quad_of(canvas, pics[0]);
    // The corners (-75, -75), (75, -75), (75, 0), (-75, 0) from the point, turned a quarter clockwise.
    const Vec2 want[4] = {{75, -75}, {75, 75}, {0, 75}, {0, -75}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(q.p[i].x, orb.x + want[i].x, 0.05f) << i;
        EXPECT_NEAR(q.p[i].y, orb.y + want[i].y, 0.05f) << i;
    }
    // With a sun picture there are no drawn rays; the glow stays.
    EXPECT_TRUE(
        select(all, [](const Prim& p) { return same_rgba(p.color, Color(1, 0.95f, 0.55f, 0.55f)); }).empty());
    EXPECT_EQ(with_rgb(all, Color(1, 0.95f, 0.6f)).size(), 5u);

    // The moon: 130 wide, its corner 65 left of and above the point, never turned; no bite.
    all = sky("night", 0, 0, quarter);
    pics = with_texture(all, moon);
    ASSERT_EQ(pics.size(), 1u);
    q = quad_of(canvas, pics[0]);
    EXPECT_NEAR(q.p[0].x, 0.78f * 1280 - 65, 0.01f);
    EXPECT_NEAR(q.p[0].y, 0.2f * 720 - 65, 0.01f);
    EXPECT_NEAR(q.p[2].x, 0.78f * 1280 + 65, 0.01f);
    EXPECT_NEAR(q.p[2].y, 0.2f * 720 + 65, 0.01f);
    EXPECT_TRUE(with_rgb(all, hex(0x1a2260)).empty());

    // Behind a background the sun is gone, the moon is not.
    picture("bg_0", 200, 100);
    // The skies above already remembered bg_0 as missing, so the new file would go unseen without
    // this.
    Look::reset();
    EXPECT_TRUE(with_texture(sky("dusk", 0), sun).empty());
    EXPECT_EQ(with_texture(sky("night", 0), moon).size(), 1u);
}

TEST_F(LookTest, CloudPicturesFallBackToTheFirst) {
    const uint32_t first = picture("cloud_0", 200, 100);
    auto all = sky("dusk", 1, 500, 3);
    auto clouds = with_texture(all, first);
    ASSERT_EQ(clouds.size(), 18u);  // cloud_1 and cloud_2 are missing: the first stands in
    EXPECT_TRUE(with_rgb(all, Look::sky("dusk").cloud).empty());
    for (const Prim& c : clouds) {
        EXPECT_TRUE(same_rgba(c.color, Look::sky("dusk").cloud));
        EXPECT_NEAR(c.size().x, 2 * c.size().y, 0.01f);  // the picture's aspect
        // Widths lie between 0.7 and 1.35 of the picture's own, here 140 to 270 pixels.
        EXPECT_GE(c.size().x, 200 * 0.7f - 0.01f);
        EXPECT_LE(c.size().x, 200 * (0.7f + 0.35f + 0.3f) + 0.01f);
    }

    const uint32_t second = picture("cloud_1", 100, 100), third = picture("cloud_2", 300, 100);
    // cloud_1 and cloud_2 were cached as missing by the sky above and have to be forgotten before
    // they can be found.
    Look::reset();
    all = sky("dusk", 1, 500, 3);
    const size_t a = with_texture(all, first).size(), b = with_texture(all, second).size(),
                 c = with_texture(all, third).size();
    // The number of clouds doesn't depend on how many pictures there are; the three merely share
    // the eighteen between them.
    EXPECT_EQ(a + b + c, 18u);
    EXPECT_GT(a, 0u);
    EXPECT_GT(b, 0u);
    EXPECT_GT(c, 0u);
}

// ---- sprites and props -------------------------------------------------------

TEST_F(LookTest, SpritesStandOnTheirPointSunkByATiny) {
    picture("tall", 50, 100);
    picture("wide", 100, 50);
    struct Case {
        bool fit;
        const char* name;
        float size, w, h;
    };
    // `sprite` takes the size as the height, so the 100 x 50 picture at 80 becomes 160 wide.
    // `sprite_fit` takes it as the longer side, so the same picture becomes 80 x 40. For a tall
    // picture both agree.
    const Case cases[] = {{false, "tall", 80, 40, 80},
                          {false, "wide", 80, 160, 80},
                          {true, "tall", 80, 40, 80},
                          {true, "wide", 80, 80, 40}};
    const Vec2 p(300, 500);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.name << (k.fit ? " fitted" : ""));
        canvas.begin_frame(VP);
        bool ok = k.fit ? Look::sprite_fit(canvas, k.name, p, k.size, Color(0.5f, 1, 1), true)
                        : Look::sprite(canvas, k.name, p, k.size, Color(0.5f, 1, 1), true);
        EXPECT_TRUE(ok);
        auto all = prims_of(canvas.layers().at(0));
        ASSERT_EQ(all.size(), 1u);
        EXPECT_NEAR(all[0].lo.x, p.x - k.w / 2, 1e-3f);
        EXPECT_NEAR(all[0].hi.x, p.x + k.w / 2, 1e-3f);
        // Two hundredths of the height go below the point: at 80 high the foot is 1.6 below it and
        // the top 78.4 above.
        EXPECT_NEAR(all[0].hi.y, p.y + 0.02f * k.h, 1e-3f);
        EXPECT_NEAR(all[0].lo.y, p.y - 0.98f * k.h, 1e-3f);
        EXPECT_TRUE(same_rgb(all[0].color, Color(0.5f, 1, 1)));
        Quad q = quad_of(canvas, all[0]);
        EXPECT_GT(q.u_left, q.u_right);  // mirrored
    }
    canvas.begin_frame(VP);
    // False together with an untouched canvas lets a caller go on to another picture or a drawn
    // shape without leaving anything behind.
    EXPECT_FALSE(Look::sprite(canvas, "none", p, 80, Color()));
    EXPECT_FALSE(Look::sprite_fit(canvas, "none", p, 80, Color()));
    EXPECT_TRUE(canvas.layers().at(0).vertices.empty());
}

TEST_F(LookTest, EachPropTriesItsPictureThenItsShape) {
    struct Case {
        bool tree;
        int land, column;
        const char* picture;
        float height;
        bool mirrored;
    };
    // The column comes from the prop's x. Even columns are mirrored, except for palm, cactus, pine
    // and snowman, which keep their direction. Column 6 is divisible by 3 and gets the palm, 7 and
    // 8 the cactus; column 8 is divisible by 4 and gets the snowman, 5 and 6 the mound.
    const Case cases[] = {
        {true, 0, 4, "tree_meadow", 190, true},     {true, 0, 5, "tree_meadow", 190, false},
        {true, 1, 2, "tree_forest", 175, true},     {true, 2, 6, "palm", 210, false},
        {true, 2, 7, "cactus", 125, false},         {true, 2, 8, "cactus", 125, false},
        {true, 3, 4, "pine_snow", 190, false},      {true, 4, 4, "tree_candy", 185, true},
        {true, 4, 3, "tree_candy", 185, false},     {false, 0, 2, "bush_meadow", 72, true},
        {false, 1, 2, "mushroom_red", 70, true},    {false, 1, 1, "mushroom_red", 70, false},
        {false, 2, 2, "rocks_dry", 52, true},       {false, 3, 8, "snowman", 96, false},
        {false, 3, 6, "snow_mound", 46, true},      {false, 3, 5, "snow_mound", 46, false},
        {false, 4, 2, "crystal_cluster", 72, true},
    };
    std::map<std::string, uint32_t> ids;
    // All are twice as high as wide, so the height comes out the same whether it is given as a
    // height or as the longer side.
    for (const char* n :
         {"tree_meadow", "tree_forest", "palm", "cactus", "pine_snow", "tree_candy", "bush_meadow",
          "mushroom_red", "rocks_dry", "snowman", "snow_mound", "crystal_cluster"})
        ids[n] = picture(n, 60, 120);
    const float sz = 1.5f;
    auto draw = [&](const Case& k) {
        canvas.begin_frame(VP);
        // The middle of a 64-pixel tile: column 4 gives x = 288, and 288 / 64 = 4.5 still lies in
        // column 4.
        Vec2 p(k.column * 64 + 32.0f, 600);
        if (k.tree)
            Look::draw_tree(canvas, p, sz, k.land, Color());
        else
            Look::draw_bush(canvas, p, sz, k.land, Color());
        return prims_of(canvas.layers().at(0));
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.picture << " column " << k.column);
        auto all = draw(k);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].texture, ids[k.picture]);
        EXPECT_NEAR(all[0].size().y, k.height * sz, 1e-3f);
        EXPECT_EQ(quad_of(canvas, all[0]).u_left > quad_of(canvas, all[0]).u_right, k.mirrored);
    }
    // Emptying the folder isn't enough, since the names found above are cached; after the reset
    // they are asked for again and miss.
    files.clear();
    Look::reset();
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "drawn in place of " << k.picture);
        auto all = draw(k);
        EXPECT_GE(all.size(), 3u);
        for (const Prim& p : all) {
            EXPECT_EQ(p.texture, 0u);
            // At size 1.5 this allows 45 pixels below the point, and the next check 135 to either
            // side.
            EXPECT_LE(p.hi.y, 600 + 30 * sz);  // standing on the point, not floating or sunk
            EXPECT_NEAR(p.centre().x, k.column * 64 + 32.0f, 90 * sz);
        }
    }
}

TEST_F(LookTest, EnvironmentPropsAlternateByColumnAndTheLastIsTheBush) {
    const uint32_t first = picture("e001_prop1", 100, 200), second = picture("e001_prop2", 300, 150),
                   bush = picture("e001_prop3", 80, 80);
    // Present from the start, so the cases below also show that an environment's props win over
    // the land's own picture.
    const uint32_t meadow = picture("tree_meadow", 60, 120);
    Look::set_world(5);
    struct Case {
        bool tree;
        int column;
        uint32_t id;
        float w, h;
        bool mirrored;
    };
    // Even columns take the first prop and odd ones the second. Trees are fitted to 150 along
    // their longer side, so 100 x 200 becomes 75 x 150 and 300 x 150 becomes 150 x 75; the bush is
    // fitted to 72.
    const Case cases[] = {{true, 4, first, 75, 150, true},
                          {true, 5, second, 150, 75, false},
                          {true, 6, first, 75, 150, true},
                          {false, 4, bush, 72, 72, true},
                          {false, 5, bush, 72, 72, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << (k.tree ? "tree" : "bush") << " column " << k.column);
        canvas.begin_frame(VP);
        Vec2 p(k.column * 64 + 32.0f, 600);
        k.tree ? Look::draw_tree(canvas, p, 1, 0, Color()) : Look::draw_bush(canvas, p, 1, 0, Color());
        auto all = prims_of(canvas.layers().at(0));
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].texture, k.id);
        EXPECT_NEAR(all[0].size().x, k.w, 1e-3f);
        EXPECT_NEAR(all[0].size().y, k.h, 1e-3f);
        EXPECT_EQ(quad_of(canvas, all[0]).u_left > quad_of(canvas, all[0]).u_right, k.mirrored);
    }
    // An environment whose props are missing falls back to the land's picture.
    Look::set_world(6);
    canvas.begin_frame(VP);
    Look::draw_tree(canvas, {96, 600}, 1, 0, Color());
    EXPECT_EQ(with_texture(prims_of(canvas.layers().at(0)), meadow).size(), 1u);
}

TEST_F(LookTest, FlowersTakeTheirColoursPictureOrAreDrawn) {
    const uint32_t yellow = picture("flower_yellow", 22, 44);
    const Color tint(0.66f, 0.72f, 1);
    // White asks for the yellow picture: 44 high, mirrored on an even whole x.
    for (auto [x, mirrored] : {std::pair{10.6f, true}, std::pair{11.2f, false}}) {
        canvas.begin_frame(VP);
        Look::draw_flower(canvas, {x, 600}, Color(1, 1, 1), 0, tint);
        auto all = prims_of(canvas.layers().at(0));
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].texture, yellow);
        EXPECT_NEAR(all[0].size().y, 44, 1e-3f);
        // The picture brings its own colour, so it is multiplied by the tint alone and not by the
        // flower colour passed in.
        EXPECT_TRUE(same_rgb(all[0].color, tint));
        EXPECT_EQ(quad_of(canvas, all[0]).u_left > quad_of(canvas, all[0]).u_right, mirrored) << x;
    }
    // A red one without its picture: a stem, five petals and a centre, all tinted.
    const Color red = Look::PALETTES[1].flower[1];
    ASSERT_EQ(Look::flower_picture(red), "flower_red");
    canvas.begin_frame(VP);
    Look::draw_flower(canvas, {300, 600}, red, 0.7, tint);
    auto all = prims_of(canvas.layers().at(0));
    EXPECT_EQ(with_rgb(all, Look::tinted(red, tint)).size(), 5u);
    EXPECT_EQ(with_rgb(all, Look::tinted(hex(0xffe27a), tint)).size(), 1u);
    auto stem = with_rgb(all, Look::tinted(hex(0x3a9a3a), tint));
    ASSERT_EQ(stem.size(), 1u);
    // The head swings while the foot stays put, so the stem's centre moves by half the sway. Here
    // the sine is taken of 1.4 + 15 = 16.4, which makes the sway about -1.28 and puts the centre
    // near 299.4. The x in the phase keeps neighbouring flowers from swinging in step.
    const float sway = static_cast<float>(2 * std::sin(2 * 0.7 + 0.05 * 300));
    EXPECT_NEAR(stem[0].hi.y, 600, 2);
    EXPECT_NEAR(stem[0].lo.y, 600 - 16, 2);
    EXPECT_NEAR(stem[0].centre().x, 300 + sway / 2, 1.5f);
}
