// The tree of nodes and one frame's passes over it.
//
//   SceneTree tree;                       // owns a root Node
//   tree.root()->add_child(std::make_unique<Game>());
//   tree.feed_input(event);               // per event, top-most node first
//   tree.advance(dt_seconds);             // physics steps at the fixed rate, then process
//   tree.draw(canvas);
//   tree.end_frame();                     // deferred calls, then queued frees
//
// The fixed rate: physics_process runs every 1 / physics_hz seconds of frame
// time, at most `max_physics_steps` times a frame (the rest is dropped, so a
// stall never snowballs). `physics_fraction()` tells how far the present
// frame lies between the last physics tick and the next (0..1), for drawing
// moving things between ticks. Main thread only.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"

namespace zumro {

class Canvas;

// Drawn into the framebuffer before the canvas (the 3D layer). The loop asks
// it every frame; when it drew, the canvas goes on top without clearing.
// The node that owns it sets SceneTree::under_canvas while in the tree.
class UnderCanvas {
public:
    virtual ~UnderCanvas() = default;
    // Fills the framebuffer of fb_size device pixels; false when it drew nothing.
    virtual bool draw_under_canvas(glm::ivec2 fb_size) = 0;
};

class SceneTree {
public:
    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Node* root() { return _root.get(); }

    void feed_input(InputEvent& e);
    // Every node's input(), top-most first, until one marks it handled. This
    // is all feed_input does unless `input_router` takes over the passing on
    // (the widget layer's three passes, engine/input_router.h).
    void propagate_input(InputEvent& e);
    std::function<void(InputEvent&)> input_router;
    void advance(double dt);
    void draw(Canvas& canvas);
    void end_frame();

    double physics_hz = 60;
    int max_physics_steps = 8;
    double physics_fraction() const { return _fraction; }
    uint64_t frames() const { return _frames; }
    uint64_t physics_ticks() const { return _ticks; }

    void quit() { _quit = true; }
    bool quit_requested() const { return _quit; }

    // A node asks for the frame now being drawn to be saved as a PNG (a
    // relative path goes to the per-user data folder); with quit_after the
    // program ends once it is written. The loop that draws the tree does the
    // saving; when the file cannot be written it says why on stderr and the
    // program's exit status is not zero.
    void capture_frame(std::string path, bool quit_after) {
        _capture_path = std::move(path);
        _capture_then_quit = quit_after;
    }
    const std::string& capture_requested() const { return _capture_path; }
    bool capture_then_quit() const { return _capture_then_quit; }
    void clear_capture() {
        _capture_path.clear();
        _capture_then_quit = false;
    }

    UnderCanvas* under_canvas = nullptr;

    // Node's side.
    void queue_deferred(std::function<void()> fn) { _deferred.push_back(std::move(fn)); }
    void queue_free(Node* n) { _to_free.push_back(n); }
    void node_entered(Node* n) { _need_ready.push_back(n); }

private:
    void _run_ready();
    void _draw_node(Node* n, Canvas& c, const Xform2D& parent, int layer);
    std::unique_ptr<Node> _root;
    std::vector<std::function<void()>> _deferred;
    std::vector<Node*> _to_free;
    std::vector<Node*> _need_ready;
    double _acc = 0;
    double _fraction = 0;
    uint64_t _frames = 0, _ticks = 0;
    bool _quit = false;
    std::string _capture_path;
    bool _capture_then_quit = false;
};

}  // namespace zumro
