// Input in three passes, each ending where an event is marked handled:
//
//   1. first pass: every node's input(), top-most first (a list's own
//      drag-scroll, an overlay that watches touches, a cutscene's keys);
//   2. widgets: pointer events go to the top-most control under the pointer
//      (or to the one holding the pointer since a press) and bubble to its
//      parent controls; key events go to the control with the keyboard focus;
//   3. unhandled input: nodes that also derive from UnhandledInput, top-most
//      first (menu keys, game keys).
//
//   SceneTree tree;
//   InputRouter router(tree);       // installs itself; tree.feed_input now runs the three passes
//   class Menu : public Node, public UnhandledInput {
//       void unhandled_input(InputEvent& e) override { if (e.type == ...) e.handled = true; }
//   };
//
// Top-most means drawn last: the highest canvas layer, then the later node
// in the tree. Events keep what the input layer put in them: key repeats,
// the touch index, and `emulated` on mouse events made from a touch.
// Widgets take no TOUCH events, only those mouse events, so a tap is
// handled once. A control that was freed or hidden is dropped from the
// hover and the pointer hold before the next event (one still in the tree is
// told through capture_lost); so is the holder when the first pass takes the
// release. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/input.h"

namespace zumro {

class Control;
class Node;
class SceneTree;

class UnhandledInput {
public:
    virtual ~UnhandledInput() = default;
    virtual void unhandled_input(InputEvent& e) = 0;
};

class InputRouter {
public:
    explicit InputRouter(SceneTree& tree);
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    void route(InputEvent& e);

    // The control under the pointer and the one holding it (null for none).
    Control* hovered() const;
    Control* pointer_holder() const;

    // Which pass took the last event: 0 none, 1, 2 or 3.
    int last_pass() const { return _last_pass; }

private:
    struct Ref {
        Control* ptr = nullptr;
        uint64_t serial = 0;
    };
    struct Entry {
        Control* c;
        int layer;
        size_t order;
    };
    void _collect();
    bool _shown(const Ref& r) const;
    bool _in_tree(const Ref& r) const;
    void _drop(Ref& r, bool hover);
    void _release_bookkeeping(const InputEvent& e);
    Control* _hit(Vec2 p) const;
    void _bubble(Control* from, InputEvent& e, bool wheel);
    void _set_hover(Control* c);
    void _widgets(InputEvent& e);
    void _unhandled(InputEvent& e);

    SceneTree& _tree;
    std::vector<Entry> _controls;  // shown ones, in drawing order, bottom first
    std::vector<Ref> _all;         // every control in the tree, shown or not
    std::vector<Node*> _unhandled_nodes;
    Ref _hover, _holder;
    uint32_t _buttons = 0;  // mouse buttons held, as the widget pass saw them
    int _last_pass = 0;
};

}  // namespace zumro
