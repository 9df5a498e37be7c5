// Input events in the game's own terms, and the held-key state.
//
// Positions are in design-canvas units (the same as screen layers). Keys are
// physical (USB usage numbers, layout-independent). Every touch is reported
// as a TOUCH event and, for the first finger, also as mouse events marked
// `emulated`, so that menus work with either. A finger keeps its touch index
// from press to release: the lowest index free when it went down, so other
// fingers lifting never renumber it. The phone's back request is its
// own BACK event; Escape on a desktop stays a KEY event. Losing the focus
// (or, on a phone, going to the background) releases everything held and
// is reported as FOCUS_LOST, so a game can pause and save. A node that uses an
// event sets `handled`, and the tree stops passing it on.
//
//   Input in;  in.feed(sdl_event, mapping, out_events);  // Window does this
//   if (in.is_key_pressed(Key::LEFT)) ...
//
// Main thread only.
#pragma once

#include <SDL2/SDL_events.h>

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <vector>

#include "engine/xform2d.h"

namespace zumro {

// Physical keys; the values are the USB usage numbers (as SDL scancodes).
// clang-format off
enum class Key : int {
    UNKNOWN = 0,
    A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    NUM_1 = 30, NUM_2, NUM_3, NUM_4, NUM_5, NUM_6, NUM_7, NUM_8, NUM_9, NUM_0,
    ENTER = 40, ESCAPE = 41, BACKSPACE = 42, TAB = 43, SPACE = 44,
    MINUS = 45, EQUALS = 46,
    F1 = 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    PAGE_UP = 75, PAGE_DOWN = 78,
    RIGHT = 79, LEFT = 80, DOWN = 81, UP = 82,
    KP_ENTER = 88,
    LCTRL = 224, LSHIFT = 225, LALT = 226, RCTRL = 228, RSHIFT = 229, RALT = 230,
    AC_BACK = 270,
};
// clang-format on

enum class MouseButton : int { NONE = 0, LEFT = 1, MIDDLE = 2, RIGHT = 3 };

struct InputEvent {
    enum class Type : uint8_t {
        KEY,
        MOUSE_BUTTON,
        MOUSE_MOTION,
        MOUSE_WHEEL,
        TOUCH,
        TOUCH_DRAG,
        BACK,
        QUIT,
        RESIZED,
        FOCUS_LOST  // the window lost the keyboard focus, or the app goes to the background
    };
    Type type = Type::KEY;
    bool pressed = false;  // KEY, MOUSE_BUTTON, TOUCH
    bool repeat = false;   // KEY held down by the system's key repeat
    Key key = Key::UNKNOWN;
    MouseButton button = MouseButton::NONE;
    Vec2 pos{0, 0};         // canvas units: pointer or touch point
    Vec2 relative{0, 0};    // MOUSE_MOTION, TOUCH_DRAG
    Vec2 wheel{0, 0};       // MOUSE_WHEEL: +y away from the user
    int finger = 0;         // TOUCH, TOUCH_DRAG: 0 for the first finger down
    bool emulated = false;  // a mouse event made from a touch
    bool handled = false;
    // TOUCH, TOUCH_DRAG: bit i set for each touch index down after this
    // event, so a listener can drop fingers whose release it never saw.
    uint32_t fingers_down = 0;
};

// How window pixels map to the design canvas.
struct ViewMapping {
    Vec2 window_size{1280, 720};  // in SDL window coordinates
    Vec2 viewport{1280, 720};     // design canvas units
    Vec2 to_canvas(Vec2 window_px) const {
        return {window_px.x * viewport.x / std::max(1.0f, window_size.x),
                window_px.y * viewport.y / std::max(1.0f, window_size.y)};
    }
};

class Input {
public:
    // Turns one SDL event into zero or more of ours, appended to `out`.
    void feed(const SDL_Event& e, const ViewMapping& map, std::vector<InputEvent>& out);

    bool is_key_pressed(Key k) const {
        int i = static_cast<int>(k);
        return i > 0 && i < KEYS && _keys[static_cast<size_t>(i)];
    }
    bool is_mouse_pressed(MouseButton b) const { return (_buttons >> static_cast<int>(b)) & 1u; }
    Vec2 mouse_position() const { return _mouse; }
    // Fingers held now (canvas units), in the order they went down.
    const std::vector<std::pair<int64_t, Vec2>>& touches() const { return _touches; }
    void release_all();  // focus lost: nothing stays held

private:
    static constexpr int KEYS = 512;
    std::bitset<KEYS> _keys;
    uint32_t _buttons = 0;
    Vec2 _mouse{0, 0};
    std::vector<std::pair<int64_t, Vec2>> _touches;  // SDL finger id -> position
    std::vector<int> _touch_index;                   // the touch index of each of _touches
    int64_t _primary_finger = -1;
};

}  // namespace zumro
