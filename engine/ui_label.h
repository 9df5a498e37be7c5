// A line or a paragraph of text in a box: alignment across and down,
// right-to-left Arabic, an outline, an ellipsis when it does not fit, word
// wrap and "\n". Ignores the mouse by default.
//
//   auto* t = row->add_child(std::make_unique<Label>());
//   t->font = shell_font;  t->font_size = 33;  t->color = TEXT;  t->outline_size = 6;
//   t->align = HAlign::RIGHT;  t->direction = TextDirection::RTL;  t->ellipsis = true;
//   t->fill_parent({16, 12, -20, 0});
//   t->text = "مغارة الذهب";
//
// Without a font nothing is drawn. The font is shared, not owned alone.
#pragma once

#include <memory>
#include <string>

#include "engine/font.h"
#include "engine/ui_control.h"

namespace zumro {

enum class HAlign : uint8_t { LEFT, CENTER, RIGHT };
enum class VAlign : uint8_t { TOP, CENTER, BOTTOM };

class Label : public Control {
public:
    Label() { mouse_filter = MouseFilter::IGNORE; }

    std::string text;
    std::shared_ptr<Font> font;
    float font_size = 32;
    Color color{1, 1, 1, 1};
    float outline_size = 0;
    Color outline_color{0, 0, 0, 1};
    HAlign align = HAlign::LEFT;
    VAlign valign = VAlign::TOP;
    TextDirection direction = TextDirection::AUTO;
    bool wrap = false;       // break lines at spaces to the box's width
    bool ellipsis = false;   // a line too wide ends in "…"
    bool clip_text = false;  // what lies outside the box is not drawn
    int max_lines = 0;       // 0: no limit
    float line_spacing = 1;
    // 0 or more: the first line's baseline at this local y, whatever valign
    // says, and the box asks for no height of its own. For boxes of a fixed
    // height whose face has a line box taller than its letters: the letters
    // are placed, not the face's ascent.
    float baseline = -1;

    // The style the label draws with, given its current box.
    TextStyle text_style() const;
    // Text size for the current box (ellipsized or wrapped as drawn).
    Vec2 text_size() const;
    Vec2 get_min_size() const override;

protected:
    void draw_control(Canvas& c) override;
};

}  // namespace zumro
