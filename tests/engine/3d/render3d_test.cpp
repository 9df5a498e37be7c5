// The 3D layer drawn headless (Mesa's software GL) and compared with
// committed golden pictures: the test scene and the sheet of the hero in
// every clip; the phone's shader text draws the same scene; a shader that
// fails to compile draws nothing and says why.
//
// To accept new pictures after looking at them:
//   ZUMRO_UPDATE_GOLDEN=1 ctest --test-dir build -R Render3D
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/3d/shader3d.h"
#include "engine/app_loop.h"
#include "engine/window.h"
#include "tests/engine/3d/scene3d_fixture.h"
#include "tests/engine/gles_context.h"
#include "tests/engine/golden.h"
#include "tests/engine/test_fonts.h"

using namespace zumro;

namespace {

std::unique_ptr<Window> open_window() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string why;
    auto win = Window::open({.title = "3d test", .width = 1280, .height = 720, .vsync = false}, &why);
    EXPECT_TRUE(win) << why;
    return win;
}

// Two frames of 1/60 s through the real loop, the second one saved.
template <class Scene>
std::string shoot(Window& win, Font& font, const std::string& name, FrameStats3D* stats = nullptr) {
    SceneTree tree;
    ManualClock clock;
    AppLoop loop(win, tree, clock);
    auto* scene = tree.root()->add_child(std::make_unique<Scene>());
    scene->font = &font;
    const std::string out = std::string(ZUMRO_TEST_OUTPUT_DIR) + "/" + name;
    EXPECT_TRUE(loop.step(1.0 / 60));
    loop.save_frame_png(out);
    EXPECT_TRUE(loop.step(1.0 / 60));
    EXPECT_TRUE(loop.last_capture().ok) << loop.last_capture().reason;
    EXPECT_TRUE(scene->renderer() && scene->renderer()->errors().empty());
    if (stats) *stats = scene->last_stats();
    return out;
}

}  // namespace

TEST(Render3D, TestSceneMatchesGolden) {
    auto win = open_window();
    ASSERT_TRUE(win);
    std::string why;
    auto font = Font::load(test::font_chain(), 0, &why);
    ASSERT_TRUE(font) << why;
    ASSERT_TRUE(test::hero_model()) << "story3d/zumro_rig.glb does not load";
    FrameStats3D st;
    const std::string out = shoot<test::TestScene3D>(*win, *font, "scene3d_actual.png", &st);
    EXPECT_GT(st.draw_calls, 10);
    EXPECT_GT(st.shadow_draw_calls, 0);
    test::expect_matches_golden(out, "scene3d.png");
}

TEST(Render3D, HeroSheetMatchesGolden) {
    auto win = open_window();
    ASSERT_TRUE(win);
    std::string why;
    auto font = Font::load(test::font_chain(), 0, &why);
    ASSERT_TRUE(font) << why;
    ASSERT_TRUE(test::hero_model());
    const std::string out = shoot<test::HeroSheet>(*win, *font, "hero_sheet_actual.png");
    test::expect_matches_golden(out, "hero_sheet.png");
}

namespace {

// A lamp above a floor with a box between: the floor under the box is dark.
class ShadowScene : public World3D {
public:
    Font* font = nullptr;
    void ready() override {
        World3D::ready();
        auto* cam = add_child(std::make_unique<Camera3D>());
        cam->position = {0, 6, 0.01f};
        cam->look_at({0, 0, 0});
        camera = cam;
        auto grey = std::make_shared<Material3D>();
        grey->albedo = {0.8f, 0.8f, 0.8f, 1};
        auto* floor = add_child(std::make_unique<MeshInstance3D>(
            std::make_shared<Mesh3D>(MeshBuilder::box({10, 0.2f, 10})), grey));
        floor->position = {0, -0.1f, 0};
        floor->is_static = true;
        auto* box = add_child(
            std::make_unique<MeshInstance3D>(std::make_shared<Mesh3D>(MeshBuilder::box({1, 1, 1})), grey));
        box->position = {1.5f, 1.5f, 0};
        auto* lamp = add_child(std::make_unique<OmniLight3D>());
        lamp->position = {3, 3, 0};
        lamp->energy = 4;
        lamp->range = 12;
        lamp->shadow = with_shadow;
    }
    bool with_shadow = true;
};

}  // namespace

TEST(Render3D, TheLampCastsAShadow) {
    auto win = open_window();
    ASSERT_TRUE(win);
    SceneTree tree;
    ManualClock clock;
    AppLoop loop(*win, tree, clock);
    auto* scene = tree.root()->add_child(std::make_unique<ShadowScene>());
    ASSERT_TRUE(loop.step(1.0 / 60));
    ASSERT_TRUE(loop.step(1.0 / 60));
    const Image shot = win->capture();
    // The box's shadow falls on the floor away from the lamp: at x = 0 (the
    // lamp at x = 3, the box at 1.5 halfway up). Screen x grows with world x.
    const int cx = 640, cy = 360;
    const int px_per_m = static_cast<int>(std::lround(360 / (6 * std::tan(glm::radians(35.0f)))));
    const uint8_t shaded = shot.pixel(cx, cy)[0];
    const uint8_t lit =
        shot.pixel(cx + static_cast<int>(1.6f * px_per_m), cy + static_cast<int>(1.6f * px_per_m))[0];
    EXPECT_LT(shaded + 30, lit) << "shadowed " << int(shaded) << ", lit " << int(lit);
    EXPECT_GT(scene->last_stats().shadow_draw_calls, 0);
}

// The phone build's shader text (GLSL ES 3.00, the same source with another
// first line) draws the same picture, here on Mesa's OpenGL ES context.
TEST(Render3D, SamePictureWithTheGlesShaders) {
    test::GlesContext gles(1280, 720);
    ASSERT_TRUE(gles.has_window()) << gles.why();
    if (!gles.ok()) GTEST_SKIP() << gles.why();
    {
        std::string why;
        auto font = Font::load(test::font_chain(), 0, &why);
        ASSERT_TRUE(font) << why;
        GlBackend gl;
        ASSERT_TRUE(gl.init(true).ok);
        SceneTree tree;
        auto* scene = tree.root()->add_child(std::make_unique<test::TestScene3D>());
        scene->font = font.get();
        scene->gles = true;
        Canvas canvas;
        // The same two frames as the desktop test.
        for (int frame = 0; frame < 2; ++frame) {
            tree.advance(1.0 / 60);
            canvas.begin_frame({1280, 720}, 1);
            tree.draw(canvas);
            ASSERT_TRUE(scene->draw_under_canvas({1280, 720}));
            gl.draw(canvas, {1280, 720}, Color(0, 0, 0, 1), false);
        }
        ASSERT_TRUE(scene->renderer());
        EXPECT_TRUE(scene->renderer()->errors().empty());
        EXPECT_TRUE(scene->renderer()->float_targets());
        Image got = gl.read_pixels(1280, 720);
        const std::string where = std::string(ZUMRO_TEST_OUTPUT_DIR) + "/scene3d_gles.png";
        got.save_png(where);
        test::expect_near(got, test::load_golden("scene3d.png"), where);
        tree.root()->remove_child(scene);  // its GL objects go while the context lives
    }
}

// A variant that does not compile keeps its log and draws nothing; the rest
// of the frame still draws. A missing picture leaves the colour.
TEST(Render3D, FailuresAreQuiet) {
    auto win = open_window();
    ASSERT_TRUE(win);
    SceneTree tree;
    auto* world = tree.root()->add_child(std::make_unique<World3D>());
    auto* cam = world->add_child(std::make_unique<Camera3D>());
    cam->position = {0, 0, 5};
    world->env.ambient = {1, 1, 1};
    auto quad = std::make_shared<Mesh3D>(MeshBuilder::quad({2, 2}));
    auto broken = std::make_shared<Material3D>();
    broken->albedo = {0, 1, 0, 1};
    broken->rim = 0.5f;  // a variant of its own: two-sided
    broken->two_sided = true;
    auto plain = std::make_shared<Material3D>();
    plain->albedo = {1, 0, 0, 1};
    plain->albedo_texture = Texture3D::load("/no/such/picture.jpg", true);
    EXPECT_EQ(plain->albedo_texture, nullptr);
    auto* left = world->add_child(std::make_unique<MeshInstance3D>(quad, plain));
    left->position = {-1.5f, 0, 0};
    auto* right = world->add_child(std::make_unique<MeshInstance3D>(quad, broken));
    right->position = {1.5f, 0, 0};
    tree.advance(0);
    Renderer3D r;
    ASSERT_TRUE(r.init(false).ok);
    r.patch_fragment = [](uint32_t variant, const std::string& text) {
        return (variant & Shader3D::TWO_SIDED) ? text + "\nthis is not glsl;\n" : text;
    };
    DrawList3D list = world->build(16.0f / 9);
    const FrameStats3D st = r.render(list, win->drawable_size());
    EXPECT_EQ(st.draw_calls, 1);
    ASSERT_EQ(r.errors().size(), 1u);
    EXPECT_NE(r.errors().begin()->second.find("error"), std::string::npos) << r.errors().begin()->second;
    const Image shot = win->capture();
    const uint8_t* red = shot.pixel(640 - 154, 360);  // 1.5 m off centre, 5 m away
    const uint8_t* none = shot.pixel(640 + 154, 360);
    EXPECT_GT(red[0], 150);
    EXPECT_LT(red[1], 40);
    EXPECT_LT(none[1], 20) << "the broken variant drew";
}

// Under the cheaper stretch the frame is drawn into a smaller offscreen
// picture and stretched over the window: the 3D layer draws there too, and
// the canvas still goes on top.
TEST(Render3D, DrawsIntoTheStretchedFrame) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string why;
    auto win = Window::open({.title = "stretch", .width = 1920, .height = 1080, .vsync = false}, &why);
    ASSERT_TRUE(win) << why;
    win->set_stretch(Stretch::VIEWPORT);
    SceneTree tree;
    ManualClock clock;
    AppLoop loop(*win, tree, clock);
    struct Scene : World3D {
        void ready() override {
            World3D::ready();
            env.ambient = {1, 1, 1};
            auto* cam = add_child(std::make_unique<Camera3D>());
            cam->position = {0, 0, 5};
            auto red = std::make_shared<Material3D>();
            red->albedo = {1, 0, 0, 1};
            add_child(
                std::make_unique<MeshInstance3D>(std::make_shared<Mesh3D>(MeshBuilder::quad({3, 3})), red));
        }
        void draw(Canvas& c) override {
            c.set_layer(10);
            c.draw_rect({{0, 0}, {200, 100}}, Color(0, 0, 1));
        }
    };
    tree.root()->add_child(std::make_unique<Scene>());
    ASSERT_TRUE(loop.step(1.0 / 60));
    ASSERT_EQ(win->render_size(), glm::ivec2(1280, 720));
    const Image shot = win->capture();
    ASSERT_EQ(shot.width(), 1920);
    EXPECT_GT(shot.pixel(960, 540)[0], 150) << "the 3D picture";
    EXPECT_LT(shot.pixel(960, 540)[2], 40);
    EXPECT_GT(shot.pixel(100, 50)[2], 150) << "the canvas over it";
}
