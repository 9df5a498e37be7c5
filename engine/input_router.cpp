/*
 * Routes each input event through the node tree, then the controls, then the unhandled-input
 * nodes. The constructor hooks route into the tree; route calls _collect to flatten the tree into
 * lists before the second pass and again before the third. _hover and _holder outlive those lists,
 * so they are checked against fresh ones by pointer and serial before being used. _buttons decides
 * how long a holder keeps the pointer.
 */
#include "engine/input_router.h"

#include <algorithm>

#include "engine/scene_tree.h"
#include "engine/ui_control.h"

namespace zumro {

InputRouter::InputRouter(SceneTree& tree) : _tree(tree) {
    _tree.input_router = [this](InputEvent& e) { route(e); };
}

// The hook captures this, so it must go with the router. The tree has to outlive the router, since
// it is written to here.
InputRouter::~InputRouter() {
    _tree.input_router = nullptr;
}

// Walks the tree depth first, parents before children. Hidden controls go only into _all, while
// unhandled-input nodes are listed even when hidden.
void InputRouter::_collect() {
    _controls.clear();
    _all.clear();
    _unhandled_nodes.clear();
    size_t order = 0;
    struct Item {
        Node* n;
        int layer;
        bool shown;
    };
    std::vector<Item> stack{{_tree.root(), 0, true}};
    while (!stack.empty()) {
        Item it = stack.back();
        stack.pop_back();
        Node* n = it.n;
        // Skips the whole subtree, so the children of a node being deleted get nothing either.
        if (n->is_queued_for_deletion()) continue;
        int layer = n->layer == Node::INHERIT ? it.layer : n->layer;
        bool shown = it.shown && n->visible;
        if (auto* c = dynamic_cast<Control*>(n)) {
            _all.push_back({c, c->serial()});
            if (shown) _controls.push_back({c, layer, order++});
        }
        if (dynamic_cast<UnhandledInput*>(n)) _unhandled_nodes.push_back(n);
        auto& ch = n->children();
        // Pushed in reverse so that the first child is popped first, which gives tree order.
        for (size_t i = ch.size(); i-- > 0;) stack.push_back({ch[i].get(), layer, shown});
    }
    // Fresh places for the hit tests (code may have moved things since the frame).
    for (const Entry& e : _controls)
        if (e.c->is_top_level()) e.c->update_layout();
    // Stability keeps tree order within a layer: A, B, C on layers 0, 1, 0 become A, C, B, and
    // _hit, going from the back, tries B first.
    std::stable_sort(_controls.begin(), _controls.end(),
                     [](const Entry& a, const Entry& b) { return a.layer < b.layer; });
}

// r.ptr may dangle, so it is only compared; the serial is read from the live entry. It tells a new
// control at a reused address from the old one.
bool InputRouter::_shown(const Ref& r) const {
    if (!r.ptr) return false;
    return std::any_of(_controls.begin(), _controls.end(),
                       [&](const Entry& e) { return e.c == r.ptr && e.c->serial() == r.serial; });
}

bool InputRouter::_in_tree(const Ref& r) const {
    return r.ptr && std::any_of(_all.begin(), _all.end(),
                                [&](const Ref& a) { return a.ptr == r.ptr && a.serial == r.serial; });
}

// Only a control still in the tree is called, so _all must be fresh when this runs.
void InputRouter::_drop(Ref& r, bool hover) {
    if (_in_tree(r)) {
        if (hover)
            r.ptr->mouse_over_changed(false);
        else
            r.ptr->capture_lost();
    }
    r = {};
}

Control* InputRouter::hovered() const {
    return _hover.ptr;
}
Control* InputRouter::pointer_holder() const {
    return _holder.ptr;
}

Control* InputRouter::_hit(Vec2 p) const {
    for (size_t i = _controls.size(); i-- > 0;) {
        Control* c = _controls[i].c;
        if (c->mouse_filter != MouseFilter::IGNORE && c->has_global_point(p)) return c;
    }
    return nullptr;
}

// An IGNORE control is passed over but its parents are still asked. A STOP control ends the climb
// for all but the wheel, which goes on to outer controls until one handles it.
void InputRouter::_bubble(Control* from, InputEvent& e, bool wheel) {
    for (Control* c = from; c; c = c->parent_control()) {
        if (c->mouse_filter == MouseFilter::IGNORE) continue;
        c->gui_input(e);
        if (e.handled) return;
        if (!wheel && c->mouse_filter == MouseFilter::STOP) {
            e.handled = true;
            return;
        }
    }
}

void InputRouter::_set_hover(Control* c) {
    if (c == _hover.ptr) return;
    Ref old = _hover;
    // Set before the callbacks, so hovered() already gives the new control inside them.
    _hover = c ? Ref{c, c->serial()} : Ref{};
    if (old.ptr) old.ptr->mouse_over_changed(false);
    if (c) c->mouse_over_changed(true);
}

// Stands in for the button tracking of _widgets, which does not run when the first pass takes an
// event. Without it a holder would keep the pointer after its release.
void InputRouter::_release_bookkeeping(const InputEvent& e) {
    if (e.type != InputEvent::Type::MOUSE_BUTTON) return;
    uint32_t bit = 1u << (static_cast<int>(e.button) & 31);
    if (e.pressed) {
        _buttons |= bit;
        return;
    }
    _buttons &= ~bit;
    if (_buttons == 0 && _holder.ptr) {
        _collect();
        _drop(_holder, false);
    }
}

void InputRouter::_widgets(InputEvent& e) {
    using T = InputEvent::Type;
    // Comes before anything uses these pointers, as a control may have been freed since the last
    // event.
    if (_hover.ptr && !_shown(_hover)) _drop(_hover, true);
    if (_holder.ptr && !_shown(_holder)) _drop(_holder, false);
    switch (e.type) {
        case T::MOUSE_BUTTON: {
            uint32_t bit = 1u << (static_cast<int>(e.button) & 31);
            if (e.pressed) {
                if (_buttons & bit) {
                    // Its release never came (the window lost the focus): start afresh.
                    _buttons = 0;
                    _drop(_holder, false);
                }
                _buttons |= bit;
                // While one button holds a control, further presses go to it wherever the pointer
                // is.
                if (_holder.ptr) {
                    _bubble(_holder.ptr, e, false);
                    return;
                }
                Control* target = _hit(e.pos);
                if (!target) return;
                _holder = {target, target->serial()};
                if (target->focusable) target->grab_focus();
                _bubble(target, e, false);
                return;
            }
            _buttons &= ~bit;
            if (_holder.ptr) {
                Control* h = _holder.ptr;
                // The hold ends with the last button: with left and right down (2 + 8), releasing
                // right leaves 2 and the holder stays. It is cleared before the handlers run, so
                // they see no holder.
                if (_buttons == 0) _holder = {};
                _bubble(h, e, false);
            } else if (Control* target = _hit(e.pos)) {
                _bubble(target, e, false);
            }
            return;
        }
        case T::MOUSE_MOTION: {
            Control* over = _hit(e.pos);
            // Hover follows the pointer even during a hold, though the motion itself goes to the
            // holder.
            _set_hover(over);
            if (_holder.ptr)
                _bubble(_holder.ptr, e, false);
            else if (over)
                _bubble(over, e, false);
            return;
        }
        case T::MOUSE_WHEEL:
            if (Control* target = _hit(e.pos)) _bubble(target, e, true);
            return;
        case T::KEY:
            // Key events do not bubble, and a focused control that is hidden gets none.
            for (const Entry& en : _controls)
                if (en.c->has_focus()) {
                    en.c->gui_input(e);
                    return;
                }
            return;
        default:
            return;
    }
}

void InputRouter::_unhandled(InputEvent& e) {
    for (size_t i = _unhandled_nodes.size(); i-- > 0;) {
        // Frees wait for the end of the frame; a node already let go is not asked.
        Node* n = _unhandled_nodes[i];
        if (n->is_queued_for_deletion()) continue;
        if (auto* u = dynamic_cast<UnhandledInput*>(n)) u->unhandled_input(e);
        if (e.handled) return;
    }
}

void InputRouter::route(InputEvent& e) {
    _last_pass = 0;
    _tree.propagate_input(e);
    if (e.handled) {
        _last_pass = 1;
        _release_bookkeeping(e);
        return;
    }
    _collect();
    _widgets(e);
    if (e.handled) {
        _last_pass = 2;
        return;
    }
    // The handlers just run may have changed the tree, so the node list is rebuilt before it is
    // walked.
    _collect();
    _unhandled(e);
    if (e.handled) _last_pass = 3;
}

}  // namespace zumro
