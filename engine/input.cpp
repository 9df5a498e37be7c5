/*
 * Turns each SDL event into zero, one or two InputEvents and keeps the held state that the queries
 * in the header read. The state is updated before the matching event is appended, except that a
 * lifted finger is forgotten only after its events are out. Real mouse events and those made from
 * the primary finger share _buttons and _mouse. _touches and _touch_index run in parallel, so
 * every insertion and removal must touch both.
 */
#include "engine/input.h"

#include <algorithm>

namespace zumro {

// Appends no release events; listeners learn of it from the FOCUS_LOST that feed sends next.
// Fingers still on the glass become unknown, so their later motion and release are ignored until
// they go down again. _mouse keeps its last position.
void Input::release_all() {
    _keys.reset();
    _buttons = 0;
    _touches.clear();
    _touch_index.clear();
    _primary_finger = -1;
}

void Input::feed(const SDL_Event& e, const ViewMapping& map, std::vector<InputEvent>& out) {
    InputEvent ev;
    switch (e.type) {
        case SDL_QUIT:
            ev.type = InputEvent::Type::QUIT;
            out.push_back(ev);
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                ev.type = InputEvent::Type::RESIZED;
                out.push_back(ev);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                release_all();
                ev.type = InputEvent::Type::FOCUS_LOST;
                out.push_back(ev);
            }
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            release_all();
            ev.type = InputEvent::Type::FOCUS_LOST;
            out.push_back(ev);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int sc = static_cast<int>(e.key.keysym.scancode);
            bool down = e.type == SDL_KEYDOWN;
            // Returning before _keys is written means is_key_pressed never reports AC_BACK as
            // held. A key-up or a repeat produces no event.
            if (sc == static_cast<int>(Key::AC_BACK)) {
                // The phone's back button is a request, not a key.
                if (down && !e.key.repeat) {
                    ev.type = InputEvent::Type::BACK;
                    ev.pressed = true;
                    out.push_back(ev);
                }
                return;
            }
            // Scancode 0 and codes past the bitset are not stored, but their KEY event still goes
            // out.
            if (sc > 0 && sc < KEYS) _keys[static_cast<size_t>(sc)] = down;
            ev.type = InputEvent::Type::KEY;
            ev.key = static_cast<Key>(sc);
            ev.pressed = down;
            ev.repeat = e.key.repeat != 0;
            out.push_back(ev);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;  // we make our own from touches
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            int b = e.button.button;
            // Keeps the shift inside the 32-bit mask. The bit number is the button number, so LEFT
            // (1) is mask 2.
            if (b >= 1 && b <= 31) {
                if (down)
                    _buttons |= 1u << b;
                else
                    _buttons &= ~(1u << b);
            }
            ev.type = InputEvent::Type::MOUSE_BUTTON;
            ev.button = static_cast<MouseButton>(b);
            ev.pressed = down;
            // With a window 1920 wide and a viewport of 1280, x = 960 becomes 640.
            ev.pos = map.to_canvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            _mouse = ev.pos;
            out.push_back(ev);
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            ev.type = InputEvent::Type::MOUSE_MOTION;
            ev.pos = map.to_canvas({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            // The mapping only scales and adds no offset, so it is right for a distance as well as
            // for a point.
            ev.relative =
                map.to_canvas({static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)});
            _mouse = ev.pos;
            out.push_back(ev);
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            ev.type = InputEvent::Type::MOUSE_WHEEL;
            float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            ev.wheel = Vec2(e.wheel.preciseX, e.wheel.preciseY) * dir;
            // The wheel event takes the last known pointer position, from a mouse or a primary
            // finger.
            ev.pos = _mouse;
            out.push_back(ev);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
            // SDL gives finger positions as fractions of the window, so they scale by the viewport
            // alone: (0.5, 0.5) on 1280 by 720 is (640, 360).
            Vec2 p = Vec2(e.tfinger.x, e.tfinger.y) * map.viewport;
            auto it = std::find_if(_touches.begin(), _touches.end(), [&](auto& t) { return t.first == id; });
            if (e.type == SDL_FINGERDOWN) {
                if (it == _touches.end()) {
                    // With indices 0, 1 and 2 down, lifting 0 leaves {1, 2}, and the next finger
                    // gets 0 again.
                    int free_index = 0;
                    while (std::find(_touch_index.begin(), _touch_index.end(), free_index) !=
                           _touch_index.end())
                        ++free_index;
                    _touches.emplace_back(id, p);
                    _touch_index.push_back(free_index);
                    it = _touches.end() - 1;
                }
                // Only a finger going down can become primary. When the primary lifts, those still
                // down are not promoted, so the emulated pointer never jumps to another finger.
                if (_primary_finger < 0) _primary_finger = id;
            } else if (it == _touches.end()) {
                return;  // a finger we never saw go down
            }
            size_t slot = static_cast<size_t>(it - _touches.begin());
            // Must be taken before the stored position is overwritten. For a new finger it is
            // zero, as p was just stored.
            Vec2 rel = p - it->second;
            it->second = p;
            ev.pos = p;
            ev.finger = _touch_index[slot];
            // The lifting finger is still listed here, so it is left out by hand: with 0, 1 and 2
            // down and 1 lifting, the mask is 1 + 4 = 5.
            for (size_t i = 0; i < _touch_index.size(); ++i) {
                bool lifting = e.type == SDL_FINGERUP && i == slot;
                if (!lifting && _touch_index[i] < 32) ev.fingers_down |= 1u << _touch_index[i];
            }
            if (e.type == SDL_FINGERMOTION) {
                ev.type = InputEvent::Type::TOUCH_DRAG;
                ev.relative = rel;
            } else {
                ev.type = InputEvent::Type::TOUCH;
                ev.pressed = e.type == SDL_FINGERDOWN;
            }
            out.push_back(ev);
            // The emulated event follows its touch event in `out`.
            if (id == _primary_finger) {
                InputEvent m;
                m.emulated = true;
                m.pos = p;
                if (e.type == SDL_FINGERMOTION) {
                    m.type = InputEvent::Type::MOUSE_MOTION;
                    m.relative = rel;
                } else {
                    m.type = InputEvent::Type::MOUSE_BUTTON;
                    m.button = MouseButton::LEFT;
                    m.pressed = e.type == SDL_FINGERDOWN;
                    if (m.pressed)
                        _buttons |= 1u << 1;
                    else
                        _buttons &= ~(1u << 1);
                }
                _mouse = p;
                out.push_back(m);
            }
            if (e.type == SDL_FINGERUP) {
                // Erased last, because slot and the index were needed above.
                _touches.erase(_touches.begin() + static_cast<std::ptrdiff_t>(slot));
                _touch_index.erase(_touch_index.begin() + static_cast<std::ptrdiff_t>(slot));
                if (id == _primary_finger) _primary_finger = -1;
            }
            return;
        }
        default:
            return;
    }
}

}  // namespace zumro
