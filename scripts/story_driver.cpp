/*
 * Walks the saved step index through the story's list, one shell screen at a time. start() builds
 * the list, run() shows the current step, and that step's done callback leads through next() and a
 * deferred advance() back to run(). _running and _pending decide whether such a callback still
 * counts.
 */
#include "scripts/story_driver.h"

#include "scripts/progress.h"

namespace zumro {

void StoryDriver::start(bool restart) {
    // A fresh list at every start, so the chapter indexes match the list the
    // cave game builds for itself.
    _steps = StoryMode::steps(_shell.story_cave_list());
    int& step = _shell.progress().story_step;
    if (restart || step < 0 || step >= static_cast<int>(_steps.size())) step = 0;
    // Must be set before run(), since next() and advance() ignore calls while the journey is not
    // running.
    _running = true;
    _pending = false;
    _shell.hide_menu();
    _shell.story_music(StoryMode::MUSIC);
    run();
}

void StoryDriver::run() {
    Progress& p = _shell.progress();
    if (p.story_step < 0) p.story_step = 0;
    if (p.story_step >= static_cast<int>(_steps.size())) {
        // The finale is behind us: the journey starts over next time.
        p.story_step = 0;
        p.save_to();
        end();
        _shell.toast(StoryMode::FINISHED_TOAST, StoryMode::FINISHED_TOAST_S);
        return;
    }
    // Releases the previous step's screen first; scene() overwrites _cut, and the old cutscene
    // could no longer be released through it.
    clear();
    const StoryStep& s = _steps[static_cast<size_t>(p.story_step)];
    if (s.kind == "scene") {
        scene(StoryMode::scene_pages(s.scene));
    } else if (s.kind == "ending") {
        scene(StoryMode::ending_pages(s.world));
    } else if (s.kind == "classic") {
        _shell.start_story_game(
            "classic",
            {.app = _shell.story_host(), .story_caves = s.caves, .story_done = [this] { next(); }});
    } else if (s.kind == "adventure") {
        _shell.start_story_game(
            "physics",
            {.app = _shell.story_host(), .story_done = [this] { next(); }, .story_level = s.level});
    }
}

void StoryDriver::scene(std::vector<CutscenePage> pages) {
    _cut = _shell.show_cutscene(
        std::move(pages), [this] { next(); }, [this] { end(); });
}

void StoryDriver::clear() {
    if (_cut) {
        _shell.release_cutscene(_cut);
        _cut = nullptr;
    }
    _shell.release_story_game();
}

void StoryDriver::next() {
    if (!_running || _pending) return;
    _pending = true;
    _shell.defer([this] {
        if (!_pending) return;  // the journey ended in the meantime
        // Cleared before advance(), because next() would drop a done report from the new step
        // while _pending is set.
        _pending = false;
        advance();
    });
}

void StoryDriver::advance() {
    if (!_running) return;
    Progress& p = _shell.progress();
    p.story_step += 1;
    // Saved before the new step runs, so quitting during it resumes there. After the last step
    // this briefly stores an index past the end, which run() turns into 0.
    p.save_to();
    run();
}

void StoryDriver::end() {
    clear();
    _running = false;
    _pending = false;
    _shell.back_to_menu();
}

// Unlike end(), this neither releases the game node nor asks for the menu; it just drops the
// driver's own state and cutscene.
void StoryDriver::left() {
    _running = false;
    _pending = false;
    if (_cut) {
        _shell.release_cutscene(_cut);
        _cut = nullptr;
    }
}

}  // namespace zumro
