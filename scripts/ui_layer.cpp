/*
 * Keeps the geometry, texts and fade state of a screen overlay in plain fields and paints them on
 * request. relayout() places the boxes from the screen size and side insets, the setters write
 * texts, fill widths and flags, and draw() reads it all without changing it. Time enters in two
 * places: update() runs down the message, and the clock value handed to set_air() picks the blink
 * colour. setup() stores the font and does a first layout, so it comes before the rest.
 */
#include "scripts/ui_layer.h"

#include <algorithm>
#include <cmath>

#include "engine/font.h"
#include "engine/ui_panel_style.h"

namespace zumro::dig {

namespace {

constexpr int CENTER = 1, RIGHT = 2;  // any other value aligns left
const std::string SELECTED_MARK = "◀  ";
const std::string UNSELECTED_MARK = "     ";

}  // namespace

void UiLayer::setup(std::shared_ptr<Font> font) {
    _font = std::move(font);
    relayout({1280, 720}, 0, 0);
}

// Moves the bars but carries over their fill widths, so a resize between two set_air() or
// set_goal() calls doesn't empty them.
void UiLayer::relayout(zumro::Vec2 size, float inset_left, float inset_right) {
    screen = size;
    const float left = 20 + inset_left;
    const float width = size.x - 40 - inset_left - inset_right;
    hud_box = {{left, 10}, {width, 70}};
    air.back = {{left, 14}, {250, 22}};
    air.fill = {{left + 3, 17}, {air.fill.size.x, 16}};
    air.label_box = {{left, 12}, {250, 26}};
    goal.back = {{left, 42}, {250, 22}};
    goal.fill = {{left + 3, 45}, {goal.fill.size.x, 16}};
    goal.carried = {{left + 3, 45}, {goal.carried.size.x, 16}};
    goal.label_box = {{left, 40}, {250, 26}};
    // Centred on the full width, with the insets only narrowing it: 1280 without insets gives 880
    // at x 200, 1000 gives 600 at x 200.
    const float lw = std::clamp(size.x - 400 - inset_left - inset_right, 480.0f, 880.0f);
    lesson_box = {{(size.x - lw) / 2, 96}, {lw, 92}};
    msg_box = {{(size.x - 800) / 2, 200}, {800, 50}};
    hint_box = {{left, size.y - 44}, {width, 36}};
    _place_panel();
}

// At 1280 x 720 the panel is 980 x 620 at (150, 50); in touch mode 1280 - 820 = 460 is raised to
// 640, which puts it at x 320.
void UiLayer::_place_panel() {
    const float pw =
        touch_mode ? std::clamp(screen.x - 820, 640.0f, 980.0f) : std::min(980.0f, screen.x - 40);
    const float ph = std::min(620.0f, screen.y - 100);
    panel.box = {{(screen.x - pw) / 2, (screen.y - ph) / 2}, {pw, ph}};
}

// Below a quarter the two reds swap every 250 ms, so 0 to 249 gives A and 250 to 499 gives B.
// Exactly 0.25 is already amber and exactly 0.5 blue.
Color UiLayer::air_color(double fraction, int64_t now_ms) {
    if (fraction < 0.25) return (now_ms / 250) % 2 == 0 ? AIR_BLINK_A : AIR_BLINK_B;
    if (fraction < 0.5) return AIR_AMBER;
    return AIR_BLUE;
}

void UiLayer::set_air(double fraction, double seconds, bool visible, int64_t now_ms) {
    air.visible = visible;
    // Hiding leaves the last width, colour and label in place.
    if (!visible) return;
    const double f = std::clamp(fraction, 0.0, 1.0);
    air.fill.size.x = static_cast<float>(air_width * f);
    air.fill_color = air_color(fraction, now_ms);
    // Rounded up, so 0.2 s left still reads 1 and 0 appears only once the time has run out.
    const int shown = static_cast<int>(std::ceil(std::max(0.0, seconds)));
    air.label = "الهواء " + std::to_string(shown) + " ث";
}

void UiLayer::set_goal(int banked, int carried, int need, std::string text, bool visible) {
    goal.visible = visible;
    if (!visible) return;
    // At least 1, so a need of 0 doesn't divide by zero; being a double, it also keeps the integer
    // counts from dividing as integers.
    const double n = std::max(need, 1);
    goal.fill.size.x = static_cast<float>(air_width * std::clamp(banked / n, 0.0, 1.0));
    // Measured from the left edge and including the banked part. With 30 banked, 20 carried and
    // 100 needed, the fill is 73.2 wide and this one 122, so the strip between them shows what is
    // carried.
    goal.carried.size.x = static_cast<float>(air_width * std::clamp((banked + carried) / n, 0.0, 1.0));
    goal.label = std::move(text);
}

void UiLayer::set_lesson(std::string heading, std::string text) {
    // An empty heading hides the whole box, whatever the text; tested before the move below
    // empties the string.
    lesson_visible = !heading.empty();
    lesson_heading = std::move(heading);
    lesson_text = std::move(text);
}

void UiLayer::flash_message(std::string text, double seconds) {
    msg = std::move(text);
    msg_on_top = true;
    msg_opacity = 1.0f;
    flash_t = seconds;
}

// Places the panel again because touch_mode is a plain field that may have changed since the last
// layout.
void UiLayer::show_panel(std::string title, std::string body, const std::vector<std::string>& rows,
                         int selected, std::string footer) {
    _place_panel();
    panel.visible = true;
    panel.title = std::move(title);
    panel.body = std::move(body);
    panel.footer = std::move(footer);
    panel.selected = selected;
    panel.rows.clear();
    // Rows past ROWS are dropped. The mark is baked into the string here while _draw_panel()
    // compares panel.selected again, so a new selection needs a new call; -1 marks none.
    for (size_t i = 0; i < rows.size() && i < ROWS; ++i)
        panel.rows.push_back((static_cast<int>(i) == selected ? SELECTED_MARK : UNSELECTED_MARK) + rows[i]);
}

void UiLayer::update(double delta) {
    if (flash_t <= 0.0) return;
    flash_t -= delta;
    // Full strength until the last half second, then a linear fade: 0.25 s left gives 0.5.
    msg_opacity = static_cast<float>(std::clamp(flash_t / 0.5, 0.0, 1.0));
    if (flash_t <= 0.0) {
        flash_t = 0.0;
        msg.clear();
    }
}

void UiLayer::_draw_text(Canvas& c, Rect2 box, const std::string& text, float size, Color col, int align,
                         bool wrap) const {
    if (!_font || text.empty()) return;
    TextStyle st;
    st.size = size;
    st.color = col;
    st.outline_size = OUTLINE;
    // The outline takes the text's alpha, so a fading message doesn't leave a solid black shape
    // behind.
    st.outline_color = Color(0, 0, 0, col.a);
    st.direction = TextDirection::RTL;
    st.align = align == CENTER ? TextAlign::CENTER : align == RIGHT ? TextAlign::RIGHT : TextAlign::LEFT;
    st.box_width = box.size.x;
    if (wrap) {
        st.max_width = box.size.x;
        st.wrap = true;
    }
    Font& f = *_font;
    // Lines from the box's top, the first baseline one ascent down; a box
    // taller than its text keeps the text centred in it when it is one line.
    const zumro::Vec2 m = f.measure(text, st);
    // A 30-high line in a 70-high box starts 20 down; text taller than its box starts at the top
    // edge and not above it.
    const float top = wrap ? box.pos.y : box.pos.y + std::max(0.0f, (box.size.y - m.y) / 2);
    f.draw(c, {box.pos.x, top + f.ascent(size)}, text, st);
}

void UiLayer::_draw_bar(Canvas& c, const Bar& b, bool goal_bar) const {
    if (!b.visible) return;
    c.draw_rect(b.back, Color(0, 0, 0, 0.55f));
    if (goal_bar) {
        // Carried goes first, as the banked fill must cover its left part.
        if (b.carried.size.x > 0) c.draw_rect(b.carried, Color(GOLD.r, GOLD.g, GOLD.b, 0.38f));
        if (b.fill.size.x > 0) c.draw_rect(b.fill, Color(1.0f, 0.78f, 0.2f));
    } else if (b.fill.size.x > 0) {
        c.draw_rect(b.fill, b.fill_color);
    }
    _draw_text(c, b.label_box, b.label, 16, Color(1, 1, 1), CENTER, false);
}

void UiLayer::_draw_message(Canvas& c) const {
    if (msg.empty() || flash_t <= 0.0) return;
    _draw_text(c, msg_box, msg, 30, Color(GOLD.r, GOLD.g, GOLD.b, msg_opacity), CENTER, false);
}

void UiLayer::_draw_panel(Canvas& c) const {
    c.draw_rect({{0, 0}, screen}, Color(0, 0, 0, 0.62f));
    const PanelStyle plate{.bg = Color(0.1f, 0.07f, 0.05f, 0.96f),
                           .border = Sides::all(3),
                           .border_color = Color(0.78f, 0.6f, 0.3f),
                           .radius = CornerRadii::all(16)};
    const Rect2 b = panel.box;
    plate.draw(c, b);
    const float pw = b.size.x, ph = b.size.y;
    const zumro::Vec2 o = b.pos;
    _draw_text(c, {o + zumro::Vec2(20, 18), {pw - 40, 60}}, panel.title, 40, GOLD, CENTER, false);
    _draw_text(c, {o + zumro::Vec2(40, 92), {pw - 80, 200}}, panel.body, 24, TEXT, RIGHT, true);
    for (size_t i = 0; i < panel.rows.size(); ++i) {
        const bool sel = static_cast<int>(i) == panel.selected;
        // Rows start where the body's 200 units end (92 + 200). The eighth begins at 292 + 252 =
        // 544 and ends at 578, just above the footer at 580 when the panel is 620 high.
        const Rect2 row{o + zumro::Vec2(40, 292 + 36.0f * static_cast<float>(i)), {pw - 80, 34}};
        if (sel) c.draw_rounded_rect(row, Color(1.0f, 0.82f, 0.38f, 0.12f), CornerRadii::all(6));
        _draw_text(c, row, panel.rows[i], 26, sel ? GOLD : TEXT, RIGHT, false);
    }
    if (!touch_mode)
        _draw_text(c, {o + zumro::Vec2(20, ph - 40), {pw - 40, 30}}, panel.footer, 18, DIM, CENTER, false);
}

void UiLayer::draw(Canvas& c) const {
    _draw_text(c, hud_box, hud, 22, TEXT, RIGHT, false);
    _draw_bar(c, air, false);
    _draw_bar(c, goal, true);
    if (lesson_visible) {
        const PanelStyle box{.bg = Color(0.08f, 0.06f, 0.05f, 0.9f),
                             .border = Sides::all(3),
                             .border_color = GOLD,
                             .radius = CornerRadii::all(12)};
        box.draw(c, lesson_box);
        const zumro::Vec2 o = lesson_box.pos;
        const float lw = lesson_box.size.x;
        _draw_text(c, {o + zumro::Vec2(10, 4), {lw - 20, 24}}, lesson_heading, 18, GOLD, CENTER, false);
        _draw_text(c, {o + zumro::Vec2(16, 30), {lw - 32, 56}}, lesson_text, 25, TEXT, CENTER, true);
    }
    // Later drawing covers earlier, so this flag decides whether the panel's dimming falls over
    // the message or the message stays above it.
    if (!msg_on_top) _draw_message(c);
    if (hint_visible) _draw_text(c, hint_box, hint, 18, Color(0.97f, 0.97f, 0.95f, 0.9f), CENTER, false);
    if (panel.visible) _draw_panel(c);
    if (msg_on_top) _draw_message(c);
}

}  // namespace zumro::dig
