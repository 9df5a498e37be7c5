// The dig scene's look drawn for real, headless: a generated level stepped
// with scripted input through the terrain material, the camera, the effects
// and the drawing, shot to PNG files beside the test binary
// (dig_look_*.png) for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/window.h"
#include "tests/engine/gles_context.h"
#include "tests/scripts/dig_look_stage.h"

using zumro::Canvas;
using zumro::Color;
using zumro::FrameStats;
using zumro::Image;
using zumro::Window;
using zumro::dig::CreatureRecord;
using zumro::dig::DigBodies;
using zumro::dig::DigInput;
using zumro::dig::Vec2;
using zumro::dig::test::DigLookStage;

namespace {

class DigLookRender : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string why;
        win = Window::open({.title = "dig look", .width = 1280, .height = 720, .vsync = false}, &why);
        ASSERT_TRUE(win) << why;
    }

    // Draws the stage's frame and saves it as dig_look_<name>.png.
    Image shoot(DigLookStage& s, const std::string& name) {
        Canvas c;
        c.begin_frame(win->viewport(), win->pixel_scale());
        s.viewport = win->viewport();
        s.draw(c);
        last_stats = win->backend().draw(c, win->drawable_size(), Color(0.02f, 0.02f, 0.03f));
        Image img = win->capture();
        EXPECT_TRUE(img.save_png(std::string(ZUMRO_TEST_OUTPUT_DIR) + "/dig_look_" + name + ".png").ok);
        return img;
    }

    static void run(DigLookStage& s, int n, const DigInput& in = {}) {
        for (int i = 0; i < n; ++i) {
            s.tick(in);
            s.frame(1.0 / 60);
        }
    }

    std::unique_ptr<Window> win;
    FrameStats last_stats;
};

DigInput walk(double m) {
    DigInput in;
    in.move = m;
    return in;
}

DigInput aim(int dx, int dy) {
    DigInput in;
    in.dig = true;
    in.dx = dx;
    in.dy = dy;
    return in;
}

// Mean of a channel over a rectangle of the picture.
double mean(const Image& img, int x0, int y0, int x1, int y1, int ch) {
    double s = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) s += img.pixel(x, y)[ch];
    return n ? s / n : 0;
}

}  // namespace

TEST_F(DigLookRender, SurfaceCampAndPuppet) {
    DigLookStage s;
    s.build();
    s.install(0);
    run(s, 30);
    run(s, 40, walk(1));
    run(s, 20);
    Image img = shoot(s, "surface");
    EXPECT_TRUE(s.terrain.material().error().empty()) << s.terrain.material().error();
    EXPECT_FALSE(s.terrain.fallback());
    ASSERT_TRUE(s.look.rig);
    // Daylight over the camp: the sky at the top is bright and blue.
    EXPECT_GT(mean(img, 0, 0, 1280, 60, 2), 150);
}

TEST_F(DigLookRender, UndergroundLampAndLava) {
    DigLookStage s;
    s.build();
    s.install(3);
    s.place({900, 1400});
    s.f.pabo_prev = {};
    run(s, 20);
    run(s, 60, aim(0, 1));
    run(s, 40, aim(1, 0));
    run(s, 10);
    Image img = shoot(s, "underground");
    // The lamp lights the middle; far corners stay dark.
    EXPECT_GT(mean(img, 560, 280, 720, 440, 0), mean(img, 0, 0, 100, 100, 0) + 20);
}

TEST_F(DigLookRender, BlastWithParticlesAndFlash) {
    DigLookStage s;
    s.build();
    s.install(1, true);
    s.place({800, 900});
    run(s, 10);
    DigBodies b = s.bodies();
    s.fx.drop_tnt(s.pabo->center() + Vec2{60, -10}, {0, 0}, b);
    run(s, 60, walk(-1));
    int ticks = 0;
    while (s.f.flash < 0.3 && ticks++ < 120) run(s, 1, walk(-1));
    run(s, 4, walk(-1));
    shoot(s, "blast");
    EXPECT_GT(s.f.particles.size(), 20u);
}

TEST_F(DigLookRender, CreaturesInTheDark) {
    DigLookStage s;
    s.build();
    s.install(4);
    ASSERT_FALSE(s.creatures->list.empty());
    // Next to the first creature that is not a bat on a ceiling far away.
    const CreatureRecord& cr = s.creatures->list.front();
    s.place(cr.p + Vec2{-60, 10});
    run(s, 40);
    shoot(s, "creatures");
}

TEST_F(DigLookRender, QualityLevelsAndThePlainFallback) {
    DigLookStage s;
    s.build();
    s.install(3);
    s.place({1000, 1800});
    run(s, 30);
    for (int q : {0, 1, 2}) {
        s.f.quality = q;
        s.frame(1.0 / 60);
        shoot(s, "quality" + std::to_string(q));
    }
    DigLookStage plain;
    plain.build(true, "res://shaders/no_such_terrain.glsl");
    plain.install(3);
    plain.place({1000, 1800});
    run(plain, 30);
    EXPECT_TRUE(plain.terrain.fallback());
    Image img = shoot(plain, "fallback");
    EXPECT_GT(mean(img, 560, 280, 720, 440, 0), 30);
}

// The terrain material is written in the phone's shader language too: it
// compiles and draws in an OpenGL ES 3.0 context like the desktop's.
TEST(DigLookGles, TheTerrainMaterialCompilesForPhones) {
    zumro::test::GlesContext gles(640, 360);
    ASSERT_TRUE(gles.has_window()) << gles.why();
    if (!gles.ok()) GTEST_SKIP() << gles.why();
    zumro::GlBackend gl;
    ASSERT_TRUE(gl.init(true).ok);
    zumro::dig::Terrain terrain;
    terrain.build();
    zumro::dig::World w;
    w.setup(448, 720);
    w.generate(7);
    terrain.upload(w);
    for (int q : {0, 1, 2}) {
        terrain.set_quality(q);
        Canvas c;
        c.begin_frame({640, 360});
        terrain.draw(c, {{0, 0}, {640, 360}});
        gl.draw(c, {640, 360}, Color(0, 0, 0, 1));
        EXPECT_TRUE(terrain.material().error().empty()) << terrain.material().error();
        EXPECT_FALSE(terrain.fallback());
        Image img = gl.read_pixels(640, 360);
        EXPECT_GT(mean(img, 0, 0, 640, 60, 2), 150) << q;  // the sky over the camp
    }
}

// A picture dresses its material when it exists; without one the material
// paints itself. With every picture present the last ones go without (the
// material takes at most seven textures, the cells among them).
TEST_F(DigLookRender, PicturesDressTheirMaterialsWhenPresent) {
    auto solid = [](uint8_t r, uint8_t g, uint8_t b) {
        Image img(8, 8, 4);
        for (size_t i = 0; i < img.bytes().size(); i += 4) {
            img.bytes()[i] = r, img.bytes()[i + 1] = g, img.bytes()[i + 2] = b, img.bytes()[i + 3] = 255;
        }
        return zumro::Texture::from_image(img, false);
    };
    zumro::dig::World w;
    w.setup(448, 720);
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 448; ++x)
            w.cells[static_cast<size_t>(y) * 448 + x] = x < 224 ? 2 : 1;  // sand | dirt
    for (bool dressed : {false, true}) {
        zumro::dig::Terrain t;
        t.build([&](const std::string& p) {
            if (!dressed) return zumro::Texture();
            return p.find("mat_sand") != std::string::npos ? solid(255, 0, 255) : solid(0, 255, 255);
        });
        t.upload(w);
        t.set_ambient(1.0);
        Canvas c;
        c.begin_frame(win->viewport(), win->pixel_scale());
        c.set_view(Canvas::WORLD_LAYER, zumro::Xform2D::translation({0, -1000}));
        t.draw(c, {{0, 1000}, {1280, 720}});
        win->backend().draw(c, win->drawable_size(), Color(0, 0, 0, 1));
        Image img = win->capture();
        ASSERT_TRUE(t.material().error().empty()) << t.material().error();
        const uint8_t* sand = img.pixel(300, 400);
        const uint8_t* dirt = img.pixel(1100, 400);
        if (dressed) {
            EXPECT_GT(sand[0], 200);  // magenta
            EXPECT_LT(sand[1], 40);
            EXPECT_GT(sand[2], 200);
            EXPECT_LT(dirt[0], 40);  // cyan
            EXPECT_GT(dirt[1], 200);
            EXPECT_TRUE(t.has_picture("water"));
            EXPECT_FALSE(t.has_picture("lava") || t.has_picture("wall") || t.has_picture("bedrock"));
        } else {
            EXPECT_GT(sand[0], sand[2] + 60);  // the painted sand: warm
            EXPECT_GT(dirt[0], dirt[2] + 40);
            EXPECT_FALSE(t.has_picture("sand") || t.has_picture("dirt"));
        }
    }
}
