// Splash: the title card over the main menu at the player's start: a
// zooming background, a warm glow, the hero sliding in, rising sparks, the
// title springing up with its subtitle, and a blinking prompt to touch.
// Its flow lives in SplashState; this node feeds it frame times and
// presses, plays its two sounds and draws it.
//
//   auto splash = std::make_unique<Splash>();
//   splash->audio = audio;                   // may stay null: then silent
//   shell->add_child(std::move(splash));     // over the menu, which is built beneath
//
// It swallows every input event but the window's own (quit, resize) for
// as long as it exists, so nothing reaches the menu beneath: not a press
// before 0.9 s, not one during the fade-out, not a pointer's motion. The
// first press at or after 0.9 s (a touch, a mouse button, a key that is
// not a repeat, or the phone's back request) fades it to black, and it
// frees itself once black. It is a full-screen control on screen layer 50
// with a stop filter, so the menu's widgets are never hovered either.
//
// Pictures (art/plat/bg_0.jpg; art/plat/zumro_full.png, else the cave
// hero's standing picture) are optional: without them the dark ground
// shows and no hero is drawn. Main thread only. Nothing throws.
#pragma once

#include <functional>
#include <memory>

#include "engine/texture.h"
#include "engine/ui_control.h"
#include "scripts/splash_state.h"

namespace zumro {

class Audio;
class Font;

class Splash : public Control {
public:
    static constexpr int LAYER = 50;
    static constexpr const char* TITLE = "الخلد زمرو";
    static constexpr const char* SUBTITLE = "مغامرة تحت الأرض… وفوقها";
    static constexpr const char* PROMPT = "المس الشاشة لتبدأ";
    static constexpr const char* BG = "res://art/plat/bg_0.jpg";
    static constexpr const char* HERO = "res://art/plat/zumro_full.png";
    static constexpr const char* HERO_FALLBACK = "res://classic/art/hero/hero_idle_right.png";

    Splash();

    // Set before the splash enters the tree.
    Audio* audio = nullptr;
    std::shared_ptr<Font> font;  // null: font_named("lalezar") when it enters
    bool load_pictures = true;   // false: no GL context (headless tests)

    // Signal: just before the splash frees itself.
    std::function<void()> finished;

    SplashState state;
    Texture bg_tex, hero_tex;

    // Whether the splash keeps an event from everything beneath it, and
    // whether the event is a press that may start the fade-out.
    static bool swallows(const InputEvent& e);
    static bool is_press(const InputEvent& e);

    void ready() override;
    void process(double delta) override;
    void input(InputEvent& e) override;

protected:
    void draw_control(Canvas& c) override;
};

}  // namespace zumro
