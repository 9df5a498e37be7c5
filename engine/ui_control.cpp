/*
 * Places controls and answers where they are, how opaque and how clipped. Layout runs downwards:
 * update_layout() sizes a control, _layout_self() builds its transform and calls the virtual
 * layout_children(), and layout_child() repeats this for each child. Clip and opacity queries walk
 * up the parent controls instead.
 */
#include "engine/ui_control.h"

#include <algorithm>

#include "engine/scene_tree.h"

namespace zumro {

namespace {
uint64_t next_serial = 1;

// Walks the whole subtree, so that grab_focus() leaves no other control in the tree focused.
void clear_focus(Node* n) {
    if (auto* c = dynamic_cast<Control*>(n)) c->release_focus();
    for (auto& ch : n->children()) clear_focus(ch.get());
}
}  // namespace

Control::Control() : _serial(next_serial++) {}

Control* Control::parent_control() const {
    return dynamic_cast<Control*>(get_parent());
}

void Control::update_layout(Vec2 parent_size) {
    _parent_size = parent_size;
    if (anchored) {
        // In a parent 800 wide, anchors 0.5 and 1 with offsets 10 and -10 span x = 410 to 790, a
        // width of 380.
        position = parent_size * Vec2(anchors.left, anchors.top) + Vec2(offsets.left, offsets.top);
        Vec2 end = parent_size * Vec2(anchors.right, anchors.bottom) + Vec2(offsets.right, offsets.bottom);
        size = end - position;
    }
    // A size below the minimum grows to the right and down; the position stays.
    size = glm::max(size, get_min_size());
    _layout_self();
}

void Control::_layout_self() {
    // Scales about the pivot: that point moves to the origin, is scaled, then lands at position +
    // pivot.
    transform =
        Xform2D::translation(position + pivot) * Xform2D::scaling(scale) * Xform2D::translation(-pivot);
    layout_children();
}

void Control::layout_children() {
    for_each_child_control([&](Control& c) {
        if (c.anchored) {
            c.position = size * Vec2(c.anchors.left, c.anchors.top) + Vec2(c.offsets.left, c.offsets.top);
            Vec2 end =
                size * Vec2(c.anchors.right, c.anchors.bottom) + Vec2(c.offsets.right, c.offsets.bottom);
            c.size = end - c.position;
        }
        layout_child(c);
    });
}

void Control::layout_child(Control& c) {
    c.size = glm::max(c.size, c.get_min_size());
    c._parent_size = size;
    c._layout_self();
}

Rect2 Control::get_global_rect() const {
    Xform2D g = global_transform();
    Vec2 a = g.apply({0, 0}), b = g.apply(size);
    // The minimum and absolute value keep the rectangle upright when a negative scale swaps the
    // corners.
    return {glm::min(a, b), glm::abs(b - a)};
}

std::optional<Rect2> Control::get_clip_rect() const {
    std::optional<Rect2> out;
    for (Control* p = parent_control(); p; p = p->parent_control()) {
        if (!p->clip_contents) continue;
        Rect2 r = p->get_global_rect();
        if (out) {
            Vec2 a = glm::max(r.pos, out->pos), b = glm::min(r.end(), out->end());
            // Areas that do not overlap give a zero size rather than a negative one.
            r = {a, glm::max(b - a, Vec2(0, 0))};
        }
        out = r;
    }
    return out;
}

bool Control::has_global_point(Vec2 p) const {
    if (!get_global_rect().has_point(p)) return false;
    auto clip = get_clip_rect();
    return !clip || clip->has_point(p);
}

float Control::effective_opacity() const {
    float o = opacity;
    for (Control* p = parent_control(); p; p = p->parent_control()) o *= p->opacity;
    return std::clamp(o, 0.0f, 1.0f);
}

void Control::grab_focus() {
    if (SceneTree* t = get_tree()) clear_focus(t->root());
    _focused = true;
}

void Control::process(double) {
    if (is_top_level()) update_layout();
}

void Control::draw(Canvas& c) {
    if (is_top_level()) {
        // Drawn before its descendants: their rectangles are fresh for them.
        update_layout(c.get_viewport());
        c.set_base_transform(global_transform());
    }
    auto clip = get_clip_rect();
    if (clip) {
        Rect2 r = get_global_rect();
        Vec2 m(CULL_MARGIN, CULL_MARGIN);
        Vec2 lo = r.pos - m, hi = r.end() + m;
        // Leaves before push_clip(), so pushes and pops stay paired. The margin keeps controls
        // that lie just outside the clip.
        if (hi.x < clip->pos.x || lo.x > clip->end().x || hi.y < clip->pos.y || lo.y > clip->end().y) return;
        c.push_clip(*clip);
    }
    draw_control(c);
    if (clip) c.pop_clip();
}

}  // namespace zumro
