// SplashState: the title card's whole flow, without a screen: its clock,
// the fade from and back to black, the sparks, when the title sound plays,
// the press that ends it, and every animated value the drawing reads.
//
//   SplashState s;
//   SplashStep r = s.step(delta_s, width, height);   // every frame
//   if (r.title_sound) play("star_earn");
//   if (s.press()) play("diamond_tink");             // a press came
//   if (r.finished) remove the card;
//
// Showing: fades in from black at 1.6 a second; the title springs up from
// 1.3 s to 2.0 s (the sound once, on its first frame), the prompt shows
// from 2.4 s. The first press at or after 0.9 s starts leaving: the prompt
// goes and the cover darkens at 3 a second; once black, the step reports
// `finished`. Presses before 0.9 s and while leaving change nothing.
//
// Sparks rise from just below the bottom edge: a new one on every frame
// in the first thirtieth of each 4/30 s after 0.4 s, at most 60 at once,
// drawn from a generator seeded with 7, so every start shows the same.
//
// Units: seconds, canvas units (y down), px/s. Plain C++, deterministic for
// a given sequence of frame times. Nothing throws.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/random.h"

namespace zumro {

struct Spark {
    struct Point {
        double x = 0, y = 0;
    };
    Point p;         // position
    Point v;         // velocity, px/s
    double l = 0;    // life left, s
    double m = 2.4;  // the longest life, s
    double s = 0;    // radius
};

struct SplashStep {
    bool title_sound = false;  // the title's first frame: play "star_earn"
    bool finished = false;     // black again after leaving: remove the card
};

class SplashState {
public:
    static constexpr size_t MAX_SPARKS = 60;
    static constexpr unsigned SEED = 7;
    static constexpr double PRESS_AFTER_S = 0.9;
    static constexpr double FADE_IN_PER_S = 1.6;
    static constexpr double FADE_OUT_PER_S = 3.0;
    static constexpr double RISE_PULL = 40;  // px/s², downward

    SplashState() : _rng(SEED) {}

    SplashStep step(double delta, double w, double h);
    // A press (touch, mouse button, a key that is not a repeat): true when
    // it started leaving.
    bool press();

    double t = 0;
    double fade = 1;
    bool leaving = false;
    bool title_sound = false;
    bool finished = false;
    std::vector<Spark> sparks;

    // What the drawing reads, from t (and the canvas size where named).
    double bg_zoom() const;                        // 1 .. 1.06 over 6 s
    double glow_growth() const;                    // 0 .. 1 from 0.2 s to 1.2 s
    double hero_progress() const;                  // 0 .. 1 from 0.5 s to 1.4 s
    double hero_x(double w, double hero_w) const;  // from -hero_w to (w - hero_w) / 2, easing out
    double hero_bob() const;                       // px
    double title_progress() const;                 // 0 .. 1 from 1.3 s to 2.0 s
    double title_scale() const;                    // springs past 1 and settles
    int title_size(double h) const;
    double subtitle_alpha() const;  // 0 .. 1 over the title's last 40 %
    bool prompt_shown() const { return t > 2.4 && !leaving; }
    double prompt_brightness() const;

    static double spark_alpha(const Spark& s);

private:
    Random _rng;
    double _uniform(double a, double b) { return a + (b - a) * _rng.next_double(); }
};

}  // namespace zumro
