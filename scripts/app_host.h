// AppHost: what a play mode may ask of the shell that runs it.
//
//   class Game : public Node {
//   public:
//       AppHost* app = nullptr;   // written by the shell before the node enters the tree
//       ...
//       void leave() { if (app) app->back_to_menu(); else get_tree()->quit(); }
//   };
//
// The shell (scripts/app) implements it; tests implement it with fakes. A mode
// that runs stand-alone for development has app == nullptr and makes what it
// needs itself. Each mode's own fields (game_mode, story_caves, story_done,
// level_g, story_level) live on its node; the shell writes them before adding
// the node under its stage.
//
// The back_* calls may be made from inside the mode's own handlers: the shell
// frees the running node at the end of the frame, never during the call, so
// the caller may still touch its members until it returns. Main thread only.
#pragma once

#include <memory>
#include <string>

namespace zumro {

class Audio;
class Font;
class Progress;

class AppHost {
public:
    virtual ~AppHost() = default;

    // The one saved progress and settings record of the program.
    virtual Progress& progress() = 0;
    // The shell's sound manager; null when there is none.
    virtual Audio* audio() = 0;
    // The interface font (the Arabic font at weight 700); null when none loads.
    virtual std::shared_ptr<Font> font() const = 0;
    // A mobile build, a touch screen, or --touch.
    virtual bool touch_ui() const = 0;
    // The run scene asks this to know it runs inside the shell's layout.
    virtual bool has_layout() const { return true; }
    // On a phone, the canvas units the display's safe area leaves free at the
    // right edge (0 elsewhere).
    virtual float right_safe_inset() const { return 0; }

    virtual void back_to_menu() = 0;
    virtual void back_from_platformer() = 0;
    virtual void back_from_racing() = 0;
    virtual void toggle_fullscreen() = 0;
    // A one-line message on the menu layer (seen once the menu shows again).
    virtual void toast(const std::string& text, double seconds = 2.0) {
        (void)text;
        (void)seconds;
    }
};

}  // namespace zumro
