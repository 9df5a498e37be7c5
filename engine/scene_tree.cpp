/*
 * Owns the node tree and drives each frame's passes over it. Nodes queue ready requests, deferred
 * calls and frees here; the passes drain those queues at fixed points, so a queued free waits
 * until end_frame(), when no walk is under way. advance() belongs before draw(): it readies new
 * nodes and sets the fraction used for drawing between ticks.
 */
#include "engine/scene_tree.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/canvas.h"

namespace zumro {

SceneTree::SceneTree() : _root(std::make_unique<Node>()) {
    _root->name = "root";
    _root->_enter(this);
}

// _root is declared before the queues, so default destruction would take them first; resetting it
// here keeps them alive for nodes that still push to them.
SceneTree::~SceneTree() {
    // Nodes may queue work while leaving; none of it runs any more.
    _root.reset();
}

void SceneTree::_run_ready() {
    if (_need_ready.empty()) return;
    // The list serves only as a flag: the walk starts at the root and finds new nodes by
    // _ready_done.
    _need_ready.clear();
    // Children before their parent; a ready() that adds nodes gets them
    // readied in the same pass.
    for (int round = 0; round < 8; ++round) {
        std::vector<Node*> order;
        std::vector<std::pair<Node*, size_t>> stack{{_root.get(), 0}};
        while (!stack.empty()) {
            auto& [n, i] = stack.back();
            if (i < n->_children.size()) {
                // Fetch the child and advance i before the push, which may reallocate the stack
                // and invalidate both references.
                Node* c = n->_children[i++].get();
                stack.emplace_back(c, 0);
            } else {
                if (!n->_ready_done) order.push_back(n);
                stack.pop_back();
            }
        }
        if (order.empty()) break;
        for (Node* n : order) {
            n->_ready_done = true;
            n->ready();
        }
        if (_need_ready.empty()) break;
        _need_ready.clear();
    }
}

namespace {
void walk_pre(Node* n, const std::function<void(Node*)>& fn) {
    fn(n);
    for (size_t i = 0; i < n->children().size(); ++i) walk_pre(n->children()[i].get(), fn);
}
bool walk_input(Node* n, InputEvent& e) {
    // Last child first, and children before their parent: the reverse of the order in which
    // _draw_node visits them.
    for (size_t i = n->children().size(); i-- > 0;) {
        if (i >= n->children().size()) continue;
        if (walk_input(n->children()[i].get(), e)) return true;
    }
    if (!n->is_queued_for_deletion()) n->input(e);
    return e.handled;
}
}  // namespace

void SceneTree::_draw_node(Node* n, Canvas& c, const Xform2D& parent, int layer) {
    if (!n->visible) return;
    Xform2D g = parent * n->transform;
    int L = n->layer == Node::INHERIT ? layer : n->layer;
    c.set_layer(L);
    if (n->keep_drawing) {
        if (!n->_kept || n->_redraw || n->_kept->atlas_epoch != c.atlas().epoch()) {
            if (!n->_kept) n->_kept = std::make_unique<DrawRecording>();
            c.begin_recording(*n->_kept, g.scale_factor());
            n->draw(c);
            c.end_recording();
            n->_redraw = false;
        }
        // Moving the node needs no new recording, as the replay gets the present transform.
        c.replay(*n->_kept, g);
    } else {
        c.set_base_transform(g);
        n->draw(c);
    }
    for (size_t i = 0; i < n->children().size(); ++i) _draw_node(n->children()[i].get(), c, g, L);
}

void SceneTree::feed_input(InputEvent& e) {
    _run_ready();
    if (e.type == InputEvent::Type::QUIT) _quit = true;
    if (input_router)
        input_router(e);
    else
        propagate_input(e);
}

void SceneTree::propagate_input(InputEvent& e) {
    walk_input(_root.get(), e);
}

void SceneTree::advance(double dt) {
    _run_ready();
    if (dt < 0) dt = 0;
    double step = physics_hz > 0 ? 1.0 / physics_hz : 1.0 / 60;
    _acc += dt;
    int steps = 0;
    // At 60 Hz, from an empty _acc, a dt of 0.21 s is 12.6 steps: 8 run, 4.6 remain, and fmod
    // keeps 0.6, which becomes the fraction.
    while (_acc >= step && steps < max_physics_steps) {
        walk_pre(_root.get(), [&](Node* n) { n->physics_process(step); });
        _acc -= step;
        ++steps;
        ++_ticks;
        _run_ready();
    }
    if (_acc >= step) _acc = std::fmod(_acc, step);  // dropped: a stall must not snowball
    _fraction = std::clamp(_acc / step, 0.0, 1.0);
    walk_pre(_root.get(), [&](Node* n) { n->process(dt); });
    _run_ready();
}

void SceneTree::draw(Canvas& canvas) {
    _draw_node(_root.get(), canvas, Xform2D(), Canvas::WORLD_LAYER);
    canvas.set_base_transform(Xform2D());
    canvas.set_layer(Canvas::WORLD_LAYER);
}

void SceneTree::end_frame() {
    for (int round = 0; round < 8 && !_deferred.empty(); ++round) {
        // Taken out as a batch because a call may queue more. Those run in the next round; what is
        // left after 8 rounds waits for the next frame.
        auto batch = std::move(_deferred);
        _deferred.clear();
        for (auto& fn : batch) fn();
    }
    if (!_to_free.empty()) {
        std::unordered_set<Node*> queued(_to_free.begin(), _to_free.end());
        std::vector<Node*> tops;
        for (Node* n : _to_free) {
            bool covered = false;
            // A node below another queued node dies with that ancestor, so only the topmost ones
            // are removed.
            for (Node* p = n->get_parent(); p; p = p->get_parent())
                if (queued.count(p)) covered = true;
            if (!covered) tops.push_back(n);
        }
        _to_free.clear();
        for (Node* n : tops)
            if (Node* p = n->get_parent()) p->remove_child(n);  // the returned owner dies here
    }
    ++_frames;
}

}  // namespace zumro
