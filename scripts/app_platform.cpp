/*
 * Answers the shell's questions from the window and passes the clear colour to the frame loop.
 * Both are held by reference, so they must outlive this object.
 */
#include "scripts/app_platform.h"

#include <algorithm>

#include "engine/app_loop.h"
#include "engine/window.h"

namespace zumro {

bool WindowPlatform::is_mobile_build() const {
    return Window::is_mobile_build();
}
bool WindowPlatform::has_touch_screen() const {
    return _win.has_touch_screen();
}
bool WindowPlatform::is_headless() const {
    return Window::is_headless();
}
bool WindowPlatform::is_fullscreen() const {
    return _win.is_fullscreen();
}
void WindowPlatform::set_fullscreen(bool on) {
    if (!is_headless()) _win.set_fullscreen(on);
}
void WindowPlatform::set_sharp(bool sharp) {
    _win.set_stretch(sharp ? Stretch::CANVAS_ITEMS : Stretch::VIEWPORT);
}
void WindowPlatform::set_clear_color(Color c) {
    _loop.clear_color = c;
}
Vec2 WindowPlatform::viewport() const {
    return _win.viewport();
}

// A negative margin counts as 0, so it cannot push the layout outward: -4 gives 0, 12 gives 12.
float WindowPlatform::right_safe_inset() const {
    return is_mobile_build() ? std::max(0.0f, _win.safe_area().right) : 0.0f;
}

}  // namespace zumro
