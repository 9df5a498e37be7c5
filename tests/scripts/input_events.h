// Input events as the input layer makes them, for tests that feed a tree.
//
//   tree.feed_input(test::key_event(Key::DOWN));
//   tree.feed_input(test::touch_event(0, true, {900, 400}));
//   tree.feed_input(test::mouse_button_event(true, {900, 400}, true));   // a touch's mouse copy
#pragma once

#include "engine/input.h"

namespace zumro::test {

// Builds single input events by filling in just the fields that matter for their type and leaving
// the rest at InputEvent's defaults. Nothing is remembered between calls, so a test must itself
// send press, moves and release in order and with the same finger.
inline InputEvent key_event(Key k, bool pressed = true, bool repeat = false) {
    InputEvent e;
    e.type = InputEvent::Type::KEY;
    e.pressed = pressed;
    e.repeat = repeat;
    e.key = k;
    return e;
}

inline InputEvent touch_event(int finger, bool down, Vec2 p) {
    InputEvent e;
    e.type = InputEvent::Type::TOUCH;
    e.pressed = down;
    e.finger = finger;
    e.pos = p;
    return e;
}

// relative is not worked out from earlier positions; code that reads it sees (0, 1) unless the
// test passes the real step.
inline InputEvent touch_drag_event(int finger, Vec2 p, Vec2 relative = {0, 1}) {
    InputEvent e;
    e.type = InputEvent::Type::TOUCH_DRAG;
    e.finger = finger;
    e.pos = p;
    e.relative = relative;
    return e;
}

// Always the left button; emulated marks the copy of a touch, as opposed to a real mouse.
inline InputEvent mouse_button_event(bool down, Vec2 p, bool emulated = false) {
    InputEvent e;
    e.type = InputEvent::Type::MOUSE_BUTTON;
    e.button = MouseButton::LEFT;
    e.pressed = down;
    e.pos = p;
    e.emulated = emulated;
    return e;
}

inline InputEvent mouse_motion_event(Vec2 p, Vec2 relative = {0, 1}, bool emulated = false) {
    InputEvent e;
    e.type = InputEvent::Type::MOUSE_MOTION;
    e.pos = p;
    e.relative = relative;
    e.emulated = emulated;
    return e;
}

}  // namespace zumro::test
