// The touch overlay headless: layouts by kind, style and size, offsets and
// their clamp, pointer tracking, hits and snapping, the stick, the signals,
// the long press and arrange mode, fading, the note, vibration lengths and
// what the drawing records.
#include "scripts/touch_controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/cmdline.h"
#include "engine/font.h"
#include "engine/input.h"
#include "engine/scene_tree.h"
#include "tests/engine/test_fonts.h"

using namespace zumro;

namespace {

// One overlay with a fake clock, its signals written to a log ("+name",
// "-name", "arrange:on", "arrange:off", "arranged"), and fingers fed as the
// input layer feeds them (each press and drag carries the fingers down).
struct Rig {
    ManualClock clock;
    std::unique_ptr<TouchControls> tc = std::make_unique<TouchControls>();
    std::vector<std::string> log;
    uint32_t down = 0;

    explicit Rig(const std::string& kind, Vec2 vp = {1280, 720}, float inl = 0, float inr = 0) {
        tc->kind = kind;
        tc->clock = &clock;
        tc->on_pressed = [this](std::string_view n) { log.push_back("+" + std::string(n)); };
        tc->on_released = [this](std::string_view n) { log.push_back("-" + std::string(n)); };
        tc->on_arrange_changed = [this](bool on) { log.push_back(on ? "arrange:on" : "arrange:off"); };
        tc->on_arranged = [this] { log.push_back("arranged"); };
        tc->layout(vp, inl, inr);
    }

    void send(InputEvent e) { tc->input(e); }
    void touch(int f, Vec2 p) {
        down |= 1u << f;
        send({.type = InputEvent::Type::TOUCH, .pressed = true, .pos = p, .finger = f, .fingers_down = down});
    }
    void drag(int f, Vec2 p) {
        send({.type = InputEvent::Type::TOUCH_DRAG, .pos = p, .finger = f, .fingers_down = down});
    }
    void lift(int f, Vec2 p) {
        down &= ~(1u << f);
        send(
            {.type = InputEvent::Type::TOUCH, .pressed = false, .pos = p, .finger = f, .fingers_down = down});
    }
    void mouse(bool pressed, Vec2 p, bool emulated = false) {
        send({.type = InputEvent::Type::MOUSE_BUTTON,
              .pressed = pressed,
              .button = MouseButton::LEFT,
              .pos = p,
              .emulated = emulated});
    }
    void motion(Vec2 p, bool emulated = false) {
        send({.type = InputEvent::Type::MOUSE_MOTION, .pos = p, .emulated = emulated});
    }
    void wait_ms(int ms) {
        clock.advance_usec(static_cast<uint64_t>(ms) * 1000);
        tc->process(ms / 1000.0);
    }
    std::string take_log() {
        std::string s;
        for (auto& x : log) s += (s.empty() ? "" : " ") + x;
        log.clear();
        return s;
    }
    std::string held() const {
        std::vector<std::string> v(tc->held().begin(), tc->held().end());
        std::sort(v.begin(), v.end());
        std::string s;
        for (auto& x : v) s += (s.empty() ? "" : " ") + x;
        return s;
    }
    Vec2 centre(std::string_view name) const {
        Rect2 r = *tc->rect_of(name);
        return r.pos + r.size * 0.5f;
    }
};

class TouchControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TouchControls::reset_settings();
        CmdLine::set(std::vector<std::string>{});
    }
    void TearDown() override {
        TouchControls::reset_settings();
        CmdLine::set(std::vector<std::string>{});
    }
    static void style(const std::string& s, int pct = 100) {
        TouchControls::settings().style = s;
        TouchControls::settings().size_pct = pct;
    }
};

std::vector<std::string> names_of(const TouchLayout& L) {
    std::vector<std::string> v;
    for (const auto& b : L) v.emplace_back(b.name);
    return v;
}

void expect_rect(Rect2 got, Rect2 want, const std::string& where) {
    EXPECT_NEAR(got.pos.x, want.pos.x, 1e-3) << where;
    EXPECT_NEAR(got.pos.y, want.pos.y, 1e-3) << where;
    EXPECT_NEAR(got.size.x, want.size.x, 1e-3) << where;
    EXPECT_NEAR(got.size.y, want.size.y, 1e-3) << where;
}

}  // namespace

// ---- layouts -----------------------------------------------------------------

TEST_F(TouchControlsTest, PlayAndMenuLayoutsHoldTheButtonsOfEachKindInOrder) {
    struct Case {
        std::string kind, style, play, menu;
    };
    const Case cases[] = {
        {"physics", "dpad", "up left right down dig tnt tool menu gear",
         "up left right down ok back tab audio"},
        {"physics", "stick", "stick dig tnt tool menu gear", "stick ok back tab audio"},
        {"classic", "dpad", "up left right down grab restart menu gear",
         "up left right down ok back tab audio"},
        {"classic", "stick", "stick grab restart menu gear", "stick ok back tab audio"},
        {"platformer", "dpad", "left right down jump menu", "left right down ok back tab audio"},
        {"platformer", "stick", "stick jump menu", "stick ok back tab audio"},
        {"racing", "dpad", "brake gas menu", "up left right down ok back tab audio"},
        {"racing", "stick", "brake gas menu", "stick ok back tab audio"},
        {"no such kind", "dpad", "up left right down dig tnt tool menu gear",
         "up left right down ok back tab audio"},
    };
    for (const Case& k : cases) {
        style(k.style);
        Rig rig(k.kind);
        auto join = [](const std::vector<std::string>& v) {
            std::string s;
            for (auto& x : v) s += (s.empty() ? "" : " ") + x;
            return s;
        };
        EXPECT_EQ(join(names_of(rig.tc->play_layout())), k.play) << k.kind << " " << k.style;
        EXPECT_EQ(join(names_of(rig.tc->menu_layout())), k.menu) << k.kind << " " << k.style;
    }
}

// The reference canvas, no insets, at 70, 100 and 130 percent: the left
// cluster grows from the bottom-left corner, the right buttons from the
// bottom-right, the top-right ones keep their top and right edges.
TEST_F(TouchControlsTest, RectanglesOnTheReferenceCanvasAtEachSize) {
    struct Case {
        const char* kind;
        const char* style;
        int pct;
        const char* name;
        Rect2 want;
    };
    // clang-format off
    const Case cases[] = {
        {"physics", "dpad", 100, "up",    {{148, 326}, {124, 124}}},
        {"physics", "dpad", 100, "left",  {{20, 454}, {124, 124}}},
        {"physics", "dpad", 100, "right", {{276, 454}, {124, 124}}},
        {"physics", "dpad", 100, "down",  {{148, 582}, {124, 124}}},
        {"physics", "dpad", 100, "dig",   {{1050, 496}, {210, 210}}},
        {"physics", "dpad", 100, "tnt",   {{892, 604}, {150, 102}}},
        {"physics", "dpad", 100, "tool",  {{892, 494}, {150, 102}}},
        {"physics", "dpad", 100, "menu",  {{1172, 90}, {88, 88}}},
        {"physics", "dpad", 100, "gear",  {{1172, 190}, {88, 88}}},
        {"physics", "stick", 100, "stick", {{26, 444}, {256, 256}}},
        {"classic", "dpad", 100, "grab",    {{1050, 496}, {210, 210}}},
        {"classic", "dpad", 100, "restart", {{892, 494}, {150, 102}}},
        {"platformer", "dpad", 100, "left",  {{20, 574}, {124, 124}}},
        {"platformer", "dpad", 100, "right", {{156, 574}, {124, 124}}},
        {"platformer", "dpad", 100, "down",  {{94, 434}, {105.4f, 105.4f}}},
        {"platformer", "dpad", 100, "jump",  {{1050, 496}, {210, 210}}},
        {"platformer", "stick", 100, "stick", {{26, 444}, {256, 256}}},
        {"racing", "dpad", 100, "brake", {{28, 476}, {230, 230}}},
        {"racing", "dpad", 100, "gas",   {{1022, 476}, {230, 230}}},
        {"racing", "dpad", 100, "menu",  {{1172, 90}, {88, 88}}},

        {"physics", "dpad", 70, "up",    {{109.6f, 440}, {86.8f, 86.8f}}},
        {"physics", "dpad", 70, "left",  {{20, 529.6f}, {86.8f, 86.8f}}},
        {"physics", "dpad", 70, "right", {{199.2f, 529.6f}, {86.8f, 86.8f}}},
        {"physics", "dpad", 70, "down",  {{109.6f, 619.2f}, {86.8f, 86.8f}}},
        {"physics", "dpad", 70, "dig",   {{1113, 559}, {147, 147}}},
        {"physics", "dpad", 70, "tnt",   {{1002.4f, 634.6f}, {105, 71.4f}}},
        {"physics", "dpad", 70, "tool",  {{1002.4f, 557.6f}, {105, 71.4f}}},
        {"physics", "dpad", 70, "menu",  {{1198.4f, 90}, {61.6f, 61.6f}}},
        {"physics", "dpad", 70, "gear",  {{1198.4f, 190}, {61.6f, 61.6f}}},
        {"physics", "stick", 70, "stick", {{24.2f, 522.6f}, {179.2f, 179.2f}}},
        {"classic", "dpad", 70, "restart", {{1002.4f, 557.6f}, {105, 71.4f}}},
        {"platformer", "dpad", 70, "left",  {{20, 613.6f}, {86.8f, 86.8f}}},
        {"platformer", "dpad", 70, "right", {{115.2f, 613.6f}, {86.8f, 86.8f}}},
        {"platformer", "dpad", 70, "down",  {{71.8f, 515.6f}, {73.78f, 73.78f}}},
        {"platformer", "dpad", 70, "jump",  {{1113, 559}, {147, 147}}},
        {"racing", "dpad", 70, "brake", {{25.6f, 545}, {161, 161}}},
        {"racing", "dpad", 70, "gas",   {{1280 - 186.6f, 545}, {161, 161}}},
        {"racing", "dpad", 70, "menu",  {{1280 - 81.6f, 90}, {61.6f, 61.6f}}},

        {"physics", "dpad", 130, "up",    {{186.4f, 212}, {161.2f, 161.2f}}},
        {"physics", "dpad", 130, "left",  {{20, 378.4f}, {161.2f, 161.2f}}},
        {"physics", "dpad", 130, "right", {{352.8f, 378.4f}, {161.2f, 161.2f}}},
        {"physics", "dpad", 130, "down",  {{186.4f, 544.8f}, {161.2f, 161.2f}}},
        {"physics", "dpad", 130, "dig",   {{987, 433}, {273, 273}}},
        {"physics", "dpad", 130, "tnt",   {{781.6f, 573.4f}, {195, 132.6f}}},
        {"physics", "dpad", 130, "tool",  {{781.6f, 430.4f}, {195, 132.6f}}},
        {"physics", "dpad", 130, "menu",  {{1145.6f, 90}, {114.4f, 114.4f}}},
        {"physics", "dpad", 130, "gear",  {{1145.6f, 190}, {114.4f, 114.4f}}},
        {"physics", "stick", 130, "stick", {{27.8f, 365.4f}, {332.8f, 332.8f}}},
        {"platformer", "dpad", 130, "left",  {{20, 534.4f}, {161.2f, 161.2f}}},
        {"platformer", "dpad", 130, "right", {{196.8f, 534.4f}, {161.2f, 161.2f}}},
        {"platformer", "dpad", 130, "down",  {{116.2f, 352.4f}, {137.02f, 137.02f}}},
        {"platformer", "dpad", 130, "jump",  {{987, 433}, {273, 273}}},
        {"racing", "dpad", 130, "brake", {{30.4f, 407}, {299, 299}}},
        {"racing", "dpad", 130, "gas",   {{950.6f, 407}, {299, 299}}},
        {"racing", "dpad", 130, "menu",  {{1280 - 134.4f, 90}, {114.4f, 114.4f}}},
    };
    // clang-format on
    for (const Case& k : cases) {
        style(k.style, k.pct);
        Rig rig(k.kind);
        auto r = rig.tc->rect_of(k.name);
        std::string where = std::string(k.kind) + " " + k.style + " " + std::to_string(k.pct) + " " + k.name;
        ASSERT_TRUE(r) << where;
        expect_rect(*r, k.want, where);
    }
}

TEST_F(TouchControlsTest, MenuLayoutPlacesAndInsetsMoveTheEdges) {
    struct Case {
        const char* kind;
        int pct;
        Vec2 vp;
        float inl, inr;
        const char* name;
        Rect2 want;
    };
    // clang-format off
    const Case cases[] = {
        {"physics", 100, {1280, 720}, 0, 0, "ok",    {{1050, 496}, {210, 210}}},
        {"physics", 100, {1280, 720}, 0, 0, "back",  {{892, 604}, {150, 102}}},
        {"physics", 100, {1280, 720}, 0, 0, "tab",   {{892, 494}, {150, 102}}},
        {"physics", 100, {1280, 720}, 0, 0, "audio", {{1172, 90}, {88, 88}}},
        {"racing", 100, {1280, 720}, 0, 0, "up",     {{148, 326}, {124, 124}}},
        {"platformer", 100, {1280, 720}, 0, 0, "down", {{94, 434}, {105.4f, 105.4f}}},
        {"physics", 130, {1280, 720}, 0, 0, "audio", {{1145.6f, 90}, {114.4f, 114.4f}}},
        {"physics", 130, {1280, 720}, 0, 0, "ok",    {{987, 433}, {273, 273}}},
        // A wide screen with a notch on the left and a rounded corner on the right.
        {"physics", 100, {1600, 720}, 40, 30, "left",  {{60, 454}, {124, 124}}},
        {"physics", 100, {1600, 720}, 40, 30, "ok",    {{1340, 496}, {210, 210}}},
        {"physics", 100, {1600, 720}, 40, 30, "audio", {{1462, 90}, {88, 88}}},
        {"physics", 100, {1280, 900}, 0, 0, "ok",    {{1050, 676}, {210, 210}}},
    };
    // clang-format on
    for (const Case& k : cases) {
        style("dpad", k.pct);
        Rig rig(k.kind, k.vp, k.inl, k.inr);
        rig.tc->set_mode("menu");
        std::string where = std::string(k.kind) + " " + std::to_string(k.pct) + " " + k.name;
        auto r = rig.tc->rect_of(k.name);
        ASSERT_TRUE(r) << where;
        expect_rect(*r, k.want, where);
    }
}

// ---- offsets -----------------------------------------------------------------

TEST_F(TouchControlsTest, OffsetsMoveGroupsClampedToTheSafeAreaWhileTheStoredValueStays) {
    auto& offs = TouchControls::settings().offsets;
    {
        // The cross spans x 20..400: an offset of 2000 stops it at the right edge.
        offs["cross"] = {2000, 0};
        Rig rig("physics");
        EXPECT_NEAR(rig.tc->rect_of("left")->pos.x, 900, 1e-3);
        EXPECT_NEAR(rig.tc->rect_of("right")->end().x, 1280, 1e-3);
        EXPECT_NEAR(rig.tc->rect_of("up")->pos.y, 326, 1e-3);
        EXPECT_EQ(offs["cross"], (TouchOffset{2000, 0}));
        // The default layout and the menu layout stay where they were.
        EXPECT_NEAR(rig.tc->default_play_layout()[1].rect.pos.x, 20, 1e-3);
        rig.tc->set_mode("menu");
        EXPECT_NEAR(rig.tc->rect_of("left")->pos.x, 20, 1e-3);
    }
    {
        // The right inset (a rounded corner) is kept clear as well.
        Rig rig("physics", {1280, 720}, 0, 40);
        EXPECT_NEAR(rig.tc->rect_of("right")->end().x, 1240, 1e-3);
    }
    {
        // Up and left: the group's top-left edge stops at the corner; the
        // union counts the hidden "up", so "left" stays 128 below the top.
        offs["cross"] = {-500, -900};
        Rig rig("physics");
        rig.tc->set_hidden({"up"});
        rig.tc->layout({1280, 720}, 0, 0);
        EXPECT_NEAR(rig.tc->rect_of("left")->pos.x, 0, 1e-3);
        EXPECT_NEAR(rig.tc->rect_of("left")->pos.y, 128, 1e-3);
    }
    {
        // A saved value far out of range is clamped like any other.
        offs["cross"] = {1e300, -1e300};
        Rig rig("physics");
        EXPECT_NEAR(rig.tc->rect_of("right")->end().x, 1280, 1e-3);
        EXPECT_NEAR(rig.tc->rect_of("up")->pos.y, 0, 1e-3);
    }
    {
        // One dictionary for every kind: "menu" moves the menu button of
        // each, "cross" the platformer's run cross too (by its own union).
        offs.clear();
        offs["menu"] = {-100, 50};
        offs["cross"] = {200, -10};
        Rig racing("racing");
        Rig run("platformer");
        EXPECT_NEAR(racing.tc->rect_of("menu")->pos.x, 1072, 1e-3);
        EXPECT_NEAR(racing.tc->rect_of("menu")->pos.y, 140, 1e-3);
        EXPECT_NEAR(racing.tc->rect_of("brake")->pos.x, 28, 1e-3);
        EXPECT_NEAR(run.tc->rect_of("menu")->pos.x, 1072, 1e-3);
        EXPECT_NEAR(run.tc->rect_of("left")->pos.x, 220, 1e-3);
        EXPECT_NEAR(run.tc->rect_of("down")->pos.y, 424, 1e-3);
    }
}

TEST_F(TouchControlsTest, SettingsComeFromTheSaveAndArrangedPlacesGoBackWhole) {
    Progress p;
    p.touch_style = "stick";
    p.touch_size = 130;
    p.touch_opacity = 40;
    p.haptics = 3;
    p.game_speed = 100;
    p.touch_pos = {{"cross", {12.5, -30}}, {"jump", {-4, 8}}};
    TouchControls::apply_saved(p);
    const TouchSettings& s = TouchControls::settings();
    EXPECT_EQ(s.style, "stick");
    EXPECT_EQ(s.size_pct, 130);
    EXPECT_EQ(s.opacity_pct, 40);
    EXPECT_EQ(s.haptics, 3);
    EXPECT_EQ(s.gear_no, 4);
    EXPECT_EQ(s.offsets, (TouchOffsets{{"cross", {12.5, -30}}, {"jump", {-4, 8}}}));

    // A game stores the class-wide offsets on `arranged`; the save holds them whole.
    style("dpad");
    Rig rig("physics");
    rig.tc->on_arranged = [&] { p.set_touch_offsets(TouchControls::settings().offsets); };
    rig.tc->begin_arrange();
    rig.touch(0, rig.centre("dig"));
    rig.drag(0, rig.centre("dig") + Vec2(-300.25f, -40.5f));
    rig.lift(0, rig.centre("dig"));
    Progress q;
    ASSERT_TRUE(q.load_text(p.save_text()).ok);
    EXPECT_EQ(q.touch_offsets(), TouchControls::settings().offsets);
    EXPECT_EQ(q.touch_offsets().at("dig"), (TouchOffset{-300.25, -40.5}));
    EXPECT_EQ(q.touch_offsets().at("cross"), (TouchOffset{12.5, -30}));

    TouchControls::reset_settings();
    EXPECT_EQ(TouchControls::settings().style, "dpad");
    EXPECT_TRUE(TouchControls::settings().offsets.empty());
    EXPECT_EQ(TouchControls::settings().gear_no, 2);
}

// ---- pointers ----------------------------------------------------------------

TEST_F(TouchControlsTest, AFingerIsFollowedAcrossButtonsUntilItLifts) {
    Rig rig("physics");
    rig.touch(0, rig.centre("left"));
    EXPECT_EQ(rig.take_log(), "+left");
    rig.drag(0, rig.centre("up"));  // one refresh: the press comes before the release
    EXPECT_EQ(rig.take_log(), "+up -left");
    rig.drag(0, {640, 300});
    EXPECT_EQ(rig.take_log(), "-up");
    rig.drag(0, rig.centre("dig"));
    rig.lift(0, rig.centre("dig"));
    EXPECT_EQ(rig.take_log(), "+dig -dig");
    EXPECT_TRUE(rig.tc->pointers().empty());

    // Two fingers: lifting one frees only its own button.
    Rig run("platformer");
    run.touch(0, run.centre("left"));
    run.touch(1, run.centre("jump"));
    run.lift(0, run.centre("left"));
    EXPECT_EQ(run.take_log(), "+left +jump -left");
    EXPECT_TRUE(run.tc->is_held("jump"));
    run.drag(1, run.centre("jump") + Vec2(10, 0));
    run.lift(1, run.centre("jump"));
    EXPECT_EQ(run.take_log(), "-jump");
}

TEST_F(TouchControlsTest, MouseIsPointerMinusOneAndTouchMadeMouseIsNoSecondFinger) {
    Rig rig("platformer");
    // The input layer's mouse copy of the first finger is ignored: lifting
    // the finger frees the button even when the copied release never comes.
    rig.touch(0, rig.centre("jump"));
    rig.mouse(true, rig.centre("jump"), true);
    EXPECT_EQ(rig.tc->pointers().size(), 1u);
    rig.lift(0, rig.centre("jump"));
    EXPECT_EQ(rig.take_log(), "+jump -jump");
    EXPECT_TRUE(rig.tc->held().empty());

    // A real mouse: press, drag with the button down, release.
    rig.motion(rig.centre("left"));  // button up: nothing happens
    EXPECT_TRUE(rig.tc->pointers().empty());
    rig.mouse(true, rig.centre("left"));
    rig.motion(rig.centre("right"));
    rig.mouse(false, rig.centre("right"));
    EXPECT_EQ(rig.take_log(), "+left +right -left -right");
    // Other buttons are not pointers.
    rig.send({.type = InputEvent::Type::MOUSE_BUTTON,
              .pressed = true,
              .button = MouseButton::RIGHT,
              .pos = rig.centre("jump")});
    EXPECT_EQ(rig.take_log(), "");
}

TEST_F(TouchControlsTest, ALostReleaseFreesItsButtonAtTheNextPress) {
    {
        // Focus went away with two fingers down; the input layer starts
        // again from finger 0 with nothing else down.
        Rig rig("platformer");
        rig.touch(0, rig.centre("left"));
        rig.touch(1, rig.centre("jump"));
        rig.take_log();
        rig.down = 0;
        rig.touch(0, {640, 200});
        EXPECT_EQ(rig.take_log(), "-left -jump");
        EXPECT_EQ(rig.tc->pointers().size(), 1u);
    }
    {
        // The same finger pressed again without a mask: it starts afresh.
        Rig rig("platformer");
        rig.touch(0, rig.centre("left"));
        rig.send({.type = InputEvent::Type::TOUCH, .pressed = true, .pos = rig.centre("right"), .finger = 0});
        EXPECT_EQ(rig.take_log(), "+left -left +right");
    }
    {
        // The mouse: a second press without a release between.
        Rig rig("platformer");
        rig.mouse(true, rig.centre("left"));
        rig.mouse(true, rig.centre("right"));
        EXPECT_EQ(rig.take_log(), "+left -left +right");
    }
}

// Through the real input layer: each finger keeps its index from press to
// release, and the first finger's mouse copy adds nothing.
TEST_F(TouchControlsTest, FingersFromTheInputLayerStayTheirOwn) {
    Rig rig("platformer");
    Input in;
    ViewMapping map{{1280, 720}, {1280, 720}};
    auto feed = [&](Uint32 type, SDL_FingerID id, Vec2 p) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = p.x / 1280;
        e.tfinger.y = p.y / 720;
        std::vector<InputEvent> out;
        in.feed(e, map, out);
        for (auto& ev : out) rig.tc->input(ev);
    };
    Vec2 left = rig.centre("left"), jump = rig.centre("jump");
    feed(SDL_FINGERDOWN, 7, left);
    feed(SDL_FINGERDOWN, 9, jump);
    feed(SDL_FINGERUP, 7, left);
    feed(SDL_FINGERMOTION, 9, jump + Vec2(5, 5));
    EXPECT_EQ(rig.take_log(), "+left +jump -left");
    feed(SDL_FINGERUP, 9, jump + Vec2(5, 5));
    EXPECT_EQ(rig.take_log(), "-jump");
    EXPECT_TRUE(rig.tc->pointers().empty());

    feed(SDL_FINGERDOWN, 3, left);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    std::vector<InputEvent> none;
    in.feed(focus, map, none);
    feed(SDL_FINGERDOWN, 4, jump);
    EXPECT_EQ(rig.take_log(), "+left -left +jump");
}

// ---- hits and snapping -------------------------------------------------------

TEST_F(TouchControlsTest, HitsReachTwelveOutAndLonePointersSnapToTheNearestWithin34) {
    struct Case {
        const char* kind;
        int pct;
        Vec2 p;
        std::vector<std::string> hidden;
        const char* held;
    };
    // clang-format off
    const Case cases[] = {
        {"racing", 100, {280, 600}, {}, "brake"},    // 22 right of brake: a snap
        {"racing", 100, {292, 600}, {}, ""},         // 34 away: nothing
        {"racing", 100, {290, 600}, {}, "brake"},    // measured to the rectangle, not the grown one
        {"racing", 100, {269, 600}, {}, "brake"},    // inside the grown rectangle
        {"racing", 100, {1000, 600}, {}, "gas"},
        {"racing", 100, {280, 600}, {"brake"}, ""},  // a hidden button neither hits nor snaps
        {"racing", 100, {640, 360}, {}, ""},
        {"physics", 100, {1200, 184}, {}, "gear menu"},     // the 12 px gap between them
        {"classic", 130, {1200, 197}, {}, "gear menu"},     // overlapping at 130 %
        {"platformer", 100, {150, 600}, {}, "left right"},  // the gap between left and right
        {"platformer", 100, {150, 715}, {}, "left"},         // as near to both: the earlier name
        {"platformer", 100, {153, 715}, {}, "right"},
        {"physics", 100, {210, 719}, {}, "down"},            // 13 below down: snaps
        {"physics", 100, {210, 300}, {}, ""},                // near up only, which never snaps
    };
    // clang-format on
    for (const Case& k : cases) {
        style("dpad", k.pct);
        Rig rig(k.kind);
        rig.tc->set_hidden(k.hidden);
        rig.touch(0, k.p);
        EXPECT_EQ(rig.held(), k.held) << k.kind << " at " << k.p.x << "," << k.p.y;
    }
}

// ---- the stick -----------------------------------------------------------------

TEST_F(TouchControlsTest, StickDeadZoneAxesAndDiagonalsOfTheDigAdventure) {
    struct Case {
        const char* kind;
        Vec2 d;  // from the stick's centre (radius 128 at 100 %)
        const char* held;
    };
    // clang-format off
    const Case cases[] = {
        {"physics", {30, 0}, ""},
        {"physics", {38, 0}, ""},          // 0.297: inside the dead zone
        {"physics", {39, 0}, "right"},
        {"physics", {60, 45}, "down right"},  // 45 > 0.6 x 60
        {"classic", {60, 45}, "right"},
        {"physics", {60, 35}, "right"},        // 35 < 0.6 x 60
        {"physics", {60, 60}, "down right"},
        {"classic", {60, 60}, "right"},        // a tie goes to the horizontal
        {"platformer", {45, 60}, "down"},
        {"racing", {0, 0}, ""},                // no stick in the race
        {"physics", {-60, -10}, "left"},
        {"classic", {0, -60}, "up"},
    };
    // clang-format on
    style("stick");
    for (const Case& k : cases) {
        Rig rig(k.kind);
        if (std::string(k.kind) == "racing") {
            EXPECT_FALSE(rig.tc->rect_of("stick"));
            continue;
        }
        Vec2 c = rig.centre("stick");
        rig.touch(0, c + k.d);
        EXPECT_EQ(rig.held(), k.held) << k.kind << " " << k.d.x << "," << k.d.y;
        EXPECT_NEAR(rig.tc->stick_vec().x, k.d.x / 128, 1e-5);
        EXPECT_NEAR(rig.tc->stick_vec().y, k.d.y / 128, 1e-5);
    }
}

TEST_F(TouchControlsTest, TheStickKeepsItsFingerAndHidingUpDisablesIt) {
    style("stick");
    Rig rig("platformer");
    Vec2 c = rig.centre("stick");
    rig.touch(0, c);
    rig.drag(0, c + Vec2(0, -1000));  // far outside: still owned, length cut to 1
    EXPECT_NEAR(rig.tc->stick_vec().x, 0, 1e-6);
    EXPECT_NEAR(rig.tc->stick_vec().y, -1, 1e-6);
    EXPECT_EQ(rig.held(), "up");
    rig.drag(0, rig.centre("jump"));  // on jump: holds jump too
    EXPECT_EQ(rig.held(), "jump right");
    // A second finger sliding into the stick does not take it.
    rig.touch(1, {640, 100});
    rig.drag(1, c + Vec2(-100, 0));
    EXPECT_EQ(rig.held(), "jump right");
    // Once the owner lifts, the first finger inside the stick takes it over.
    rig.lift(0, rig.centre("jump"));
    EXPECT_EQ(rig.held(), "left");
    rig.lift(1, c);
    EXPECT_EQ(rig.tc->stick_vec(), Vec2(0, 0));

    rig.tc->set_hidden({"up"});
    rig.take_log();
    rig.touch(0, c + Vec2(100, 0));
    EXPECT_EQ(rig.held(), "");
    EXPECT_EQ(rig.tc->stick_vec(), Vec2(0, 0));
    EXPECT_TRUE(rig.tc->rect_of("stick"));  // still drawn
}

// ---- mode and hidden names ---------------------------------------------------

TEST_F(TouchControlsTest, ModeChangesReleaseEverythingAndHiddenButtonsLetGoAtOnce) {
    Rig rig("physics");
    Vec2 dig = rig.centre("dig");
    rig.touch(0, dig);
    rig.tc->set_mode("menu");
    EXPECT_EQ(rig.take_log(), "+dig -dig");
    EXPECT_TRUE(rig.tc->pointers().empty());
    rig.tc->set_mode("menu");  // the same mode again: nothing
    EXPECT_EQ(rig.take_log(), "");
    rig.drag(0, dig);  // the finger counts again: on "ok" in the menu layout
    EXPECT_EQ(rig.take_log(), "+ok");
    rig.tc->set_mode("play");
    rig.take_log();

    rig.touch(1, rig.centre("tnt"));
    rig.tc->set_hidden({"tnt"});
    EXPECT_EQ(rig.take_log(), "+tnt -tnt");
    rig.tc->set_hidden({"tnt"});
    rig.drag(1, rig.centre("tnt") + Vec2(1, 0));
    EXPECT_EQ(rig.take_log(), "");
    rig.tc->set_hidden({});
    EXPECT_EQ(rig.take_log(), "+tnt");
}

// A handler that changes the mode while one refresh reports two presses:
// the second is not reported after everything was released.
TEST_F(TouchControlsTest, AModeChangeInsideAHandlerEndsThatReport) {
    Rig rig("platformer");
    auto log_press = rig.tc->on_pressed;
    rig.tc->on_pressed = [&](std::string_view n) {
        log_press(n);
        rig.tc->set_mode("menu");
    };
    rig.touch(0, {150, 600});  // between left and right: both at once
    EXPECT_EQ(rig.take_log(), "+left -left");
    EXPECT_TRUE(rig.tc->held().empty());
}

// ---- long press and arrange mode -----------------------------------------------

TEST_F(TouchControlsTest, HoldingTheStickCentre700msArrangesWithThatFingerDraggingTheCross) {
    style("stick");
    Rig rig("physics");
    Vec2 c = rig.centre("stick");
    rig.touch(0, c + Vec2(10, 0));
    rig.wait_ms(699);
    EXPECT_FALSE(rig.tc->arrange());
    rig.wait_ms(1);
    EXPECT_TRUE(rig.tc->arrange());
    EXPECT_EQ(rig.take_log(), "arrange:on");
    rig.drag(0, c + Vec2(110, -50));
    EXPECT_EQ(TouchControls::settings().offsets.at("cross"), (TouchOffset{100, -50}));
    EXPECT_NEAR(rig.tc->rect_of("stick")->pos.x, 126, 1e-3);
    rig.lift(0, c);
    EXPECT_EQ(rig.take_log(), "arranged");
    EXPECT_TRUE(rig.tc->arrange());
}

TEST_F(TouchControlsTest, LongPressCancelsAndNeverStarts) {
    struct Case {
        const char* what;
        const char* style;
        Vec2 d;  // press, from the stick's centre
        bool lift = false;
        Vec2 wander{0, 0};
        const char* mode = "play";
        std::vector<std::string> hidden = {};
        bool arranges = false;
    };
    const Case cases[] = {
        {"43 from the centre", "stick", {43, 0}, false, {0, 0}, "play", {}, true},
        {"50 from the centre", "stick", {50, 0}},
        {"lifted before", "stick", {0, 0}, true},
        {"wandered 45", "stick", {0, 0}, false, {45, 0}},
        {"wandered 44", "stick", {0, 0}, false, {0, 44}, "play", {}, true},
        {"menu mode", "stick", {0, 0}, false, {0, 0}, "menu"},
        {"up hidden", "stick", {0, 0}, false, {0, 0}, "play", {"up"}},
        {"arrows", "dpad", {0, 0}},
    };
    for (const Case& k : cases) {
        style(k.style);
        Rig rig("physics");
        rig.tc->set_mode(k.mode);
        rig.tc->set_hidden(k.hidden);
        Vec2 c = rig.tc->rect_of("stick") ? rig.centre("stick") : Vec2(154, 572);
        rig.touch(0, c + k.d);
        rig.wait_ms(300);
        if (k.lift) rig.lift(0, c);
        if (k.wander != Vec2(0, 0)) rig.drag(0, c + k.d + k.wander);
        rig.wait_ms(300);
        if (k.wander != Vec2(0, 0)) rig.drag(0, c + k.d);  // back again: too late
        rig.wait_ms(1000);
        EXPECT_EQ(rig.tc->arrange(), k.arranges) << k.what;
    }
}

TEST_F(TouchControlsTest, ArrangeModeDoneAndResetActOnlyOnFreshPresses) {
    Rig rig("physics");
    rig.tc->set_mode("menu");
    rig.tc->begin_arrange();
    EXPECT_EQ(rig.take_log(), "arrange:on");
    rig.tc->begin_arrange();  // already on
    EXPECT_EQ(rig.take_log(), "");
    EXPECT_EQ(names_of(rig.tc->buttons()), names_of(rig.tc->play_layout()));
    rig.tc->set_mode("play");  // ignored while arranging
    EXPECT_EQ(rig.tc->mode(), "menu");
    const Vec2 done = rig.tc->done_rect().pos + rig.tc->done_rect().size * 0.5f;
    const Vec2 reset = rig.tc->reset_rect().pos + rig.tc->reset_rect().size * 0.5f;
    auto& offs = TouchControls::settings().offsets;

    // A drag from a button across the done control moves the group; no button is pressed.
    Vec2 dig = rig.centre("dig");
    rig.touch(0, dig);
    rig.drag(0, done);
    EXPECT_TRUE(rig.tc->arrange());
    EXPECT_EQ(offs.at("dig"), (TouchOffset{done.x - dig.x, done.y - dig.y}));
    // A second finger on another button starts no second drag; the first lifts.
    Vec2 tnt = rig.tc->default_play_layout()[5].rect.pos + Vec2(20, 20);
    rig.touch(1, tnt);
    rig.drag(1, tnt + Vec2(-200, -200));
    EXPECT_EQ(offs.count("tnt"), 0u);
    rig.lift(1, tnt);
    rig.lift(0, done);
    EXPECT_EQ(rig.take_log(), "arranged");

    // A tap leaves a stored offset as it was, and no offset where there was none.
    offs["tool"] = {-30, 20};
    rig.tc->layout({1280, 720}, 0, 0);
    Vec2 tool = rig.centre("tool");
    rig.touch(0, tool);
    rig.lift(0, tool);
    rig.touch(0, rig.centre("up"));
    rig.lift(0, rig.centre("up"));
    EXPECT_EQ(rig.take_log(), "arranged arranged");
    EXPECT_EQ(offs.at("tool"), (TouchOffset{-30, 20}));
    EXPECT_EQ(offs.count("cross"), 0u);

    // Reset in the middle of a drag: the dragging finger's next move sets
    // its group again from where the drag began.
    offs["cross"] = {100, 0};
    rig.tc->layout({1280, 720}, 0, 0);
    Vec2 left = rig.centre("left");
    rig.touch(0, left);
    rig.drag(0, left + Vec2(50, 0));
    EXPECT_EQ(offs.at("cross"), (TouchOffset{150, 0}));
    rig.touch(1, reset);
    EXPECT_TRUE(offs.empty());
    EXPECT_NEAR(rig.tc->rect_of("left")->pos.x, 20, 1e-3);
    rig.lift(1, reset);
    rig.drag(0, left + Vec2(60, 0));
    EXPECT_EQ(offs.at("cross"), (TouchOffset{160, 0}));
    // Far beyond the edge: stopped there, and that is what is stored.
    rig.drag(0, left + Vec2(5000, 0));
    EXPECT_EQ(offs.at("cross"), (TouchOffset{880, 0}));
    rig.lift(0, left);
    EXPECT_EQ(rig.take_log(), "arranged arranged");

    // Reset with nothing moved still says so.
    rig.touch(0, reset);
    rig.lift(0, reset);
    EXPECT_EQ(rig.take_log(), "arranged");

    // A second finger may press done during a drag; leaving says arranged first.
    rig.touch(0, rig.centre("dig"));
    rig.touch(1, done);
    EXPECT_FALSE(rig.tc->arrange());
    EXPECT_EQ(rig.take_log(), "arranged arrange:off");
    rig.tc->set_mode("play");  // applies normally again
    rig.drag(0, rig.centre("dig"));
    EXPECT_EQ(rig.take_log(), "+dig");
}

TEST_F(TouchControlsTest, ArrangeOptionStartsArrangingWithoutTellingTheGame) {
    CmdLine::set(std::vector<std::string>{"--arrange"});
    SceneTree tree;
    Rig rig("classic");
    tree.root()->add_child(std::move(rig.tc));
    tree.advance(1.0 / 60);
    TouchControls* tc = static_cast<TouchControls*>(tree.root()->children().back().get());
    EXPECT_TRUE(tc->arrange());
    EXPECT_EQ(rig.take_log(), "");
    // Nothing is held while arranging.
    InputEvent e{
        .type = InputEvent::Type::TOUCH, .pressed = true, .pos = {1100, 560}, .finger = 0, .fingers_down = 1};
    tc->input(e);
    EXPECT_TRUE(tc->held().empty());
    e.pressed = false;
    e.fingers_down = 0;
    tc->input(e);
    EXPECT_EQ(rig.take_log(), "arranged");
    Rect2 done = tc->done_rect();
    e = {.type = InputEvent::Type::TOUCH,
         .pressed = true,
         .pos = done.pos + Vec2(5, 5),
         .finger = 0,
         .fingers_down = 1};
    tc->input(e);
    EXPECT_FALSE(tc->arrange());
    EXPECT_EQ(rig.take_log(), "arranged arrange:off");
}

// ---- per frame -----------------------------------------------------------------

TEST_F(TouchControlsTest, MenuAndGearFadeWhenIdleAndTheNoteRunsOut) {
    Rig rig("classic");
    EXPECT_FLOAT_EQ(rig.tc->idle_mult("menu"), 0.3f);
    EXPECT_FLOAT_EQ(rig.tc->idle_mult("grab"), 1.0f);
    rig.touch(0, rig.centre("menu"));
    EXPECT_FLOAT_EQ(rig.tc->idle_mult("menu"), 1.0f);
    EXPECT_FLOAT_EQ(rig.tc->idle_mult("gear"), 0.3f);
    rig.lift(0, rig.centre("menu"));
    rig.wait_ms(1900);
    EXPECT_FLOAT_EQ(rig.tc->idle_mult("menu"), 1.0f);
    rig.wait_ms(300);
    EXPECT_NEAR(rig.tc->idle_mult("menu"), 0.65f, 1e-4);
    rig.wait_ms(300);
    EXPECT_FLOAT_EQ(rig.tc->idle_mult("menu"), 0.3f);
    rig.tc->begin_arrange();
    EXPECT_FLOAT_EQ(rig.tc->idle_mult("menu"), 1.0f);

    rig.tc->show_note("السرعة: عادي");
    EXPECT_DOUBLE_EQ(rig.tc->note_t(), 1.8);
    rig.wait_ms(1000);
    EXPECT_NEAR(rig.tc->note_t(), 0.8, 1e-9);
    rig.wait_ms(1000);
    EXPECT_EQ(rig.tc->note_t(), 0);
}

TEST_F(TouchControlsTest, BuzzLengthsByStrengthAndNoVibrationOnADesktop) {
    struct Case {
        int ms, haptics, want;
    };
    const Case cases[] = {{40, 0, 0},  {40, 1, 24}, {40, 2, 40}, {40, 3, 64},
                          {25, 1, 15}, {7, 3, 11},  {40, 9, 64}};
    for (const Case& k : cases) EXPECT_EQ(TouchControls::buzz_length(k.ms, k.haptics), k.want) << k.haptics;
    TouchControls::settings().haptics = 3;
    EXPECT_EQ(TouchControls::buzz(40), 0);  // no handheld here
    TouchControls::settings().haptics = 0;
    EXPECT_EQ(TouchControls::buzz(40), 0);
}

// ---- drawing -----------------------------------------------------------------

TEST_F(TouchControlsTest, LabelSizesCountCharactersNotBytes) {
    struct Case {
        const char* name;
        float size;
    };
    const Case cases[] = {{"dig", 40},   {"grab", 40}, {"jump", 40}, {"gas", 40},
                          {"brake", 40}, {"ok", 30},   {"back", 30}, {"audio", 30},
                          {"tnt", 26},   {"tool", 26}, {"tab", 26},  {"restart", 26}};
    for (const Case& k : cases) EXPECT_EQ(TouchControls::label_size(k.name), k.size) << k.name;
    EXPECT_EQ(TouchControls::label("audio"), "الصوت");
    EXPECT_EQ(TouchControls::label("stick"), "");
}

namespace {

struct Drawn {
    size_t vertices = 0;
    std::vector<float> alphas;  // distinct, descending
};

Drawn record(TouchControls& tc) {
    Canvas c;
    c.begin_frame({1280, 720});
    tc.draw(c);
    Drawn d;
    std::set<float, std::greater<>> seen;
    for (auto& [id, L] : c.layers()) {
        d.vertices += L.vertices.size();
        for (const Vertex& v : L.vertices)
            if (v.a > 0) seen.insert(std::round(v.a * 1e4f) / 1e4f);
    }
    d.alphas.assign(seen.begin(), seen.end());
    return d;
}

}  // namespace

// At 40 % the bodies are faint while the symbols keep their strength; the
// idle menu disc is at 0.4 x 0.3 and its bars at 0.3.
TEST_F(TouchControlsTest, OpacityDimsBodiesButNotInkAndIdleDimsBoth) {
    TouchControls::settings().opacity_pct = 40;
    Rig rig("physics");
    rig.tc->set_hidden({"up", "down", "left", "right", "dig", "tnt", "tool", "gear"});
    Drawn d = record(*rig.tc);
    ASSERT_GE(d.alphas.size(), 2u);
    EXPECT_FLOAT_EQ(d.alphas[0], 0.3f);
    EXPECT_FLOAT_EQ(d.alphas[1], 0.12f);

    rig.touch(0, rig.centre("menu"));  // held: full body opacity 0.4 x 0.92 for the lit face
    d = record(*rig.tc);
    EXPECT_FLOAT_EQ(d.alphas[0], 1.0f);
    EXPECT_FLOAT_EQ(d.alphas[1], 0.4f);
}

TEST_F(TouchControlsTest, WithoutAFontTheArrangeScreenAndTheNoteAreLeftOut) {
    auto font = Font::load(test::font_chain());
    ASSERT_TRUE(font);
    Rig rig("physics");
    size_t play = record(*rig.tc).vertices;
    rig.tc->show_note("الجير ٣");
    EXPECT_EQ(record(*rig.tc).vertices, play);
    rig.tc->begin_arrange();
    EXPECT_EQ(record(*rig.tc).vertices, play + 4);  // the dimming only

    rig.tc->font = font;
    size_t arranging = record(*rig.tc).vertices;
    EXPECT_GT(arranging, play + 4);
    const Vec2 done = rig.tc->done_rect().pos + Vec2(1, 1);
    rig.touch(0, done);
    EXPECT_FALSE(rig.tc->arrange());
    // The note shows beside the gear button only in a layout that has one.
    size_t with_note = record(*rig.tc).vertices;
    rig.tc->show_note("");
    rig.wait_ms(2000);
    size_t without = record(*rig.tc).vertices;
    EXPECT_GT(with_note, without);
    rig.tc->set_mode("menu");
    rig.tc->show_note("الجير ٣");
    size_t menu_note = record(*rig.tc).vertices;
    rig.wait_ms(2000);
    EXPECT_EQ(record(*rig.tc).vertices, menu_note);
    EXPECT_EQ(rig.tc->note_t(), 0);
}
