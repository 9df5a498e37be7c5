/*
 * Keeps the title card's clock and derives its animation from it. step() moves time, the fade and
 * the sparks, and reports the title sound and the end once each; press() merely sets `leaving`,
 * which turns the fade around at the next step. The remaining methods compute their values without
 * changing anything.
 */
#include "scripts/splash_state.h"

#include <algorithm>
#include <cmath>

namespace zumro {

namespace {

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

}  // namespace

SplashStep SplashState::step(double delta, double w, double h) {
    SplashStep out;
    if (finished) return out;
    t += delta;
    if (leaving) {
        fade = std::min(1.0, fade + FADE_OUT_PER_S * delta);
        if (fade >= 1) {
            finished = true;
            out.finished = true;
            return out;
        }
    } else {
        fade = std::max(0.0, fade - FADE_IN_PER_S * delta);
    }

    // Walks backward because erase() shifts the later elements down, and those have already been
    // visited.
    for (size_t i = sparks.size(); i-- > 0;) {
        Spark& s = sparks[i];
        s.l -= delta;
        if (s.l <= 0) {
            sparks.erase(sparks.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        s.p.x += s.v.x * delta;
        s.p.y += s.v.y * delta;
        s.v.y += RISE_PULL * delta;
    }
    if (static_cast<long long>(t * 30) % 4 == 0 && t > 0.4 && sparks.size() < MAX_SPARKS) {
        Spark s;
        // The order of these draws is part of the result: swapping two of them gives different
        // sparks from the same seed.
        s.p.x = w / 2 + _uniform(-0.4 * w, 0.4 * w);
        s.p.y = h / 2 + 0.55 * h;
        s.v.x = _uniform(-12, 12);
        s.v.y = _uniform(-70, -30);
        s.l = _uniform(1.2, 2.4);
        s.s = _uniform(1.5, 3.5);
        sparks.push_back(s);
    }

    // The member latches while the step's flag lasts one frame. A press at 0.9 s reaches black
    // near 1.23 s, before the title starts, so the sound is then never reported.
    if (title_progress() > 0 && !title_sound) {
        title_sound = true;
        out.title_sound = true;
    }
    return out;
}

bool SplashState::press() {
    if (leaving || finished || t < PRESS_AFTER_S) return false;
    leaving = true;
    return true;
}

double SplashState::bg_zoom() const {
    return 1 + 0.06 * std::min(t / 6, 1.0);
}

double SplashState::glow_growth() const {
    return clamp01((t - 0.2) / 1.0);
}

double SplashState::hero_progress() const {
    return clamp01((t - 0.5) / 0.9);
}

double SplashState::hero_x(double w, double hero_w) const {
    // Cubic ease-out: halfway through, k = 1 - 0.5^3 = 0.875, so with w = 1000 and hero_w = 200
    // the hero is already at 325 of its final 400.
    const double k = 1 - std::pow(1 - hero_progress(), 3);
    return -hero_w + (w / 2 - hero_w / 2 + hero_w) * k;
}

double SplashState::hero_bob() const {
    return std::sin(2.2 * t) * 4 * hero_progress();
}

double SplashState::title_progress() const {
    return clamp01((t - 1.3) / 0.7);
}

double SplashState::title_scale() const {
    // Ease-out-back: past 1 before it settles, so the title springs.
    const double u = title_progress() - 1;
    return 1 + 2.70158 * u * u * u + 1.70158 * u * u;
}

int SplashState::title_size(double h) const {
    return static_cast<int>(0.15 * h * title_scale());
}

double SplashState::subtitle_alpha() const {
    return clamp01((title_progress() - 0.6) / 0.4);
}

double SplashState::prompt_brightness() const {
    return 0.78 + 0.22 * std::sin(3.2 * t);
}

double SplashState::spark_alpha(const Spark& s) {
    // step() leaves m at 2.4, so a spark born with 1.2 s of life starts at 0.8 * 0.5 = 0.4 rather
    // than at full strength.
    return 0.8 * clamp01(s.l / s.m);
}

}  // namespace zumro
