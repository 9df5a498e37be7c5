/*
 * Turns frame times, input events and a canvas into the title card. process() advances the
 * SplashState and acts on what the step reports, input() feeds it presses, and draw_control()
 * reads it without changing it, so all timing is decided in the state. ready() fetches the font
 * and pictures beforehand, and the drawing skips whichever of them is absent.
 */
#include "scripts/splash.h"

#include <algorithm>
#include <cmath>

#include "engine/font.h"
#include "scripts/assets.h"
#include "scripts/audio.h"

namespace zumro {

namespace {

float f(double v) {
    return static_cast<float>(v);
}

// Centres a line in a box of the given width; the callers here pass the canvas width and draw from
// x = 0, which puts the line in the middle of the screen.
TextStyle text_style(float size, Color fill, float outline, Color outline_color, float width) {
    TextStyle st;
    st.size = size;
    st.color = fill;
    st.outline_size = outline;
    st.outline_color = outline_color;
    st.direction = TextDirection::RTL;
    st.align = TextAlign::CENTER;
    st.box_width = width;
    return st;
}

}  // namespace

Splash::Splash() {
    name = "Splash";
    layer = LAYER;
    mouse_filter = MouseFilter::STOP;
    fill_parent();
}

bool Splash::swallows(const InputEvent& e) {
    return e.type != InputEvent::Type::QUIT && e.type != InputEvent::Type::RESIZED;
}

bool Splash::is_press(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::TOUCH:
        case InputEvent::Type::MOUSE_BUTTON:
            return e.pressed;
        case InputEvent::Type::KEY:
            return e.pressed && !e.repeat;
        case InputEvent::Type::BACK:
            return true;
        default:
            return false;
    }
}

void Splash::ready() {
    if (!font) font = Assets::font_named("lalezar");
    if (load_pictures) {
        bg_tex = Assets::load_texture(BG);
        hero_tex = Assets::load_texture(HERO);
        if (!hero_tex.ok()) hero_tex = Assets::load_texture(HERO_FALLBACK);
    }
}

void Splash::process(double delta) {
    Control::process(delta);
    // Once queued for deletion the node stops stepping its state, so it starts no further sound
    // and sends no further signal.
    if (is_queued_for_deletion()) return;
    const SplashStep r = state.step(delta, size.x, size.y);
    if (r.title_sound && audio) audio->sfx("star_earn", 0.8, 1.0, 0);
    if (r.finished) {
        // The signal goes out before queue_free(), while the node is still in place.
        if (finished) finished();
        queue_free();
    }
}

void Splash::input(InputEvent& e) {
    if (!swallows(e)) return;
    e.handled = true;
    // The order of the tests matters: state.press() runs before audio is looked at, so a splash
    // without sound still starts its fade-out.
    if (is_press(e) && state.press() && audio) audio->sfx("diamond_tink", 0.7, 1.2, 0);
}

void Splash::draw_control(Canvas& c) {
    const double W = size.x, H = size.y;
    if (W < 10) return;
    const SplashState& s = state;
    const float w = f(W), h = f(H);
    c.draw_rect({{0, 0}, {w, h}}, Color(0.03f, 0.02f, 0.02f));

    if (bg_tex.ok()) {
        const double a = static_cast<double>(bg_tex.width()) / bg_tex.height();
        // Scales the picture to cover the canvas, cutting off the excess evenly. At zoom 1, a 2:1
        // picture on 1000 x 600 gets bh = max(600, 500) = 600 and bw = 1200, so 100 is lost on
        // each side.
        const double bh = std::max(H, W / a) * s.bg_zoom(), bw = bh * a;
        c.draw_texture_rect(bg_tex.ref(), {{f((W - bw) / 2), f((H - bh) / 2)}, {f(bw), f(bh)}},
                            Color(0.85f, 0.85f, 0.9f));
    }
    c.draw_rect({{0, 0}, {w, h}}, Color(0, 0, 0, 0.12f));

    // Eighteen faint discs that add up toward the centre.
    if (const double lp = s.glow_growth(); lp > 0) {
        // Radii shrink from 0.6 H at i = 0 to 0.09 H at i = 17, all scaled by lp, so the whole
        // glow grows outward from one point.
        for (int i = 0; i < 18; ++i)
            c.draw_circle({w / 2, f(0.56 * H)}, f(0.6 * H * (1 - 0.05 * i) * lp),
                          Color(1.0f, 0.85f, 0.5f, 0.018f), true);
    }

    if (hero_tex.ok()) {
        const double hh = H / 2, hw = hh * hero_tex.width() / hero_tex.height();
        const double x = s.hero_x(W, hw);
        // The top is placed one picture height above 0.9 H, which keeps the feet on that line
        // whatever the canvas size, apart from the bob.
        c.draw_texture_rect(hero_tex.ref(), {{f(x), f(0.9 * H - hh + s.hero_bob())}, {f(hw), f(hh)}});
    }

    for (const Spark& sp : s.sparks)
        c.draw_circle({f(sp.p.x), f(sp.p.y)}, f(sp.s),
                      Color(1.0f, 0.88f, 0.5f, f(SplashState::spark_alpha(sp))), true);

    if (font && s.title_progress() > 0) {
        const int size_px = s.title_size(H);
        // The title's scale springs up from 0, so its first sizes may be too tiny to draw and are
        // skipped.
        if (size_px > 4) {
            c.draw_text(
                *font, {0, f(0.2 * H + 0.4 * size_px)}, TITLE,
                text_style(f(size_px), Color(1.0f, 0.86f, 0.4f), 14, Color(0.18f, 0.08f, 0.02f, 0.95f), w));
        }
        // Matches the point where subtitle_alpha() leaves 0. The outline's alpha is multiplied by
        // the same value, otherwise a dark outline would show before the letters.
        if (s.title_progress() > 0.6) {
            const float sa = f(s.subtitle_alpha());
            c.draw_text(*font, {0, f(0.34 * H)}, SUBTITLE,
                        text_style(f(static_cast<int>(0.05 * H)), Color(1, 0.95f, 0.8f, sa), 8,
                                   Color(0, 0, 0, 0.8f * sa), w));
        }
    }

    if (font && s.prompt_shown()) {
        const float br = f(s.prompt_brightness());
        const float sz = f(static_cast<int>(0.045 * H));
        c.draw_rect({{0.3f * w, 0.95f * h - 1.05f * sz}, {0.4f * w, 1.5f * sz}},
                    Color(0.05f, 0.03f, 0.02f, 0.55f * br));
        c.draw_text(*font, {0, 0.95f * h}, PROMPT,
                    text_style(sz, Color(1, 0.9f, 0.6f, br), 8, Color(0, 0, 0, 0.8f * br), w));
    }

    // Drawn last so that the fade covers the prompt and title as well as the pictures.
    if (s.fade > 0) c.draw_rect({{0, 0}, {w, h}}, Color(0, 0, 0, f(s.fade)));
}

}  // namespace zumro
