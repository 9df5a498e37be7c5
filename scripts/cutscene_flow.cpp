/*
 * Keeps a page index and a running flag, and answers each request with what the node has to do.
 * start() sets the flag if there are pages, next() moves the index and clears the flag after the
 * last page, and cancel() clears it at once.
 */
#include "scripts/cutscene_flow.h"

#include "classic/scripts/story.h"

namespace zumro {

CutsceneFlow::Outcome CutsceneFlow::start() {
    _idx = 0;
    if (_pages.empty()) {
        // Nothing to show: the scene is over before it began.
        _active = false;
        return FINISHED;
    }
    _active = true;
    return SHOW;
}

CutsceneFlow::Outcome CutsceneFlow::next() {
    if (!_active) return NONE;
    // With 3 pages, index 1 moves on to 2; there 2 + 1 is not below 3, so the scene ends with the
    // index still on the last page.
    if (_idx + 1 < static_cast<int>(_pages.size())) {
        ++_idx;
        return SHOW;
    }
    _active = false;
    return FINISHED;
}

CutsceneFlow::Outcome CutsceneFlow::cancel() {
    if (!_active) return NONE;
    _active = false;
    return CANCELLED;
}

CutsceneFlow::Action CutsceneFlow::action_for(const InputEvent& e) {
    if (e.type == InputEvent::Type::KEY) {
        // Skipping repeats keeps a held key from racing through the pages.
        if (!e.pressed || e.repeat) return IGNORE;
        if (e.key == Key::ENTER || e.key == Key::KP_ENTER || e.key == Key::SPACE) return TURN;
        if (e.key == Key::ESCAPE) return LEAVE;
        return IGNORE;
    }
    if (e.type == InputEvent::Type::MOUSE_BUTTON && e.pressed && e.button == MouseButton::LEFT) return TURN;
    return IGNORE;
}

std::vector<std::string> CutsceneFlow::picture_choices(const CutscenePage& p) {
    std::vector<std::string> out;
    if (!p.img.empty()) out.push_back(STORY_DIR + p.img + ".jpg");
    if (!p.card.empty()) {
        std::string card = "res://" + cave::Story::card_path(p.card);
        // The title background is added below in any case, so a card that names it would be tried
        // twice.
        if (card != TITLE_BG) out.push_back(card);
    }
    out.push_back(TITLE_BG);
    return out;
}

std::string CutsceneFlow::hint(bool touch_ui) const {
    std::string how = touch_ui ? "المس الشاشة" : "Enter";
    return how + " ◂ " + std::to_string(_idx + 1) + " / " + std::to_string(_pages.size());
}

}  // namespace zumro
