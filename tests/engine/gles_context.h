// A hidden window with an OpenGL ES 3.0 context (Mesa's, under
// SDL_VIDEODRIVER=offscreen), current while the value lives: where the
// phone build's shader text is compiled and drawn by the picture tests.
//
//   test::GlesContext gles(1280, 720);
//   ASSERT_TRUE(gles.has_window()) << gles.why();
//   if (!gles.ok()) GTEST_SKIP() << gles.why();
#pragma once

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

namespace zumro::test {

class GlesContext {
public:
    GlesContext(int w, int h) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            _why = SDL_GetError();
            return;
        }
        _video = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        _win = SDL_CreateWindow("gles", 0, 0, w, h, SDL_WINDOW_OPENGL);
        if (!_win) {
            _why = SDL_GetError();
            return;
        }
        _ctx = SDL_GL_CreateContext(_win);
        if (!_ctx) _why = std::string("no OpenGL ES context here: ") + SDL_GetError();
    }
    ~GlesContext() {
        if (_ctx) SDL_GL_DeleteContext(_ctx);
        if (_win) SDL_DestroyWindow(_win);
        if (_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    GlesContext(const GlesContext&) = delete;
    GlesContext& operator=(const GlesContext&) = delete;

    bool has_window() const { return _win != nullptr; }
    bool ok() const { return _ctx != nullptr; }
    const std::string& why() const { return _why; }

private:
    bool _video = false;
    SDL_Window* _win = nullptr;
    SDL_GLContext _ctx = nullptr;
    std::string _why;
};

}  // namespace zumro::test
