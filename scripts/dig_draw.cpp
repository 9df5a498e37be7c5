/*
 * Draws the dig scene in world pixels, back to front: camp, loose bodies, creatures, digger with
 * his bars and guide, then particles. load() fills the pictures beforehand, and plain shapes stand
 * in for those that are missing. The digger comes from the rig if load() got one, otherwise from
 * pose pictures; both ways advance animation state kept in the class, so draw() is meant to run
 * once per frame with that frame's dt. Creatures are drawn in full and then darkened according to
 * their distance from the lamp.
 */
#include "scripts/dig_draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "scripts/assets.h"
#include "scripts/rocks.h"
#include "scripts/run.h"
#include "scripts/terrain_tools.h"

namespace zumro::dig {

namespace {

constexpr double PI = std::numbers::pi;

// The scene reckons in doubles and the canvas takes floats, so values are narrowed only once the
// sums are done.
zumro::Vec2 g(Vec2 v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}
zumro::Vec2 g(double x, double y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}
float fl(double v) {
    return static_cast<float>(v);
}

// Moves v toward target by at most step and stops exactly on it: from 0.9 toward 1 with a step of
// 0.3 the result is 1, not 1.2.
double approach(double v, double target, double step) {
    return v < target ? std::min(target, v + step) : std::max(target, v - step);
}

// A ground row under column x: the first solid cell from the top.
int ground_row(const World& w, int x) {
    // A column with no solid cell above the last three rows answers H - 3, so the caller gets a
    // usable row in any case.
    for (int y = 0; y < w.H - 3; ++y)
        if (World::is_solid(w.get_cell(x, y))) return y;
    return w.H - 3;
}

}  // namespace

// An unknown name gives an empty ref, which the drawing code tests before use. find() adds no
// entry for it, so the method can be const.
TextureRef DigPictures::creature_tex(std::string_view name) const {
    auto it = creature.find(name);
    return it != creature.end() ? it->second : TextureRef{};
}

TextureRef DigPictures::hero_tex(std::string_view pose) const {
    auto it = hero.find(pose);
    return it != hero.end() ? it->second : TextureRef{};
}

DigDraw::DigDraw(DigSoundPort* snd, uint64_t seed) : sound(snd), _rng(seed) {}

bool DigDraw::load(const Loader& load, bool want_rig, const std::string& rig_dir) {
    const Loader get = load ? load : Loader([](const std::string& p) { return Assets::load_texture(p); });
    // Drops the old refs together with the textures they came from.
    pics = DigPictures{};
    auto take = [&](const std::string& path) {
        Texture t = get(path);
        if (!t.ok()) return TextureRef{};
        // The texture is stored in pics.owned before its ref is taken, so it lives as long as the
        // picture set that uses the ref.
        pics.owned.push_back(std::move(t));
        return pics.owned.back().ref();
    };
    const std::string tex = "res://art/tex/";
    pics.boulder = take(tex + "rock_boulder.png");
    if (!pics.boulder) pics.boulder = take(tex + "petra_boulder.png");
    pics.tnt = take(tex + "tnt_bundle.png");
    // draw_body() needs to know which picture it got, because the two have boxes of different
    // shape: 26 by 18 for this one, 18 by 18 for the other.
    pics.tnt_new = static_cast<bool>(pics.tnt);
    if (!pics.tnt) pics.tnt = take(tex + "petra_tnt.png");
    pics.pickup_gold = take(tex + "pickup_gold.png");
    pics.pickup_diamond = take(tex + "pickup_diamond.png");
    pics.smoke = take(tex + "fx_smoke.png");
    pics.dust = take(tex + "fx_dust.png");
    for (const char* n : {"bat_a", "bat_b", "beetle_a", "beetle_b", "worm_head", "worm_body"})
        if (TextureRef t = take(tex + "creature_" + n + ".png")) pics.creature[n] = t;
    for (const char* n : {"idle_right", "walk_a", "walk_b", "grab_right", "scared"})
        if (TextureRef t = take(std::string("res://art/hero/hero_") + n + ".png")) pics.hero[n] = t;
    // The old rig goes first, so that a failed load or want_rig = false leaves draw() with the
    // pose pictures.
    rig.reset();
    if (want_rig) {
        auto r = std::make_unique<cave::HeroRig>();
        if (r->load_from(rig_dir)) {
            r->gain = RIG_GAIN;
            rig = std::move(r);
        }
    }
    return rig != nullptr;
}

// Opacity of the darkness over a point. At the lamp it is 0; at half the radius the falloff is
// 0.5^1.7 = 0.31, k is 0.76 and the cover 0.23; from the full radius outward it stays at 0.93 *
// 0.92 = 0.86, so a creature is never blacked out entirely. The lower bound of 1 on the radius
// avoids a division by zero.
double DigDraw::lamp_cover(Vec2 p, Vec2 lamp, double radius) {
    const double fall =
        std::pow(std::clamp(1.0 - (p - lamp).length() / std::max(radius, 1.0), 0.0, 1.0), 1.7);
    const double k = std::clamp(0.08 + 2.2 * fall, 0.0, 1.0);
    return k < 0.98 ? 0.93 * (1.0 - k) : 0.0;
}

std::string DigDraw::guide_label(std::string_view kind, double dist) {
    if (kind == "way") return "هيك";
    const std::string head = kind == "camp" ? "المخيم  " : "ذهب  ";
    // Sixteen pixels, or four cells, count as one metre: 200 pixels are 12.5 and round to 13. A
    // kind other than "way" or "camp" gets the gold wording.
    return head + text_printf("%d م", static_cast<int>(std::lround(dist / 16.0)));
}

void DigDraw::draw(Canvas& c, const DigBodies& b, DigSceneState& f, Vec2 shown_feet, double dt) {
    if (!b.world) return;
    if (!f.dev_mode) draw_camp(c, b.world);
    if (b.rocks)
        for (const Boulder& body : b.rocks->bodies) draw_body(c, body);

    // Without a digger the lamp is placed as if he faced right.
    const int facing = b.pabo && b.pabo->facing < 0 ? -1 : 1;
    const Vec2 centre = TerrainTools::shown_centre(shown_feet);
    const Vec2 lamp = TerrainTools::lamp_pos(centre, facing);
    // Without a run the lamp burns as with full air.
    const double radius = TerrainTools::lamp_radius(f.dev_mode, b.run ? b.run->air_fraction() : 1.0);
    if (b.creatures)
        for (const CreatureRecord& cr : b.creatures->list)
            if (!cr.dead) draw_creature(c, cr, lamp, radius);

    // During the death pause the digger, his bars and the guide are left out, while the particles
    // below still play.
    if (b.pabo && f.dead_t <= 0) {
        // While invuln lasts he is hidden in every other sixteenth of anim: at 0.07, 0.07 * 16 =
        // 1.12 floors to 1, which is odd. The draw methods are called even then, so his animation
        // doesn't halt with each blink.
        const bool shown = !(f.invuln > 0 && static_cast<int64_t>(std::floor(f.anim * 16)) % 2 != 0);
        if (rig)
            draw_pabo_rig(c, *b.pabo, f, shown_feet, dt, shown);
        else
            draw_pabo(c, *b.pabo, f, shown_feet, dt, shown);
        draw_status_bars(c, *b.pabo, shown_feet);
        if (f.mode == "play" && f.guide_to) draw_guide(c, f, centre);
    }
    draw_particles(c, f);
}

void DigDraw::draw_camp(Canvas& c, const World* w) const {
    // The tent and the crate beside the spawn point sit on the ground.
    if (w) {
        // Column 22 is the one under the tent's middle, 88 / 4.
        const double ty = 4.0 * ground_row(*w, 22);
        const double tx = 88;  // the tent's middle
        c.draw_polygon(std::initializer_list<zumro::Vec2>{g(tx - 40, ty), g(tx, ty - 46), g(tx + 40, ty)},
                       Color(0.62f, 0.25f, 0.14f), true);
        c.draw_polygon(std::initializer_list<zumro::Vec2>{g(tx - 40, ty), g(tx, ty - 46), g(tx - 14, ty)},
                       Color(0.78f, 0.36f, 0.18f), true);
        c.draw_polygon(std::initializer_list<zumro::Vec2>{g(tx - 9, ty), g(tx, ty - 26), g(tx + 9, ty)},
                       Color(0.18f, 0.08f, 0.05f), true);
        c.draw_line(g(tx, ty - 46), g(tx, ty - 54), Color(0.3f, 0.2f, 0.1f), 2);
        c.draw_polygon(
            std::initializer_list<zumro::Vec2>{g(tx, ty - 54), g(tx + 12, ty - 51), g(tx, ty - 48)},
            Color(0.95f, 0.8f, 0.3f), true);
        // Column 50 begins at pixel 200, under the crate, which spans 186 to 204.
        const double cy = 4.0 * ground_row(*w, 50);
        c.draw_rect({g(186, cy - 14), g(18, 14)}, Color(0.5f, 0.32f, 0.16f));
        c.draw_rect_outline({g(186, cy - 14), g(18, 14)}, Color(0.25f, 0.15f, 0.07f), 1.5f);
        c.draw_circle(g(191, cy - 16), 3, Color(1.0f, 0.8f, 0.25f), true);
        c.draw_circle(g(197, cy - 17), 2.5f, Color(1.0f, 0.86f, 0.35f), true);
    }
    // The sign stands at a fixed point rather than on the ground row, so this part needs no world.
    const double gx = CAMP_X, gy = CAMP_Y;
    c.draw_rect({g(gx - 3, gy - 52), g(6, 52)}, Color(0.32f, 0.2f, 0.1f));
    c.draw_rect({g(gx - 46, gy - 66), g(92, 26)}, Color(0.42f, 0.27f, 0.13f));
    c.draw_rect_outline({g(gx - 46, gy - 66), g(92, 26)}, Color(0.2f, 0.12f, 0.06f), 2);
    if (font)
        c.draw_text(
            *font, g(gx - 44, gy - 46), "المخيم",
            {.size = 20, .color = Color(1.0f, 0.9f, 0.65f), .align = TextAlign::CENTER, .box_width = 88});
}

void DigDraw::draw_body(Canvas& c, const Boulder& body) const {
    const double r = body.r;
    switch (body.kind) {
        case Boulder::ROCK: {
            // Drawn before the transform is set, so the shadow stays at the lower right however
            // the rock is turned.
            c.draw_circle(g(body.p + Vec2{3, 5}), fl(0.95 * r), Color(0, 0, 0, 0.25f), true);
            if (pics.boulder) {
                // With the origin moved to the body's centre, the picture turns about its middle.
                // The reset afterwards matters, since later drawing expects world coordinates.
                c.set_transform(zumro::Xform2D::make(fl(body.ang), g(body.p)));
                c.draw_texture_rect(pics.boulder, {g(-1.08 * r, -1.08 * r), g(2.16 * r, 2.16 * r)});
                c.reset_transform();
                break;
            }
            // Drawn: the stone, a lit top and two pits that turn with it.
            c.draw_circle(g(body.p), fl(r), Color(0.4f, 0.38f, 0.36f), true);
            // These discs ignore the angle, so the light keeps coming from the upper left while
            // the rock rolls.
            c.draw_circle(g(body.p + Vec2{0.12 * r, 0.14 * r}), fl(0.86 * r), Color(0.33f, 0.31f, 0.3f),
                          true);
            c.draw_circle(g(body.p + Vec2{-0.08 * r, -0.06 * r}), fl(0.8 * r), Color(0.43f, 0.41f, 0.39f),
                          true);
            c.draw_circle(g(body.p + Vec2{-0.32 * r, -0.36 * r}), fl(0.3 * r), Color(0.56f, 0.54f, 0.5f),
                          true);
            for (int i = 0; i < 2; ++i) {
                // The pits lie 2.4 radians apart, half a radius from the centre, and carry the
                // rotation that the plain discs can't show.
                const double a = body.ang + i * 2.4 + 0.7;
                const Vec2 q = body.p + Vec2{std::cos(a), std::sin(a)} * (0.5 * r);
                c.draw_circle(g(q), fl(0.14 * r + 0.5), Color(0.27f, 0.25f, 0.24f), true);
            }
            break;
        }
        case Boulder::CHUNK:
            c.set_transform(zumro::Xform2D::make(fl(body.ang), g(body.p)));
            // Reaches from -r to 0.7 r in height, so a chunk is flatter than it is wide.
            c.draw_rect({g(-r, -r), g(2 * r, 1.7 * r)}, Color(0.36f, 0.33f, 0.31f));
            c.reset_transform();
            break;
        case Boulder::TNT: {
            c.set_transform(zumro::Xform2D::make(fl(body.ang), g(body.p)));
            if (pics.tnt) {
                const zumro::Rect2 rr =
                    pics.tnt_new ? zumro::Rect2{g(-13, -9), g(26, 18)} : zumro::Rect2{g(-9, -9), g(18, 18)};
                c.draw_texture_rect(pics.tnt, rr);
            } else {
                // Drawn: a red stick with a paper band and its fuse.
                c.draw_rounded_rect({g(-10, -5), g(20, 10)}, Color(0.78f, 0.13f, 0.1f), CornerRadii::all(3));
                c.draw_rect({g(-10, -1.5), g(20, 2)}, Color(0.55f, 0.07f, 0.06f));
                c.draw_rect({g(-3, -5), g(6, 10)}, Color(0.95f, 0.88f, 0.7f));
                c.draw_line(g(0, -5), g(2, -9), Color(0.25f, 0.2f, 0.15f), 1.5f);
            }
            c.reset_transform();
            // The spark is lit in every other eighth of the fuse value: 1.0 gives 8 and shows it,
            // 0.9 gives 7 and hides it. Being drawn after the reset, it stays above the stick
            // while that tumbles.
            if (static_cast<int64_t>(std::floor(body.fuse * 8)) % 2 == 0)
                c.draw_circle(g(body.p + Vec2{0, -9}), 3, Color(1, 0.6f, 0.2f), true);
            break;
        }
    }
}

void DigDraw::draw_creature(Canvas& c, const CreatureRecord& cr, Vec2 lamp, double radius) const {
    draw_creature_shape(c, cr);
    const Color night(0.01f, 0.01f, 0.015f);
    // Lays a dark disc over one point, 6 pixels wider than the creature's radius so that its
    // outline is covered as well.
    auto cover = [&](Vec2 q) {
        const double a = lamp_cover(q, lamp, radius);
        if (a > 0) c.draw_circle(g(q), fl(cr.r + 6), night.with_alpha(fl(a)), true);
    };
    cover(cr.p);
    // Each segment is measured against the lamp by itself, so a long body can be lit at one end
    // and dark at the other.
    if (cr.t == CreatureRecord::BURROWER)
        for (int i = 0; i < cr.segs.count; ++i) cover(cr.segs.pts[static_cast<size_t>(i)]);
}

void DigDraw::draw_creature_shape(Canvas& c, const CreatureRecord& cr) const {
    const Vec2 p = cr.p;
    switch (cr.t) {
        case CreatureRecord::BEETLE: {
            // One wave drives the whole walk: its sign picks the picture and its size lifts or
            // lowers the body by up to 2 pixels; the drawn version swings its legs with it.
            const double ph = std::sin(cr.anim * 14);
            const TextureRef a = pics.creature_tex("beetle_a");
            if (a) {
                const TextureRef b = pics.creature_tex("beetle_b");
                // If the second picture is missing, the first serves for both halves of the wave.
                const TextureRef t = ph > 0 || !b ? a : b;
                c.draw_texture_rect(t, {g(p + Vec2{-19, -17 + 2 * std::abs(ph)}), g(38, 38)}, Color(),
                                    {.flip_h = cr.dir == -1});
                break;
            }
            const double dir = cr.dir < 0 ? -1 : 1;
            for (int i = 0; i < 3; ++i) {
                // The middle leg swings against the outer two.
                const double lx = -5 + 5 * i, swing = ph * 2.5 * (i % 2 ? -1 : 1);
                c.draw_line(g(p + Vec2{lx, 4}), g(p + Vec2{lx + swing, 10}), Color(0.12f, 0.09f, 0.07f), 2);
            }
            // Stretches the round discs into a flat shell: radius 8 becomes 10.8 across and 6.8
            // up.
            c.set_transform(zumro::Xform2D::translation(g(p)).scaled({1.35f, 0.85f}));
            c.draw_circle({0, 0}, 8, Color(0.24f, 0.17f, 0.11f), true);
            c.draw_circle({-1.5f, -2}, 4.5f, Color(0.36f, 0.26f, 0.17f), true);
            c.reset_transform();
            c.draw_circle(g(p + Vec2{dir * 11, 0}), 4, Color(0.14f, 0.1f, 0.08f), true);
            c.draw_circle(g(p + Vec2{dir * 13, -1.5}), 1.4f, Color(1.0f, 0.55f, 0.15f), true);
            break;
        }
        case CreatureRecord::BAT: {
            const bool perched = cr.state == CreatureRecord::PERCH;
            const double flap = perched ? 0 : std::sin(cr.anim * 22);
            const TextureRef a = pics.creature_tex("bat_a");
            if (a) {
                const TextureRef b = pics.creature_tex("bat_b");
                const TextureRef t = flap > 0 || !b ? a : b;
                // Flipped when flying right, the opposite of the beetle. The margin of 5 keeps a
                // bat that hardly moves sideways from turning back and forth.
                c.draw_texture_rect(t, {g(p + Vec2{-19, -19}), g(38, 38)}, Color(), {.flip_h = cr.v.x > 5});
                break;
            }
            // Height of the wing tips relative to the body, with negative values upward: a perched
            // bat lets them hang at 5, a flying one beats between -12 and 6.
            const double wy = perched ? 5 : -3 - 9 * flap;
            const Color wing(0.13f, 0.1f, 0.11f);
            c.draw_polygon(std::initializer_list<zumro::Vec2>{g(p + Vec2{-3, 0}), g(p + Vec2{-17, wy}),
                                                              g(p + Vec2{-12, 5}), g(p + Vec2{-6, 3})},
                           wing, true);
            c.draw_polygon(std::initializer_list<zumro::Vec2>{g(p + Vec2{3, 0}), g(p + Vec2{6, 3}),
                                                              g(p + Vec2{12, 5}), g(p + Vec2{17, wy})},
                           wing, true);
            c.draw_circle(g(p), 5, Color(0.2f, 0.15f, 0.15f), true);
            if (!perched) {
                c.draw_circle(g(p + Vec2{-2, -1}), 1.2f, Color(1.0f, 0.2f, 0.15f), true);
                c.draw_circle(g(p + Vec2{2, -1}), 1.2f, Color(1.0f, 0.2f, 0.15f), true);
            }
            break;
        }
        case CreatureRecord::BURROWER: {
            const TextureRef head = pics.creature_tex("worm_head");
            const TextureRef body = pics.creature_tex("worm_body");
            // Both pictures are needed; with only one, the whole worm is drawn as discs rather
            // than in two styles.
            if (head && body) {
                // From the tail forward, so that each segment overlaps the one behind it and the
                // head covers them all. Sizes shrink toward the tail: segment 0 is 17 pixels wide,
                // segment 5 is 11.
                for (int i = cr.segs.count - 1; i >= 0; --i) {
                    const double h = 8.5 - 0.6 * i;
                    const Vec2 q = cr.segs.pts[static_cast<size_t>(i)];
                    c.draw_texture_rect(body, {g(q - Vec2{h, h}), g(2 * h, 2 * h)});
                }
                c.set_transform(zumro::Xform2D::make(fl(cr.ang), g(p)));
                // The box runs from -22 to 14 along the heading, so most of the head lies behind
                // the point it turns about.
                c.draw_texture_rect(head, {g(-22, -14), g(36, 28)});
                c.reset_transform();
                break;
            }
            for (int i = cr.segs.count - 1; i >= 0; --i) {
                const Color col = i % 2 == 0 ? Color(0.78f, 0.62f, 0.55f) : Color(0.7f, 0.54f, 0.48f);
                c.draw_circle(g(cr.segs.pts[static_cast<size_t>(i)]), fl(7 - 0.55 * i), col, true);
            }
            c.draw_circle(g(p), 8, Color(0.82f, 0.66f, 0.58f), true);
            // Set 4 pixels ahead along the heading, this spot shows which way the head points.
            c.draw_circle(g(p + Vec2{std::cos(cr.ang), std::sin(cr.ang)} * 4.0), 3, Color(0.35f, 0.12f, 0.1f),
                          true);
            break;
        }
    }
}

// Eases the blend weights toward this frame's state, hands them to the rig and draws it on a
// leaning, squashed base. Only the draw call depends on shown; the weights, phases, step sounds
// and squash advance in any case.
void DigDraw::draw_pabo_rig(Canvas& c, const Pabo& p, DigSceneState& f, Vec2 feet, double dt, bool shown) {
    const double vx = p.vel.x;
    const bool moving = p.on_ground && std::abs(vx) > 20;
    const bool swimming = p.in_water;
    const bool falling = !p.on_ground && !swimming;
    const bool digging = f.dig_held || p.cling_t > 0 || swimming;

    // Weights run from 0 to 1 at a fixed rate: the walk sets in within 1/9 of a second and fades
    // out over 1/6.
    rig_walk = approach(rig_walk, moving ? 1 : 0, (moving ? 9 : 6) * dt);
    rig_air = approach(rig_air, falling || swimming ? 1 : 0, 10 * dt);
    // Swimming counts as digging too, so the rig's dig motion also plays in water.
    rig_dig = approach(rig_dig, digging ? 1 : 0, (digging ? 10 : 6) * dt);
    rig_scared = approach(rig_scared, p.vel.y > 700 && !swimming ? 1 : 0, 8 * dt);
    // Radians per second: 100 pixels per second give 16, slow walking is held at 8 or more, and
    // standing still leaves a slow 3.
    rig_phase += (moving ? std::clamp(0.16 * std::abs(vx), 8.0, 30.0) : 3.0) * dt;
    // Scaled by the weight, so the dig cycle slows to a stop as the weight fades.
    rig_dig_phase += 3.6 * rig_dig * dt;

    // 1 means upward, 3 downward and 0 sideways; y grows downward, so a last_dig.y of -1 gives 1.
    // Clinging without a side direction counts as upward and takes precedence over the last dig.
    int dig_dir = 0;
    if (p.cling_t > 0 && p.cling_dir == 0)
        dig_dir = 1;
    else if (p.last_dig.y < -0.5)
        dig_dir = 1;
    else if (p.last_dig.y > 0.5)
        dig_dir = 3;

    // A foot lands at each half turn of the phase, so 16 radians per second make about five steps.
    const int64_t contact = static_cast<int64_t>(std::floor(rig_phase / PI));
    if (rig_walk > 0.5 && moving) {
        if (contact != rig_contact) {
            rig_contact = contact;
            if (sound) sound->sfx("step", 0.5, 0.9 + 0.2 * _rng.next_double(), 100);
        }
    } else {
        // Keeps the count current while he isn't walking; otherwise the half turns passed at rest
        // would sound a step the moment he sets off.
        rig_contact = contact;
    }

    cave::RigState st;
    st.walk = rig_walk;
    st.phase = rig_phase;
    st.dig = rig_dig;
    st.dig_phase = rig_dig_phase;
    st.dig_dir = dig_dir;
    st.air = rig_air;
    st.scared = rig_scared;
    st.t = f.anim;

    // Fades a landing squash of 1 within 0.2 seconds. This changes the shared scene state, which
    // is why f isn't const here.
    f.land_squash = std::max(0.0, f.land_squash - 5 * dt);
    const double lean = std::clamp(vx / 170.0, -1.0, 1.0) * (p.on_ground ? 0.035 : 0.02);
    // The exponential makes the easing independent of the frame rate: two steps of 0.05 seconds
    // reach the same lean as one of 0.1, about a third of the way.
    rig_lean += (lean - rig_lean) * (1 - std::exp(-4 * dt));
    const double face = p.facing < 0 ? -1 : 1, sq = f.land_squash;
    // A full squash makes him 16% wider and 22% lower. A negative width mirrors him when he faces
    // left, and since the origin lies at the feet, they stay on the ground.
    rig_base = zumro::Xform2D::make(fl(rig_lean), g(feet + Vec2{0, 2}))
                   .scaled(g(face * RIG_SCALE * (1 + 0.16 * sq), RIG_SCALE * (1 - 0.22 * sq)));
    if (shown) rig->draw(c, st, rig_base);
}

// Picks a picture name by priority: water or a fast fall, then digging, then walking, then idle.
// Only walking advances walk_phase, by 6 per second at 100 pixels per second, and each whole
// number swaps the two pictures.
std::string_view DigDraw::sprite_pose(const Pabo& p, const DigSceneState& f, double dt) {
    const bool moving = std::abs(p.vel.x) > 20;
    if (p.in_water || p.vel.y > 700) return pics.hero_tex("scared") ? "scared" : "idle_right";
    if (f.dig_held) return "grab_right";
    if (moving && p.on_ground) {
        walk_phase += std::abs(p.vel.x) * dt * 0.06;
        return static_cast<int64_t>(std::floor(walk_phase)) % 2 == 0 ? "walk_a" : "walk_b";
    }
    return "idle_right";
}

void DigDraw::draw_pabo(Canvas& c, const Pabo& p, const DigSceneState& f, Vec2 feet, double dt, bool shown) {
    std::string_view pose = sprite_pose(p, f, dt);
    // Checked after the pose is chosen, so the walk cycle runs on while he blinks.
    if (!shown) return;
    TextureRef t = pics.hero_tex(pose);
    // A missing pose falls back to the idle picture, and without that to a plain box.
    if (!t) t = pics.hero_tex("idle_right");
    if (!t) {
        c.draw_rect({g(feet + Vec2{-10, -28}), g(20, 28)}, Color(0.9f, 0.5f, 0.1f));
        return;
    }
    // Nearly at rest, his height swells and shrinks by 1.2%; as the scaling starts near the feet,
    // only the upper body seems to move.
    const double breathe = std::abs(p.vel.x) < 5 ? 1 + 0.012 * std::sin(2.4 * f.anim) : 1;
    c.set_transform(zumro::Xform2D::translation(g(feet + Vec2{0, 2})).scaled({1, fl(breathe)}));
    c.draw_texture_rect(t, {{-31, -58}, {62, 62}}, Color(), {.flip_h = p.facing < 0});
    c.reset_transform();
}

void DigDraw::draw_status_bars(Canvas& c, const Pabo& p, Vec2 feet) const {
    Vec2 top = feet + Vec2{-14, -40};
    // Hidden while breath is practically full, and red from 0.3 down.
    if (p.breath < 0.995) {
        c.draw_rect({g(top), g(28, 5)}, Color(0, 0, 0, 0.6f));
        const Color fill = p.breath > 0.3 ? Color(0.45f, 0.8f, 1.0f) : Color(1.0f, 0.4f, 0.3f);
        c.draw_rect({g(top + Vec2{1, 1}), g(26 * std::clamp(p.breath, 0.0, 1.0), 3)}, fill);
        // Moves the next bar up, so gas sits above breath when both show and takes its place when
        // breath is hidden.
        top.y -= 8;
    }
    if (p.gas_t > 0.05) {
        c.draw_rect({g(top), g(28, 5)}, Color(0, 0, 0, 0.6f));
        // Half of the limit fills 13 of the 26 pixels; the clamp keeps a value beyond the limit
        // inside the frame.
        const double k = std::clamp(p.gas_t / Pabo::GAS_LIMIT, 0.0, 1.0);
        c.draw_rect({g(top + Vec2{1, 1}), g(26 * k, 3)}, Color(0.8f, 0.9f, 0.2f));
    }
}

void DigDraw::draw_guide(Canvas& c, const DigSceneState& f, Vec2 centre) const {
    const Vec2 to = f.guide_to.value_or(centre);
    const Vec2 d = to - centre;
    const double dist = d.length();
    const double pulse = 0.7 + 0.3 * std::sin(5 * f.anim);
    const Color col =
        (f.guide_kind == "camp" ? Color(0.55f, 0.85f, 1.0f) : Color(1.0f, 0.82f, 0.3f)).with_alpha(fl(pulse));
    // Close to the goal a pulsing ring marks it instead of an arrow. Returning here also keeps the
    // division below away from a distance of zero.
    if (dist < 56) {
        c.draw_circle_outline(g(to), fl(11 + 4 * std::sin(6 * f.anim)), 28, col, 3, true);
        return;
    }
    const Vec2 dir = d * (1.0 / dist), side{-dir.y, dir.x};
    // The arrow floats around the digger, its base 62 pixels from his centre and its tip at 90,
    // whatever the distance to the goal.
    const Vec2 base = centre + dir * 62.0, tip = base + dir * 28.0;
    const zumro::Vec2 tri[3] = {g(tip), g(base + side * 16.0 - dir * 4.0), g(base - side * 16.0 - dir * 4.0)};
    // The label's box goes under the arrow, which it reaches when the arrow
    // points sideways.
    const Vec2 lp = tip + dir * 26.0;
    c.draw_rect({g(lp + Vec2{-58, -17}), g(116, 28)}, Color(0, 0, 0, 0.6f));
    c.draw_polygon(tri, col, true);
    c.draw_polyline(tri, Color(0, 0, 0, 0.8f), 3, true, LineCap::BUTT, true);
    if (font)
        c.draw_text(
            *font, g(lp + Vec2{-58, 4}), guide_label(f.guide_kind, dist),
            {.size = 20, .color = Color(1, 0.95f, 0.8f), .align = TextAlign::CENTER, .box_width = 116});
}

void DigDraw::draw_particles(Canvas& c, const DigSceneState& f) const {
    for (const Particle& q : f.particles) {
        // Share of life left, from 1 down to 0. It sets the fade and the size; a speck with no
        // full life m counts as spent rather than dividing by zero.
        const double a = std::clamp(q.m > 0 ? q.l / q.m : 0.0, 0.0, 1.0);
        if (q.t == Particle::NONE) {
            // A plain speck shrinks to half its size while it fades.
            c.draw_circle(g(q.p), fl(q.s * (0.5 + 0.5 * a)), Color(q.c[0], q.c[1], q.c[2], fl(q.c[3] * a)));
            continue;
        }
        // Half the picture's width, which grows with age: size 10 with grow 1 is 15 at half life
        // and nears 20 at the end.
        const double h = q.s * (1 + q.grow * (1 - a));
        const float op = fl(a * q.alpha);
        // A kind not named here takes the dust picture.
        const TextureRef t = q.t == Particle::PICKUP_GOLD      ? pics.pickup_gold
                             : q.t == Particle::PICKUP_DIAMOND ? pics.pickup_diamond
                             : q.t == Particle::SMOKE          ? pics.smoke
                                                               : pics.dust;
        if (t) {
            c.draw_texture_rect(t, {g(q.p - Vec2{h, h}), g(2 * h, 2 * h)}, Color(1, 1, 1, op));
            continue;
        }
        // Drawn stand-ins of the pictures.
        switch (q.t) {
            case Particle::PICKUP_GOLD:
                c.draw_circle(g(q.p), fl(0.62 * h), Color(0.85f, 0.58f, 0.1f, op), true);
                c.draw_circle(g(q.p + Vec2{-0.15 * h, -0.18 * h}), fl(0.38 * h),
                              Color(1.0f, 0.86f, 0.35f, op), true);
                c.draw_circle(g(q.p + Vec2{-0.28 * h, -0.3 * h}), fl(0.12 * h), Color(1, 1, 0.85f, op), true);
                break;
            case Particle::PICKUP_DIAMOND: {
                const zumro::Vec2 gem[4] = {g(q.p + Vec2{0, -0.75 * h}), g(q.p + Vec2{0.6 * h, -0.1 * h}),
                                            g(q.p + Vec2{0, 0.75 * h}), g(q.p + Vec2{-0.6 * h, -0.1 * h})};
                c.draw_polygon(gem, Color(0.5f, 0.9f, 1.0f, op), true);
                // The lit facet shares the gem's top and right corners, so it stays fitted to the
                // outline at any size.
                const zumro::Vec2 lit[3] = {gem[0], gem[1], g(q.p + Vec2{0, -0.1 * h})};
                c.draw_polygon(lit, Color(0.85f, 1.0f, 1.0f, op), true);
                break;
            }
            case Particle::SMOKE:
            case Particle::DUST: {
                const Color tint =
                    q.t == Particle::SMOKE ? Color(0.3f, 0.27f, 0.26f) : Color(0.62f, 0.5f, 0.36f);
                // Two soft discs, each at about half the picture's opacity, the smaller and
                // lighter one toward the upper left.
                c.draw_circle(g(q.p), fl(0.8 * h), tint.with_alpha(op * 0.45f), true);
                c.draw_circle(g(q.p + Vec2{-0.2 * h, -0.15 * h}), fl(0.55 * h),
                              tint.lightened(0.15f).with_alpha(op * 0.5f), true);
                break;
            }
            case Particle::NONE:
                break;
        }
    }
}

}  // namespace zumro::dig
