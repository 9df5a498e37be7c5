/*
 * Builds the plate-styled buttons: a shared panel look, a button wired up with it, and a separate
 * step for the text colours, which callers apply themselves when they want them.
 */
#include "scripts/plate_button.h"

#include "engine/node.h"

namespace zumro {

PanelStyle plate_face() {
    return {.bg = Color(0.16f, 0.1f, 0.06f, 0.94f),
            .border = Sides::all(4),
            .border_color = Color(0.9f, 0.66f, 0.24f),
            .radius = CornerRadii::all(26)};
}

Button* add_plate_button(Node& parent, const std::string& text, std::shared_ptr<Font> font, float font_size,
                         const PanelStyle& face) {
    // The parent's tree owns the button; the returned pointer is only borrowed.
    auto* b = parent.add_child(std::make_unique<Button>());
    b->text = text;
    b->font = std::move(font);
    b->font_size = font_size;
    b->outline_size = 6;
    b->direction = TextDirection::RTL;
    b->focusable = false;
    b->style_normal = b->style_hover = b->style_focus = face;
    b->style_pressed = face;
    // Only the background changes, so border and corners stay put on a press.
    b->style_pressed.bg = Color(0.95f, 0.68f, 0.25f, 0.97f);
    return b;
}

void use_plate_text(Button& b) {
    b.font_color = b.font_hover_color = b.font_focus_color = PLATE_TEXT;
    b.font_pressed_color = PLATE_TEXT_PRESSED;
}

}  // namespace zumro
