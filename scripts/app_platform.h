// AppPlatform: what the shell asks of the window and the device, behind an
// interface so that the shell's start-up, mode hosting and fullscreen rules
// run headless in tests with a fake.
//
//   WindowPlatform platform(*window, loop);      // the real one (zumro.cpp)
//   App app({.platform = &platform, ...});
//
// Main thread only.
#pragma once

#include "engine/color.h"
#include "engine/xform2d.h"

namespace zumro {

class AppLoop;
class Window;

class AppPlatform {
public:
    virtual ~AppPlatform() = default;
    virtual bool is_mobile_build() const = 0;
    virtual bool has_touch_screen() const = 0;
    virtual bool is_headless() const = 0;
    virtual bool is_fullscreen() const = 0;
    virtual void set_fullscreen(bool on) = 0;
    // Render level 1 draws at the window's resolution, 0 at the design
    // canvas's own size, stretched.
    virtual void set_sharp(bool sharp) = 0;
    virtual void set_clear_color(Color c) = 0;
    // The visible viewport in design-canvas units.
    virtual Vec2 viewport() const = 0;
    // How far a phone's cut-out reaches in from the right edge, in viewport
    // units; 0 off phones.
    virtual float right_safe_inset() const { return 0; }
};

class WindowPlatform : public AppPlatform {
public:
    WindowPlatform(Window& window, AppLoop& loop) : _win(window), _loop(loop) {}
    bool is_mobile_build() const override;
    bool has_touch_screen() const override;
    bool is_headless() const override;
    bool is_fullscreen() const override;
    // A headless display has no screen to fill: nothing changes there.
    void set_fullscreen(bool on) override;
    void set_sharp(bool sharp) override;
    void set_clear_color(Color c) override;
    Vec2 viewport() const override;
    float right_safe_inset() const override;

private:
    Window& _win;
    AppLoop& _loop;
};

}  // namespace zumro
