// The touch overlay drawn over a small cave backdrop, headless, one picture
// per kind and style, the menu layout, a small faint setting and arrange
// mode: touch_<case>.png in the test's build folder. The checks read a few
// pixels that hold whatever the font: a pressed button's lit face, an idle
// one's dark face, the arrange dimming.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app_loop.h"
#include "engine/image.h"
#include "engine/window.h"
#include "scripts/assets.h"
#include "scripts/touch_controls.h"

using namespace zumro;

namespace {

// A mine gallery: dark rock with hanging points, a lamp's warm glow, a
// plank floor on props, a few lumps of stone.
class Backdrop : public Node {
public:
    void draw(Canvas& c) override {
        const Vec2 vp = c.get_viewport();
        c.draw_rect_gradient({{0, 0}, vp}, Color(0.17f, 0.11f, 0.07f), Color(0.14f, 0.09f, 0.06f),
                             Color(0.06f, 0.045f, 0.035f), Color(0.08f, 0.055f, 0.04f));
        // The discs overlap, so the faint tint is laid once from 220 to 330 px around the lamp,
        // twice from 120 to 220 and three times inside 120.
        for (float r : {330.0f, 220.0f, 120.0f})
            c.draw_circle({700, 250}, r, Color(1, 0.72f, 0.36f, 0.06f), true);
        c.draw_circle({700, 250}, 10, Color(1, 0.88f, 0.6f), true);
        c.draw_line({700, 0}, {700, 240}, Color(0.3f, 0.22f, 0.14f), 3);
        // The ceiling with its hanging points.
        std::vector<Vec2> roof{{0, 0}, {vp.x, 0}};
        // Runs back from right to left, so the points close the outline begun along the top edge.
        // k stays in 0..7: at x = 1280 it is 4.6, giving points at depth 57.6 and, 20 px further
        // left, 96.6.
        for (float x = vp.x; x >= 0; x -= 40) {
            float k = std::fmod(x * 0.37f, 7.0f);
            roof.push_back({x, 30 + k * 6});
            roof.push_back({x - 20, 46 + k * 11});
        }
        c.draw_polygon(roof, Color(0.1f, 0.065f, 0.045f), true);
        // Lumps of stone in the walls.
        for (int i = 0; i < 9; ++i) {
            // Place and size depend on i alone, so every run draws the same stones: x from 90 to
            // 1210, y from 170 to below 410.
            Vec2 at{90.0f + i * 140.0f, 170.0f + std::fmod(i * 97.0f, 240.0f)};
            float r = 26.0f + std::fmod(i * 19.0f, 26.0f);
            std::vector<Vec2> lump;
            for (int k = 0; k < 7; ++k) {
                // Seven corners around a full turn, each 0.8 to 1.05 of r away, which makes the
                // outline uneven; the height is then squashed to three quarters.
                float a = k * 6.2832f / 7, w = r * (0.8f + 0.25f * std::fmod(k * 1.7f + i, 1.0f));
                lump.push_back(at + Vec2(std::cos(a) * w, std::sin(a) * w * 0.75f));
            }
            c.draw_polygon(lump, Color(0.24f, 0.17f, 0.11f, 0.9f), true);
            c.draw_circle(at + Vec2(-r * 0.3f, -r * 0.25f), r * 0.28f, Color(0.34f, 0.25f, 0.17f, 0.7f),
                          true);
        }
        // Floor planks and props.
        const float floor = vp.y - 150;
        c.draw_rect({{0, floor}, {vp.x, 150}}, Color(0.16f, 0.1f, 0.06f));
        // Planks 156 wide every 160 leave a 4 px gap. A prop starts 17 below the floor line and is
        // 133 tall, so it ends at the bottom edge.
        for (float x = 0; x < vp.x; x += 160) {
            c.draw_rect({{x, floor}, {156, 16}}, Color(0.42f, 0.28f, 0.15f));
            c.draw_rect({{x, floor + 14}, {156, 3}}, Color(0.22f, 0.14f, 0.08f));
            c.draw_rect({{x + 70, floor + 17}, {16, 133}}, Color(0.3f, 0.2f, 0.11f));
        }
    }
};

// The cases below fill this by position, so the order of the members matters.
struct Shot {
    std::string name, kind, style;
    int size_pct = 100, opacity_pct = 100;
    // Runs once the overlay is laid out, so it may ask for button rectangles; null leaves the
    // overlay untouched.
    std::function<void(TouchControls&)> setup;
};

// Window, layout and picture are all 1280 x 720, so a layout point is used as a pixel position
// directly; fractions are cut off.
uint8_t* at(Image& img, Vec2 p) {
    return img.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

// The weights add up to 1, so the result keeps the 0..255 range of the bytes.
float luma(const uint8_t* px) {
    return 0.3f * px[0] + 0.59f * px[1] + 0.11f * px[2];
}

// `down` is a bit mask of the fingers on the glass, this one included: 1 for finger 0 alone, 3 for
// fingers 0 and 1. Leaving out an earlier finger's bit would make the overlay release its button.
void press(TouchControls& tc, int finger, Vec2 p, uint32_t down) {
    InputEvent e{
        .type = InputEvent::Type::TOUCH, .pressed = true, .pos = p, .finger = finger, .fingers_down = down};
    tc.input(e);
}

// The name must be in the current layout: "ok" exists only after the switch to menu mode.
Vec2 centre(const TouchControls& tc, std::string_view name) {
    Rect2 r = *tc.rect_of(name);
    return r.pos + r.size * 0.5f;
}

class TouchShots : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the window opens, as SDL picks its video driver then. The 0 keeps a
        // driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string why;
        win = Window::open({.title = "touch controls", .width = 1280, .height = 720, .vsync = false}, &why);
        ASSERT_TRUE(win) << why;
        font = Assets::arabic_font(700);
        ASSERT_TRUE(font);
    }
    // The settings are shared by the whole class, so they would otherwise carry over into the next
    // test.
    void TearDown() override { TouchControls::reset_settings(); }

    // Draws one case and hands back the picture with the overlay.
    Image render(const Shot& s) {
        TouchControls::reset_settings();
        TouchSettings& st = TouchControls::settings();
        st.style = s.style;
        st.size_pct = s.size_pct;
        st.opacity_pct = s.opacity_pct;
        st.gear_no = 3;
        SceneTree tree;
        ManualClock clock;
        AppLoop loop(*win, tree, clock);
        loop.clear_color = Color(0, 0, 0);
        auto* layer = tree.root()->add_child(std::make_unique<Node>());
        layer->layer = 10;
        layer->add_child(std::make_unique<Backdrop>());
        auto tc = std::make_unique<TouchControls>();
        tc->kind = s.kind;
        tc->font = font;
        tc->clock = &clock;
        // The tree owns the overlay from here on; `t` is valid only until `tree` goes at the end
        // of this function.
        TouchControls* t = layer->add_child(std::move(tc));
        loop.step(1.0 / 60);
        t->layout({1280, 720}, 0, 0);
        if (s.setup) s.setup(*t);
        std::string path = std::string(ZUMRO_TEST_OUTPUT_DIR) + "/touch_" + s.name + ".png";
        loop.step(1.0 / 60);
        // The result is read only after one more step, and the file is loaded after that.
        loop.save_frame_png(path);
        loop.step(1.0 / 60);
        EXPECT_TRUE(loop.last_capture().ok) << loop.last_capture().reason;
        return Image::load(path);
    }

    std::unique_ptr<Window> win;
    std::shared_ptr<Font> font;
};

}  // namespace

TEST_F(TouchShots, EachKindItsMenuAndArrangeMode) {
    // Filled in by the setups while the overlay lives; by the time the pixels are read, render()
    // has destroyed it.
    Rect2 pressed_dig, idle_tnt, pressed_ok;
    const Shot shots[] = {
        {"physics", "physics", "dpad", 100, 100,
         [&](TouchControls& t) {
             press(t, 0, centre(t, "left"), 1);
             press(t, 1, centre(t, "dig"), 3);
             t.show_note("السرعة: عادي");
             pressed_dig = *t.rect_of("dig");
             idle_tnt = *t.rect_of("tnt");
         }},
        {"physics_stick", "physics", "stick", 100, 100,
         [&](TouchControls& t) {
             // 52 down is more than 0.6 x 70 = 42, so in this kind the stick holds down and right
             // together.
             press(t, 0, centre(t, "stick") + Vec2(70, 52), 1);
             press(t, 1, centre(t, "tool"), 3);
         }},
        {"classic", "classic", "dpad", 100, 100,
         [&](TouchControls& t) { press(t, 0, centre(t, "restart"), 1); }},
        {"classic_stick", "classic", "stick", 100, 100,
         [&](TouchControls& t) {
             press(t, 0, centre(t, "stick") + Vec2(-80, 0), 1);
             press(t, 1, centre(t, "gear"), 3);
         }},
        {"platformer", "platformer", "dpad", 100, 100,
         [&](TouchControls& t) {
             press(t, 0, centre(t, "right"), 1);
             press(t, 1, centre(t, "jump"), 3);
         }},
        {"racing", "racing", "dpad", 100, 100, [&](TouchControls& t) { press(t, 0, centre(t, "gas"), 1); }},
        {"menu", "classic", "dpad", 100, 100,
         [&](TouchControls& t) {
             // The mode goes first: changing it releases every button, and "ok" is not in the play
             // layout.
             t.set_mode("menu");
             press(t, 0, centre(t, "ok"), 1);
             pressed_ok = *t.rect_of("ok");
         }},
        {"small_faint", "platformer", "stick", 70, 40, nullptr},
        {"large", "physics", "dpad", 130, 100, nullptr},
        {"arrange", "physics", "stick", 100, 100,
         [&](TouchControls& t) {
             // An offset written straight into the settings moves nothing until the next layout,
             // which takes dig from (1050, 496) to (1010, 436).
             TouchControls::settings().offsets["dig"] = {-40, -60};
             t.layout({1280, 720}, 0, 0);
             t.begin_arrange();
         }},
    };
    Image plain;
    for (const Shot& s : shots) {
        Image img = render(s);
        ASSERT_FALSE(img.empty()) << s.name;
        ASSERT_EQ(img.width(), 1280);
        if (s.name == "physics") {
            // The pressed dig button shows its warm lit face; the idle tnt plaque its dark wood.
            const uint8_t* lit = at(img, pressed_dig.pos + Vec2(pressed_dig.size.x * 0.5f, 30));
            const uint8_t* wood = at(img, idle_tnt.pos + Vec2(14, idle_tnt.size.y * 0.5f));
            EXPECT_GT(lit[0], 200) << "dig face";
            EXPECT_GT(lit[1], 130) << "dig face";
            EXPECT_LT(luma(wood), 80) << "tnt face";
            // Kept for the arrange case, so "physics" has to stand before "arrange" in the list.
            plain = img;
        }
        if (s.name == "menu") {
            const uint8_t* lit = at(img, pressed_ok.pos + Vec2(pressed_ok.size.x * 0.5f, 30));
            EXPECT_GT(lit[0], 200) << "ok face";
        }
        if (s.name == "arrange") {
            // Half-black over the backdrop where no button or text lies.
            Vec2 p{640, 140};
            // A plain brightness of 40 allows 14 to 26 here. Both pictures share the same
            // backdrop, so only the dimming can differ at this point.
            EXPECT_NEAR(luma(at(img, p)), luma(at(plain, p)) * 0.5f, 6);
        }
    }
}
