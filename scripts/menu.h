// Menu: the shell's menu layer. One scrolling list of rows, rebuilt from
// scratch whenever a page is shown, with the page's title, a hint line, a
// toast line, a back button and, with the touch UI, two scroll buttons,
// over the menu's backdrop in the colours, title font, picture and music of
// the page's theme.
//
//   Menu* menu = app->add_child(std::make_unique<Menu>(host));       // host: scripts/menu_host.h
//   menu->builders["main"] = [&] { return MenuPage{"الخلد زمرو", {...rows...}}; };
//   menu->build_ui();  menu->layout(viewport);
//   menu->show_page("main");          // rows made from the page's MenuItems
//   menu->key(event);                 // Up/Down/W/S, Left/Right, Enter/Space, Escape
//   menu->frame(dt, frame_number);    // glide, sky, scroll buttons, toast
//   menu->toast("تمام", 1.5);
//
// A page is a key and the MenuItems its builder makes (scripts/menu_item.h);
// an unknown key keeps the title and shows no rows. Showing the page already
// shown keeps the selected row and the scroll position; another page starts
// at its first enabled row, scrolled to the top. Rows are released at the
// end of the frame, so a row's own action may show a page. Pages that change
// a setting show themselves again and select() the row they came from.
//
// Input: the list drags itself (first pass, input()); rows take mouse
// presses and hover on desktops, and with the touch UI ignore the mouse so
// that a touch reaches them only as the list's tap. The menu takes nothing
// while the host says a game runs or a picture scene shows, nor before its
// input_paused_until(). Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/ui_label.h"
#include "engine/ui_panel_style.h"
#include "scripts/list_drag.h"
#include "scripts/menu_backdrop.h"
#include "scripts/menu_host.h"
#include "scripts/menu_item.h"

namespace zumro {

class Button;
class Control;
class Picture;
class ScrollContainer;
class Slider;
class Texture;
class VBox;

class Menu : public Node, private ListDrag::List {
public:
    static constexpr Color GOLD{1.0f, 0.82f, 0.38f, 1};
    static constexpr Color TEXT{0.97f, 0.92f, 0.82f, 1};
    static constexpr Color DIM{0.78f, 0.72f, 0.62f, 1};
    static constexpr Color SUB{0.93f, 0.87f, 0.75f, 1};
    static constexpr int LAYER = 5;
    static constexpr int64_t HOVER_MS = 250;  // a hover selects only this soon after the mouse moved
    // A two-line row of the main page. 72 would hold the two lines of a
    // compact display face; the faces we ship need 37 units above the
    // title's baseline for their marks, 30 between the lines so that the
    // title's tails clear the letters below, and 16 below the second line
    // for its tails (outlines included).
    static constexpr float MAIN_TWO_LINE_ROW = 84;
    // A row with a car icon keeps its lines clear of the car: the widest
    // car's drawing ends 171 units in from the row's left end.
    static constexpr float CAR_ROW_TEXT_LEFT = 186;

    explicit Menu(MenuHost& host, MenuBackdrop::Loader pictures = {});

    // Page key -> builder of its title and rows.
    std::map<std::string, std::function<MenuPage()>> builders;
    // The icon of a row's car (the garage); empty: rows show no car.
    std::function<std::unique_ptr<Control>(const MenuItem&)> car_icon;

    // Menu state.
    std::string page = "main";
    int sel = 0;
    std::vector<MenuItem> items;
    std::vector<Button*> rows;     // index for index with items
    std::vector<Slider*> sliders;  // of the shown page
    std::string cur_theme;         // empty until the first theme
    Color accent = GOLD;
    std::shared_ptr<Font> theme_font;  // null until the first theme
    double exit_armed_until = 0;       // seconds: a second back on the main page before this quits
    int64_t mouse_moved_ms = -10000;   // the last mouse motion that moved
    ListDrag drag;

    // Widgets, in drawing order.
    MenuBackdrop* backdrop = nullptr;
    Picture* logo = nullptr;
    Label* title = nullptr;
    ScrollContainer* list_scroll = nullptr;
    VBox* list_box = nullptr;
    Label* hint = nullptr;
    Label* toast_label = nullptr;
    Button* back_btn = nullptr;
    Button* scroll_up = nullptr;
    Button* scroll_down = nullptr;

    void build_ui();
    // Places the widgets for the viewport; right_inset (the phone's safe
    // area) in viewport units.
    void layout(Vec2 vp, float right_inset = 0);
    Vec2 viewport() const { return _vp; }
    void show_page(const std::string& p);
    // The shown page built again with the same row selected (a page that
    // changed a setting and stays).
    void show_page_again();
    // Applies the page's or the selected row's theme and marks the selection.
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

    // The per-frame duties: the glide, the sky, every sixth frame the scroll
    // buttons, the pending scroll to the selection, the toast.
    void frame(double delta, uint64_t frame_number);
    // First pass: the mouse's last motion and the list's own drag.
    void input(InputEvent& e) override;
    // A key press for the menu; true when it was used.
    bool key(const InputEvent& e);
    void on_row_pressed(int i);
    void on_row_hover(int i);
    void tap_row_at(Vec2 pos);
    // The cell of a star-grid row under a canvas point, or null.
    const GridCell* grid_cell_at(int row, Vec2 pos) const;
    void scroll_by(float px);
    void update_scroll_buttons();
    void click(double vol = 0.6);
    // Menu input is taken now.
    bool input_open() const;

    // The row heights, by kind.
    static float row_height(const MenuItem& it, bool main_page);
    static PanelStyle row_style(bool selected, bool enabled, Color accent);
    static PanelStyle back_style(bool pressed);
    // The slider's round grabber, 56 x 56.
    static Image grabber_image();

private:
    Label* _label(Node* parent, float size, Color color, HAlign align);
    Button* _make_row(size_t i, bool touch);
    Slider* _make_slider(Button* row, const MenuItem& it, Label* title_label, bool touch);
    void _make_grid(Button* row, const MenuItem& it);
    Button* _scroll_button(int d);
    std::shared_ptr<Font> _font_named(const std::string& name);
    std::shared_ptr<Texture> _grabber();
    bool _blocked() const;

    // What the list's drag moves.
    bool contains(Vec2 p) const override;
    bool near_slider(Vec2 p) const override;
    int scroll() const override;
    void set_scroll(int v) override;
    void drag_started(Vec2 start) override;
    void tapped(Vec2 p) override { tap_row_at(p); }
    bool touch_ui() const override { return _host.touch_ui(); }

    MenuHost& _host;
    MenuBackdrop::Loader _pictures;
    std::map<std::string, std::shared_ptr<Font>> _fonts;
    std::shared_ptr<Texture> _grabber_tex;
    Vec2 _vp{1280, 720};
    float _right_inset = 0;
    double _toast_left = 0;
    int _scroll_wait = -1;  // frames until the list scrolls to the selection; -1 none
    Vec2 _pointer{0, 0};    // where the mouse or the first finger last was
};

}  // namespace zumro
