#include "scripts/menu.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_tree.h"
#include "engine/ui_button.h"
#include "engine/ui_draw_surface.h"
#include "engine/ui_gradient_rect.h"
#include "engine/ui_picture.h"
#include "engine/ui_scroll_container.h"
#include "engine/ui_vbox.h"
#include "scripts/app.h"
#include "scripts/assets.h"
#include "scripts/audio.h"

namespace zumro {

namespace {

const Color ARROW(1.0f, 0.92f, 0.7f);

// Pages with a theme of their own; the main page follows its selected row.
const std::map<std::string, std::string>& page_theme() {
    static const std::map<std::string, std::string> t = {
        {"modes", "caves"},        {"race", "race"},
        {"garage", "race"},        {"plat", "run"},
        {"plat_levels", "run"},    {"settings", "default"},
        {"music_test", "default"}, {"controls", "default"},
        {"sounds", "default"},     {"sounds_group", "default"},
        {"voices", "default"},     {"voices_group", "default"}};
    return t;
}

std::shared_ptr<Texture> picture(const std::string& res_path) {
    Texture t = Assets::load_texture(res_path);
    return t.ok() ? std::make_shared<Texture>(std::move(t)) : nullptr;
}

}  // namespace

const std::map<std::string, Menu::Theme>& Menu::themes() {
    static const std::map<std::string, Theme> t = {
        {"default", {GOLD, "m_menu_main", 1.0}},
        {"story", {Color(0.98f, 0.8f, 0.55f), "m_menu_story", 0.94}},
        {"caves", {GOLD, "m_menu_caves", 1.0}},
        {"dig", {Color(1.0f, 0.58f, 0.28f), "m_menu_dig", 0.88}},
        {"run", {Color(0.55f, 0.95f, 0.4f), "m_menu_run", 1.18}},
        {"race", {Color(1.0f, 0.62f, 0.22f), "m_race", 1.08}},
    };
    return t;
}

Menu::Menu(App& app) : _app(app) {
    name = "menu";
    layer = LAYER;
}

PanelStyle Menu::row_style(bool selected, bool enabled, Color accent) {
    PanelStyle s;
    s.bg = selected ? Color(0.24f, 0.15f, 0.06f, 0.78f) : Color(0.06f, 0.04f, 0.03f, 0.62f);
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

Label* Menu::_label(Node* parent, float size, Color color, HAlign align) {
    auto* l = parent->add_child(std::make_unique<Label>());
    l->font = _app.font_ptr;
    l->font_size = size;
    l->color = color;
    l->align = align;
    l->direction = TextDirection::RTL;
    l->outline_size = 6;
    l->mouse_filter = MouseFilter::IGNORE;
    return l;
}

void Menu::_click(double vol) {
    if (Audio* a = _app.audio()) {
        auto it = themes().find(cur_theme.empty() ? "default" : cur_theme);
        a->sfx("ui_click", vol, it == themes().end() ? 1.0 : it->second.pitch);
    }
}

void Menu::build_ui() {
    bg = add_child(std::make_unique<Picture>());
    bg->fit = PictureFit::COVER;
    bg->mouse_filter = MouseFilter::IGNORE;
    bg->texture = picture("res://classic/art/ui/ui_title_bg.jpg");

    shade = add_child(std::make_unique<GradientRect>());
    shade->stops = {{0.3f, Color(0, 0, 0, 0)}, {1.0f, Color(0, 0, 0, 0.82f)}};
    shade->mouse_filter = MouseFilter::IGNORE;

    logo = add_child(std::make_unique<Picture>());
    logo->fit = PictureFit::KEEP_CENTERED;
    logo->mouse_filter = MouseFilter::IGNORE;
    logo->texture = picture("res://classic/art/ui/ui_logo.png");

    title = _label(this, 40, GOLD, HAlign::RIGHT);

    list_scroll = add_child(std::make_unique<ScrollContainer>());
    list_scroll->bar_width = _app.touch_ui() ? 26 : 8;
    list_scroll->grabber_style = {.bg = Color(0.72f, 0.52f, 0.22f, 0.75f), .radius = CornerRadii::all(4)};
    list_scroll->bar_style = {.bg = Color(0, 0, 0, 0.25f), .radius = CornerRadii::all(4)};
    list_box = list_scroll->add_child(std::make_unique<VBox>());
    list_box->separation = 8;

    hint = _label(this, 24, SUB, HAlign::CENTER);
    toast_label = _label(this, 28, GOLD, HAlign::CENTER);

    back_btn = add_child(std::make_unique<Button>());
    back_btn->focusable = false;
    back_btn->text = "رجوع";
    back_btn->font = _app.font_ptr;
    back_btn->font_size = 34;
    back_btn->font_color = back_btn->font_hover_color = back_btn->font_focus_color = ARROW;
    back_btn->font_pressed_color = Color(0.16f, 0.09f, 0.03f);
    back_btn->outline_size = 6;
    back_btn->direction = TextDirection::RTL;
    back_btn->style_normal = back_btn->style_hover = back_btn->style_focus = back_style(false);
    back_btn->style_pressed = back_style(true);
    back_btn->visible = false;
    back_btn->on_pressed = [this] {
        if (!_input_open()) return;
        _click();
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
}

void Menu::layout(Vec2 vp, float right_inset) {
    _vp = vp;
    _right_inset = right_inset;
    if (!title) return;
    bg->set_rect({{0, 0}, vp});
    shade->set_rect({{0, 0}, vp});
    float right = vp.x - 56 - right_inset;
    float width = std::min(660.0f, vp.x - 120);
    bool compact = page == "main";
    logo->set_rect(compact ? Rect2{{right - 200, 4}, {200, 124}} : Rect2{{right - 270, 8}, {270, 168}});
    title->set_rect({{right - width, compact ? 124.0f : 158.0f}, {width, 56}});
    float top = compact ? 188 : 240;
    list_scroll->set_rect({{right - width, top}, {width, vp.y - top - 52}});
    hint->set_rect({{20, vp.y - 44}, {vp.x - 40, 36}});
    toast_label->set_rect({{20, vp.y - 96}, {vp.x - 40, 44}});
    back_btn->set_rect({{28, 26}, {230, 76}});
}

void Menu::show_page(const std::string& p) {
    if (p != page) {
        sel = 0;
        if (list_scroll) list_scroll->set_scroll(0);
    }
    page = p;
    for (Button* r : rows) {
        r->visible = false;  // out of the list now, released at the end of the frame
        r->queue_free();
    }
    rows.clear();
    items.clear();
    if (auto b = builders.find(p); b != builders.end()) {
        MenuPage built = b->second();
        if (title) title->text = built.title;
        items = std::move(built.items);
    }
    if (list_box) {
        bool touch = _app.touch_ui();
        for (size_t i = 0; i < items.size(); ++i) {
            const MenuItem& it = items[i];
            auto* row = list_box->add_child(std::make_unique<Button>());
            row->focusable = false;
            // Two lines on the main page take 84 units: the Arabic faces we ship
            // reach deeper below the line than 72 units hold.
            float h = it.header ? 54.0f : !it.sub.empty() ? (p == "main" ? MAIN_TWO_LINE_ROW : 92.0f) : 68.0f;
            row->min_size = {0, h};
            Label* t = _label(row, 33, it.enabled ? TEXT : DIM, HAlign::RIGHT);
            t->name = "t";
            t->text = it.title;
            t->ellipsis = true;
            float side = touch ? -44.0f : -20.0f;
            t->fill_parent({16, it.sub.empty() ? 12.0f : 3.0f, side, 0});
            if (!it.sub.empty()) {
                Label* s = _label(row, 23, SUB, HAlign::RIGHT);
                s->name = "s";
                s->text = it.sub;
                s->ellipsis = true;
                s->fill_parent({16, p == "main" ? 46.0f : 52.0f, side, 0});
            }
            int index = static_cast<int>(i);
            row->on_pressed = [this, index] { on_row_pressed(index); };
            row->on_mouse_entered = [this, index] { on_row_hover(index); };
            rows.push_back(row);
        }
    }
    sel = std::clamp(sel, 0, std::max(0, static_cast<int>(rows.size()) - 1));
    if (sel < static_cast<int>(items.size()) && !items[static_cast<size_t>(sel)].enabled)
        sel = next_enabled(sel, 1);
    if (back_btn) back_btn->visible = page != "main";
    layout(_vp, _right_inset);
    if (hint)
        hint->text = _app.touch_ui() ? "اسحب القايمة للتمرير  •  اللمس للاختيار"
                                     : "الأسهم للاختيار  •  Enter للفتح  •  Esc رجوع";
    highlight();
}

void Menu::set_theme(const std::string& key) {
    std::string k = themes().count(key) ? key : "default";
    if (k == cur_theme) return;
    cur_theme = k;
    accent = themes().at(k).accent;
    if (title) title->color = accent;
}

void Menu::highlight() {
    if (page == "main") {
        if (sel >= 0 && sel < static_cast<int>(items.size())) {
            const std::string& t = items[static_cast<size_t>(sel)].theme;
            set_theme(t.empty() ? "default" : t);
        }
    } else {
        auto t = page_theme().find(page);
        set_theme(t == page_theme().end() ? "default" : t->second);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const MenuItem& it = items[i];
        bool on = static_cast<int>(i) == sel;
        rows[i]->style_normal = rows[i]->style_hover = row_style(on, it.enabled, accent);
        rows[i]->style_pressed = rows[i]->style_focus = row_style(true, it.enabled, accent);
        for (auto& child : rows[i]->children())
            if (child->name == "t")
                static_cast<Label*>(child.get())->color = (on && it.enabled) || it.header ? accent
                                                          : it.enabled                    ? TEXT
                                                                                          : DIM;
    }
    if (_scroll_wait < 0 && is_inside_tree()) _scroll_wait = 2;
}

int Menu::next_enabled(int from, int dir) const {
    int n = static_cast<int>(items.size());
    for (int k = 1; k <= n; ++k) {
        int i = ((from + k * dir) % n + n) % n;
        if (items[static_cast<size_t>(i)].enabled) return i;
    }
    return from;
}

void Menu::activate() {
    if (sel < 0 || sel >= static_cast<int>(items.size())) return;
    const MenuItem& it = items[static_cast<size_t>(sel)];
    if (!it.enabled || !it.act) return;
    auto act = it.act;  // the page may be rebuilt by its own action
    act();
}

int Menu::row_titled(const std::string& t) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].title == t) return static_cast<int>(i);
    return 0;
}

void Menu::select(int i) {
    sel = std::clamp(i, 0, std::max(0, static_cast<int>(rows.size()) - 1));
    highlight();
}

void Menu::back() {
    Audio* audio = _app.audio();
    if (page == "main") {
        double now_s = static_cast<double>(_app.now_ms()) / 1000.0;
        if (now_s < exit_armed_until) {
            if (get_tree()) get_tree()->quit();
            return;
        }
        exit_armed_until = now_s + 2.0;
        toast("اضغط رجوع مرة ثانية للخروج");
        return;
    }
    std::string from = page;
    if (from == "voices_group") {
        if (audio) audio->stop_voice();
        show_page("voices");
        select(_app.voice_section);
    } else if (from == "voices") {
        show_page("settings");
        select(row_titled("اختبار التعليق الصوتي"));
    } else if (from == "sounds_group") {
        show_page("sounds");
        select(_app.sound_group);
    } else if (from == "sounds") {
        show_page("settings");
        select(row_titled("اختبار الأصوات"));
    } else if (from == "music_test") {
        if (audio) audio->play_music("");
        show_page("settings");
        select(row_titled("اختبار الموسيقى"));
        _app._menu_music();
    } else if (from == "controls") {
        show_page("settings");
        select(row_titled("التحكم والسرعة"));
    } else if (from == "plat_levels") {
        show_page("plat");
        select(2 * _app.plat_world + 1);
    } else if (from == "garage") {
        show_page("race");
        select(std::max(0, static_cast<int>(rows.size()) - 2));
    } else {
        int row = from == "modes" ? 1 : from == "plat" ? 3 : from == "race" ? 4 : 5;
        show_page("main");
        select(row);
    }
}

void Menu::toast(const std::string& text, double seconds) {
    _toast_left = seconds;
    if (!toast_label) return;
    toast_label->text = text;
    toast_label->opacity = 1;
}

void Menu::frame(double delta) {
    if (_scroll_wait > 0 && --_scroll_wait == 0) {
        _scroll_wait = -1;
        if (sel >= 0 && sel < static_cast<int>(rows.size()) && list_scroll) {
            list_scroll->update_layout();
            list_scroll->ensure_visible(*rows[static_cast<size_t>(sel)]);
        }
    }
    if (_toast_left > 0) {
        _toast_left -= delta;
        if (toast_label) toast_label->opacity = static_cast<float>(std::clamp(_toast_left / 0.5, 0.0, 1.0));
        if (_toast_left <= 0) {
            _toast_left = 0;
            if (toast_label) toast_label->text.clear();
        }
    }
}

bool Menu::_input_open() const {
    return !_app.game && _app.now_ms() >= _app.ignore_input_until;
}

bool Menu::key(const InputEvent& e) {
    if (e.type != InputEvent::Type::KEY || !e.pressed || e.repeat || !_input_open()) return false;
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
                auto step = items[static_cast<size_t>(sel)].step;
                step(e.key == Key::RIGHT ? 1 : -1);
            }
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

void Menu::on_row_pressed(int i) {
    if (!_input_open() || i < 0 || i >= static_cast<int>(rows.size())) return;
    select(i);
    activate();
}

void Menu::on_row_hover(int i) {
    if (_app.game || i < 0 || i >= static_cast<int>(items.size()) || i == sel) return;
    if (!items[static_cast<size_t>(i)].enabled) return;
    if (_app.now_ms() - _app.mouse_moved_ms >= 250) return;
    select(i);
}

}  // namespace zumro
