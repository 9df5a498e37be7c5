// Every drawing path of the canvas, recorded into one frame, and the bytes
// it gives (vertices, indices, commands, clips) reduced to a digest. The
// pictures depend on nothing else, so a change in speed work that moves a
// single vertex, colour, index or batch shows here. A deliberate change of
// what the canvas draws updates the digests in the same commit, after the
// golden pictures have been looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/font.h"
#include "engine/random.h"
#include "tests/engine/test_fonts.h"

using namespace zumro;

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// A running hash over bytes: each byte is mixed in by xor and then a multiply that wraps at 64
// bits. The order of the add calls is therefore part of the result, and swapping two of them
// changes every stored digest.
struct Digest {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    void add(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // Hashes the value as it lies in memory, so it suits plain values only. Padding inside a
    // struct would be hashed too, and floats count by their bits: -0.0 and 0.0 differ.
    template <class T>
    void add(const T& v) {
        add(&v, sizeof v);
    }
};

uint64_t digest_of(const Canvas& c) {
    Digest d;
    for (const auto& [id, L] : c.layers()) {
        d.add(id);
        d.add(L.follow_view);
        d.add(L.lit);
        d.add(L.vertices.data(), L.vertices.size() * sizeof(Vertex));
        d.add(L.indices.data(), L.indices.size() * sizeof(uint32_t));
        // Commands go in field by field, not as whole structs, because they hold a pointer and may
        // hold padding, which need not be the same from run to run.
        for (const DrawCmd& cmd : L.commands) {
            d.add(cmd.first_index);
            d.add(cmd.index_count);
            d.add(cmd.slot_count);
            d.add(cmd.clip);
            // Only whether there is a material counts; its address would differ between runs.
            d.add(cmd.material != nullptr);
            // Slots past slot_count are not part of the batch, so they are left out.
            for (int s = 0; s < cmd.slot_count; ++s) {
                const TexBinding& t = cmd.slots[static_cast<size_t>(s)];
                d.add(t.id);
                d.add(t.wrap);
                d.add(t.nearest);
                d.add(t.mipmapped);
            }
        }
        for (const Rect2& r : L.clips) {
            d.add(r.pos);
            d.add(r.size);
        }
    }
    return d.h;
}

// Made-up handles with no pixels behind them. The canvas records the ids and the digest reads them
// back, so changing an id changes the digests.
const TextureRef TEX[4] = {{1, 64, 64, true}, {2, 64, 64, true}, {3, 128, 128, true}, {4, 32, 32, false}};

// The benchmark's mix of primitives, at random places, sizes and colours.
void random_shapes(Canvas& c, int n, uint64_t seed) {
    // A fixed seed gives the same shapes on each run. The draws share one sequence, so one more or
    // one fewer call to r shifts every shape after it.
    Random r(seed);
    for (int i = 0; i < n; ++i) {
        int kind = static_cast<int>(r.below(8));
        Vec2 p(static_cast<float>(r.below(1280)), static_cast<float>(r.below(720)));
        float s = 4 + static_cast<float>(r.below(28));
        Color col(r.below(256) / 255.0f, r.below(256) / 255.0f, r.below(256) / 255.0f, 0.9f);
        switch (kind) {
            case 0:
                c.draw_rect({p, {s, s * 0.6f}}, col);
                break;
            case 1:
                c.draw_circle(p, s * 0.5f, col);
                break;
            case 2:
                c.draw_circle(p, s * 0.5f, col, true);
                break;
            case 3:
                c.draw_line(p, p + Vec2(s, s * 0.5f), col, 2, true);
                break;
            case 4: {
                const Vec2 pts[4] = {p, p + Vec2(s, 4), p + Vec2(s * 0.5f, s), p + Vec2(-4, s * 0.7f)};
                c.draw_polygon(pts, col);
                break;
            }
            case 5:
                c.draw_rounded_rect({p, {s * 2, s}}, col, CornerRadii::all(s * 0.3f));
                break;
            case 6: {
                const Vec2 pts[3] = {p, p + Vec2(s, s), p + Vec2(2 * s, 0)};
                c.draw_polyline(pts, col, 3, true, LineCap::ROUND);
                break;
            }
            // Kind 7 lands here. The size s runs from 4 to 31, so s % 4 reaches each of the four
            // textures, and the 32 by 32 source fits even the smallest.
            default:
                c.draw_texture_rect(TEX[static_cast<int>(s) % 4], {p, {s, s}}, col,
                                    {.src = {{0, 0}, {32, 32}}});
                break;
        }
    }
}

// Each method once or more, in its variants, under transforms, clips,
// layers, a camera view and a replayed recording.
void every_path(Canvas& c, Font& font) {
    // The glow has channels above 1, so a path that starts or stops clamping colours shows in the
    // digest.
    const Color red(0.8f, 0.2f, 0.1f), glow(1.6f, 1.3f, 1.1f, 0.9f);
    c.set_layer(-5);
    c.draw_rect_gradient({{0, 0}, {1280, 720}}, Color::from_hex("46b0ff"), red, glow, Color(0, 0, 0, 0.5f));
    c.set_layer(Canvas::WORLD_LAYER);
    // The digest reads a layer's follow_view flag but not the view itself, so the view shows only
    // where it alters what is recorded.
    c.set_view(Canvas::WORLD_LAYER, Xform2D::make(0.05f, {-40, 12}).scaled({1.25f, 1.25f}));
    c.draw_rect({{10, 10}, {30, 20}}, red);
    c.draw_rect_outline({{50, 10}, {40, 30}}, red, 3);
    // The outline is 5 thick on a box 4 wide, so its two sides meet and there is no hole left.
    c.draw_rect_outline({{100, 10}, {4, 30}}, red, 5);
    for (bool aa : {false, true}) {
        c.draw_rounded_rect({{120, 10}, {80, 40}}, glow, {12, 0, 30, 5}, aa);
        // A radius of 100 on a box 40 wide, where at most 20 fits, covers corners that must be cut
        // down.
        c.draw_rounded_rect({{210, 10}, {40, 40}}, red, CornerRadii::all(100), aa);
        // From smaller than a pixel to very large, so the choice of segment count is tried at both
        // ends.
        for (float r : {0.3f, 2.0f, 9.5f, 40.0f, 300.0f}) c.draw_circle({300, 200}, r, red, aa);
        c.draw_arc({400, 200}, 50, 0.3f, 2.9f, 12, glow, 6, aa);
        // A full turn, where the end of the arc meets its start, unlike the open arc above.
        c.draw_arc({400, 200}, 30, 0, 2 * PI, 24, red, 2, aa);
        c.draw_circle_outline({500, 200}, 25, 16, red, 4, aa);
        for (LineCap cap : {LineCap::BUTT, LineCap::ROUND}) {
            c.draw_line({10, 300}, {200, 340}, red, 5, aa, cap);
            const Vec2 zig[] = {{220, 300}, {260, 380}, {300, 300}, {340, 380}, {330, 300}};
            c.draw_polyline(zig, glow, 7, aa, cap);
            c.draw_polyline(zig, red, 2, aa, cap, true);
        }
        // Points alternate between outer tips and inner notches, so the shape is concave and a
        // simple fan from one corner would not fill it correctly. The quad below is the convex
        // case.
        const Vec2 star[] = {{600, 100}, {620, 160}, {680, 160}, {630, 190}, {650, 250},
                             {600, 210}, {550, 250}, {570, 190}, {520, 160}, {580, 160}};
        c.draw_polygon(star, red, aa);
        const Vec2 quad[] = {{700, 100}, {760, 110}, {750, 170}, {705, 160}};
        c.draw_polygon(quad, glow, aa);
    }
    const Vec2 ground[] = {{0, 500}, {100, 470}, {200, 520}, {300, 480}, {300, 700}, {0, 700}};
    // Five colours for six points: the last point has none of its own, which covers a list shorter
    // than the polygon.
    const Color gcol[] = {red, glow, red, glow, Color(0.2f, 0.1f, 0.05f)};
    c.draw_polygon_colors(ground, gcol);
    // One pair for each point of the ground, running up to 3. Values past 1 are what make the
    // three wrap modes differ.
    const Vec2 uvs[] = {{0, 0}, {2, 0}, {2.5f, 1}, {3, 2}, {3, 3}, {0, 3}};
    for (Wrap w : {Wrap::CLAMP, Wrap::REPEAT, Wrap::MIRROR})
        c.draw_polygon_textured(ground, uvs, TEX[1], glow, w);
    // An empty texture reference: the textured path has to cope with nothing to sample.
    c.draw_polygon_textured(ground, uvs, TextureRef{}, red);
    c.draw_texture_rect(TEX[0], {{800, 400}, {64, 64}});
    c.draw_texture_rect(TEX[2], {{880, 400}, {64, 64}}, glow, {.src = {{8, 8}, {16, 32}}, .flip_h = true});
    c.draw_texture_rect(TEX[3], {{960, 400}, {64, 64}}, red,
                        {.flip_v = true, .rotation = 0.7f, .nearest = true});
    c.draw_texture_rect(TEX[1], {{1040, 400}, {128, 64}}, Color(),
                        {.wrap = Wrap::REPEAT, .repeat = {2.5f, 1}});
    c.draw_texture(TEX[3], {1100, 500}, glow);
    const Vertex tri[] = {
        {0, 0, 0, 0, 1, 0, 0, 1, 0}, {50, 0, 1, 0, 0, 1, 0, 1, 0}, {0, 50, 0, 1, 0, 0, 1, 1, 0}};
    // The second triangle names vertex 7, while the list has only 0 to 2. This covers an index
    // with no vertex behind it, both without and with a texture.
    const uint32_t idx[] = {0, 1, 2, 2, 1, 7};
    c.draw_triangles(tri, idx, {});
    c.draw_triangles(tri, idx, {TEX[2].id, Wrap::REPEAT, true, true});
    // Transforms: a turn, a mirror, a scale that changes the circle counts.
    c.set_transform(Xform2D::make(0.6f, {900, 200}).scaled({1.5f, 0.5f}));
    c.draw_circle({0, 0}, 20, red, true);
    c.draw_rounded_rect({{-40, -20}, {80, 40}}, glow, CornerRadii::all(8));
    c.draw_line({-50, 0}, {50, 10}, red, 3, true, LineCap::ROUND);
    // The negative x scale mirrors the shapes and so reverses the winding of their points, which
    // matters to the soft edges drawn below.
    c.set_transform(Xform2D::make(0, {1000, 300}).scaled({-2, 2}));
    c.draw_circle({0, 0}, 6, red, true);
    const Vec2 tri2[] = {{0, 0}, {20, 5}, {5, 20}};
    c.draw_polygon(tri2, glow, true);
    c.reset_transform();
    // Clips, nested, and a texture slot overflow that starts new commands.
    c.push_clip({{0, 0}, {400, 300}});
    // The circle reaches to (420, 320), past the clip's corner at (400, 300).
    c.draw_circle({390, 290}, 30, red, true);
    // This clip runs to (700, 700), past the outer one. The part they share is (100, 100) to (400,
    // 300), and the rectangle below straddles its top left corner.
    c.push_clip({{100, 100}, {600, 600}});
    c.draw_rect({{90, 90}, {40, 40}}, glow);
    c.pop_clip();
    c.pop_clip();
    // Ids 11 to 22, twelve different textures in a row and none shared with TEX, so no slot
    // already in use can serve them.
    for (uint32_t t = 1; t <= 12; ++t)
        c.draw_texture_rect({t + 10, 16, 16, false}, {{t * 20.0f, 650}, {16, 16}});
    // Text: plain, outlined, wrapped, cut, aligned, on a screen layer.
    c.set_layer(10);
    TextStyle line{.size = 30,
                   .color = Color(1, 0.97f, 0.85f),
                   .outline_size = 6,
                   .outline_color = Color(0, 0, 0, 0.85f),
                   .direction = TextDirection::RTL};
    c.draw_text(font, {1240, 60}, "النقاط: 4500  ★ ☆  الوقت 1:05  Zumro 2026", line);
    // Wrapped at 260 units into centred lines, while the style after it has a width but no wrap,
    // so its text is cut with an ellipsis instead.
    TextStyle para{.size = 22,
                   .direction = TextDirection::RTL,
                   .align = TextAlign::CENTER,
                   .max_width = 260,
                   .wrap = true,
                   .line_spacing = 1.2f};
    c.draw_text(font, {40, 120}, "اجمع الألماس كله ثم اركض إلى الباب قبل أن ينتهي الوقت", para);
    TextStyle cut{.size = 24, .direction = TextDirection::RTL, .max_width = 180, .ellipsis = true};
    c.draw_text(font, {40, 300}, "هذه الجملة أطول بكثير من أن تتسع هنا", cut);
    TextStyle left{.size = 18, .align = TextAlign::RIGHT, .box_width = 200};
    c.draw_text(font, {40, 340}, "Level 12 / 40", left);
    // Turned and doubled in size, so the text takes the transformed path and not the upright one
    // above.
    c.set_transform(Xform2D::make(-0.2f, {600, 600}).scaled({2, 2}));
    c.draw_text(font, {0, 0}, "زمرو", line);
    c.reset_transform();
    // A kept drawing replayed twice, once through a transform.
    DrawRecording rec;
    // Starts after the transform is reset, so the shapes are kept around the origin and replay
    // alone places them. The recording must be ended before it is replayed.
    c.begin_recording(rec, 1);
    c.draw_circle({0, 0}, 12, red, true);
    c.draw_texture_rect(TEX[0], {{-8, -8}, {16, 16}});
    c.draw_text(font, {0, 20}, "٣ ذهب", line);
    c.end_recording();
    c.replay(rec, Xform2D());
    c.replay(rec, Xform2D::make(0.3f, {300, 400}));
}

}  // namespace

TEST(CanvasStream, EveryPathRecordsTheSameBytes) {
    std::string why;
    auto font = Font::load(test::font_chain(), 0, &why);
    ASSERT_TRUE(font) << why;
    // The name also chooses the drawing: the loop compares it with "benchmark mix", so renaming
    // that entry there alone would run every_path instead. Each scale has its own digest because
    // pixel scale changes the recorded geometry.
    struct Case {
        const char* name;
        float pixel_scale;
        uint64_t want;
    } cases[] = {{"every path, scale 1", 1, 0x5da43813ab8c2a16ull},
                 {"every path, scale 1.5", 1.5f, 0x0b8d44fd7678f004ull},
                 {"benchmark mix", 1, 0xedd2e9f242dc7880ull}};
    for (const Case& k : cases) {
        // The canvas is new for each case, but the font is loaded once and shared.
        Canvas c;
        // Twice: the second frame reuses buffers, glyphs and layouts.
        for (int frame = 0; frame < 2; ++frame) {
            c.begin_frame({1280, 720}, k.pixel_scale);
            if (std::string(k.name) == "benchmark mix") {
                // The count and the seed are part of the digest, so changing either needs a new
                // one.
                random_shapes(c, 4000, 7);
            } else {
                every_path(c, *font);
            }
        }
        // Taken after the second frame, so anything the first left behind would show as a
        // difference.
        uint64_t got = digest_of(c);
        // Prints the digest in the hex form used in the table, so a deliberate change can be
        // copied from the output.
        std::printf("%s: %zu vertices, %zu commands, digest 0x%016llx\n", k.name, c.vertex_count(),
                    c.command_count(), static_cast<unsigned long long>(got));
        // An expectation and not an assertion, so one run reports every case that moved.
        EXPECT_EQ(got, k.want) << k.name;
    }
}
