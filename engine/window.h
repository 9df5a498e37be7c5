// The game's window: SDL2 with an OpenGL 3.3 core context, the design canvas
// fitted to it, and what the platform can tell about itself.
//
//   auto w = Window::open({.title = "..."});        // null + reason on failure
//   while (w->poll(events)) { ... }                 // false once quit was asked
//   canvas.begin_frame(w->viewport(), w->pixel_scale());
//   w->backend().draw(canvas, w->drawable_size(), clear);  w->present();
//
// The 1280 x 720 design canvas keeps its height of 720 and grows in width on
// wide windows (and keeps 1280 across, growing in height, on tall ones).
// Stretch: the canvas is drawn at the window's resolution (CANVAS_ITEMS, the
// default) or at the design canvas's own size, one pixel per unit, and the
// finished picture stretched over the window (VIEWPORT: cheaper on a large
// screen, a little softer). A frame is drawn between begin_frame_target(),
// which gives the size to draw at, and end_frame_target().
// Headless is true under SDL_VIDEODRIVER=offscreen or dummy; the offscreen
// driver still gives a real GL context (Mesa's software renderer), so tests
// render and read back frames. Safe-area insets are zero on desktops.
// Main thread only. Nothing throws.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/gl_backend.h"
#include "engine/gl_stretch.h"
#include "engine/input.h"

struct SDL_Window;

namespace zumro {

struct WindowOptions {
    std::string title = "zumro";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    Vec2 design_size{1280, 720};
};

enum class Stretch : uint8_t { CANVAS_ITEMS, VIEWPORT };

struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class Window {
public:
    static std::unique_ptr<Window> open(const WindowOptions& opt, std::string* reason = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Appends this frame's events; false when the player asked to quit.
    bool poll(std::vector<InputEvent>& out);
    void present();

    void set_fullscreen(bool on);
    bool is_fullscreen() const;

    glm::ivec2 drawable_size() const;  // device pixels
    glm::ivec2 window_size() const;    // SDL window coordinates
    Vec2 viewport() const { return fit_viewport(_opt.design_size, drawable_size()); }
    float pixel_scale() const;  // drawn pixels per canvas unit (1 under VIEWPORT)
    ViewMapping view_mapping() const { return {Vec2(window_size()), viewport()}; }

    void set_stretch(Stretch s) { _stretch = s; }
    Stretch stretch() const { return _stretch; }
    // The pixels the canvas is drawn at: the drawable, or under VIEWPORT the
    // viewport at one pixel per unit.
    glm::ivec2 render_size() const;
    // Binds where this frame is drawn (the window, or the offscreen picture
    // that is stretched) and returns its size in pixels.
    glm::ivec2 begin_frame_target();
    // Stretches an offscreen frame onto the window; before capture() and present().
    void end_frame_target();

    // The expand rule on its own, for tests.
    static Vec2 fit_viewport(Vec2 design, glm::ivec2 pixels);

    static bool is_mobile_build();
    static bool is_headless();  // offscreen or dummy video driver
    bool has_touch_screen() const;
    Insets safe_area() const;          // canvas units
    std::string adapter_name() const;  // the GL renderer string
    // The same for whatever context is current ("" with none), and the
    // platform's name for the device ("Linux", "Android", ...).
    static std::string current_adapter_name();
    static std::string device_name();

    // The frame drawn so far (call before present()).
    Image capture() const;

    Input& input() { return _input; }
    GlBackend& backend() { return *_gl; }

private:
    Window() = default;
    SDL_Window* _win = nullptr;
    void* _ctx = nullptr;
    WindowOptions _opt;
    Input _input;
    std::unique_ptr<GlBackend> _gl = std::make_unique<GlBackend>();
    bool _quit = false;
    Stretch _stretch = Stretch::CANVAS_ITEMS;
    GlStretch _offscreen;
    bool _offscreen_used = false;
};

}  // namespace zumro
