/*
 * Opens an SDL window with a GL context, turns SDL's events into engine input and works out the
 * sizes a frame is drawn at. The drawable's size in pixels is the root of the size arithmetic:
 * fit_viewport() turns it into canvas units, and render_size() and pixel_scale() follow from that.
 * A frame runs through begin_frame_target(), the drawing, end_frame_target() and present(), with
 * _offscreen_used carrying the choice of target from the first call to the second. Sizes are asked
 * of SDL anew on each call, so a resize needs no bookkeeping here.
 */
#include "engine/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace zumro {

std::unique_ptr<Window> Window::open(const WindowOptions& opt, std::string* reason) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
        if (reason) *reason = why;
        return nullptr;
    };
    // We make mouse events from touches ourselves (marked as emulated).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // A failure here returns before a Window exists, so the destructor's SDL_QuitSubSystem runs
    // only for an init that succeeded.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("video: ") + SDL_GetError());
    // Mobile builds ask for OpenGL ES 3.0, others for a 3.3 core context. SDL reads these
    // attributes when it creates the window and context, so they have to be set before both.
    bool gles = is_mobile_build();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opt.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<Window> w(new Window());
    w->_opt = opt;
    w->_win = SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt.width,
                               opt.height, flags);
    // From here on, returning early destroys w, and its destructor undoes whatever was set up. The
    // error text is built before that clean-up can change it.
    if (!w->_win) return fail(std::string("window: ") + SDL_GetError());
    w->_ctx = SDL_GL_CreateContext(w->_win);
    if (!w->_ctx) return fail(std::string("GL context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(w->_win, w->_ctx);
    SDL_GL_SetSwapInterval(opt.vsync && !is_headless() ? 1 : 0);
    // The backend needs a current GL context, so this comes after SDL_GL_MakeCurrent.
    ImageResult r = w->_gl->init(gles);
    if (!r.ok) return fail(r.reason);
    return w;
}

Window::~Window() {
    // The backend's GL objects go while the context is still current.
    _gl.reset();
    if (_ctx) _offscreen.release();
    // The context goes before the window it was made for.
    if (_ctx) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_ctx));
    if (_win) SDL_DestroyWindow(_win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::poll(std::vector<InputEvent>& out) {
    SDL_Event e;
    // One mapping serves the whole batch. It starts from the window size, not the drawable size,
    // because SDL reports the mouse in window coordinates.
    ViewMapping map = view_mapping();
    while (SDL_PollEvent(&e)) {
        size_t before = out.size();
        _input.feed(e, map, out);
        for (size_t i = before; i < out.size(); ++i) {
            // The flag is not reset, so once a quit was seen later polls return false too. The
            // loop still drains the remaining events.
            if (out[i].type == InputEvent::Type::QUIT) _quit = true;
        }
    }
    return !_quit;
}

void Window::present() {
    SDL_GL_SwapWindow(_win);
}

void Window::set_fullscreen(bool on) {
    SDL_SetWindowFullscreen(_win, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::is_fullscreen() const {
    return (SDL_GetWindowFlags(_win) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

glm::ivec2 Window::drawable_size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_win, &w, &h);
    return {w, h};
}

glm::ivec2 Window::window_size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_win, &w, &h);
    return {w, h};
}

Vec2 Window::fit_viewport(Vec2 design, glm::ivec2 px) {
    // A minimised window can have no pixels; returning the design size avoids dividing by zero.
    if (px.x <= 0 || px.y <= 0 || design.x <= 0 || design.y <= 0) return design;
    // The smaller ratio keeps the whole design visible and the other axis grows. With a 1280 x 720
    // design, 2560 x 1080 pixels give min(2, 1.5) = 1.5 and a viewport of about 1706.7 x 720.
    float scale = std::min(px.x / design.x, px.y / design.y);
    return {px.x / scale, px.y / scale};
}

glm::ivec2 Window::render_size() const {
    glm::ivec2 px = drawable_size();
    if (_stretch == Stretch::CANVAS_ITEMS) return px;
    Vec2 vp = viewport();
    // Rounded to whole pixels: the 1706.7 x 720 viewport is drawn at 1707 x 720.
    glm::ivec2 own{static_cast<int>(std::lround(vp.x)), static_cast<int>(std::lround(vp.y))};
    return own.x > 0 && own.y > 0 ? own : px;
}

glm::ivec2 Window::begin_frame_target() {
    glm::ivec2 px = drawable_size(), want = render_size();
    // The offscreen picture is used only when the sizes differ and it could be bound; otherwise
    // the frame goes straight to the window at its full size.
    _offscreen_used = want != px && _offscreen.begin(want);
    return _offscreen_used ? want : px;
}

void Window::end_frame_target() {
    if (_offscreen_used) _offscreen.end(drawable_size());
    _offscreen_used = false;
}

float Window::pixel_scale() const {
    glm::ivec2 px = render_size();
    Vec2 vp = viewport();
    return vp.y > 0 ? px.y / vp.y : 1.0f;
}

bool Window::is_mobile_build() {
#if defined(__ANDROID__) || defined(ZUMRO_MOBILE)
    return true;
#else
    return false;
#endif
}

bool Window::is_headless() {
    const char* d = SDL_GetCurrentVideoDriver();
    // SDL names no driver before video is initialised, so an earlier call goes by the environment
    // variable.
    if (!d) d = std::getenv("SDL_VIDEODRIVER");
    return d && (std::strcmp(d, "offscreen") == 0 || std::strcmp(d, "dummy") == 0);
}

bool Window::has_touch_screen() const {
    for (int i = 0, n = SDL_GetNumTouchDevices(); i < n; ++i) {
        // Direct devices are touch screens; trackpads report an indirect type and do not count.
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    }
    return false;
}

Insets Window::safe_area() const {
    // SDL 2 reports no display cut-outs; desktops have none.
    return {};
}

std::string Window::adapter_name() const {
    return current_adapter_name();
}

std::string Window::current_adapter_name() {
    if (!SDL_GL_GetCurrentContext()) return "";
    const GLubyte* r = glGetString(GL_RENDERER);
    return r ? reinterpret_cast<const char*>(r) : "";
}

std::string Window::device_name() {
    const char* p = SDL_GetPlatform();
    return p ? p : "";
}

Image Window::capture() const {
    // Reads at the window's pixel size, not render_size(), so a stretched frame has to be on the
    // window already.
    glm::ivec2 px = drawable_size();
    return _gl->read_pixels(px.x, px.y);
}

}  // namespace zumro
