// A node of the scene tree: owns its children, gets called every frame, at
// the fixed physics rate, for input and for drawing.
//
//   class Hud : public Node {
//       void ready() override { ... }                 // once, after entering the tree
//       void process(double dt) override { ... }      // every frame, seconds
//       void physics_process(double dt) override { }  // fixed rate (SceneTree::physics_hz)
//       void input(InputEvent& e) override { if (...) e.handled = true; }
//       void draw(Canvas& c) override { c.draw_rect(...); }
//   };
//   Hud* hud = parent->add_child(std::make_unique<Hud>());
//   hud->queue_free();                                 // released at the end of the frame
//   hud->call_deferred([=] { ... });                   // runs at the end of the frame
//
// Order: children are called after their parent for ready (children first,
// like a build that finishes from the leaves), process, physics and draw; input
// goes the other way (last drawn = on top = first asked) and stops at an event
// marked handled. A node's `transform` places its drawing and its children's;
// inside draw() Canvas::set_transform/reset_transform work relative to it.
// `layer` sends the node's drawing (and its children's, unless they set their
// own) to that canvas layer. With `keep_drawing` the node's draw() runs once
// (and again after queue_redraw()); the kept primitives are shown every frame
// through the node's current transform, so a large static picture costs only
// a copy. Lights, views and the colour multiplier are not kept. Main thread
// only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/xform2d.h"

namespace zumro {

class Canvas;
class SceneTree;
struct DrawRecording;

class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    virtual void ready() {}
    virtual void process(double) {}
    virtual void physics_process(double) {}
    virtual void input(InputEvent&) {}
    virtual void draw(Canvas&) {}
    virtual void exit_tree() {}  // before leaving the tree (freed or removed)

    template <class T>
    T* add_child(std::unique_ptr<T> child) {
        T* raw = child.get();
        _add_child(std::unique_ptr<Node>(std::move(child)));
        return raw;
    }
    // Detaches a child and hands it back (null when it is not ours).
    std::unique_ptr<Node> remove_child(Node* child);
    const std::vector<std::unique_ptr<Node>>& children() const { return _children; }
    Node* get_parent() const { return _parent; }
    SceneTree* get_tree() const { return _tree; }
    bool is_inside_tree() const { return _tree != nullptr; }

    void queue_free();
    bool is_queued_for_deletion() const { return _queued_free; }
    void call_deferred(std::function<void()> fn);

    std::string name;
    Xform2D transform;
    bool visible = true;  // hidden nodes and their children are not drawn
    static constexpr int INHERIT = -1000000;
    int layer = INHERIT;

    bool keep_drawing = false;
    void queue_redraw() { _redraw = true; }

    Xform2D global_transform() const;

private:
    friend class SceneTree;
    void _add_child(std::unique_ptr<Node> child);
    void _enter(SceneTree* tree);
    void _leave();

    std::vector<std::unique_ptr<Node>> _children;
    Node* _parent = nullptr;
    SceneTree* _tree = nullptr;
    bool _queued_free = false;
    bool _ready_done = false;
    bool _redraw = true;
    std::unique_ptr<DrawRecording> _kept;
    std::vector<std::function<void()>> _pending_deferred;  // queued before entering a tree
};

}  // namespace zumro
