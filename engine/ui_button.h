// A pressable panel: menu rows, the back button, scroll buttons.
//
//   auto* b = layer->add_child(std::make_unique<Button>());
//   b->text = "رجوع";  b->font = shell_font;  b->font_size = 34;  b->outline_size = 6;
//   b->style_normal = b->style_hover = b->style_focus = back_style(false);
//   b->style_pressed = back_style(true);
//   b->focusable = false;
//   b->on_pressed = [this] { back(); };
//
// It fires on release of the left button over itself, after a press that
// began on it; a release elsewhere fires nothing. Disabling it (or the
// router losing its capture) forgets a pending press. Child controls (labels
// placed by anchors, drawn marks) sit on top of its panel. The panel drawn is
// the pressed style while held with the pointer over it, else the hover style
// under the pointer, else the normal one; the focus style is drawn over it
// while the button has the keyboard focus. A touch reaches it as the mouse
// events the input layer makes from the first finger.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/font.h"
#include "engine/ui_control.h"

namespace zumro {

class Button : public Control {
public:
    Button();

    PanelStyle style_normal, style_hover, style_pressed, style_focus;
    std::string text;
    std::shared_ptr<Font> font;
    float font_size = 32;
    Color font_color{0.9f, 0.9f, 0.9f, 1};
    Color font_hover_color{1, 1, 1, 1};
    Color font_pressed_color{1, 1, 1, 1};
    Color font_focus_color{1, 1, 1, 1};
    Color font_disabled_color{0.6f, 0.6f, 0.6f, 1};
    float outline_size = 0;
    Color outline_color{0, 0, 0, 1};
    TextDirection direction = TextDirection::AUTO;

    std::function<void()> on_pressed;

    void set_disabled(bool d);
    bool is_disabled() const { return _disabled; }
    // Held down by a press that began on it and has not been released.
    bool is_pressing() const { return _pressing; }
    bool is_hovered() const { return _hover; }

    Vec2 get_min_size() const override;
    void gui_input(InputEvent& e) override;
    void capture_lost() override { _pressing = false; }
    void mouse_over_changed(bool over) override {
        _hover = over;
        Control::mouse_over_changed(over);
    }

protected:
    void draw_control(Canvas& c) override;

private:
    const PanelStyle& _style_now() const;
    bool _disabled = false;
    bool _pressing = false;
    bool _hover = false;  // the pointer is over it
};

}  // namespace zumro
