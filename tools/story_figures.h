// StoryFigures: the people and things of the story pictures, drawn with a
// StoryPainter: Zumro the mole miner (helmet, headlamp, snout, pickaxe),
// the old miner with his hat, beard and stick, the merchant with his
// turban and pack, and the mine's furniture: lanterns, timber portals,
// rails, a cart of gold, crystals, icicles, torn map pieces, a chest and
// a notebook.
//
//   StoryFigures::Look look{.body = dark, .rim = lamp_colour};
//   StoryFigures::hero(p, {400, 620}, 180, look, {.arm_up = 1});   // feet at (400, 620), 180 tall
//   Vec2 hand = StoryFigures::old_miner(p, {700, 620}, 200, look);
//   StoryFigures::lantern(p, hand, 26, Color(1, 0.75f, 0.35f));
//
// A figure stands on its feet point, `h` units tall, facing right unless
// look.facing is -1. Its rim is its outline drawn `rim_px` toward the
// light before the figure itself, so a backlit figure shows a bright edge.
// Main thread, on the painter's current layer.
#pragma once

#include "tools/story_painter.h"

namespace zumro::art {

struct FigureLook {
    Color body{0.08f, 0.06f, 0.06f, 1};   // fur, clothes
    Color helmet{0.1f, 0.08f, 0.05f, 1};  // helmet, hat, turban
    Color detail{0.12f, 0.1f, 0.09f, 1};  // beard, pack, strap
    Color skin{0.62f, 0.34f, 0.32f, 1};   // snout and the big digging hands
    Color rim{1, 0.8f, 0.5f, 1};          // the edge the light catches
    Color lamp{1.6f, 1.4f, 1.0f, 1};      // the headlamp's glass
    Vec2 rim_px{-2.5f, -1.0f};            // toward the light, design units (also shades the parts)
    float facing = 1;                     // 1 right, -1 left
    bool eye = false;                     // a glint in the eye (figures seen lit)
};
struct HeroPose {
    float arm_up = 0;     // 0 down, 0.5 held out in front, 1 a hand raised high (behind the head)
    float walk = 0;       // stride: 0 standing, 1 a full step
    bool pickaxe = true;  // carried over the back shoulder
    bool lamp_on = true;
};

class StoryFigures {
public:
    using Look = FigureLook;
    using Pose = HeroPose;

    // Zumro. Returns the front hand (for something held).
    static Vec2 hero(StoryPainter& p, Vec2 feet, float h, const Look& look, const Pose& pose = {});
    // The headlamp's place for a hero drawn with these arguments.
    static Vec2 hero_lamp(Vec2 feet, float h, const Look& look);
    // The old miner, stooped, with stick; returns the free hand (a lantern),
    // from down (0) to held out in front (1).
    static Vec2 old_miner(StoryPainter& p, Vec2 feet, float h, const Look& look, float arm_up = 0.3f);
    // The merchant with his pack; arm_up as the hero's; returns that hand.
    static Vec2 merchant(StoryPainter& p, Vec2 feet, float h, const Look& look, float arm_up = 0.8f);

    // A lantern hanging from `top`, `size` tall, its glass lit in `flame`.
    static void lantern(StoryPainter& p, Vec2 top, float size, Color flame,
                        Color metal = {0.08f, 0.06f, 0.05f, 1});
    // Two posts, a cap beam and corner braces around an opening.
    static void timber_portal(StoryPainter& p, Rect2 opening, float beam, Color wood);
    // Rails from the near edge toward a vanishing point, sleepers between.
    static void rails(StoryPainter& p, Vec2 vanish, float near_y, float near_half_gauge, float far_t,
                      Color steel, Color sleeper);
    // A mine cart heaped with gold, its base centre at `at`, `w` wide.
    static void cart(StoryPainter& p, Vec2 at, float w, Color metal, Color gold);
    // A crystal from its base, leaning `tilt` radians, lit from the left.
    static void crystal(StoryPainter& p, Vec2 base, float h, float w, float tilt, Color col);
    // An icicle hanging from `top`.
    static void icicle(StoryPainter& p, Vec2 top, float len, float w, Color col);
    // A torn piece of the map: parchment, ink lines, a glow of its world's colour.
    static void map_piece(StoryPainter& p, Vec2 centre, float size, float rot, Color paper, Color ink,
                          int64_t seed);
    // A chest, open, its lid back, at its base centre.
    static void chest(StoryPainter& p, Vec2 at, float w, Color wood, Color metal, Color gold);
    // A closed notebook, lying.
    static void notebook(StoryPainter& p, Vec2 at, float w, float rot, Color cover, Color pages);
    // A pickaxe from the end of its handle toward `head`.
    static void pickaxe(StoryPainter& p, Vec2 grip, Vec2 head, float thick, Color handle, Color metal);
};

}  // namespace zumro::art
