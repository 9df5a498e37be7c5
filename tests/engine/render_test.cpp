// The engine's picture test: one scene that draws every kind of primitive, a
// camera-scrolled world with a light and a colour multiplier, and outlined
// labels of mixed Arabic, digits and Latin, rendered headless and compared
// with the committed golden picture (per-channel tolerance 2).
//
// To accept a new picture after looking at it:
//   ZUMRO_UPDATE_GOLDEN=1 ctest --test-dir build -R RenderScene
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/app_loop.h"
#include "engine/camera2d.h"
#include "engine/font.h"
#include "engine/scene_tree.h"
#include "engine/shader_material.h"
#include "engine/texture.h"
#include "engine/window.h"
#include "tests/engine/gles_context.h"
#include "tests/engine/golden.h"
#include "tests/engine/test_fonts.h"

using namespace zumro;

namespace {

constexpr float PI = std::numbers::pi_v<float>;

Image checker(int n, Color a, Color b) {
    Image img(n, n, 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            bool on = ((x / (n / 4)) + (y / (n / 4))) % 2 == 0;
            Color c = on ? a : b;
            // a diagonal stripe so flips and turns show
            if (x == y || x == y + 1) c = Color(1, 1, 1);
            uint8_t* p = img.pixel(x, y);
            p[0] = static_cast<uint8_t>(c.r * 255);
            p[1] = static_cast<uint8_t>(c.g * 255);
            p[2] = static_cast<uint8_t>(c.b * 255);
            p[3] = 255;
        }
    return img;
}

// White radial gradient, alpha 1 at the centre to 0 at the edge.
Image radial(int n) {
    Image img(n, n, 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            uint8_t* p = img.pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround((1 - d) * (1 - d) * 255));
        }
    return img;
}

const char* STRIPES = R"(
uniform sampler2D pattern;
uniform float phase;
uniform vec4 tint;
vec4 material(vec2 uv, vec4 color, vec2 world) {
    float s = step(0.5, fract(uv.x * 6.0 + phase));
    vec4 p = texture(pattern, uv);
    return vec4(mix(p.rgb, tint.rgb, s * 0.6), 1.0) * color;
}
)";

class TestScene : public Node {
public:
    Font* font = nullptr;
    Texture checker_tex, light_tex, cells_tex;
    ShaderMaterial stripes{STRIPES};
    Camera2D cam;

    void ready() override {
        checker_tex = Texture::from_image(checker(32, Color(0.9f, 0.3f, 0.2f), Color(0.2f, 0.5f, 0.9f)));
        light_tex = Texture::from_image(radial(128), false);
        cells_tex = Texture::make_r8(16, 8);
        std::vector<uint8_t> cells(16 * 8);
        for (int i = 0; i < 16 * 8; ++i) cells[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 37) % 256);
        cells_tex.update_r8(cells.data(), cells.size());
        stripes.set_texture("pattern", checker_tex.ref(), Wrap::REPEAT);
        stripes.set_float("phase", 0.25f);
        stripes.set_vec4("tint", Color(1, 0.9f, 0.2f));
        cam.set_zoom(1.25f);
        cam.set_smoothing(true, 9);
        cam.set_limits({0, 0}, {2400, 1200});
        cam.set_target({700, 330});
        cam.snap({1280, 720});
        cam.set_target({760, 360});  // the glide toward here shows in the picture
    }

    void process(double dt) override { cam.update(static_cast<float>(dt), {1280, 720}); }

    void draw(Canvas& c) override {
        Vec2 vp = c.get_viewport();
        // Sky: a screen layer under the world.
        c.set_layer(-5);
        c.draw_rect_gradient({{0, 0}, vp}, Color::from_hex("46b0ff"), Color::from_hex("46b0ff"),
                             Color::from_hex("dff6ff"), Color::from_hex("dff6ff"));

        // The world, through the camera, darkened and lit.
        c.set_layer(Canvas::WORLD_LAYER);
        c.set_view(Canvas::WORLD_LAYER, cam.view_xform(vp));
        c.set_modulate(Color(0.55f, 0.5f, 0.65f));
        c.add_light({{640, 560}, light_tex.ref(), Color(1, 0.85f, 0.6f), 1.7f, 3.0f});
        world(c);

        // Screen layers over the world.
        c.set_layer(10);
        hud(c);
    }

    void world(Canvas& c) {
        // ground with per-vertex colours (terrain), concave
        std::vector<Vec2> ground;
        std::vector<Color> gcol;
        for (int i = 0; i <= 24; ++i) {
            float x = 200 + i * 50.0f;
            ground.push_back({x, 610 - 40 * std::sin(i * 0.7f) - 20 * std::cos(i * 1.9f)});
            gcol.push_back(i % 2 ? Color::from_hex("63d63e") : Color::from_hex("9af06a"));
        }
        ground.push_back({1400, 900});
        gcol.push_back(Color::from_hex("b06a31"));
        ground.push_back({200, 900});
        gcol.push_back(Color::from_hex("b06a31"));
        c.draw_polygon_colors(ground, gcol);

        // plain and outlined rectangles
        c.draw_rect({{260, 160}, {120, 70}}, Color(0.75f, 0.14f, 0.12f));
        c.draw_rect_outline({{400, 160}, {120, 70}}, Color(1, 1, 1), 4);
        // rounded, one radius per corner, antialiased
        c.draw_rounded_rect({{540, 150}, {180, 90}}, Color(0.3f, 0.75f, 0.25f), {26, 4, 40, 0});
        // circles: filled plain, filled smooth, outline, arc
        c.draw_circle({300, 320}, 40, Color(0.16f, 0.155f, 0.15f));
        c.draw_circle({300, 320}, 25, Color(0.5f, 0.48f, 0.44f), true);
        c.draw_circle_outline({420, 320}, 36, 20, Color(1, 0.8f, 1, 0.8f), 3, true);
        c.draw_arc({560, 360}, 50, PI * 1.06f, PI * 1.94f, 32, Color::from_hex("ff5a6a"), 10, true);
        // lines and a polyline with round caps
        c.draw_line({650, 300}, {760, 380}, Color(0, 0, 0, 0.55f), 2);
        const Vec2 zig[] = {{780, 300}, {820, 380}, {860, 300}, {900, 380}};
        c.draw_polyline(zig, Color(1, 0.95f, 0.5f), 9, true, LineCap::ROUND);
        // concave star and a convex gem with facets
        std::vector<Vec2> star;
        for (int i = 0; i < 10; ++i) {
            float a = -PI / 2 + i * PI / 5, r = i % 2 ? 18.0f : 40.0f;
            star.push_back(Vec2(1000, 330) + Vec2(std::cos(a), std::sin(a)) * r);
        }
        c.draw_polygon(star, Color::from_hex("fff6b0"), true);
        const Vec2 gem[] = {{1100, 296}, {1122, 312}, {1100, 348}, {1078, 312}};
        c.draw_polygon(gem, Color(0.38f, 0.62f, 0.86f));
        const Vec2 facet[] = {{1100, 296}, {1078, 312}, {1100, 312}};
        c.draw_polygon(facet, Color(0.88f, 0.97f, 1.0f));
        // pictures: whole, sub-rectangle, mirrored, turned, repeated, tinted above 1
        TextureRef t = checker_tex.ref();
        c.draw_texture_rect(t, {{260, 420}, {64, 64}});
        c.draw_texture_rect(t, {{340, 420}, {64, 64}}, Color(), {.src = {{0, 0}, {16, 16}}});
        c.draw_texture_rect(t, {{420, 420}, {64, 64}}, Color(), {.flip_h = true});
        c.draw_texture_rect(t, {{500, 420}, {64, 64}}, Color(), {.rotation = 0.5f});
        c.draw_texture_rect(t, {{580, 420}, {128, 64}}, Color(), {.wrap = Wrap::REPEAT, .repeat = {2, 1}});
        c.draw_texture_rect(t, {{730, 420}, {64, 64}}, Color(1.6f, 1.4f, 1.2f));
        // a textured polygon with repeating coordinates
        const Vec2 tp[] = {{820, 420}, {920, 430}, {900, 500}, {830, 490}};
        const Vec2 tuv[] = {{0, 0}, {2.5f, 0}, {2.5f, 2}, {0, 2}};
        c.draw_polygon_textured(tp, tuv, t, Color(), Wrap::MIRROR);
        // a one-channel texture updated from bytes, nearest filtering
        c.draw_texture_rect(cells_tex.ref(), {{950, 420}, {128, 64}}, Color(), {.nearest = true});
        // the shader material
        c.set_material(&stripes);
        c.draw_texture_rect(t, {{1100, 420}, {120, 64}});
        c.set_material(nullptr);
        // a full affine transform set and reset
        c.set_transform(Xform2D::make(0.3f, {1150, 200}).scaled({1.5f, 0.8f}));
        c.draw_rect({{-30, -20}, {60, 40}}, Color(0.86f, 0.68f, 0.26f));
        c.draw_circle({0, 0}, 10, Color(0.13f, 0.13f, 0.15f), true);
        c.reset_transform();
    }

    void hud(Canvas& c) {
        TextStyle title{.size = 44,
                        .color = Color(1, 0.93f, 0.55f),
                        .outline_size = 10,
                        .outline_color = Color(0, 0, 0, 0.8f),
                        .direction = TextDirection::RTL,
                        .align = TextAlign::CENTER,
                        .box_width = 1280};
        c.draw_text(*font, {0, 70}, "كنوز المغارات — المرحلة 12", title);
        TextStyle line{.size = 30,
                       .color = Color(1, 1, 1),
                       .outline_size = 6,
                       .outline_color = Color(0, 0, 0, 0.85f),
                       .direction = TextDirection::RTL};
        c.draw_text(*font, {1240, 130}, "النجوم ★ ☆ ☆ ◀ ▶ ✓  الوقت 3:45  Zumro 2026", line);
        TextStyle count{.size = 36,
                        .color = Color(1, 0.97f, 0.85f),
                        .outline_size = 8,
                        .outline_color = Color(0, 0, 0, 0.85f),
                        .align = TextAlign::RIGHT,
                        .box_width = 140};
        c.draw_text(*font, {1050, 700}, "17/40", count);
        // a wrapped paragraph and a clipped line, with their boxes
        TextStyle para{.size = 24,
                       .color = Color(1, 1, 1),
                       .outline_size = 4,
                       .outline_color = Color(0, 0, 0, 0.7f),
                       .direction = TextDirection::RTL,
                       .max_width = 330,
                       .wrap = true};
        c.draw_rounded_rect({{30, 520}, {350, 120}}, Color(0, 0, 0, 0.45f), CornerRadii::all(14));
        c.draw_text(*font, {40, 555}, "اجمع الألماس كله ثم اركض إلى الباب قبل أن ينتهي الوقت", para);
        TextStyle cut{.size = 24,
                      .color = Color(1, 1, 1),
                      .direction = TextDirection::RTL,
                      .max_width = 300,
                      .ellipsis = true};
        c.draw_rect_outline({{30, 660}, {300, 40}}, Color(1, 1, 1, 0.5f), 1);
        c.draw_text(*font, {30, 690}, "هذه الجملة أطول بكثير من أن تتسع هنا", cut);
        // clipping: a circle cut by a box
        c.push_clip({{1180, 560}, {60, 60}});
        c.draw_circle({1180, 560}, 50, Color(1, 0.3f, 0.25f), true);
        c.pop_clip();
    }
};

}  // namespace

TEST(RenderScene, MatchesGolden) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string why;
    auto win = Window::open({.title = "render test", .width = 1280, .height = 720, .vsync = false}, &why);
    ASSERT_TRUE(win) << why;
    ASSERT_TRUE(Window::is_headless()) << "run with SDL_VIDEODRIVER=offscreen";
    auto font = Font::load(test::font_chain(), 0, &why);
    ASSERT_TRUE(font) << why;

    SceneTree tree;
    ManualClock clock;
    AppLoop loop(*win, tree, clock);
    loop.clear_color = Color(0, 0, 0, 1);
    auto* scene = tree.root()->add_child(std::make_unique<TestScene>());
    scene->font = font.get();

    std::string out = std::string(ZUMRO_TEST_OUTPUT_DIR) + "/render_scene_actual.png";
    ASSERT_TRUE(loop.step(1.0 / 60));
    loop.save_frame_png(out);
    ASSERT_TRUE(loop.step(1.0 / 60));
    ASSERT_TRUE(loop.last_capture().ok) << loop.last_capture().reason;
    EXPECT_LT(loop.last_stats().draw_calls, 12);

    // Nothing was reshaped in the second frame.
    uint64_t shaped = font->shape_count();
    ASSERT_TRUE(loop.step(1.0 / 60));
    EXPECT_EQ(font->shape_count(), shaped);

    test::expect_matches_golden(out, "render_scene.png");
}

// The phone build's shaders (GLSL ES 3.00: only the #version line differs)
// compile and draw the same picture, here on Mesa's OpenGL ES context.
TEST(RenderScene, SamePictureWithTheGlesShaders) {
    test::GlesContext gles(1280, 720);
    ASSERT_TRUE(gles.has_window()) << gles.why();
    if (!gles.ok()) GTEST_SKIP() << gles.why();
    {
        std::string why;
        auto font = Font::load(test::font_chain(), 0, &why);
        ASSERT_TRUE(font) << why;
        GlBackend gl;
        ImageResult r = gl.init(true);
        ASSERT_TRUE(r.ok) << r.reason;
        TestScene scene;
        scene.font = font.get();
        scene.ready();
        Canvas canvas;
        // The same two frames as the main test: the camera glides twice.
        for (int frame = 0; frame < 2; ++frame) {
            scene.process(1.0 / 60);
            canvas.begin_frame({1280, 720}, 1);
            scene.draw(canvas);
            gl.draw(canvas, {1280, 720}, Color(0, 0, 0, 1));
        }
        EXPECT_TRUE(scene.stripes.error().empty()) << scene.stripes.error();
        Image got = gl.read_pixels(1280, 720);
        const std::string where = std::string(ZUMRO_TEST_OUTPUT_DIR) + "/render_scene_gles.png";
        got.save_png(where);
        test::expect_near(got, test::load_golden("render_scene.png"), where);
    }
}

// A broken material draws nothing and says why; a wrong-sized byte upload is
// refused; a picture that is not there gives no texture.
TEST(RenderScene, FailuresAreQuiet) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string why;
    auto win = Window::open({.title = "failures", .width = 320, .height = 180, .vsync = false}, &why);
    ASSERT_TRUE(win) << why;
    ShaderMaterial broken("vec4 material(vec2 uv, vec4 color, vec2 world) { return nonsense; }");
    Canvas c;
    c.begin_frame(win->viewport(), win->pixel_scale());
    c.draw_rect({{0, 0}, {100, 100}}, Color(1, 0, 0));
    c.set_material(&broken);
    c.draw_rect({{0, 0}, {1280, 720}}, Color(0, 1, 0));
    c.set_material(nullptr);
    FrameStats st = win->backend().draw(c, win->drawable_size(), Color(0, 0, 0, 1));
    EXPECT_EQ(st.draw_calls, 1);
    EXPECT_FALSE(broken.error().empty());
    Image shot = win->capture();
    EXPECT_EQ(shot.pixel(10, 10)[0], 255);  // the red square, not covered by green
    EXPECT_EQ(shot.pixel(10, 10)[1], 0);

    Texture cells = Texture::make_r8(8, 4);
    ASSERT_TRUE(cells.ok());
    std::vector<uint8_t> bytes(31);
    EXPECT_FALSE(cells.update_r8(bytes.data(), bytes.size()));
    bytes.resize(32);
    EXPECT_TRUE(cells.update_r8(bytes.data(), bytes.size()));
    EXPECT_FALSE(Texture::load("/no/such/picture.png").ok());
    EXPECT_FALSE(win->is_fullscreen());
    Insets safe = win->safe_area();
    EXPECT_EQ(safe.left + safe.top + safe.right + safe.bottom, 0.0f);
    EXPECT_FALSE(win->adapter_name().empty());
}

// A node asks for a capture and the end of the program: the loop writes the
// frame, stops, and reports a file it could not write through its exit status.
TEST(RenderScene, CaptureRequestedByANodeSavesAndQuits) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string why;
    auto win = Window::open({.title = "capture test", .width = 320, .height = 180, .vsync = false}, &why);
    ASSERT_TRUE(win) << why;

    struct Shooter : Node {
        std::string path;
        int frame = 0;
        void process(double) override {
            if (++frame == 3) get_tree()->capture_frame(path, true);
        }
        void draw(Canvas& c) override { c.draw_rect(Rect2{{10, 10}, {100, 50}}, Color(0.9f, 0.5f, 0.1f)); }
    };
    // The same picture whether or not the frames before it went to GL.
    const std::string out = ZUMRO_TEST_OUTPUT_DIR;
    struct Case {
        std::string path;
        int exit_code;
        bool draw_only_captures;
    } cases[] = {{out + "/capture_request.png", 0, false},
                 {"/nonexistent-folder/none/shot.png", 1, false},
                 {out + "/capture_request_only.png", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SceneTree tree;
        ManualClock clock;
        AppLoop loop(*win, tree, clock);
        loop.fixed_step = true;
        loop.draw_only_captures = c.draw_only_captures;
        auto* s = tree.root()->add_child(std::make_unique<Shooter>());
        s->path = c.path;
        if (c.draw_only_captures) {
            ASSERT_TRUE(loop.step());
            EXPECT_EQ(loop.last_stats().draw_calls, 0);
        }
        EXPECT_EQ(loop.run(), c.exit_code);
        EXPECT_EQ(s->frame, 3);
        if (c.exit_code == 0) {
            EXPECT_FALSE(Image::load(c.path).empty());
        }
    }
    EXPECT_EQ(Image::load(out + "/capture_request_only.png").bytes(),
              Image::load(out + "/capture_request.png").bytes());
}
