// Menu: the shell's menu layer. One scrolling list of rows, rebuilt from
// scratch whenever a page is shown, with the page's title, a hint line, a
// toast line and a back button, over the menu's backdrop.
//
//   Menu* menu = app->add_child(std::make_unique<Menu>(app));
//   menu->builders["main"] = [&] { return MenuPage{"الخلد زمرو", {...rows...}}; };
//   menu->build_ui();  menu->layout(viewport);
//   menu->show_page("main");          // rows made from the page's MenuItems
//   menu->key(event);                 // Up/Down/W/S, Left/Right, Enter/Space, Escape
//   menu->toast("تمام", 1.5);
//
// A page is a key and the MenuItems its builder makes; an unknown key keeps
// the title and shows no rows. Showing the page already shown keeps the
// selected row; another page starts at its first enabled row, scrolled to
// the top. Rows are released at the end of the frame, so a row's own action
// may show a page. The menu takes no input while a game runs, and none
// before the shell's ignore_input_until. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/ui_label.h"
#include "engine/ui_panel_style.h"

namespace zumro {

class App;
class Button;
class GradientRect;
class Picture;
class ScrollContainer;
class VBox;

// One row of a page.
struct MenuItem {
    std::string title{};              // first line
    std::string sub{};                // second line; "" for a one-line row
    bool enabled = true;              // a disabled row is dim and skipped by the keys
    std::function<void()> act{};      // what activating it does (may be empty)
    std::string theme{};              // main page: the theme shown while it is selected
    std::function<void(int)> step{};  // Left (-1) and Right (+1); empty: none
    bool header = false;              // a section header (always disabled)
};

struct MenuPage {
    std::string title;
    std::vector<MenuItem> items;
};

class Menu : public Node {
public:
    static constexpr Color GOLD{1.0f, 0.82f, 0.38f, 1};
    static constexpr Color TEXT{0.97f, 0.92f, 0.82f, 1};
    static constexpr Color DIM{0.78f, 0.72f, 0.62f, 1};
    static constexpr Color SUB{0.93f, 0.87f, 0.75f, 1};
    static constexpr int LAYER = 5;
    static constexpr float MAIN_TWO_LINE_ROW = 84;  // height of a two-line row on the main page

    // A theme's accent colour and menu music.
    struct Theme {
        Color accent;
        const char* music;
        double pitch;  // of the menu's click
    };
    static const std::map<std::string, Theme>& themes();

    explicit Menu(App& app);

    // Page key -> builder of its title and rows.
    std::map<std::string, std::function<MenuPage()>> builders;

    // Menu state.
    std::string page = "main";
    int sel = 0;
    std::vector<MenuItem> items;
    std::vector<Button*> rows;  // index for index with items
    std::string cur_theme;      // empty until the first theme
    Color accent = GOLD;
    double exit_armed_until = 0;  // seconds: a second back on the main page before this quits

    // Widgets.
    Picture* bg = nullptr;
    GradientRect* shade = nullptr;
    Picture* logo = nullptr;
    Label* title = nullptr;
    ScrollContainer* list_scroll = nullptr;
    VBox* list_box = nullptr;
    Label* hint = nullptr;
    Label* toast_label = nullptr;
    Button* back_btn = nullptr;

    void build_ui();
    // Places the widgets for the viewport; right_inset in viewport units.
    void layout(Vec2 vp, float right_inset = 0);
    void show_page(const std::string& p);
    void highlight();
    void set_theme(const std::string& key);
    int next_enabled(int from, int dir) const;
    void activate();
    void back();
    // The index of the first row titled exactly `title`, else 0.
    int row_titled(const std::string& title) const;
    // Selects row i (clamped to the rows) and marks it.
    void select(int i);

    void toast(const std::string& text, double seconds = 2.0);
    double toast_left() const { return _toast_left; }

    // The per-frame duties: the pending scroll to the selection, the toast.
    void frame(double delta);
    // A key press for the menu; true when it was used.
    bool key(const InputEvent& e);
    void on_row_pressed(int i);
    void on_row_hover(int i);

    static PanelStyle row_style(bool selected, bool enabled, Color accent);
    static PanelStyle back_style(bool pressed);

private:
    Label* _label(Node* parent, float size, Color color, HAlign align);
    void _click(double vol = 0.6);
    bool _input_open() const;
    App& _app;
    Vec2 _vp{1280, 720};
    float _right_inset = 0;
    double _toast_left = 0;
    int _scroll_wait = -1;  // frames until the list scrolls to the selection; -1 none
};

}  // namespace zumro
