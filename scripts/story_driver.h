// StoryDriver: runs the story journey (StoryMode's steps) for the shell. It
// starts or resumes at the step saved in the progress record, runs each
// step (a picture scene in a cutscene, a cave chapter in a cave-game node,
// a dig level in a dig-adventure node), advances and saves the step when a
// step reports that it is done, and ends the journey.
//
//   StoryDriver story(shell);       // shell: what the driver asks of the shell
//   story.start(false);             // the main page's story row, --story-step=
//   // a step is done: its cutscene's finished, or a game node's story_done,
//   // calls story.next(); the advance runs at the end of the frame
//   story.end();                    // Escape on a scene: back to the main page
//   story.left();                   // the shell went back to the menu some other way
//
// Transitions:
//   finish  next() -> (deferred) step + 1, saved, the new step runs
//   escape  end(): the screen cleared, the main page; the step stays saved,
//           so the next start replays that step from its beginning
//   finale  after the last step: the step becomes 0 and is saved, the
//           journey ends and the toast says the story is done
//   resume  start() runs the saved step; one outside 0..20 starts at 0
//           (saved only by the first advance)
// The advance is always deferred: the cutscene, the cave game and the dig
// scene call next() from inside their own handlers, and the advance
// releases them. One advance per step: a second next() before it runs, or
// one after the journey ended, does nothing.
//
// Main thread only. Nothing here fails: the sequence is fixed and every
// scene and ending has pages.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "classic/scripts/worlds.h"
#include "scripts/cutscene_page.h"
#include "scripts/game_node.h"
#include "scripts/story_mode.h"

namespace zumro {

class Node;
class Progress;

class StoryDriver {
public:
    // What the driver asks of the shell (scripts/app; tests use fakes).
    class Shell {
    public:
        virtual ~Shell() = default;
        virtual Progress& progress() = 0;
        // The cave list, built afresh (GameCaves::all() in the game).
        virtual cave::CaveList story_cave_list() = 0;
        virtual void hide_menu() = 0;
        virtual void story_music(const std::string& key) = 0;
        // Makes a cutscene of these pages, puts it on screen and starts it;
        // its finished and cancelled call the given operations.
        virtual Node* show_cutscene(std::vector<CutscenePage> pages, std::function<void()> finished,
                                    std::function<void()> cancelled) = 0;
        // Releases a cutscene shown before, at the end of the frame.
        virtual void release_cutscene(Node* cut) = 0;
        // Makes the mode's node ("classic" or "physics") with these orders
        // and hands it to the stage.
        virtual void start_story_game(const std::string& kind, const GameOrders& orders) = 0;
        // Releases the running game node at the end of the frame, if any.
        virtual void release_story_game() = 0;
        virtual void back_to_menu() = 0;
        virtual void toast(const std::string& text, double seconds) = 0;
        // Runs fn at the end of the frame.
        virtual void defer(std::function<void()> fn) = 0;
        // The shell's AppHost, written on the game nodes as their app.
        virtual AppHost* story_host() = 0;
    };

    explicit StoryDriver(Shell& shell) : _shell(shell) {}

    void start(bool restart = false);
    void run();
    void scene(std::vector<CutscenePage> pages);
    void clear();
    void next();
    void advance();
    void end();
    void left();

    // The sequence built at the last start (empty before), and the
    // cutscene now shown (null for none).
    const std::vector<StoryStep>& steps() const { return _steps; }
    Node* cut() const { return _cut; }
    bool running() const { return _running; }
    bool advance_pending() const { return _pending; }

private:
    Shell& _shell;
    std::vector<StoryStep> _steps;
    Node* _cut = nullptr;
    bool _running = false;
    bool _pending = false;
};

}  // namespace zumro
