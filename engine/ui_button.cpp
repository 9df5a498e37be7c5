/*
 * Turns left-button events into a press callback and picks the look to match. gui_input() and the
 * router's notices keep _pressing and _hover up to date; _style_now() and draw_control() derive
 * panel and text colour from them on each draw, so a state change needs no further call.
 */
#include "engine/ui_button.h"

namespace zumro {

Button::Button() {
    focusable = true;
    // A plain look that shows what it is until the owner styles it.
    style_normal = {
        .bg = Color(0.16f, 0.16f, 0.18f, 0.9f), .radius = CornerRadii::all(6), .margin = Sides::all(8)};
    style_hover = style_normal;
    style_hover.bg = Color(0.24f, 0.24f, 0.27f, 0.9f);
    style_pressed = style_normal;
    style_pressed.bg = Color(0.1f, 0.1f, 0.12f, 0.95f);
    style_focus = {
        .border = Sides::all(2), .border_color = Color(0.9f, 0.9f, 1, 0.8f), .radius = CornerRadii::all(6)};
}

void Button::set_disabled(bool d) {
    _disabled = d;
    if (d) _pressing = false;
}

Vec2 Button::get_min_size() const {
    // Measured from the normal style whatever the state, so hovering or pressing does not change
    // the size asked for.
    Vec2 m = style_normal.min_size();
    if (font && !text.empty()) {
        TextStyle st{.size = font_size, .outline_size = outline_size, .direction = direction};
        m += font->measure(text, st);
    }
    return glm::max(min_size, m);
}

void Button::gui_input(InputEvent& e) {
    bool inside = has_global_point(e.pos);
    if (e.type == InputEvent::Type::MOUSE_MOTION) {
        _hover = inside;
        // Motion is not marked handled, so hover tracking does not consume it.
        return;
    }
    if (e.type != InputEvent::Type::MOUSE_BUTTON || e.button != MouseButton::LEFT) return;
    if (_disabled) {
        _pressing = false;
        return;
    }
    if (e.pressed) {
        _pressing = inside;
        _hover = inside;
        if (inside) e.handled = true;
        return;
    }
    // Read before _pressing is cleared. Clearing comes ahead of the callback, so on_pressed
    // already sees the button as released.
    bool fire = _pressing && inside;
    _pressing = false;
    if (fire) {
        e.handled = true;
        if (on_pressed) on_pressed();
    }
}

const PanelStyle& Button::_style_now() const {
    if (_disabled) return style_normal;
    // Both are needed: dragging off a held button shows the normal style, and coming back shows
    // the pressed one again.
    if (_pressing && _hover) return style_pressed;
    if (_hover) return style_hover;
    return style_normal;
}

void Button::draw_control(Canvas& c) {
    float o = effective_opacity();
    Rect2 r{{0, 0}, size};
    _style_now().draw(c, r, o);
    if (has_focus()) style_focus.draw(c, r, o);
    if (!font || text.empty()) return;
    // Focus outranks hover for the text colour, while the panel under it still follows hover.
    Color fc = _disabled               ? font_disabled_color
               : (_pressing && _hover) ? font_pressed_color
               : has_focus()           ? font_focus_color
               : _hover                ? font_hover_color
                                       : font_color;
    Rect2 box = _style_now().content_rect(r);
    TextStyle st{.size = font_size,
                 .color = fc.with_alpha(fc.a * o),
                 .outline_size = outline_size,
                 .outline_color = outline_color.with_alpha(outline_color.a * o),
                 .direction = direction,
                 .align = TextAlign::CENTER,
                 .box_width = box.size.x};
    const TextLayout& L = font->layout(text, st);
    float block = L.line_height * static_cast<float>(L.lines.size());
    // Centres the block, then goes down by the ascent to the first baseline: a 30-high block in a
    // 40-high box starts 5 below its top.
    c.draw_text(*font, {box.pos.x, box.pos.y + (box.size.y - block) * 0.5f + L.ascent}, text, st);
}

}  // namespace zumro
