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
// Headless is true under SDL_VIDEODRIVER=offscreen or dummy; the offscreen
// driver still gives a real GL context (Mesa's software renderer), so tests
// render and read back frames. Safe-area insets are zero on desktops.
// Main thread only. Nothing throws.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/gl_backend.h"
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
    float pixel_scale() const;  // device pixels per canvas unit
    ViewMapping view_mapping() const { return {Vec2(window_size()), viewport()}; }

    // The expand rule on its own, for tests.
    static Vec2 fit_viewport(Vec2 design, glm::ivec2 pixels);

    static bool is_mobile_build();
    static bool is_headless();  // offscreen or dummy video driver
    bool has_touch_screen() const;
    Insets safe_area() const;          // canvas units
    std::string adapter_name() const;  // the GL renderer string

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
};

}  // namespace zumro
