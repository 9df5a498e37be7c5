// StoryPainter: the brushes the story pictures are painted with, on our
// own canvas: layered gradients, noisy rock bands and outlines, soft glows
// and lamp lights, light beams, motes, a vignette, and the textures they
// use (rock, wood, a soft disc), made once from seeded noise.
//
//   StoryPainter p(canvas);                       // needs the GL context (textures)
//   p.begin(Color(0.35f, 0.3f, 0.28f));           // the world layer's ambient light
//   p.gradient({{0, 0}, StoryPainter::SIZE}, {{0, sky_top}, {1, sky_low}});
//   p.band(p.edge(7, 0, 1280, 420, 60, 0.004), 720, rock_colour, 1.0f);
//   p.lamp(Vec2(300, 200), 420, Color(1, 0.7f, 0.35f), 1.4f);
//   p.set_layer(StoryPainter::GLOW);  p.glow({300, 200}, 90, Color(1, 0.8f, 0.5f, 0.6f));
//
// Units: the 1280 x 720 design canvas, y down. Layer WORLD is lit: its
// colours are multiplied by the ambient light plus the lamps (at most
// Canvas::MAX_LIGHTS); the other layers are drawn as they are, in order.
// Everything random comes from engine/random.h and engine/noise.h with the
// seeds the caller gives, so a picture is the same at every run. Main
// thread, with the window's GL context current.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/canvas.h"
#include "engine/noise.h"
#include "engine/random.h"
#include "engine/texture.h"

namespace zumro::art {

struct Stop {
    float at;  // 0 at the top of the rectangle, 1 at its bottom
    Color c;
};

class StoryPainter {
public:
    static constexpr Vec2 SIZE{1280, 720};
    // Layers, drawn in this order.
    static constexpr int WORLD = 0;  // lit by the lamps
    static constexpr int FRONT = 1;  // silhouettes in front of the light
    static constexpr int GLOW = 2;   // halos, beams and motes over everything
    static constexpr int TOP = 3;    // the vignette

    explicit StoryPainter(Canvas& canvas);
    Canvas& c;

    // Starts a picture: empties the canvas and sets the world's ambient light.
    void begin(Color ambient);
    void set_layer(int layer) { c.set_layer(layer); }

    // A vertical gradient through the stops.
    void gradient(Rect2 r, std::initializer_list<Stop> stops);
    // A horizontal one (0 at the left).
    void hgradient(Rect2 r, std::initializer_list<Stop> stops);
    // A soft disc fading to nothing at `radius`; col.a is its strength.
    // Colours above 1 brighten what lies below.
    void glow(Vec2 at, float radius, Color col);
    // An ellipse of the same softness.
    void glow_ellipse(Vec2 at, Vec2 radii, Color col);
    // A lamp that lights the world layer (false past the light limit).
    bool lamp(Vec2 at, float radius, Color col, float energy);
    // A cone of light from `apex` toward `dir` (radians), `spread` wide on
    // each side, fading out over `length`.
    void beam(Vec2 apex, float dir, float spread, float length, Color col);

    // Points along a noisy line from x0 to x1 around y: amp units up and
    // down, features about 1 / freq units wide.
    std::vector<Vec2> edge(int64_t seed, float x0, float x1, float y, float amp, double freq,
                           float step = 5) const;
    // The same along any path: the points of `path`, each moved by noise
    // across the path's direction.
    std::vector<Vec2> roughen(std::span<const Vec2> path, int64_t seed, float amp, double freq,
                              float step = 5) const;
    // A band of rock from the edge to the line y = to_y (below or above it),
    // textured, shaded from `near_edge` at the edge to `far_edge` at to_y.
    void band(std::span<const Vec2> edge, float to_y, Color tint, float texel = 1,
              Color near_edge = {1, 1, 1, 0}, Color far_edge = {0, 0, 0, 0.35f});
    // A closed shape filled with the rock texture (texel: design units per texel).
    void rock(std::span<const Vec2> outline, Color tint, float texel = 1, Vec2 offset = {0, 0});
    // The same with the wood grain running along x (along y for posts).
    void wood(std::span<const Vec2> outline, Color tint, float texel = 1, Vec2 offset = {0, 0},
              bool along_y = false);
    // Glowing lava seen from above at a slant: bright veins between dark crust.
    void lava(std::span<const Vec2> outline, Color tint, float texel = 1, Vec2 offset = {0, 0});
    // A band without texture, from `near_edge` at the edge to `far_edge` at to_y.
    void smooth_band(std::span<const Vec2> edge, float to_y, Color near_edge, Color far_edge);
    // The inside of a tunnel seen end on: the opening's shape shrinking
    // toward `deep_at`, from `rim_col` at its mouth to `deep_col`.
    void tunnel_depth(std::span<const Vec2> opening, Vec2 deep_at, Color rim_col, Color deep_col,
                      int steps = 10);
    // A shading strip over a band, its colour given at each point.
    void tint_band(std::span<const Vec2> edge, float to_y, const std::function<Color(Vec2)>& colour_at);
    // A wall over the whole picture with an opening cut up into it from the
    // floor line: `opening` runs from its left foot over the top to its right
    // foot (as arch() gives it).
    void wall_with_opening(std::span<const Vec2> opening, Color tint, float texel = 1);
    // A light line along an edge (the lamp catching a rim).
    void rim(std::span<const Vec2> edge, Color col, float width);
    // Dust in the air: n motes inside `area`, radius r0..r1.
    void motes(Random& rng, Rect2 area, int n, Color col, float r0, float r1);
    // Darkened corners.
    void vignette(float strength);

    // Shapes as points.
    static std::vector<Vec2> ellipse(Vec2 centre, Vec2 radii, int n = 40, float rotation = 0);
    static std::vector<Vec2> arch(Vec2 foot_left, Vec2 foot_right, float height, int n = 24);
    static Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    static Color mix(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }

    const Texture& disc() const { return _disc; }

private:
    void _textured(std::span<const Vec2> pts, const Texture& t, Color tint, float texel, Vec2 offset,
                   bool along_y = false);
    Texture _disc, _rock, _wood, _vignette, _lava;
    std::vector<Vec2> _uv;
};

}  // namespace zumro::art
