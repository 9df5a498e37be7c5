// Programmable materials drawn for real (offscreen GL): a texture named after
// the first draw reaches its own sampler, and a sampler never given a
// texture reads an empty one, so a material can tell a missing picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/canvas.h"
#include "engine/shader_material.h"
#include "engine/texture.h"
#include "engine/window.h"

using namespace zumro;

namespace {

Texture solid(uint8_t r, uint8_t g, uint8_t b) {
    Image img(4, 4, 4);
    for (int i = 0; i < 16; ++i) {
        img.bytes()[static_cast<size_t>(i) * 4 + 0] = r;
        img.bytes()[static_cast<size_t>(i) * 4 + 1] = g;
        img.bytes()[static_cast<size_t>(i) * 4 + 2] = b;
        img.bytes()[static_cast<size_t>(i) * 4 + 3] = 255;
    }
    return Texture::from_image(img, false);
}

// Left half: sampler `first`; right half: `second`, or blue while it has no texture.
const char* TWO = R"(
uniform sampler2D first;
uniform sampler2D second;
vec4 material(vec2 uv, vec4 color, vec2 world) {
    if (world.x < 50.0) return texture(first, vec2(0.5));
    if (textureSize(second, 0).x <= 1) return vec4(0.0, 0.0, 1.0, 1.0);
    return texture(second, vec2(0.5));
}
)";

}  // namespace

TEST(Material, TexturesNamedLateAndSamplersNeverSet) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string why;
    auto win =
        Window::open({.title = "material", .width = 100, .height = 50, .design_size = {100, 50}}, &why);
    ASSERT_TRUE(win) << why;
    Texture red = solid(255, 0, 0), green = solid(0, 255, 0);
    ShaderMaterial m(TWO);
    // "second" is set first; "first", named after the first draw, sorts before it.
    ASSERT_TRUE(m.set_texture("second", green.ref()));
    auto frame = [&] {
        Canvas c;
        c.begin_frame(win->viewport(), win->pixel_scale());
        c.set_material(&m);
        c.draw_rect({{0, 0}, {100, 50}}, Color());
        c.set_material(nullptr);
        win->backend().draw(c, win->drawable_size(), Color(0, 0, 0, 1));
        return win->capture();
    };
    auto at = [](const Image& img, int x) {
        const uint8_t* p = img.pixel(x, img.height() / 2);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    Image one = frame();
    ASSERT_TRUE(m.error().empty()) << m.error();
    EXPECT_FALSE(m.failed());
    EXPECT_EQ(at(one, one.width() * 3 / 4), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(at(one, one.width() / 4), (std::array<int, 3>{0, 0, 0}));  // "first" not set: empty
    ASSERT_TRUE(m.set_texture("first", red.ref()));                      // named after the first draw
    Image two = frame();
    EXPECT_EQ(at(two, two.width() / 4), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(at(two, two.width() * 3 / 4), (std::array<int, 3>{0, 255, 0}));

    ShaderMaterial lone(TWO);  // neither set: the empty texture tells
    ShaderMaterial bad("vec4 material(vec2 uv, vec4 color, vec2 world) { return nope; }");
    Canvas c;
    c.begin_frame(win->viewport(), win->pixel_scale());
    c.set_material(&lone);
    c.draw_rect({{0, 0}, {100, 50}}, Color());
    c.set_material(&bad);
    c.draw_rect({{0, 0}, {10, 10}}, Color());
    c.set_material(nullptr);
    EXPECT_FALSE(bad.failed());  // not tried yet
    win->backend().draw(c, win->drawable_size(), Color(0, 0, 0, 1));
    Image three = win->capture();
    EXPECT_EQ(at(three, three.width() * 3 / 4), (std::array<int, 3>{0, 0, 255}));
    EXPECT_TRUE(bad.failed());
    EXPECT_FALSE(lone.failed());
}
