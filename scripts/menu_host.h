// MenuHost: what the menu asks of the shell that owns it. The shell
// (scripts/app) implements it; tests implement it with fakes.
//
//   class App : public Node, public AppHost, public MenuHost { ... };
//   menu = add_child(std::make_unique<Menu>(*this));
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

namespace zumro {

class Audio;
class Font;

class MenuHost {
public:
    virtual ~MenuHost() = default;

    // The interface font; null when none loads.
    virtual std::shared_ptr<Font> font() const = 0;
    // A mobile build, a touch screen, or --touch.
    virtual bool touch_ui() const = 0;
    // The sound manager; null when there is none.
    virtual Audio* audio() = 0;
    // Milliseconds of the shell's clock.
    virtual int64_t now_ms() const = 0;

    // The menu takes no input while a game node runs or a picture scene shows,
    // nor before input_paused_until() (a mode has just handed back).
    virtual bool game_running() const = 0;
    virtual bool picture_scene_showing() const { return false; }
    virtual int64_t input_paused_until() const = 0;

    // Plays the current theme's menu music.
    virtual void menu_music() = 0;

    // Where the back steps of the level and test pages return to: the run
    // world whose levels show, the open sound group and voice section.
    virtual int open_plat_world() const = 0;
    virtual int open_sound_group() const = 0;
    virtual int open_voice_section() const = 0;
};

}  // namespace zumro
