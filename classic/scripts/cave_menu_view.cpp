/*
 * Keeps the on-screen controls in step with a CaveMenu by comparing serial numbers once a frame. A
 * new page serial replaces the buttons, and a new look serial only rewrites text, colours and
 * styles. Slots are made in the order of the menu's entries and matched to them by index, so the
 * two lists must stay in that order. The pointer's entries and presses go back to the menu as an
 * entry's position; what they change shows here through the serials at the next sync.
 */
#include "classic/scripts/cave_menu_view.h"

namespace zumro::cave {

namespace {

constexpr Color TITLE_COLOR{1.0f, 0.9f, 0.6f};

// Tiles are too low for a label's own line box; their two lines are put
// by their baselines instead.
Rect2 by_baseline(const std::shared_ptr<Font>& font, float size, float baseline, float width) {
    // The box starts one ascent above the baseline: baseline 27 with an ascent of 20 gives a top
    // of 7. Without a font the size stands in for the ascent and the descent is 0.
    const float ascent = font ? font->ascent(size) : size;
    return {{0, baseline - ascent}, {width, ascent + (font ? font->descent(size) : 0)}};
}

// The button takes ownership of the label; the returned pointer is borrowed and is of use only as
// long as the button lives.
Label* inner_label(Button& b, const std::shared_ptr<Font>& font, float size, HAlign align, Rect2 r,
                   float outline) {
    auto* l = b.add_child(std::make_unique<Label>());
    l->font = font;
    l->font_size = size;
    l->outline_size = outline;
    l->outline_color = Color(0, 0, 0, 1);
    l->direction = TextDirection::RTL;
    l->align = align;
    l->valign = VAlign::CENTER;
    l->set_rect(r);
    return l;
}

}  // namespace

CaveMenuView::CaveMenuView(CaveMenu& menu, std::shared_ptr<Font> font) : _menu(menu), _font(std::move(font)) {
    name = "cave_menu";
    mouse_filter = MouseFilter::IGNORE;
    set_rect({{0, 0}, {1280, 720}});
    _title = _label(34, TITLE_COLOR, HAlign::RIGHT);
    _title->set_rect({{440, 268}, {800, 60}});
    _title->valign = VAlign::CENTER;
    _info = _label(22, CaveMenu::TEXT, HAlign::RIGHT);
    _info->set_rect({{440, 604}, {800, 70}});
    _info->line_spacing = 0.88f;
    _hint = _label(22, CaveMenu::DIM, HAlign::CENTER);
    _hint->set_rect({{40, 682}, {1200, 36}});
    _hint->valign = VAlign::CENTER;
}

Label* CaveMenuView::_label(float size, Color color, HAlign align) {
    auto* l = add_child(std::make_unique<Label>());
    l->font = _font;
    l->font_size = size;
    l->color = color;
    l->outline_size = 7;
    l->outline_color = Color(0, 0, 0, 1);
    l->direction = TextDirection::RTL;
    l->align = align;
    l->wrap = true;
    return l;
}

// Selection wins over the rest: a selected entry ignores both tint and locked. For the others,
// locked only lowers the border's alpha from 0.55 to 0.18.
PanelStyle CaveMenuView::style(bool selected, Color tint, bool locked) {
    if (selected)
        return {.bg = Color(0.24f, 0.15f, 0.06f, 0.82f),
                .border = Sides::all(3),
                .border_color = CaveMenu::GOLD,
                .radius = CornerRadii::all(8)};
    return {.bg = Color(0.06f, 0.04f, 0.03f, 0.66f),
            .border = Sides::all(2),
            .border_color = tint.with_alpha(locked ? 0.18f : 0.55f),
            .radius = CornerRadii::all(8)};
}

void CaveMenuView::process(double delta) {
    sync();
    Control::process(delta);
}

void CaveMenuView::sync() {
    // One branch is enough, because a rebuild ends in a restyle and that records the look serial
    // too.
    if (_menu.page_serial() != _page_seen) {
        _rebuild();
    } else if (_menu.look_serial() != _look_seen) {
        _restyle();
    }
}

void CaveMenuView::_rebuild() {
    // Slots hold bare pointers to the buttons and their labels, so they are emptied along with the
    // removal and none is used afterwards.
    for (Slot& s : _slots) remove_child(s.button);
    _slots.clear();
    const bool worlds = _menu.page() == CaveMenu::Page::worlds;
    // Captured by value in the callbacks below, it marks which page a button was made for.
    const uint64_t page = _menu.page_serial();
    for (const MenuEntry& e : _menu.entries()) {
        auto* b = add_child(std::make_unique<Button>());
        b->set_rect(e.rect);
        b->focusable = false;
        // Copied out because the callbacks outlive this loop's reference to the entry.
        const int pos = e.pos;
        // A button of a page already replaced (its removal waits for the
        // next frame) does nothing.
        b->on_pressed = [this, pos, page] {
            if (_menu.page_serial() == page && visible) _menu.pressed(pos);
        };
        b->on_mouse_entered = [this, pos, page] {
            if (_menu.page_serial() == page && visible) _menu.pointer_entered(pos);
        };
        Slot s{b, nullptr, nullptr};
        if (worlds) {
            s.main = inner_label(*b, _font, 28, HAlign::RIGHT,
                                 {{14, 0}, {CaveMenu::ROW.x - 28, CaveMenu::ROW.y}}, 6);
            s.sub = inner_label(*b, _font, 20, HAlign::LEFT, {{14, 0}, {200, CaveMenu::ROW.y}}, 5);
            s.sub->color = CaveMenu::DIM;
        } else {
            s.main =
                inner_label(*b, _font, 26, HAlign::CENTER, by_baseline(_font, 26, 27, CaveMenu::TILE.x), 5);
            s.sub =
                inner_label(*b, _font, 15, HAlign::CENTER, by_baseline(_font, 15, 43, CaveMenu::TILE.x), 3);
            // by_baseline has already placed the box by the ascent; the centring set by
            // inner_label would move the text off that baseline.
            s.main->valign = s.sub->valign = VAlign::TOP;
            s.sub->color = CaveMenu::GOLD;
        }
        // The second label's text is set only here, so a changed star total needs a new page
        // serial to show. It must also come before the restyle, which measures it to fit the name.
        s.sub->text = e.sub;
        _slots.push_back(s);
    }
    _page_seen = page;
    _restyle();
}

// A world's name that would run into its star total is written smaller.
void CaveMenuView::_fit_row_name(Slot& s) {
    if (!_font) return;
    // The 28 is the 14 unit margin on both sides and 18 the gap between the labels. A row 500 wide
    // with a total 60 wide leaves 394 for the name.
    const float room = CaveMenu::ROW.x - 28 - s.sub->text_size().x - 18;
    // Starting from 28 again lets a shorter name grow back. The loop stops at 20 even if the name
    // is still too wide.
    s.main->font_size = 28;
    while (s.main->font_size > 20 && s.main->text_size().x > room) s.main->font_size -= 1;
}

void CaveMenuView::_restyle() {
    const std::vector<MenuEntry>& entries = _menu.entries();
    for (size_t i = 0; i < _slots.size() && i < entries.size(); ++i) {
        const MenuEntry& e = entries[i];
        Slot& s = _slots[i];
        // Hover looks the same as normal, since the highlight follows the menu's selection and not
        // the button's own hover state.
        s.button->style_normal = s.button->style_hover = style(e.selected, e.tint, e.locked);
        s.button->style_pressed = style(true, e.tint, false);
        s.button->style_focus = {};
        s.main->text = e.text;
        s.main->color = e.text_color;
        if (_menu.page() == CaveMenu::Page::worlds) _fit_row_name(s);
    }
    _title->text = _menu.title();
    _info->text = _menu.info();
    _hint->text = _menu.hint();
    // With touch buttons the content is pushed left and the direction pad
    // sits at the bottom left: the hint keeps to the grid's side.
    if (_menu.touch_mode()) {
        _hint->set_rect({{600, 682}, {640, 36}});
        _hint->align = HAlign::RIGHT;
    } else {
        _hint->set_rect({{40, 682}, {1200, 36}});
        _hint->align = HAlign::CENTER;
    }
    _look_seen = _menu.look_serial();
}

}  // namespace zumro::cave
