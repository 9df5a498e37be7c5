/*
 * Builds each menu page as a column of buttons and drives it by keys, hover, presses, taps and
 * dragging. show_page() runs the page's builder to fill items, makes rows with matching indexes,
 * then lays out and highlights them. input() offers events to the drag, which moves the list
 * through this class's own scroll methods; key(), on_row_pressed() and tap_row_at() work on the
 * shared selection sel and may run a row's action. An action may rebuild the page, so pointers and
 * references into items, rows and sliders hold only until the next show_page().
 */
#include "scripts/menu.h"

#include <algorithm>
#include <cmath>

#include "engine/gl_backend.h"
#include "engine/scene_tree.h"
#include "engine/texture.h"
#include "engine/ui_button.h"
#include "engine/ui_draw_surface.h"
#include "engine/ui_grid.h"
#include "engine/ui_panel.h"
#include "engine/ui_picture.h"
#include "engine/ui_scroll_container.h"
#include "engine/ui_slider.h"
#include "engine/ui_vbox.h"
#include "scripts/assets.h"
#include "scripts/audio.h"
#include "scripts/menu_themes.h"

namespace zumro {

namespace {

const Color ARROW(1.0f, 0.92f, 0.7f);

const char* const HINT_KEYS = "الأسهم للاختيار  •  Enter للفتح  •  Esc رجوع";
const char* const HINT_TOUCH = "اسحب القايمة للتمرير  •  اللمس للاختيار";

// The two group pages get hints of their own; other pages share a general one for keys or touch.
std::string hint_for(const std::string& page, bool touch) {
    if (page == "sounds_group")
        return touch ? "اللمس: اضغط لسماع الصوت التالي"
                     : "Enter: اسمع الصوت التالي  •  ◀ ▶: الصوت السابق أو التالي  •  Esc رجوع";
    if (page == "voices_group")
        return touch ? "اللمس: اضغط لسماع الجملة التالية"
                     : "Enter: اسمع الجملة التالية  •  ◀ ▶: السابقة أو التالية  •  Esc رجوع";
    return touch ? HINT_TOUCH : HINT_KEYS;
}

// Searches direct children only, by the names _make_row() gives. The result is null when nothing
// matches or the match is not a Label.
Label* child_label(const Button& row, const char* name) {
    for (auto& c : row.children())
        if (c->name == name) return dynamic_cast<Label*>(c.get());
    return nullptr;
}

// Where a row's lines stand: baselines from the row's top, by kind. The
// faces we ship have line boxes far taller than their letters (ascent
// 1.28 em, descent 0.62 em), so a label placed by its box would push its
// letters out of the row; the letters are placed instead, with room for the
// tallest marks (shadda, hamza: 1.0 em) above and the deepest tails (a
// final yeh: 0.49 em) below, outlines included.
struct RowLines {
    float title, sub;
};
// A header has room for its title only (0: no second line).
RowLines row_lines(const MenuItem& it, bool main_page) {
    // Tested first, so a header with a second line still shows its title only.
    if (it.header) return {35, 0};
    // Both lines must end above the slider, which _make_slider() starts 70 units down the row.
    if (it.slider) return it.sub.empty() ? RowLines{45, 0} : RowLines{36, 64};
    if (it.sub.empty()) return {41, 0};
    return main_page ? RowLines{38, 68} : RowLines{39, 75};
}

// The page title's letters (40 units) from the top of its 56-unit box: the
// deepest tails stay clear of the list 8 units below the box.
constexpr float TITLE_BASELINE = 40;
// The toast's (28) and the hint's (24) letters: the toast's tails clear of
// the hint, the hint's marks clear of the list and its tails of the
// screen's edge.
constexpr float TOAST_BASELINE = 31, HINT_BASELINE = 24;

// A grid cell's two lines (number, stars) by their baselines in the cell.
constexpr float CELL_H = 84, CELL_FIRST = 34, CELL_SECOND = 69;

}  // namespace

Menu::Menu(MenuHost& host, MenuBackdrop::Loader pictures) : _host(host), _pictures(std::move(pictures)) {
    name = "menu";
    layer = LAYER;
}

// ---- styles and pictures ----

float Menu::row_height(const MenuItem& it, bool main_page) {
    // Each line of five cells takes 92 units: a cell of 84 and a gap of 8. Twelve cells need three
    // lines, so 16 + 276 = 292. The five must match the columns in _make_grid(), and the float
    // division is what lets a part line round up.
    if (!it.grid.empty()) return 16 + 92 * std::ceil(static_cast<float>(it.grid.size()) / 5);
    if (it.header) return 54;
    if (it.slider) return 132;
    if (!it.sub.empty()) return main_page ? MAIN_TWO_LINE_ROW : 92;
    return 68;
}

PanelStyle Menu::row_style(bool selected, bool enabled, Color accent) {
    PanelStyle s;
    s.bg = selected ? Color(0.24f, 0.15f, 0.06f, 0.78f) : Color(0.06f, 0.04f, 0.03f, 0.62f);
    // Being disabled only fades the border of an unselected row; a selected one has the full
    // accent.
    s.border_color = selected ? accent : Color(0.72f, 0.52f, 0.22f, enabled ? 0.35f : 0.15f);
    s.border = Sides::all(selected ? 3 : 2);
    s.radius = CornerRadii::all(12);
    return s;
}

PanelStyle Menu::back_style(bool pressed) {
    PanelStyle s;
    s.bg = pressed ? Color(0.95f, 0.68f, 0.25f, 0.95f) : Color(0.15f, 0.09f, 0.055f, 0.92f);
    s.border = Sides::all(4);
    s.border_color = Color(0.86f, 0.62f, 0.22f);
    s.radius = CornerRadii::all(26);
    s.shadow_color = Color(0, 0, 0, 0.4f);
    s.shadow_size = 6;
    s.shadow_offset = {0, 4};
    s.margin = {16, 0, 64, 0};
    return s;
}

// Paints the slider's round knob pixel by pixel from the distance to its centre. It needs no
// picture context; _grabber() turns the result into a texture.
Image Menu::grabber_image() {
    constexpr int N = 56;
    Image img(N, N, 4);
    auto put = [](uint8_t* px, float r, float g, float b, float a) {
        auto to8 = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        px[0] = to8(r);
        px[1] = to8(g);
        px[2] = to8(b);
        px[3] = to8(a);
    };
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float d = std::hypot(x + 0.5f - 28, y + 0.5f - 28);
            // Gives the edge at radius 27 a soft step one unit wide: full cover at distance 26,
            // half at 27, none from 27.5.
            float cover = std::clamp(28 - 1 - d + 0.5f, 0.0f, 1.0f);
            if (cover <= 0) continue;
            float r = 0.36f, g = 0.22f, b = 0.07f;  // the outer ring
            // Later tests paint over earlier ones: outer ring, gold ring inside 24, face inside
            // 19, then the shine.
            if (d < 24) r = 0.86f, g = 0.62f, b = 0.22f;
            if (d < 19) {
                // Shades the face darker towards the bottom: at y 28, k is 0.39 and red falls from
                // 0.96 to about 0.90.
                float k = std::clamp((static_cast<float>(y) / N - 0.2f) * 1.3f, 0.0f, 1.0f);
                r = 0.96f + (0.8f - 0.96f) * k;
                g = 0.78f + (0.55f - 0.78f) * k;
                b = 0.38f + (0.18f - 0.38f) * k;
            }
            if (std::hypot(x - 21.28f, y - 19.04f) < 5) r = 1, g = 0.97f, b = 0.85f;  // the shine
            put(img.pixel(x, y), r, g, b, cover);
        }
    return img;
}

std::shared_ptr<Texture> Menu::_grabber() {
    // Made once, when there is a picture context to make it in.
    if (!_grabber_tex && GlBackend::context_current())
        _grabber_tex = std::make_shared<Texture>(Texture::from_image(grabber_image(), false));
    // Null while there is no context. A slider made then keeps the null until its page is built
    // again.
    return _grabber_tex;
}

std::shared_ptr<Font> Menu::_font_named(const std::string& font_name) {
    auto hit = _fonts.find(font_name);
    if (hit != _fonts.end()) return hit->second;
    // Whatever comes back is stored, even a null, so each name is looked up once.
    return _fonts[font_name] = Assets::font_named(font_name);
}

Label* Menu::_label(Node* parent, float size, Color color, HAlign align) {
    auto* l = parent->add_child(std::make_unique<Label>());
    l->font = _host.font();
    l->font_size = size;
    l->color = color;
    l->align = align;
    l->direction = TextDirection::RTL;
    l->outline_size = 6;
    // Labels lie over buttons; ignoring the pointer leaves the press to the button below.
    l->mouse_filter = MouseFilter::IGNORE;
    return l;
}

void Menu::click(double vol) {
    if (Audio* a = _host.audio())
        a->sfx("ui_click", vol, MenuThemes::get(cur_theme.empty() ? "default" : cur_theme).pitch);
}

// ---- the fixed widgets ----

Button* Menu::_scroll_button(int d) {
    auto* b = add_child(std::make_unique<Button>());
    // Selection is kept in sel, not in the widgets' focus, so the menu's buttons take no focus.
    b->focusable = false;
    b->style_normal = b->style_hover = b->style_focus = back_style(false);
    b->style_pressed = back_style(true);
    b->visible = false;
    b->on_pressed = [this, d] {
        // d is -1 for up and 1 for down. Button presses do not pass through input(), so the check
        // is made here.
        if (input_open()) scroll_by(static_cast<float>(d) * 300);
    };
    auto* chevron = b->add_child(std::make_unique<DrawSurface>());
    chevron->fill_parent();
    chevron->mouse_filter = MouseFilter::IGNORE;
    float k = static_cast<float>(d);
    chevron->painter = [k](Canvas& c, Vec2 size, float o) {
        Vec2 at = size * 0.5f;
        Color col = ARROW.with_alpha(o);
        // k flips the drawing: with 1 the middle point is lowest and the chevron points down, with
        // -1 it points up.
        c.draw_line(at + Vec2(-16, -7 * k), at + Vec2(0, 7 * k), col, 7, true);
        c.draw_line(at + Vec2(0, 7 * k), at + Vec2(16, -7 * k), col, 7, true);
    };
    return b;
}

void Menu::build_ui() {
    // Made before the logo, whose picture is loaded through it.
    backdrop = add_child(std::make_unique<MenuBackdrop>(_pictures));

    logo = add_child(std::make_unique<Picture>());
    logo->fit = PictureFit::KEEP_CENTERED;
    logo->mouse_filter = MouseFilter::IGNORE;
    logo->texture = backdrop->picture("res://classic/art/ui/ui_logo.png");

    title = _label(this, 40, GOLD, HAlign::RIGHT);
    title->baseline = TITLE_BASELINE;

    list_scroll = add_child(std::make_unique<ScrollContainer>());
    // With the touch UI the bar is wider, and _make_row() and _make_slider() keep more room at the
    // right.
    list_scroll->bar_width = _host.touch_ui() ? 26 : 8;
    list_scroll->grabber_style = {.bg = Color(0.72f, 0.52f, 0.22f, 0.75f), .radius = CornerRadii::all(4)};
    list_scroll->bar_style = {.bg = Color(0, 0, 0, 0.25f), .radius = CornerRadii::all(4)};
    list_box = list_scroll->add_child(std::make_unique<VBox>());
    list_box->separation = 8;

    hint = _label(this, 24, SUB, HAlign::CENTER);
    hint->baseline = HINT_BASELINE;
    toast_label = _label(this, 28, GOLD, HAlign::CENTER);
    toast_label->baseline = TOAST_BASELINE;

    back_btn = add_child(std::make_unique<Button>());
    back_btn->focusable = false;
    back_btn->text = "رجوع";
    back_btn->font = _host.font();
    back_btn->font_size = 34;
    back_btn->font_color = back_btn->font_hover_color = back_btn->font_focus_color = ARROW;
    back_btn->font_pressed_color = Color(0.16f, 0.09f, 0.03f);
    back_btn->outline_size = 6;
    back_btn->direction = TextDirection::RTL;
    back_btn->style_normal = back_btn->style_hover = back_btn->style_focus = back_style(false);
    back_btn->style_pressed = back_style(true);
    back_btn->visible = false;
    back_btn->on_pressed = [this] {
        // The button can be pressed while a game runs or input is paused, so it asks before going
        // back.
        if (!input_open()) return;
        click();
        back();
    };
    auto* arrow = back_btn->add_child(std::make_unique<DrawSurface>());
    arrow->fill_parent();
    arrow->mouse_filter = MouseFilter::IGNORE;
    arrow->painter = [](Canvas& c, Vec2 size, float o) {
        Vec2 at(size.x - 34, size.y * 0.5f);
        Color col = ARROW.with_alpha(o);
        c.draw_line(at + Vec2(-9, -14), at + Vec2(9, 0), col, 6, true);
        c.draw_line(at + Vec2(9, 0), at + Vec2(-9, 14), col, 6, true);
    };

    scroll_up = _scroll_button(-1);
    scroll_down = _scroll_button(1);
}

void Menu::layout(Vec2 vp, float right_inset) {
    // Kept because show_page() lays out again with the same size after changing the page.
    _vp = vp;
    _right_inset = right_inset;
    // Before build_ui() there is nothing to place; only the size is remembered.
    if (!title) return;
    backdrop->layout(vp);
    float right = vp.x - 56 - right_inset;
    // 660 units wide until the screen is narrower than 780; at 700 it is 580.
    float width = std::min(660.0f, vp.x - 120);
    // The main page has a smaller logo, so its title and list start higher up.
    bool compact = page == "main";
    logo->set_rect(compact ? Rect2{{right - 200, 4}, {200, 124}} : Rect2{{right - 270, 8}, {270, 168}});
    title->set_rect({{right - width, compact ? 124.0f : 158.0f}, {width, 56}});
    float top = compact ? 188 : 240;
    // Leaves 52 units below the list for the hint. On a 720-high screen an inner page's list runs
    // from 240 to 668, and the hint starts at 676.
    list_scroll->set_rect({{right - width, top}, {width, vp.y - top - 52}});
    hint->set_rect({{20, vp.y - 44}, {vp.x - 40, 36}});
    // Ends where the list ends, so a toast lies over the list's last 44 units.
    toast_label->set_rect({{20, vp.y - 96}, {vp.x - 40, 44}});
    back_btn->set_rect({{28, 26}, {230, 76}});
    scroll_up->set_rect({{right - width - 140, 240}, {120, 84}});
    scroll_down->set_rect({{right - width - 140, vp.y - 160}, {120, 84}});
}

// ---- pages and rows ----

Slider* Menu::_make_slider(Button* row, const MenuItem& it, Label* title_label, bool touch) {
    // The caller has already checked that the item has a slider.
    const SliderSpec& spec = *it.slider;
    auto* s = row->add_child(std::make_unique<Slider>());
    s->focusable = false;
    s->min_value = spec.min;
    s->max_value = spec.max;
    s->step = spec.step;
    s->set_value_no_signal(spec.value);
    s->scrollable = false;
    s->fill_parent({30, 70, touch ? -62.0f : -36.0f, -10});
    s->track = {.bg = Color(0.05f, 0.03f, 0.02f, 0.9f),
                .border = Sides::all(2),
                .border_color = Color(0.6f, 0.44f, 0.18f),
                .radius = CornerRadii::all(10),
                .margin = {0, 10, 0, 10}};
    s->fill = {.bg = Color(0.9f, 0.66f, 0.24f), .radius = CornerRadii::all(10), .margin = {0, 10, 0, 10}};
    s->grabber = _grabber();
    // Copied because show_page() replaces items at once, while the old row and its slider live on
    // until the end of the frame.
    auto label = spec.label;
    auto set = spec.set;
    auto save = spec.save;
    s->on_value_changed = [title_label, label, set](double v) {
        // title_label belongs to the same row as the slider, so the two go away together.
        if (label) title_label->text = label(v);
        if (set) set(v);
    };
    s->on_drag_ended = [this, save](bool changed) {
        // Saving waits for the end of a drag that changed something; set runs at each change of
        // value on the way.
        if (!changed) return;
        if (save) save();
        click(0.5);
    };
    return s;
}

void Menu::_make_grid(Button* row, const MenuItem& it) {
    auto* grid = row->add_child(std::make_unique<Grid>());
    // grid_cell_at() finds the grid by this name and takes its children in the order of it.grid,
    // so nothing else may be added among the cells.
    grid->name = "grid";
    grid->columns = 5;
    grid->h_gap = grid->v_gap = 8;
    // The grid and its panels ignore the pointer, so the row gets the press and looks up the cell
    // from the position.
    grid->mouse_filter = MouseFilter::IGNORE;
    grid->fill_parent({8, 8, -8, 0});
    for (const GridCell& cell : it.grid) {
        auto* p = grid->add_child(std::make_unique<Panel>());
        p->min_size = {0, CELL_H};
        p->mouse_filter = MouseFilter::IGNORE;
        bool lit = cell.stars > 0;
        p->style = {.bg = lit ? Color(0.32f, 0.2f, 0.07f, 0.95f) : Color(0.1f, 0.07f, 0.05f, 0.9f),
                    .border = Sides::all(2),
                    .border_color = lit ? Color(1.0f, 0.82f, 0.38f, 0.95f) : Color(0.72f, 0.52f, 0.22f, 0.4f),
                    .radius = CornerRadii::all(12)};
        Label* l = _label(p, 30, TEXT, HAlign::CENTER);
        l->fill_parent();
        l->baseline = CELL_FIRST;
        if (l->font) {
            // Both lines are one text, so the spacing is scaled to bring the second baseline 35
            // units below the first. With an ascent of 1.28 em and a descent of 0.62 em, a line at
            // size 30 is 57 high and the factor is 35 / 57 = 0.61.
            float line = l->font->ascent(30) + l->font->descent(30);
            if (line > 0) l->line_spacing = (CELL_SECOND - CELL_FIRST) / line;
        }
        std::string text = std::to_string(cell.n) + "\n";
        // Keeps the row at three marks whatever the count: 2 gives two full stars and an empty
        // one, 5 gives three full.
        int stars = std::clamp(cell.stars, 0, 3);
        for (int k = 0; k < 3; ++k) text += k < stars ? "★" : "☆";
        l->text = text;
    }
}

Button* Menu::_make_row(size_t i, bool touch) {
    const MenuItem& it = items[i];
    bool main_page = page == "main";
    auto* row = list_box->add_child(std::make_unique<Button>());
    row->focusable = false;
    row->min_size = {0, row_height(it, main_page)};
    row->style_normal = row->style_hover = row_style(false, it.enabled, accent);
    row->style_pressed = row->style_focus = row_style(true, it.enabled, accent);
    RowLines lines = row_lines(it, main_page);
    float side = touch ? -44.0f : -20.0f;
    // Only a row that can get an icon moves its text over; without a car_icon maker it starts at
    // 16 like the rest.
    float left = !it.car.empty() && car_icon ? CAR_ROW_TEXT_LEFT : 16.0f;

    Label* t = _label(row, 33, it.enabled ? TEXT : DIM, HAlign::RIGHT);
    // child_label() looks for this name when the theme or the highlight changes.
    t->name = "t";
    if (theme_font) t->font = theme_font;
    t->text = it.title;
    t->ellipsis = true;
    t->fill_parent({left, 0, side, 0});
    t->baseline = lines.title;
    if (!it.sub.empty() && lines.sub > 0) {
        Label* s = _label(row, 23, SUB, HAlign::RIGHT);
        s->name = "s";
        s->text = it.sub;
        s->ellipsis = true;
        s->fill_parent({left, 0, side, 0});
        s->baseline = lines.sub;
    }
    if (!it.car.empty() && car_icon)
        if (auto icon = car_icon(it)) row->add_child(std::move(icon));
    if (!it.grid.empty()) _make_grid(row, it);
    // near_slider() reads this list to keep the drag off the sliders.
    if (it.slider) sliders.push_back(_make_slider(row, it, t, touch));

    // The callbacks hold the index, not the item: it matches items because both are built in the
    // same show_page().
    int index = static_cast<int>(i);
    row->on_pressed = [this, index] { on_row_pressed(index); };
    row->on_mouse_entered = [this, index] { on_row_hover(index); };
    // Touches reach the rows only as the list's taps.
    if (touch) row->mouse_filter = MouseFilter::IGNORE;
    return row;
}

void Menu::show_page(const std::string& p) {
    // These point into the rows released below, so they are dropped first.
    sliders.clear();
    // Showing the same page again keeps the selection and the scroll position; only a change of
    // page starts from the top.
    if (p != page) {
        sel = 0;
        if (list_scroll) list_scroll->set_scroll(0);
        // A glide of the page left does not carry over.
        drag.scroll_vel = 0;
        drag.scroll_f = 0;
    }
    page = p;
    for (Button* r : rows) {
        r->visible = false;  // out of the list now, released at the end of the frame
        // Not deleted on the spot: this call often comes from a row's own press callback, which is
        // still running.
        r->queue_free();
    }
    rows.clear();
    items.clear();
    // A page without a builder ends up with no rows and keeps the previous title.
    if (auto b = builders.find(p); b != builders.end()) {
        MenuPage built = b->second();
        if (title) title->text = built.title;
        items = std::move(built.items);
    }
    // A header is never enabled, whatever its builder says, so keys, hover and taps pass it by.
    for (MenuItem& it : items)
        if (it.header) it.enabled = false;
    if (list_box) {
        bool touch = _host.touch_ui();
        for (size_t i = 0; i < items.size(); ++i) rows.push_back(_make_row(i, touch));
    }
    // The page may have fewer rows than before. An empty one gives 0, and the size test below
    // keeps that from being read.
    sel = std::clamp(sel, 0, std::max(0, static_cast<int>(items.size()) - 1));
    if (sel < static_cast<int>(items.size()) && !items[static_cast<size_t>(sel)].enabled)
        sel = next_enabled(sel, 1);
    if (back_btn) back_btn->visible = page != "main";
    // Has to follow the change of page, because the main page has positions of its own.
    layout(_vp, _right_inset);
    if (hint) hint->text = hint_for(page, _host.touch_ui());
    // Comes last: the rows were made in the accent of the theme so far, and this sets the page's
    // theme and paints them again.
    highlight();
}

void Menu::show_page_again() {
    // show_page() moves the selection off a disabled row. Selecting the kept index puts it back,
    // limited to the new number of rows.
    int keep = sel;
    show_page(page);
    select(keep);
}

// ---- themes ----

void Menu::set_theme(const std::string& key) {
    // An unknown key falls back to the default theme.
    std::string k = MenuThemes::has(key) ? key : "default";
    // highlight() calls this at each move of the selection; without the early return the music
    // call and the chime would repeat each time.
    if (k == cur_theme) return;
    bool first = cur_theme.empty();
    cur_theme = k;
    const MenuTheme& th = MenuThemes::get(k);
    accent = th.accent;
    theme_font = _font_named(std::string(th.font));
    if (title) {
        // A theme font that came back null leaves the title in the font it has.
        if (theme_font) title->font = theme_font;
        title->color = accent;
    }
    if (backdrop) backdrop->show(th.bg, first);
    // The first theme is set without music or chime, as is one set while the menu is hidden or a
    // game runs.
    if (!first && visible && !_host.game_running()) {
        _host.menu_music();
        if (Audio* a = _host.audio()) a->sfx("diamond_tink", 0.35, th.pitch, 150);
    }
    // Only the titles take the theme's font; the second lines keep the host's.
    if (theme_font)
        for (Button* r : rows)
            if (Label* t = child_label(*r, "t")) t->font = theme_font;
}

void Menu::highlight() {
    // On the main page the selected row chooses the theme; elsewhere the page does, whichever row
    // is selected.
    if (page == "main") {
        if (sel >= 0 && sel < static_cast<int>(items.size())) {
            const std::string& t = items[static_cast<size_t>(sel)].theme;
            set_theme(t.empty() ? "default" : t);
        }
    } else {
        set_theme(std::string(MenuThemes::for_page(page)));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const MenuItem& it = items[i];
        bool on = static_cast<int>(i) == sel;
        rows[i]->style_normal = rows[i]->style_hover = row_style(on, it.enabled, accent);
        rows[i]->style_pressed = rows[i]->style_focus = row_style(true, it.enabled, accent);
        // Headers take the accent although they are disabled; other disabled rows are dim even
        // when selected.
        if (Label* t = child_label(*rows[i], "t"))
            t->color = (on && it.enabled) || it.header ? accent : it.enabled ? TEXT : DIM;
    }
    // Asks frame() to bring the selected row into view on its second call from now, when rows
    // replaced in this frame are gone. A wait already running is not restarted; a negative value
    // means none.
    if (_scroll_wait < 0 && is_inside_tree()) _scroll_wait = 2;
}

// ---- selection and back ----

int Menu::next_enabled(int from, int dir) const {
    int n = static_cast<int>(items.size());
    for (int k = 1; k <= n; ++k) {
        // The second remainder is there because % keeps the sign in C++: from row 0 of 5 going up,
        // -1 % 5 is -1, and adding 5 gives row 4. The starting row is tried last, and an empty
        // page never reaches the division.
        int i = ((from + k * dir) % n + n) % n;
        if (items[static_cast<size_t>(i)].enabled) return i;
    }
    return from;
}

void Menu::activate() {
    if (sel < 0 || sel >= static_cast<int>(items.size())) return;
    const MenuItem& it = items[static_cast<size_t>(sel)];
    // Disabled rows and rows without an action, such as a plain slider row, do nothing.
    if (!it.enabled || !it.act) return;
    auto act = it.act;  // the page may be rebuilt by its own action
    act();
}

int Menu::row_titled(const std::string& t) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].title == t) return static_cast<int>(i);
    // An unknown title gives the first row. back() searches by the words shown, so a title changed
    // in a page's builder must be changed there too.
    return 0;
}

void Menu::select(int i) {
    // Limits the index but does not skip disabled rows.
    sel = std::clamp(i, 0, std::max(0, static_cast<int>(rows.size()) - 1));
    highlight();
}

void Menu::back() {
    Audio* audio = _host.audio();
    if (page == "main") {
        double now_s = static_cast<double>(_host.now_ms()) / 1000.0;
        // The first press arms the exit for two seconds: pressed at 10.0 s, a second press before
        // 12.0 s quits and a later one arms it again.
        if (now_s < exit_armed_until) {
            if (get_tree()) get_tree()->quit();
            return;
        }
        exit_armed_until = now_s + 2.0;
        toast("اضغط رجوع مرة ثانية للخروج");
        return;
    }
    // Copied, since show_page() changes page. Each branch below opens the parent page first and
    // only then selects the row that led here, because a change of page resets the selection.
    std::string from = page;
    if (from == "voices_group") {
        if (audio) audio->stop_voice();
        show_page("voices");
        select(_host.open_voice_section());
    } else if (from == "voices") {
        show_page("settings");
        select(row_titled("اختبار التعليق الصوتي"));
    } else if (from == "sounds_group") {
        show_page("sounds");
        select(_host.open_sound_group());
    } else if (from == "sounds") {
        show_page("settings");
        select(row_titled("اختبار الأصوات"));
    } else if (from == "music_test") {
        if (audio) audio->play_music("");
        show_page("settings");
        select(row_titled("اختبار الموسيقى"));
        // The test's music was stopped above, so the menu's own is asked for again.
        _host.menu_music();
    } else if (from == "controls") {
        show_page("settings");
        select(row_titled("التحكم والسرعة"));
    } else if (from == "plat_levels") {
        show_page("plat");
        // Counts two rows to a world: world 0 selects row 1, world 2 selects row 5.
        select(2 * _host.open_plat_world() + 1);
    } else if (from == "garage") {
        show_page("race");
        // The second row from the end, or the first when the page is too short.
        select(std::max(0, static_cast<int>(rows.size()) - 2));
    } else {
        // Fixed places in the main page, which have to follow its builder's order. Pages not named
        // here go to row 5.
        int row = from == "modes" ? 1 : from == "plat" ? 3 : from == "race" ? 4 : 5;
        show_page("main");
        select(row);
    }
}

void Menu::toast(const std::string& text, double seconds) {
    _toast_left = seconds;
    if (!toast_label) return;
    toast_label->text = text;
    // The toast before may have been fading, so the new one starts at full strength.
    toast_label->opacity = 1;
}

// ---- every frame ----

void Menu::frame(double delta, uint64_t frame_number) {
    drag.glide(delta, *this);
    if (backdrop) backdrop->frame(delta);
    if (frame_number % 6 == 0) update_scroll_buttons();
    if (_scroll_wait > 0 && --_scroll_wait == 0) {
        _scroll_wait = -1;
        if (sel >= 0 && sel < static_cast<int>(rows.size()) && list_scroll) {
            // The new rows need their places before the list can tell how far to scroll to one.
            list_scroll->update_layout();
            list_scroll->ensure_visible(*rows[static_cast<size_t>(sel)]);
        }
    }
    if (_toast_left > 0) {
        _toast_left -= delta;
        // Fades over the last half second: with 0.25 s left the opacity is 0.5.
        if (toast_label) toast_label->opacity = static_cast<float>(std::clamp(_toast_left / 0.5, 0.0, 1.0));
        if (_toast_left <= 0) {
            _toast_left = 0;
            if (toast_label) toast_label->text.clear();
        }
    }
}

void Menu::scroll_by(float px) {
    // The glide decays at 2.6 per second, so a starting speed of 2.6 times the distance covers
    // about that distance: 300 units start at 780 per second.
    drag.start_glide(px * 2.6, *this);
}

void Menu::update_scroll_buttons() {
    if (!list_scroll) return;
    float max = list_scroll->get_max(), page_h = list_scroll->get_page();
    int at = list_scroll->get_scroll();
    // Four units of slack hide a button just before its end: with 1000 units of rows and 428
    // showing, the furthest position is 572 and the down button goes at 568.
    bool scrollable = max > page_h + 4 && visible && !_host.game_running() && _host.touch_ui();
    scroll_up->visible = scrollable && at > 4;
    scroll_down->visible = scrollable && static_cast<float>(at) < max - page_h - 4;
}

// ---- input ----

bool Menu::_blocked() const {
    // Differs from input_open(): this one asks whether the menu is visible but not whether input
    // is paused. During a pause the list can still be dragged, while presses, taps and keys are
    // refused.
    return !visible || _host.game_running() || _host.picture_scene_showing();
}

bool Menu::input_open() const {
    return !_host.game_running() && !_host.picture_scene_showing() &&
           _host.now_ms() >= _host.input_paused_until();
}

void Menu::input(InputEvent& e) {
    using T = InputEvent::Type;
    // Counts only motion that went somewhere; on_row_hover() uses the time to tell a moving mouse
    // from a list sliding under it.
    if (e.type == T::MOUSE_MOTION && (e.relative.x != 0 || e.relative.y != 0))
        mouse_moved_ms = _host.now_ms();
    // A row's press callback brings no position, so on_row_pressed() reads it from here to find
    // the grid cell.
    if (e.type == T::MOUSE_MOTION || e.type == T::MOUSE_BUTTON) _pointer = e.pos;
    if (_blocked() || !list_scroll) {
        if (drag.holding()) drag.cancel();  // its release will not come here
        return;
    }
    if (drag.input(e, _host.now_ms(), *this)) e.handled = true;
}

bool Menu::key(const InputEvent& e) {
    if (e.type != InputEvent::Type::KEY || !e.pressed || e.repeat || !input_open()) return false;
    switch (e.key) {
        case Key::UP:
        case Key::W:
            sel = next_enabled(sel, -1);
            highlight();
            return true;
        case Key::DOWN:
        case Key::S:
            sel = next_enabled(sel, 1);
            highlight();
            return true;
        case Key::RIGHT:
        case Key::LEFT:
            if (sel >= 0 && sel < static_cast<int>(items.size()) && items[static_cast<size_t>(sel)].step) {
                // Copied, because a step may rebuild the page and destroy the item it came from.
                auto step = items[static_cast<size_t>(sel)].step;
                step(e.key == Key::RIGHT ? 1 : -1);
            }
            // Taken even when the row has nothing to step.
            return true;
        case Key::ENTER:
        case Key::KP_ENTER:
        case Key::SPACE:
            activate();
            return true;
        case Key::ESCAPE:
            back();
            return true;
        default:
            return false;
    }
}

// Gives null for a bad index, a row without a grid, or a point in the gaps between cells. The
// result points into items, so callers copy its action before running it.
const GridCell* Menu::grid_cell_at(int row, Vec2 pos) const {
    if (row < 0 || row >= static_cast<int>(rows.size()) || items[static_cast<size_t>(row)].grid.empty())
        return nullptr;
    const Button* r = rows[static_cast<size_t>(row)];
    if (r->is_queued_for_deletion()) return nullptr;
    for (auto& c : r->children()) {
        if (c->name != "grid") continue;
        const auto& cells = c->children();
        const auto& grid = items[static_cast<size_t>(row)].grid;
        // Cells and grid entries are matched by position, and the loop ends with the shorter of
        // the two.
        for (size_t k = 0; k < cells.size() && k < grid.size(); ++k)
            if (auto* cell = dynamic_cast<const Control*>(cells[k].get());
                cell && cell->has_global_point(pos))
                return &grid[k];
    }
    return nullptr;
}

void Menu::on_row_pressed(int i) {
    // Keeps the release that ends a drag, or the press that stops a glide, from opening a row.
    if (!input_open() || drag.press_refused(_host.now_ms())) return;
    if (i < 0 || i >= static_cast<int>(rows.size())) return;
    if (!items[static_cast<size_t>(i)].grid.empty()) {
        if (const GridCell* cell = grid_cell_at(i, _pointer)) {
            auto act = cell->act;
            // Selects before acting, since the action may open another page and the index would
            // then mean a different row.
            select(i);
            if (act) act();
        }
        // A press between the cells ends here and leaves the selection alone.
        return;
    }
    select(i);
    activate();
}

void Menu::on_row_hover(int i) {
    if (_host.game_running() || i < 0 || i >= static_cast<int>(items.size()) || i == sel) return;
    if (!items[static_cast<size_t>(i)].enabled) return;
    if (_host.now_ms() - mouse_moved_ms >= HOVER_MS) return;  // the list slid under a resting pointer
    select(i);
}

void Menu::tap_row_at(Vec2 pos) {
    // Rows scrolled out of sight still have rectangles, above or below the list, so the point must
    // lie inside the list itself.
    if (!input_open() || !contains(pos)) return;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i]->get_global_rect().has_point(pos)) continue;
        const MenuItem& it = items[i];
        int index = static_cast<int>(i);
        if (!it.grid.empty()) {
            if (const GridCell* cell = grid_cell_at(index, pos)) {
                auto act = cell->act;
                select(index);
                if (act) act();
            }
        } else if (it.enabled && !it.slider) {
            select(index);
            activate();
        }
        // The first row under the point ends the search, even when it is disabled or has a slider
        // and so ignores the tap.
        return;
    }
}

// ---- what the list's drag moves ----

bool Menu::contains(Vec2 p) const {
    return list_scroll && list_scroll->get_global_rect().has_point(p);
}

bool Menu::near_slider(Vec2 p) const {
    for (const Slider* s : sliders) {
        Rect2 r = s->get_global_rect();
        Vec2 m(ListDrag::SLIDER_MARGIN, ListDrag::SLIDER_MARGIN);
        // Grows the rectangle on all four sides: with a margin of 8, a slider from x 100 to 500
        // counts from 92 to 508. The size grows by twice the margin because the corner moved back
        // by one.
        if (Rect2{r.pos - m, r.size + m * 2.0f}.has_point(p)) return true;
    }
    return false;
}

int Menu::scroll() const {
    // Without a list the position is 0, and set_scroll() does nothing.
    return list_scroll ? list_scroll->get_scroll() : 0;
}

void Menu::set_scroll(int v) {
    if (list_scroll) list_scroll->set_scroll(v);
}

void Menu::drag_started(Vec2 start) {
    for (Button* r : rows)
        if (r->get_global_rect().has_point(start)) {
            // Its press was pending: a drag is no press.
            r->set_disabled(true);
            // Enabled again at once, so the row still takes later presses.
            r->set_disabled(false);
            return;
        }
}

}  // namespace zumro
