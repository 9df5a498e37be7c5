/*
 * Paints the people and props of the story pictures from polygons, circles and lines set by hand.
 * The people collect their parts in a Figure, which turns figure units into canvas points and
 * holds them until draw(), because the rims have to go behind all the parts; the other props,
 * apart from the pickaxe, go straight to the painter's canvas. In both cases the order of the
 * calls decides what covers what. Scattered details come from generators seeded inside the call,
 * so equal arguments give an equal layout. The people return the canvas position of the hand that
 * moves.
 */
#include "tools/story_figures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zumro::art {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
const Color HANDLE{0.5f, 0.33f, 0.18f, 1};
const Color METAL{0.6f, 0.6f, 0.64f, 1};

// A figure's parts in its own units (1 = its height, feet at the origin,
// up is -y, facing +x), placed on the canvas, then drawn rim first.
class Figure {
public:
    // facing is meant to be 1 or -1: it multiplies x, so -1 mirrors the figure. h is its height in
    // canvas units.
    Figure(Vec2 feet, float h, float facing) : _feet(feet), _h(h), _facing(facing) {}

    // With feet (100, 300), h 200 and facing -1, the local point (0.24, -0.8) lands at (100 - 48,
    // 300 - 160) = (52, 140).
    Vec2 at(Vec2 l) const { return _feet + Vec2(l.x * _h * _facing, l.y * _h); }

    // Stores the points already in canvas units; later parts cover earlier ones. rim = false is
    // for details inside the silhouette, such as a strap, which should get no lit edge of their
    // own.
    void poly(std::initializer_list<Vec2> local, Color col, bool rim = true) {
        std::vector<Vec2> pts;
        for (Vec2 l : local) pts.push_back(at(l));
        _parts.push_back({std::move(pts), col, rim});
    }
    void ellipse(Vec2 c, Vec2 r, Color col, float rot = 0, bool rim = true) {
        std::vector<Vec2> pts;
        for (Vec2 l : StoryPainter::ellipse(c, r, 36, rot * _facing)) pts.push_back(at(l));
        _parts.push_back({std::move(pts), col, rim});
    }
    // The top half of an ellipse (a dome).
    void dome(Vec2 c, Vec2 r, Color col) {
        std::vector<Vec2> pts;
        for (int i = 0; i <= 20; ++i) {
            // Angles from PI to 2 PI have a negative sine, which is up here: i = 10 gives the
            // crown at (0, -r.y). The polygon closes itself along the flat base.
            float a = PI + PI * i / 20;
            pts.push_back(at(c + Vec2(std::cos(a) * r.x, std::sin(a) * r.y)));
        }
        _parts.push_back({std::move(pts), col, true});
    }
    void capsule(Vec2 a, Vec2 b, float r, Color col, bool rim = true) {
        Vec2 d = b - a;
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len <= 0) return ellipse(a, {r, r}, col);
        float base = std::atan2(d.y, d.x);
        std::vector<Vec2> pts;
        // Two half circles joined into one outline. For a capsule along +x the first runs round
        // the back of a from (0, r) over (-r, 0) to (0, -r), and the second round the front of b
        // from (0, -r) over (r, 0) to (0, r). Starting the second on the other side would make the
        // outline cross itself.
        for (int i = 0; i <= 10; ++i) {
            float t = base + PI / 2 + PI * i / 10;
            pts.push_back(at(a + Vec2(std::cos(t), std::sin(t)) * r));
        }
        for (int i = 0; i <= 10; ++i) {
            float t = base - PI / 2 + PI * i / 10;
            pts.push_back(at(b + Vec2(std::cos(t), std::sin(t)) * r));
        }
        _parts.push_back({std::move(pts), col, rim});
    }

    void draw(StoryPainter& p, const StoryFigures::Look& look) const {
        // The parts are drawn once in the rim colour, moved by rim_px, and then covered by the
        // parts themselves, so only a thin edge stays visible on the lit side. The rims must all
        // come before the first part, or the rim of one would show on top of another. A rim alpha
        // of 0 turns this off.
        if (look.rim.a > 0) {
            p.c.set_transform(Xform2D::translation(look.rim_px));
            for (const Part& part : _parts)
                if (part.rim) p.c.draw_polygon(part.pts, look.rim);
            p.c.reset_transform();
        }
        // Each part lighter on the side toward the light, darker away.
        Vec2 light = look.rim_px;
        float len = std::sqrt(light.x * light.x + light.y * light.y);
        // The rim offset also gives the direction of the light. A zero offset has no direction to
        // normalise, so the light then comes from straight above.
        light = len > 0 ? light / len : Vec2(0, -1);
        std::vector<Color> cols;
        for (const Part& part : _parts) {
            Vec2 mid(0, 0);
            for (Vec2 q : part.pts) mid += q;
            mid /= static_cast<float>(part.pts.size());
            cols.clear();
            for (Vec2 q : part.pts) {
                Vec2 d = q - mid;
                float dl = std::sqrt(d.x * d.x + d.y * d.y);
                // The cosine between the light and the direction from the part's middle to this
                // point: 1 facing the light, -1 facing away. It lightens by up to 0.14 and darkens
                // by up to 0.32; a point on the middle itself has no direction and gets 0.
                float t = dl > 0 ? (d.x * light.x + d.y * light.y) / dl : 0;
                cols.push_back(t >= 0 ? part.col.lightened(0.14f * t) : part.col.darkened(-0.32f * t));
            }
            p.c.draw_polygon_colors(part.pts, cols);
        }
    }

private:
    struct Part {
        std::vector<Vec2> pts;
        Color col;
        bool rim;
    };
    Vec2 _feet;
    float _h, _facing;
    std::vector<Part> _parts;
};

Color darker(Color c, float f) {
    return c.darkened(f);
}

// A colour of the figure's gear, as dark as the figure is seen.
Color in_light(Color c, const FigureLook& look) {
    // Judges how lit the figure is by the red of its body colour: 0.1 gives 0.4, 0.25 or more
    // gives full colour, and a black body still leaves 0.15, so the gear does not vanish.
    float seen = std::clamp(look.body.r * 4.0f, 0.15f, 1.0f);
    return {c.r * seen, c.g * seen, c.b * seen, c.a};
}

// The pickaxe in a figure's own units: handle from grip to head, the head across it.
void pick_parts(Figure& f, Vec2 grip, Vec2 head, float thick, Color handle, Color metal) {
    f.capsule(grip, head, thick, handle);
    // grip and head must differ, since the handle's length divides below. u points along the
    // handle and n across it. For grip (0, 0) and head (0, -1), s is 0.34, the blade's ends are
    // (0.34, -0.881) and (-0.34, -0.881), and its top is (0, -1.075).
    Vec2 d = head - grip;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    Vec2 u = d / len, n(-u.y, u.x);
    float s = len * 0.34f;
    // A curved blade: from one point over the head to the other.
    Vec2 a = head + n * s - u * (s * 0.35f), b = head - n * s - u * (s * 0.35f);
    Vec2 top = head + u * (s * 0.22f);
    f.poly({a, StoryPainter::lerp(a, top, 0.5f) + u * (s * 0.12f), top + n * (s * 0.1f), top - n * (s * 0.1f),
            StoryPainter::lerp(b, top, 0.5f) + u * (s * 0.12f), b, head - u * (thick * 1.2f)},
           metal);
}

}  // namespace

// Tells where the lamp sits for a hero of this size and facing, without drawing him. The offsets
// follow by hand the lamp ellipse in hero(), at (0.24, -0.805), so the two have to be moved
// together.
Vec2 StoryFigures::hero_lamp(Vec2 feet, float h, const Look& look) {
    return feet + Vec2(0.235f * h * look.facing, -0.8f * h);
}

// Parts are added from back to front, so moving a line changes what covers what. The returned
// point is the raised back hand when arm_up is above 0.5 and the front hand otherwise.
Vec2 StoryFigures::hero(StoryPainter& p, Vec2 feet, float h, const Look& look, const Pose& pose) {
    Figure f(feet, h, look.facing);
    const Color body = look.body, leg = darker(look.body, 0.15f);
    const float w = pose.walk;
    if (pose.pickaxe)
        pick_parts(f, {0.08f, -0.22f}, {-0.3f, -0.66f}, 0.022f, in_light(HANDLE, look),
                   in_light(METAL, look));
    // Held high, a hand goes up behind the head, so the face stays clear.
    const bool high = pose.arm_up > 0.5f;
    // The upper half of arm_up moves this hand: 0.75 is halfway, at (-0.055, -0.835). Below 0.5
    // the blend runs backward past its start, but the value is then not used.
    Vec2 back_hand = StoryPainter::lerp({-0.14f, -0.62f}, {0.03f, -1.05f}, (pose.arm_up - 0.5f) * 2);
    if (high) {
        f.capsule({-0.06f, -0.5f}, back_hand, 0.052f, darker(body, 0.12f));
        f.ellipse(back_hand, {0.07f, 0.058f}, look.skin);
    }
    // Legs and feet.
    f.capsule({-0.07f, -0.17f}, {-0.09f - w * 0.07f, -0.04f}, 0.06f, leg);
    f.ellipse({-0.07f - w * 0.08f, -0.03f}, {0.09f, 0.04f}, leg);
    f.capsule({0.07f, -0.17f}, {0.08f + w * 0.07f, -0.04f}, 0.06f, leg);
    f.ellipse({0.12f + w * 0.08f, -0.03f}, {0.09f, 0.04f}, leg);
    // A round body and a strap across it.
    f.ellipse({0.0f, -0.37f}, {0.22f, 0.25f}, body);
    f.poly({{-0.17f, -0.54f}, {-0.12f, -0.57f}, {0.17f, -0.2f}, {0.12f, -0.17f}}, darker(look.helmet, 0.25f),
           false);
    // Head, ear, snout and nose.
    f.ellipse({0.05f, -0.66f}, {0.19f, 0.17f}, body);
    f.ellipse({-0.09f, -0.71f}, {0.045f, 0.05f}, body);
    f.poly({{0.15f, -0.74f}, {0.3f, -0.68f}, {0.355f, -0.645f}, {0.33f, -0.61f}, {0.15f, -0.56f}}, look.skin);
    f.ellipse({0.345f, -0.64f}, {0.04f, 0.035f}, darker(look.skin, 0.3f));
    if (look.eye) f.ellipse({0.15f, -0.69f}, {0.018f, 0.018f}, Color(0.95f, 0.9f, 0.8f, 0.9f), 0, false);
    // Helmet, brim and the lamp on its front.
    f.dome({0.04f, -0.745f}, {0.2f, 0.165f}, look.helmet);
    f.ellipse({0.05f, -0.745f}, {0.25f, 0.035f}, darker(look.helmet, 0.12f));
    f.poly({{0.16f, -0.76f}, {0.24f, -0.84f}, {0.27f, -0.8f}, {0.2f, -0.745f}}, darker(look.helmet, 0.3f));
    f.ellipse({0.24f, -0.805f}, {0.032f, 0.04f}, pose.lamp_on ? look.lamp : darker(look.helmet, 0.2f), 0.5f,
              false);
    // The front arm and its big digging hand, down or held out.
    Vec2 shoulder{0.07f, -0.47f};
    // The lower half of arm_up moves the front hand: 0.25 is halfway out and 0.5 is fully held
    // out. Above that the back hand has taken over and this one hangs down again.
    Vec2 hand = StoryPainter::lerp({0.22f, -0.32f}, {0.37f, -0.5f}, high ? 0 : pose.arm_up * 2);
    f.capsule(shoulder, hand, 0.055f, body);
    f.ellipse(hand, {0.07f, 0.058f}, look.skin);
    f.draw(p, look);
    return f.at(high ? back_hand : hand);
}

// Unlike the hero he has one moving arm, so arm_up blends over its whole 0..1 range and it is the
// front hand that is returned in each case.
Vec2 StoryFigures::old_miner(StoryPainter& p, Vec2 feet, float h, const Look& look, float arm_up) {
    Figure f(feet, h, look.facing);
    const Color body = look.body, leg = darker(look.body, 0.15f);
    // The stick, held in the back hand.
    f.capsule({-0.26f, -0.52f}, {-0.34f, 0.0f}, 0.018f, darker(look.detail, 0.3f));
    f.capsule({-0.06f, -0.2f}, {-0.09f, -0.03f}, 0.055f, leg);
    f.ellipse({-0.07f, -0.03f}, {0.09f, 0.035f}, leg);
    f.capsule({0.07f, -0.2f}, {0.09f, -0.03f}, 0.055f, leg);
    f.ellipse({0.12f, -0.03f}, {0.09f, 0.035f}, leg);
    // A long coat, stooped forward.
    f.poly({{-0.2f, -0.16f},
            {-0.23f, -0.45f},
            {-0.12f, -0.66f},
            {0.08f, -0.7f},
            {0.2f, -0.55f},
            {0.22f, -0.3f},
            {0.2f, -0.14f}},
           body);
    // The back arm ends at the top of the stick, (-0.26, -0.5) here against (-0.26, -0.52) there,
    // so the two move together.
    f.capsule({-0.13f, -0.6f}, {-0.26f, -0.5f}, 0.05f, body);
    // Head forward and low, a wide beard, the snout.
    f.ellipse({0.14f, -0.72f}, {0.15f, 0.13f}, body);
    f.poly({{0.2f, -0.76f}, {0.33f, -0.72f}, {0.36f, -0.69f}, {0.32f, -0.66f}, {0.2f, -0.64f}}, look.skin);
    f.ellipse({0.35f, -0.69f}, {0.032f, 0.028f}, darker(look.skin, 0.3f));
    if (look.eye) f.ellipse({0.18f, -0.745f}, {0.014f, 0.014f}, Color(0.95f, 0.9f, 0.8f, 0.9f), 0, false);
    f.poly({{0.06f, -0.66f}, {0.27f, -0.65f}, {0.24f, -0.5f}, {0.15f, -0.4f}, {0.1f, -0.5f}}, look.detail);
    // A wide-brimmed hat.
    f.dome({0.13f, -0.8f}, {0.13f, 0.12f}, look.helmet);
    f.ellipse({0.13f, -0.8f}, {0.27f, 0.035f}, darker(look.helmet, 0.1f), -0.08f);
    // The front arm, reaching out with the lantern.
    Vec2 shoulder{0.12f, -0.56f};
    Vec2 hand = StoryPainter::lerp({0.34f, -0.42f}, {0.53f, -0.6f}, arm_up);  // under the beard
    f.capsule(shoulder, hand, 0.048f, body);
    f.ellipse(hand, {0.052f, 0.046f}, look.skin);
    f.draw(p, look);
    return f.at(hand);
}

Vec2 StoryFigures::merchant(StoryPainter& p, Vec2 feet, float h, const Look& look, float arm_up) {
    Figure f(feet, h, look.facing);
    const Color body = look.body, leg = darker(look.body, 0.15f);
    // The pack on his back, tied with rope, a rolled rug on top.
    f.ellipse({-0.26f, -0.5f}, {0.17f, 0.22f}, look.detail, 0.1f);
    f.ellipse({-0.26f, -0.74f}, {0.18f, 0.06f}, darker(look.detail, -0.15f), 0.15f);
    const bool high = arm_up > 0.5f;
    Vec2 back_hand = StoryPainter::lerp({-0.16f, -0.66f}, {0.0f, -1.08f}, (arm_up - 0.5f) * 2);
    if (high) {
        f.capsule({-0.08f, -0.52f}, back_hand, 0.055f, darker(body, 0.12f));
        f.ellipse(back_hand, {0.065f, 0.055f}, look.skin);
    }
    f.capsule({-0.06f, -0.16f}, {-0.08f, -0.04f}, 0.06f, leg);
    f.ellipse({-0.07f, -0.03f}, {0.09f, 0.04f}, leg);
    f.capsule({0.08f, -0.16f}, {0.1f, -0.04f}, 0.06f, leg);
    f.ellipse({0.13f, -0.03f}, {0.09f, 0.04f}, leg);
    // A round body in a long shirt and a sash.
    f.ellipse({0.0f, -0.38f}, {0.26f, 0.27f}, body);
    f.poly({{-0.25f, -0.36f}, {0.25f, -0.4f}, {0.25f, -0.33f}, {-0.25f, -0.29f}}, look.helmet, false);
    f.ellipse({0.05f, -0.7f}, {0.17f, 0.15f}, body);
    f.poly({{0.15f, -0.76f}, {0.29f, -0.7f}, {0.32f, -0.67f}, {0.29f, -0.64f}, {0.15f, -0.6f}}, look.skin);
    f.ellipse({0.31f, -0.665f}, {0.032f, 0.03f}, darker(look.skin, 0.3f));
    if (look.eye) f.ellipse({0.15f, -0.72f}, {0.016f, 0.016f}, Color(0.95f, 0.9f, 0.8f, 0.9f), 0, false);
    // A moustache over the snout.
    f.poly({{0.16f, -0.64f}, {0.28f, -0.63f}, {0.3f, -0.59f}, {0.22f, -0.6f}, {0.16f, -0.58f}}, look.detail,
           false);
    // A tall wrapped turban with a stone in front.
    f.ellipse({0.05f, -0.84f}, {0.19f, 0.1f}, look.helmet);
    f.ellipse({0.04f, -0.92f}, {0.15f, 0.08f}, darker(look.helmet, -0.12f));
    f.ellipse({0.03f, -0.98f}, {0.08f, 0.05f}, look.helmet);
    f.ellipse({0.16f, -0.9f}, {0.018f, 0.022f}, Color(0.3f, 0.75f, 0.6f, 1), 0, false);
    Vec2 shoulder{0.1f, -0.5f};
    Vec2 hand = StoryPainter::lerp({0.3f, -0.36f}, {0.42f, -0.5f}, high ? 0 : arm_up * 2);
    f.capsule(shoulder, hand, 0.055f, body);
    f.ellipse(hand, {0.062f, 0.052f}, look.skin);
    f.draw(p, look);
    return f.at(high ? back_hand : hand);
}

// Measured in s from top, the point it hangs by: the hook starts 0.3 s above it and the base ends
// at 0.85 + 0.12 = 0.97 s below.
void StoryFigures::lantern(StoryPainter& p, Vec2 top, float s, Color flame, Color metal) {
    Canvas& c = p.c;
    c.draw_line(top - Vec2(0, s * 0.3f), top + Vec2(0, s * 0.1f), metal, std::max(1.5f, s * 0.06f));
    c.draw_circle_outline(top + Vec2(0, s * 0.02f), s * 0.12f, 16, metal, std::max(1.2f, s * 0.05f));
    // Cap, glass and base.
    std::vector<Vec2> cap{top + Vec2(-s * 0.12f, s * 0.12f), top + Vec2(s * 0.12f, s * 0.12f),
                          top + Vec2(s * 0.32f, s * 0.3f), top + Vec2(-s * 0.32f, s * 0.3f)};
    c.draw_polygon(cap, metal);
    Rect2 glass{top + Vec2(-s * 0.26f, s * 0.3f), {s * 0.52f, s * 0.55f}};
    c.draw_rect(glass, flame.darkened(0.25f));
    c.draw_rect({glass.pos + Vec2(s * 0.06f, s * 0.05f), glass.size - Vec2(s * 0.12f, s * 0.08f)}, flame);
    // Comes after the glass, so the light spills over it, and before the bars, which stay dark
    // against it.
    p.glow(glass.pos + glass.size * 0.5f, s * 0.3f,
           Color(flame.r * 1.4f, flame.g * 1.4f, flame.b * 1.2f, 0.9f));
    for (float x : {-0.26f, -0.09f, 0.09f, 0.26f})
        c.draw_line(top + Vec2(s * x, s * 0.3f), top + Vec2(s * x, s * 0.85f), metal,
                    std::max(1.2f, s * 0.04f));
    c.draw_rect({top + Vec2(-s * 0.3f, s * 0.85f), {s * 0.6f, s * 0.12f}}, metal);
}

void StoryFigures::timber_portal(StoryPainter& p, Rect2 o, float beam, Color wood) {
    Canvas& c = p.c;
    Color dark = wood.darkened(0.45f);
    auto plank = [&](Vec2 a, Vec2 b, Vec2 cc, Vec2 d, Vec2 grain_offset) {
        std::vector<Vec2> q{a, b, cc, d};
        p.wood(q, wood, 0.5f, grain_offset);
        c.draw_polyline(q, dark.with_alpha(0.8f), 2.0f, false, LineCap::BUTT, true);
    };
    float x0 = o.pos.x, x1 = o.end().x, y0 = o.pos.y, y1 = o.end().y;
    // Posts (grain running down them), the cap beam over both, braces.
    auto post = [&](float x) {
        // x is the post's right edge, so the right-hand post is asked for at x1 + beam to stand
        // just outside the opening.
        std::vector<Vec2> q{{x - beam, y0}, {x, y0}, {x, y1}, {x - beam, y1}};
        p.wood(q, wood, 0.5f, {x * 3, 40});
        c.draw_polyline(q, dark.with_alpha(0.8f), 2.0f, false, LineCap::BUTT, true);
    };
    post(x0);
    post(x1 + beam);
    plank({x0 - beam * 1.5f, y0 - beam}, {x1 + beam * 1.5f, y0 - beam}, {x1 + beam * 1.5f, y0},
          {x0 - beam * 1.5f, y0}, {0, y0});
    // The braces cut off the upper corners of the opening. For one of 200 by 300 with beam 20, k
    // is 44 and b is 12: the left brace runs from 44 below the corner to 44 beside it, 12 wide
    // along both edges.
    float b = beam * 0.6f, k = std::min(o.size.x, o.size.y) * 0.22f;
    plank({x0, y0 + k}, {x0 + k, y0}, {x0 + k + b, y0}, {x0, y0 + k + b}, {10, 0});
    plank({x1, y0 + k}, {x1 - k, y0}, {x1 - k - b, y0}, {x1, y0 + k + b}, {30, 0});
    // Bolt heads.
    for (float x : {x0 - beam * 0.5f, x1 + beam * 0.5f})
        c.draw_circle({x, y0 - beam * 0.5f}, beam * 0.12f, dark);
}

void StoryFigures::rails(StoryPainter& p, Vec2 vanish, float near_y, float g, float far_t, Color steel,
                         Color sleeper) {
    Canvas& c = p.c;
    // Sleepers spaced as if evenly along the ground (closer together far away).
    for (int i = 0; i < 14; ++i) {
        // z is the distance along the ground in even steps, and t = 1 - 1 / z is how far toward
        // the vanishing point that appears: z = 1, 1.55, 2.1 give t = 0, 0.355, 0.524. t grows
        // with i, so the loop can stop at the first one past far_t.
        float z = 1.0f + i * 0.55f;
        float t = 1 - 1 / z;
        if (t > far_t) break;
        // The half width shrinks by the same 1 - t as the gap between the rails, so the sleepers
        // stick out past them by 45 percent at each distance.
        float y = near_y + (vanish.y - near_y) * t, half = g * (1 - t) * 1.45f;
        float x = vanish.x;  // the track runs straight at the vanishing point
        float thick = std::max(2.0f, 16 * (1 - t));
        std::vector<Vec2> q{{x - half, y - thick * 0.5f},
                            {x + half, y - thick * 0.5f},
                            {x + half, y + thick * 0.5f},
                            {x - half, y + thick * 0.5f}};
        p.wood(q, sleeper, 0.4f, {static_cast<float>(i) * 70, 0});
    }
    for (float side : {-1.0f, 1.0f}) {
        Vec2 a(vanish.x + side * g, near_y);
        Vec2 b = StoryPainter::lerp(a, vanish, far_t);
        c.draw_line(a, b, steel.darkened(0.5f), 7);
        c.draw_line(a - Vec2(0, 2), b - Vec2(0, 1), steel, 3);
    }
}

// at is the middle of the cart near the ground; the wheels reach 0.04 w below at.y. The heap is
// drawn before the tub, so the tub's front hides its lower part.
void StoryFigures::cart(StoryPainter& p, Vec2 at, float w, Color metal, Color gold) {
    Canvas& c = p.c;
    float h = w * 0.5f;
    // Gold heaped over the rim: nuggets from the back row forward.
    Random rng(77);
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 9; ++i) {
            float fx = (i + 0.5f) / 9 - 0.5f;
            // Row 0 is the back and highest, and the heap sinks toward the sides. For w = 100 the
            // middle of row 0 sits 65.5 above at.y and that of row 3 sits 55; at the outermost
            // nuggets (fx = 0.44) the rise of 10.5 shrinks to about 3.
            float y = at.y - h - w * 0.05f - (3 - row) * w * 0.035f * (1 - std::fabs(fx) * 1.6f);
            Vec2 q(at.x + fx * w * 0.85f + static_cast<float>(rng.next_double() - 0.5) * w * 0.05f, y);
            float r = w * (0.045f + 0.02f * static_cast<float>(rng.next_double()));
            c.draw_circle(q, r, gold.darkened(0.35f));
            c.draw_circle(q - Vec2(r * 0.15f, r * 0.15f), r * 0.8f, gold);
            c.draw_circle(q - Vec2(r * 0.35f, r * 0.35f), r * 0.3f, gold.lightened(0.6f));
        }
    p.glow({at.x, at.y - h - w * 0.1f}, w * 0.55f, Color(gold.r, gold.g, gold.b * 0.8f, 0.35f));
    std::vector<Vec2> tub{{at.x - w * 0.5f, at.y - h},
                          {at.x + w * 0.5f, at.y - h},
                          {at.x + w * 0.4f, at.y - w * 0.08f},
                          {at.x - w * 0.4f, at.y - w * 0.08f}};
    p.rock(tub, metal, 0.6f);
    c.draw_polyline(tub, metal.darkened(0.5f), 3, false, LineCap::BUTT, true);
    for (float t : {0.2f, 0.5f, 0.8f}) {
        float x = at.x - w * 0.5f + w * t;
        // The lower end moves a fifth of the way to the middle, the same taper as the tub's sides,
        // from 0.5 w to 0.4 w.
        c.draw_line({x, at.y - h}, {x + (at.x - x) * 0.2f, at.y - w * 0.08f}, metal.darkened(0.4f), 4);
    }
    c.draw_rect({{at.x - w * 0.54f, at.y - h - w * 0.04f}, {w * 1.08f, w * 0.05f}}, metal.lightened(0.15f));
    for (float side : {-0.27f, 0.27f}) {
        Vec2 wc(at.x + side * w, at.y - w * 0.06f);
        c.draw_circle(wc, w * 0.1f, metal.darkened(0.6f));
        c.draw_circle_outline(wc, w * 0.075f, 20, metal.lightened(0.1f), 3);
        c.draw_circle(wc, w * 0.025f, metal.lightened(0.2f));
    }
}

void StoryFigures::crystal(StoryPainter& p, Vec2 base, float h, float w, float tilt, Color col) {
    Canvas& c = p.c;
    // tilt is in radians: 0 points straight up and a small positive one leans right. side is at
    // right angles to up, so the whole crystal turns as one about its base.
    Vec2 up(std::sin(tilt), -std::cos(tilt)), side(std::cos(tilt), std::sin(tilt));
    Vec2 bl = base - side * (w * 0.5f), br = base + side * (w * 0.5f);
    Vec2 ul = bl + up * (h * 0.78f), ur = br + up * (h * 0.78f), tip = base + up * h;
    Vec2 mid_b = base + side * (w * 0.08f), mid_u = mid_b + up * (h * 0.8f);
    p.glow(base + up * (h * 0.5f), h * 0.75f, col.with_alpha(0.28f));
    std::vector<Vec2> lit{bl, mid_b, mid_u, tip, ul};
    std::vector<Vec2> shade{mid_b, br, ur, tip, mid_u};
    // One colour for each point, in the order of the points, so the lists change together. The two
    // facets share the edge mid_b, mid_u, tip but not its colours, which makes the ridge look
    // sharp.
    std::vector<Color> lit_c{col.lightened(0.25f), col.lightened(0.1f), col.lightened(0.55f),
                             col.lightened(0.75f), col.lightened(0.5f)};
    std::vector<Color> shade_c{col.darkened(0.35f), col.darkened(0.55f), col.darkened(0.25f),
                               col.lightened(0.3f), col.darkened(0.05f)};
    c.draw_polygon_colors(lit, lit_c);
    c.draw_polygon_colors(shade, shade_c);
    c.draw_line(mid_u, tip, col.lightened(0.85f).with_alpha(0.9f), std::max(1.0f, w * 0.04f));
    c.draw_line(ul, tip, col.lightened(0.7f).with_alpha(0.7f), std::max(1.0f, w * 0.03f));
}

void StoryFigures::icicle(StoryPainter& p, Vec2 top, float len, float w, Color col) {
    std::vector<Vec2> pts{top - Vec2(w * 0.5f, 0), top + Vec2(w * 0.5f, 0), top + Vec2(w * 0.12f, len * 0.7f),
                          top + Vec2(w * 0.02f, len)};
    // The lower points get less alpha, 0.8 of col's at 70 percent of the length and 0.3 at the
    // tip, so the ice seems to thin out.
    std::vector<Color> cols{col.lightened(0.3f), col, col.with_alpha(col.a * 0.8f), col.with_alpha(0.3f)};
    p.c.draw_polygon_colors(pts, cols);
    p.c.draw_line(top - Vec2(w * 0.22f, 0), top + Vec2(-w * 0.05f, len * 0.75f), Color(1, 1, 1, 0.55f),
                  std::max(1.0f, w * 0.12f));
}

void StoryFigures::map_piece(StoryPainter& p, Vec2 centre, float size, float rot, Color paper, Color ink,
                             int64_t seed) {
    Canvas& c = p.c;
    float cs = std::cos(rot), sn = std::sin(rot);
    auto at = [&](Vec2 l) { return centre + Vec2(l.x * cs - l.y * sn, l.x * sn + l.y * cs) * size; };
    // The first corner is repeated so that the left side is part of the line handed to roughen();
    // the last point is then dropped, as a polygon closes on its own.
    std::vector<Vec2> square{{-0.5f, -0.42f}, {0.5f, -0.42f}, {0.5f, 0.42f}, {-0.5f, 0.42f}, {-0.5f, -0.42f}};
    std::vector<Vec2> torn = p.roughen(square, seed, 0.05f, 9.0, 0.04f);
    torn.pop_back();
    std::vector<Vec2> pts;
    for (Vec2 l : torn) pts.push_back(at(l));
    p.glow(centre, size * 1.1f, Color(paper.r * 1.3f, paper.g * 1.2f, paper.b, 0.45f));
    c.draw_polygon(pts, paper.darkened(0.35f));
    std::vector<Vec2> inner;
    for (Vec2 l : torn) inner.push_back(at(l * 0.9f));
    c.draw_polygon(inner, paper);
    // A dotted path to an X.
    Random rng(static_cast<uint64_t>(seed));
    Vec2 q(-0.35f, 0.25f);
    for (int i = 0; i < 7; ++i) {
        // Seven steps of 0.09 take the path from x = -0.35 to 0.28, rising by 0.05 a step on
        // average, with up to 0.06 of wobble either way. Drawing 60 percent of each step leaves
        // the gaps.
        Vec2 n = q + Vec2(0.09f, -0.05f + static_cast<float>(rng.next_double() - 0.5) * 0.12f);
        c.draw_line(at(q), at(StoryPainter::lerp(q, n, 0.6f)), ink, std::max(1.0f, size * 0.025f));
        q = n;
    }
    float k = 0.07f;
    c.draw_line(at(q + Vec2(-k, -k)), at(q + Vec2(k, k)), Color(0.7f, 0.1f, 0.08f),
                std::max(1.5f, size * 0.035f));
    c.draw_line(at(q + Vec2(-k, k)), at(q + Vec2(k, -k)), Color(0.7f, 0.1f, 0.08f),
                std::max(1.5f, size * 0.035f));
    c.draw_line(at({-0.3f, -0.25f}), at({0.1f, -0.3f}), ink.with_alpha(0.6f), std::max(1.0f, size * 0.02f));
    c.draw_line(at({-0.3f, -0.15f}), at({0.2f, -0.17f}), ink.with_alpha(0.5f), std::max(1.0f, size * 0.02f));
}

void StoryFigures::chest(StoryPainter& p, Vec2 at, float w, Color wood, Color metal, Color gold) {
    Canvas& c = p.c;
    float h = w * 0.48f;
    // The lid thrown back, its inside in shadow.
    std::vector<Vec2> lid{{at.x - w * 0.5f, at.y - h},
                          {at.x + w * 0.5f, at.y - h},
                          {at.x + w * 0.46f, at.y - h * 2.0f},
                          {at.x - w * 0.46f, at.y - h * 2.0f}};
    p.wood(lid, wood.darkened(0.35f), 0.4f, {0, 20});
    c.draw_polyline(lid, metal.darkened(0.3f), 4, false, LineCap::BUTT, true);
    // Gold inside, overflowing, and its light.
    p.glow({at.x, at.y - h * 1.2f}, w * 0.9f, Color(gold.r * 1.3f, gold.g * 1.2f, gold.b, 0.55f));
    Random rng(91);
    for (int i = 0; i < 46; ++i) {
        float fx = static_cast<float>(rng.next_double()) - 0.5f;
        // Coins lie higher toward the middle: for w = 100 they sit 2 to 14 above the rim at fx = 0
        // but only 2 to 3.2 at fx = 0.5. The box drawn afterwards hides what hangs below the rim.
        float y = at.y - h -
                  w * (0.02f + 0.12f * (1 - std::fabs(fx) * 1.8f) * static_cast<float>(rng.next_double()));
        Vec2 q(at.x + fx * w * 0.92f, y);
        float r = w * 0.04f;
        c.draw_circle(q, r, gold.darkened(0.3f));
        c.draw_circle(q - Vec2(r * 0.2f, r * 0.2f), r * 0.75f, gold);
        c.draw_circle(q - Vec2(r * 0.4f, r * 0.4f), r * 0.25f, gold.lightened(0.7f));
    }
    std::vector<Vec2> box{{at.x - w * 0.5f, at.y - h},
                          {at.x + w * 0.5f, at.y - h},
                          {at.x + w * 0.5f, at.y},
                          {at.x - w * 0.5f, at.y}};
    p.wood(box, wood, 0.4f);
    c.draw_polyline(box, metal.darkened(0.3f), 4, false, LineCap::BUTT, true);
    for (float t : {0.12f, 0.88f})
        c.draw_rect({{at.x - w * 0.5f + w * t - w * 0.035f, at.y - h}, {w * 0.07f, h}}, metal);
    c.draw_rect({{at.x - w * 0.5f, at.y - h}, {w, w * 0.05f}}, metal.lightened(0.15f));
    c.draw_rect({{at.x - w * 0.06f, at.y - h * 0.75f}, {w * 0.12f, h * 0.28f}}, metal.lightened(0.25f));
    c.draw_circle({at.x, at.y - h * 0.62f}, w * 0.02f, metal.darkened(0.7f));
}

void StoryFigures::notebook(StoryPainter& p, Vec2 at, float w, float rot, Color cover, Color pages) {
    Canvas& c = p.c;
    float cs = std::cos(rot), sn = std::sin(rot);
    auto q = [&](float x, float y) { return at + Vec2(x * cs - y * sn, x * sn + y * cs) * w; };
    // The layers go from back to front, each leaving a strip of the one below: the cover ends at
    // 0.3 while the pages go on to 0.34, so 0.04 w of paper shows along the lower edge.
    c.draw_polygon(std::vector<Vec2>{q(-0.5f, -0.36f), q(0.52f, -0.36f), q(0.52f, 0.4f), q(-0.5f, 0.4f)},
                   pages.darkened(0.3f));
    c.draw_polygon(std::vector<Vec2>{q(-0.48f, -0.38f), q(0.5f, -0.38f), q(0.5f, 0.34f), q(-0.48f, 0.34f)},
                   pages);
    c.draw_polygon(std::vector<Vec2>{q(-0.5f, -0.42f), q(0.48f, -0.42f), q(0.48f, 0.3f), q(-0.5f, 0.3f)},
                   cover);
    c.draw_polygon(std::vector<Vec2>{q(-0.5f, -0.42f), q(-0.38f, -0.42f), q(-0.38f, 0.3f), q(-0.5f, 0.3f)},
                   cover.darkened(0.3f));
    c.draw_polygon(std::vector<Vec2>{q(0.2f, -0.42f), q(0.28f, -0.42f), q(0.28f, 0.3f), q(0.2f, 0.3f)},
                   cover.lightened(0.25f));
}

void StoryFigures::pickaxe(StoryPainter& p, Vec2 grip, Vec2 head, float thick, Color handle, Color metal) {
    // A figure of height 1 at the origin maps points onto themselves, so grip, head and thick are
    // in canvas units here. The rim alpha of 0 in draw() leaves out the rim.
    Figure f({0, 0}, 1, 1);
    pick_parts(f, grip, head, thick, handle, metal);
    f.draw(p, Look{.rim = Color(0, 0, 0, 0)});
}

}  // namespace zumro::art
