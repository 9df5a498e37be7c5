// PagesHost: what the menu's pages (scripts/menu_pages.h, level_pages.h,
// garage_page.h) ask of the shell: the saved record and the sound manager
// they change, the device facts that decide which rows show, the update
// checker, and the starts of the play modes their rows lead to.
//
//   class App : public Node, public AppHost, public MenuHost, public PagesHost { ... };
//   pages = std::make_unique<MenuPages>(*menu, *this);
//   pages->install();
//
// The shell (scripts/app) implements it. Main thread only.
#pragma once

#include <memory>
#include <string>

namespace zumro {

class Audio;
class Progress;
class Updater;

class PagesHost {
public:
    virtual ~PagesHost() = default;

    // The one saved progress and settings record; whoever changes it saves it.
    virtual Progress& progress() = 0;
    // The sound manager; null when there is none.
    virtual Audio* audio() = 0;
    // A mobile build, a touch screen, or --touch.
    virtual bool touch_ui() const = 0;
    virtual bool is_mobile_build() const = 0;
    virtual bool is_fullscreen() const = 0;
    virtual void toggle_fullscreen() = 0;
    // The update checker; null when there is none.
    virtual Updater* update_checker() = 0;
    // The saved touch settings into the touch controls, and the render level applied.
    virtual void apply_touch_options() = 0;
    // The story row's second line.
    virtual std::string story_sub() const = 0;

    // The main-page row a mode's return selects, and the run world of the level pages.
    virtual void set_last_game_row(int row) = 0;
    virtual void set_plat_world(int world) = 0;
    virtual int open_plat_world() const = 0;

    virtual void start_story(bool restart) = 0;
    virtual void start_classic(const std::string& mode) = 0;
    virtual void start_physics(bool dev) = 0;
    virtual void start_platformer(int g) = 0;
    virtual void start_racing(int g) = 0;
};

}  // namespace zumro
