// The dig scene's screen layer: the heads-up lines at the top, the air and
// goal bars, the lesson box, a short flashing message, the key help line and
// one modal panel (title, body, up to eight rows, footer) on a dimmed screen.
//
//   UiLayer ui;
//   ui.setup(font);                          // laid out for 1280 x 720
//   ui.relayout({1280, 720}, 0, 0);          // after every resize
//   ui.set_hud("...");  ui.set_air(0.4, 40, true, now_ms);
//   ui.flash_message("ذهب!");
//   ui.show_panel("الورشة", body, rows, 2, footer);
//   ui.update(delta);                        // the message fades
//   ui.draw(canvas);                         // on the screen layer
//
// It holds no game state: the scene writes into it. Canvas units of the
// screen layer (the 1280 x 720 design canvas widened to the window), y down.
// Every text is right to left with a 5 px black outline. Main thread only;
// without a font the shapes are drawn and the texts left out.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/color.h"

namespace zumro {
class Font;
}

namespace zumro::dig {

class UiLayer {
public:
    static constexpr int LAYER = 10;
    static constexpr int ROWS = 8;
    static constexpr Color GOLD{1.0f, 0.82f, 0.38f};
    static constexpr Color TEXT{1.0f, 0.95f, 0.85f};
    static constexpr Color DIM{0.75f, 0.72f, 0.68f};
    static constexpr Color AIR_BLINK_A{1.0f, 0.35f, 0.28f};
    static constexpr Color AIR_BLINK_B{0.8f, 0.2f, 0.15f};
    static constexpr Color AIR_AMBER{1.0f, 0.8f, 0.3f};
    static constexpr Color AIR_BLUE{0.45f, 0.82f, 1.0f};
    static constexpr float OUTLINE = 5;

    struct Bar {
        bool visible = true;
        Rect2 back, fill, label_box;
        Color fill_color = AIR_BLUE;
        Rect2 carried;  // goal bar only: the carried part, beneath the banked fill
        std::string label;
    };
    struct Panel {
        bool visible = false;
        std::string title, body, footer;
        std::vector<std::string> rows;  // the shown slots, prefixed, at most ROWS
        int selected = -1;
        Rect2 box;
    };

    float air_width = 244;
    bool touch_mode = false;

    std::string hud;
    Rect2 hud_box;
    Bar air, goal;
    bool lesson_visible = false;
    std::string lesson_heading, lesson_text;
    Rect2 lesson_box;
    std::string msg;
    double flash_t = 0.0;
    float msg_opacity = 1.0f;
    bool msg_on_top = false;  // raised over the panel by flash_message
    Rect2 msg_box;
    std::string hint;
    bool hint_visible = true;
    Rect2 hint_box;
    Panel panel;
    zumro::Vec2 screen{1280, 720};

    void setup(std::shared_ptr<Font> font);
    void relayout(zumro::Vec2 size, float inset_left, float inset_right);
    void set_hud(std::string text) { hud = std::move(text); }
    void set_hint(std::string text) { hint = std::move(text); }
    // now_ms: the program clock, for the low-air blink.
    void set_air(double fraction, double seconds, bool visible, int64_t now_ms);
    void set_goal(int banked, int carried, int need, std::string text, bool visible);
    void set_lesson(std::string heading, std::string text);
    void flash_message(std::string text, double seconds = 1.8);
    void show_panel(std::string title, std::string body, const std::vector<std::string>& rows, int selected,
                    std::string footer);
    void hide_panel() { panel.visible = false; }
    void update(double delta);
    void draw(Canvas& c) const;

    // The fill colour of the air bar for that fraction at that moment.
    static Color air_color(double fraction, int64_t now_ms);

private:
    void _draw_text(Canvas& c, Rect2 box, const std::string& text, float size, Color col, int align,
                    bool wrap) const;
    void _draw_bar(Canvas& c, const Bar& b, bool goal_bar) const;
    void _draw_panel(Canvas& c) const;
    void _draw_message(Canvas& c) const;
    void _place_panel();

    std::shared_ptr<Font> _font;
    std::vector<std::string> _panel_items;  // as given, for a relayout
};

}  // namespace zumro::dig
