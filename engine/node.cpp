/*
 * Moves nodes in and out of a scene tree while keeping their parent, tree and child links in step.
 * Attaching under a parent that is in a tree enters the whole subtree, parent first; removal and
 * destruction leave it children first. Work deferred before entry waits in the node until then.
 */
#include "engine/node.h"

#include <algorithm>

#include "engine/canvas.h"
#include "engine/scene_tree.h"

namespace zumro {

Node::Node() = default;

Node::~Node() {
    if (_tree) _leave();
    _children.clear();
}

void Node::_add_child(std::unique_ptr<Node> child) {
    if (!child) return;
    if (child->_parent) return;  // owned elsewhere: a caller's fault, ignored
    child->_parent = this;
    Node* raw = child.get();
    _children.push_back(std::move(child));
    if (_tree) raw->_enter(_tree);
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    auto it = std::find_if(_children.begin(), _children.end(), [&](auto& c) { return c.get() == child; });
    if (it == _children.end()) return nullptr;
    std::unique_ptr<Node> out = std::move(*it);
    _children.erase(it);
    // Runs while _parent is still set, so exit_tree() can reach the parent, whose child list no
    // longer holds this node.
    if (out->_tree) out->_leave();
    out->_parent = nullptr;
    return out;
}

void Node::_enter(SceneTree* tree) {
    _tree = tree;
    _ready_done = false;
    tree->node_entered(this);
    for (auto& fn : _pending_deferred) tree->queue_deferred(std::move(fn));
    _pending_deferred.clear();
    for (auto& c : _children) c->_enter(tree);
}

void Node::_leave() {
    for (auto& c : _children) c->_leave();
    exit_tree();
    _tree = nullptr;
}

void Node::queue_free() {
    // A node without a parent is ignored, as is a second call.
    if (_queued_free || !_tree || !_parent) return;
    _queued_free = true;
    _tree->queue_free(this);
}

void Node::call_deferred(std::function<void()> fn) {
    if (!fn) return;
    if (_tree)
        _tree->queue_deferred(std::move(fn));
    else
        _pending_deferred.push_back(std::move(fn));
}

Xform2D Node::global_transform() const {
    Xform2D x = transform;
    for (Node* p = _parent; p; p = p->_parent) x = p->transform * x;
    return x;
}

}  // namespace zumro
