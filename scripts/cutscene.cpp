/*
 * Turns the answers of CutsceneFlow into widgets, voice and callbacks. setup() builds a backdrop,
 * a picture and a caption panel; start(), next() and input() ask the flow what happens and hand
 * its Outcome to _react(), which shows a page or ends the scene. _show() fills the widgets from
 * the flow's current page and keeps the picture's path, so that the next page can reuse the
 * texture. setup() has to come before start(), since a flow without pages finishes at once.
 */
#include "scripts/cutscene.h"

#include "engine/font.h"
#include "engine/ui_color_rect.h"
#include "engine/ui_label.h"
#include "engine/ui_picture.h"
#include "scripts/assets.h"
#include "scripts/audio.h"

namespace zumro {

namespace {

// A texture that fails to load becomes null, which tells _show() to try the page's next choice.
std::shared_ptr<Texture> load_from_assets(const std::string& res_path) {
    Texture t = Assets::load_texture(res_path);
    return t.ok() ? std::make_shared<Texture>(std::move(t)) : nullptr;
}

}  // namespace

Cutscene::Cutscene() : load_picture(load_from_assets) {
    name = "cutscene";
    layer = LAYER;
}

Cutscene::~Cutscene() = default;

// Needs the panel to exist already. The panel owns the new label; the returned pointer only
// borrows it.
Label* Cutscene::_label(float size, Color color) {
    auto* l = panel->add_child(std::make_unique<Label>());
    l->font = _font;
    l->font_size = size;
    l->color = color;
    l->outline_size = 5;
    l->outline_color = Color(0, 0, 0, 1);
    l->direction = TextDirection::RTL;
    l->mouse_filter = MouseFilter::IGNORE;
    return l;
}

void Cutscene::setup(std::vector<CutscenePage> pages, Audio* audio, std::shared_ptr<Font> font) {
    _flow.setup(std::move(pages));
    _audio = audio;
    _font = font ? std::move(font) : Assets::arabic_font();

    backdrop = add_child(std::make_unique<ColorRect>());
    backdrop->color = BACKDROP;
    backdrop->fill_parent();
    backdrop->mouse_filter = MouseFilter::IGNORE;

    pic = add_child(std::make_unique<Picture>());
    pic->fit = PictureFit::COVER;
    pic->fill_parent();
    pic->mouse_filter = MouseFilter::IGNORE;

    // 90 in from the sides, from 190 to 26 above the bottom edge.
    panel = add_child(std::make_unique<ColorRect>());
    panel->color = PANEL;
    panel->set_anchors({0, 1, 1, 1}, {90, -190, -90, -26});
    panel->mouse_filter = MouseFilter::IGNORE;

    // Speaker and words run the panel's width less 20 on each side, so they
    // follow the window's width.
    // Each box keeps its height: the letters sit on a baseline in it (the
    // Arabic faces' line boxes are taller than their letters).
    who_label = _label(26, WHO);
    who_label->align = HAlign::RIGHT;
    who_label->baseline = 27;
    who_label->set_anchors({0, 0, 1, 0}, {20, 8, -20, 8 + 36});
    text_label = _label(30, TEXT);
    text_label->align = HAlign::RIGHT;
    text_label->wrap = true;
    text_label->baseline = 32;
    text_label->set_anchors({0, 0, 1, 0}, {20, 46, -20, 46 + 90});
    // Two lines of words fill the 90 units: tall Arabic faces get their
    // lines drawn closer.
    if (_font) {
        float natural = _font->ascent(text_label->font_size) + _font->descent(text_label->font_size);
        // A face whose ascent and descent add up to 60 at size 30 gets 45 / 60 = 0.75; one of 45
        // or less keeps its own spacing.
        if (natural > 45) text_label->line_spacing = 45 / natural;
    }
    hint_label = _label(18, HINT);
    hint_label->align = HAlign::LEFT;
    hint_label->baseline = 19;
    // The panel is 190 - 26 = 164 high, so this box, which ends at 134 + 26 = 160, stays inside
    // it.
    hint_label->set_rect({{20, 134}, {400, 26}});
}

void Cutscene::layout(Vec2 viewport) {
    for (auto& n : children())
        if (auto* c = dynamic_cast<Control*>(n.get())) c->update_layout(viewport);
}

void Cutscene::start() {
    _react(_flow.start());
}

void Cutscene::next() {
    _react(_flow.next());
}

void Cutscene::_react(CutsceneFlow::Outcome o) {
    switch (o) {
        case CutsceneFlow::SHOW:
            _show();
            break;
        case CutsceneFlow::FINISHED:
            _end();
            // The callback comes last: the flow is inactive and the voice stopped by then, and no
            // member is touched after it returns.
            if (on_finished) on_finished();
            break;
        case CutsceneFlow::CANCELLED:
            _end();
            if (on_cancelled) on_cancelled();
            break;
        case CutsceneFlow::NONE:
            break;
    }
}

void Cutscene::input(InputEvent& e) {
    // An ended scene stays in the tree, so it must let events pass unhandled.
    if (!_flow.active()) return;
    switch (CutsceneFlow::action_for(e)) {
        case CutsceneFlow::TURN:
            e.handled = true;
            next();
            break;
        case CutsceneFlow::LEAVE:
            e.handled = true;
            _react(_flow.cancel());
            break;
        case CutsceneFlow::IGNORE:
            break;
    }
}

void Cutscene::_show() {
    const CutscenePage& p = _flow.page();
    std::shared_ptr<Texture> found;
    std::string found_path;
    for (const std::string& path : CutsceneFlow::picture_choices(p)) {
        // Tested inside the loop so that a better choice still wins: after a page that fell back
        // to the title background, a page with its own story picture tries that one first.
        if (path == _picture_path && pic && pic->texture) {
            found = pic->texture;  // the same picture as the page before
            found_path = path;
            break;
        }
        if (auto t = load_picture ? load_picture(path) : nullptr) {
            found = std::move(t);
            found_path = path;
            break;
        }
    }
    // When no choice loads, this clears the old picture and its path together, and the backdrop
    // shows.
    if (pic) pic->texture = found;
    _picture_path = found_path;

    if (who_label) who_label->text = p.who;
    if (text_label) text_label->text = p.text;
    if (hint_label) hint_label->text = _flow.hint(touch_ui);

    if (_audio && !p.voice.empty()) _audio->say(p.voice, 0.0, true);
}

void Cutscene::_end() {
    if (_audio) _audio->stop_voice();
}

}  // namespace zumro
