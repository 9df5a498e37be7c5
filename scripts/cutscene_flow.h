// CutsceneFlow: the rules of a picture scene, apart from its widgets. It
// keeps the pages and the page shown, says which input turns a page or
// leaves, which picture files a page looks for and what the hint reads.
// The cutscene node (scripts/cutscene) drives it and does what it answers.
//
//   CutsceneFlow f;
//   f.setup(pages);
//   if (f.start() == CutsceneFlow::SHOW) show(f.page());
//   switch (CutsceneFlow::action_for(event)) { case CutsceneFlow::NEXT: f.next(); ... }
//
// Pages: start() shows page 0; next() shows the following page or, after
// the last, ends the scene (FINISHED); cancel() ends it (CANCELLED). Once
// ended every call answers NONE. A flow given no pages finishes at start()
// instead of showing a page that does not exist.
//
// Plain C++; any thread (each flow is its own). Nothing throws.
#pragma once

#include <string>
#include <vector>

#include "engine/input.h"
#include "scripts/cutscene_page.h"

namespace zumro {

class CutsceneFlow {
public:
    enum Outcome { NONE, SHOW, FINISHED, CANCELLED };
    enum Action { IGNORE, TURN, LEAVE };

    static constexpr const char* STORY_DIR = "res://art/story/";
    static constexpr const char* TITLE_BG = "res://classic/art/ui/ui_title_bg.jpg";

    void setup(std::vector<CutscenePage> pages) { _pages = std::move(pages); }
    Outcome start();
    Outcome next();
    Outcome cancel();

    bool active() const { return _active; }
    int idx() const { return _idx; }
    const std::vector<CutscenePage>& pages() const { return _pages; }
    // The page shown; only valid while active.
    const CutscenePage& page() const { return _pages[static_cast<size_t>(_idx)]; }

    // What an input event does to a running scene: presses only (a key
    // press that is no repeat, a left button press; a tap arrives as one).
    static Action action_for(const InputEvent& e);
    // The pictures a page looks for, first found wins: its story picture,
    // its chapter card, the title background.
    static std::vector<std::string> picture_choices(const CutscenePage& p);
    // "Enter ◂ 2 / 3", or with the touch wording.
    std::string hint(bool touch_ui) const;

private:
    std::vector<CutscenePage> _pages;
    int _idx = 0;
    bool _active = false;
};

}  // namespace zumro
