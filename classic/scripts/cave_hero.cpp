/*
 * Turns the simulator's state and a per-frame view into the hero's picture and effects. update
 * eases four weights and advances the walk and dig phases, whose marks fire footfalls and scoops,
 * while on_dig and on_step tell it when events happened. draw poses the puppet from those values
 * and keeps its transform and paw points, which later effects use as their origins, so effects
 * follow the last drawing. Without a puppet, update only keeps the dust colour, and draw uses a
 * pose picture or the miner.
 */
#include "classic/scripts/cave_hero.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "classic/scripts/cave_hash.h"
#include "engine/texture.h"
#include "scripts/assets.h"

namespace zumro::cave {

namespace {

constexpr double PI = std::numbers::pi;

// Rises by at most up * delta and falls by at most down * delta, stopping at the target: 0 toward
// 1 at 9 per second takes about 0.11 s.
double toward(double v, double target, double up, double down, double delta) {
    if (target > v) return std::min(target, v + up * delta);
    return std::max(target, v - down * delta);
}

double mod1(double x) {
    return x - std::floor(x);
}

RigPicture picture_from_files(const std::string& res_path) {
    // The shared pointer goes into the picture beside the ref, so the texture lives as long as the
    // picture that refers to it.
    auto tex = std::make_shared<Texture>(Assets::load_texture(res_path));
    if (!tex->ok()) return {};
    return {tex->ref(), tex};
}

// The cell index of the hero, or -1 when it is not on the grid.
int hero_cell(const Sim& sim) {
    const int n = sim.w * sim.h;
    return sim.player_idx >= 0 && sim.player_idx < n ? sim.player_idx : -1;
}

// Also -1 when dirv is shorter than the grid; callers take -1 as not moving.
int hero_dirv(const Sim& sim) {
    const int i = hero_cell(sim);
    return i >= 0 && static_cast<size_t>(i) < sim.dirv.size() ? sim.dirv[static_cast<size_t>(i)] : -1;
}

}  // namespace

CaveHero::CaveHero(uint64_t fx_seed) : _rng(fx_seed) {}

void CaveHero::load_poses(const std::string& folder) {
    hero.clear();
    for (std::string_view pose : POSES) {
        const std::string path = folder + "/hero_" + std::string(pose) + ".png";
        RigPicture p = load_picture ? load_picture(path) : picture_from_files(path);
        // A picture without size is not stored, so has_pose stays false and drawing falls back.
        if (p.ref.width > 0 && p.ref.height > 0) hero[std::string(pose)] = std::move(p);
    }
}

bool CaveHero::setup_rig(bool wanted, const std::string& dir,
                         std::function<RigPicture(const Image&)> make_picture) {
    // Dropped before any step can fail, so a failed reload leaves no puppet instead of the old
    // one.
    rig.reset();
    if (!wanted) return false;
    auto r = std::make_unique<HeroRig>();
    r->make_picture = std::move(make_picture);
    if (!r->load_from(dir.empty() ? RIG_DIR : dir)) return false;
    r->gain = RIG_GAIN;
    rig = std::move(r);
    return true;
}

TextureRef CaveHero::pose_picture(std::string_view pose) const {
    auto it = hero.find(pose);
    return it == hero.end() ? TextureRef{} : it->second.ref;
}

// a is excluded and b included, so a mark met exactly at the end of one frame is not counted again
// in the next. b below a means the phase wrapped: 0.95 to 0.15 passes 0.1 but not 0.6. The step
// must be shorter than one cycle.
bool CaveHero::crossed(double a, double b, double k) {
    if (a <= b) return a < k && k <= b;
    return k > a || k <= b;
}

RigState CaveHero::rig_state(double anim) const {
    RigState st;
    st.walk = rig_walk;
    st.phase = rig_phase;
    st.dig = rig_dig;
    st.dig_phase = rig_dig_phase;
    st.dig_dir = rig_dig_dir;
    st.push = rig_push;
    st.scared = rig_scared;
    st.t = anim;
    return st;
}

// ---- driving the puppet ----------------------------------------------------

void CaveHero::update(double delta, bool moving_now, const Sim& sim, const CaveHeroView& view,
                      CaveHeroFx& fx) {
    // Stored before the early return because on_step gets no view, yet its footfall needs the
    // colour.
    _dust = view.dust;
    if (!rig) return;
    const bool on_grid = hero_cell(sim) >= 0;
    rig_dig_idle += delta;
    rig_step_idle += delta;
    const bool digging = on_grid && rig_dig_idle < 0.22;
    const bool pushing = on_grid && sim.push_timer > 0;
    const bool scared = on_grid && (view.flinch > 0.45 || view.falling_above);
    const bool walking = moving_now && on_grid;
    rig_walk = toward(rig_walk, walking ? 1 : 0, 9, 6, delta);
    rig_dig = toward(rig_dig, digging ? 1 : 0, 10, 6, delta);
    rig_push = toward(rig_push, pushing ? 1 : 0, 8, 6, delta);
    rig_scared = toward(rig_scared, scared ? 1 : 0, 14, 4, delta);

    // The phase creeps on at a quarter rate while standing. At full walk and clock scale 1 it
    // passes a multiple of PI about eight times a second, each one a footfall.
    rig_phase += delta * view.clock_scale * HERO_STEP_RATE * (0.25 + 0.75 * rig_walk);
    const int64_t k = static_cast<int64_t>(std::floor(rig_phase / PI));
    if (rig_walk > 0.5 && k != rig_contact) {
        rig_contact = k;
        _footfall(sim, fx);
    } else {
        // Half-cycles passed at a low weight are still recorded, or walking would open with a
        // footfall left over from standing.
        rig_contact = k;
    }

    const double old = rig_dig_phase;
    rig_dig_phase += delta * 4 * rig_dig;
    // Paw points are valid only once a drawing has posed the puppet. At full weight the phase runs
    // four cycles a second, each with a far scoop at 0.1 and a near one at 0.6.
    if (rig_dig > 0.15 && rig_points.posed) {
        const double a = mod1(old), b = mod1(rig_dig_phase);
        if (crossed(a, b, 0.6)) _scoop("paw_near", sim, view, fx);
        if (crossed(a, b, 0.1)) _scoop("paw_far", sim, view, fx);
    }
}

void CaveHero::on_dig(int input_dir) {
    rig_dig_idle = 0;
    // From rest the dig starts half eased in, so the first scoop comes quickly: at 60 frames a
    // second the phase goes 0.45, 0.49, 0.55, 0.62 and fires on the third update. A dig already
    // under way keeps its rhythm.
    if (rig && rig_dig < 0.3) {
        rig_dig = 0.5;
        rig_dig_phase = 0.45;  // just before the near paw's scoop at 0.6
    }
    rig_dig_dir = input_dir == 1 || input_dir == 3 ? input_dir : 0;
}

void CaveHero::on_step(const Sim& sim, CaveHeroFx& fx) {
    // Must come before the call below, since _footfall stays silent once this timer reaches 0.3.
    rig_step_idle = 0;
    if (rig && rig_walk < 0.3) _footfall(sim, fx);  // the first step from standing
}

// Only while the hero really steps into cells: a puppet walking on the spot
// against dirt it digs stays silent.
void CaveHero::_footfall(const Sim& sim, CaveHeroFx& fx) {
    if (rig_step_idle >= 0.3) return;
    fx.sfx("step", 0.9, _u(0.94, 1.08), 120);
    const double b = sim.facing_right ? -1 : 1;  // kicked backward
    for (int i = 0; i < 2; ++i) {
        const double px = _u(-3, 4);
        // The puppet's origin is at its feet, so y = 0 in its own space is ground level.
        const Vec2 p = rig_base.apply({static_cast<float>(px), 0});
        const double vx = b * _u(10, 40), vy = _u(-26, -8);
        const double life = _u(0.2, 0.38), size = _u(1.4, 2.6);
        fx.dust(p, {static_cast<float>(vx), static_cast<float>(vy)}, life, _dust, size, 100);
    }
}

void CaveHero::_scoop(std::string_view paw, const Sim& sim, const CaveHeroView& view, CaveHeroFx& fx) {
    if (!rig_points.posed) return;
    const Vec2 point = paw == "paw_near" ? rig_points.paw_near : rig_points.paw_far;
    fx.sfx("dig", 0.7, _u(0.9, 1.15), 70);
    const double f = sim.facing_right ? 1 : -1;
    // y grows downward, so -1 throws dirt up. Digging sideways while facing right at speed 100
    // gives (100, -20) before the jitter, which adds more lift.
    const Vec2 dv = rig_dig_dir == 1   ? Vec2(static_cast<float>(0.15 * f), -1)
                    : rig_dig_dir == 3 ? Vec2(static_cast<float>(0.3 * f), 0.7f)
                                       : Vec2(static_cast<float>(f), -0.2f);
    const Vec2 base = rig_base.apply(point);
    for (int i = 0; i < 3; ++i) {
        // Each random number gets its own variable because C++ leaves the evaluation order of call
        // arguments open; drawing them inside the call could assign them differently between
        // compilers.
        const double ox = _u(-3, 3), oy = _u(-3, 3);
        const double speed = _u(40, 110), jx = _u(-30, 30), jy = _u(-60, -15);
        const double life = _u(0.25, 0.45), size = _u(1.5, 3.2);
        fx.dust(base + Vec2(static_cast<float>(ox), static_cast<float>(oy)),
                dv * static_cast<float>(speed) + Vec2(static_cast<float>(jx), static_cast<float>(jy)), life,
                view.dust, size, 300);
    }
}

// ---- choosing and drawing --------------------------------------------------

std::string_view CaveHero::hero_pose(const Sim& sim, const CaveHeroView& view) const {
    if (hero_cell(sim) < 0) return "idle_right";
    // Without a scared picture a flinch falls through to the poses below, whereas falling_above
    // returns the name regardless and _draw_picture swaps in idle_right.
    if (view.flinch > 0.45 && has_pose("scared")) return "scared";
    if (view.falling_above) return "scared";
    if (sim.input.grab && sim.input.dir >= 0) return "grab_right";
    if (sim.push_timer > 0) return "push_right";
    if (hero_dirv(sim) != -1) {
        // Tick parity alternates the two steps, with idle_right standing in for a missing walk_b.
        if (sim.ticks % 2 == 0) return "walk_a";
        return has_pose("walk_b") ? "walk_b" : "idle_right";
    }
    return "idle_right";
}

CaveHero::Motion CaveHero::_motion(const Sim& sim, const CaveHeroView& view) const {
    Motion m;
    m.s = sim.facing_right ? 1.0f : -1.0f;
    if (view.stop_t < 0.2) {
        // Half a sine wave, so the squash starts and ends at no change; at 0.1 s it peaks with
        // height 0.93 and width 1.05.
        const double k = std::sin(PI * view.stop_t / 0.2);
        m.vs = static_cast<float>(1 - 0.07 * k);
        m.hs = static_cast<float>(1 + 0.05 * k);
    }
    if (view.flinch > 0) {
        // Negative is up. A flinch of 1 lifts the hero 9 pixels, 0.5 about 3.2, and 1.4 gives 12.6
        // because only the sine's input is capped.
        m.hop = static_cast<float>(-9 * std::sin(std::min(1.0, view.flinch) * PI / 2) * view.flinch);
        m.tilt = static_cast<float>(0.2 * view.flinch * view.flinch_dir);
    }
    return m;
}

HeroDrawn CaveHero::draw(Canvas& c, Vec2 pos, const Sim& sim, const CaveHeroView& view) {
    const Motion m = _motion(sim, view);
    const bool can_draw = rig || has_pose(hero_pose(sim, view)) || has_pose("idle_right");
    if (!can_draw) {
        draw_miner(c, pos, sim.facing_right, view.anim);
        return HeroDrawn::miner;
    }
    // Ignores the hop, so the shadow stays on the ground, and is drawn first to lie underneath.
    c.draw_circle({pos.x + 32 + 2, pos.y + 60}, 20, Color(0, 0, 0, 0.28f));
    if (rig) {
        _draw_rig(c, pos, sim, view, m);
        return HeroDrawn::puppet;
    }
    _draw_picture(c, pos, sim, view, m);
    return HeroDrawn::picture;
}

void CaveHero::_draw_rig(Canvas& c, Vec2 pos, const Sim&, const CaveHeroView& view, const Motion& m) {
    const Vec2 feet(pos.x + 32, pos.y + 69 + m.hop);
    // Scaling applies first, around the feet, so a squash keeps them planted; the tilt then turns
    // the already mirrored puppet.
    rig_base = Xform2D::make(m.tilt, feet) * Xform2D::scaling({m.s * m.hs, m.vs});
    rig_points = rig->draw(c, rig_state(view.anim), rig_base);
}

bool CaveHero::_draw_picture(Canvas& c, Vec2 pos, const Sim& sim, const CaveHeroView& view,
                             const Motion& m) const {
    std::string_view pose = hero_pose(sim, view);
    // Swapped before the lean is chosen, so a missing push picture also loses the push lean.
    if (!has_pose(pose)) pose = "idle_right";
    auto it = hero.find(pose);
    if (it == hero.end()) return false;
    const int d = hero_dirv(sim);
    const bool moved = d != -1;
    const float bob = moved ? static_cast<float>(-3 * std::fabs(std::sin(16 * view.anim))) : 0.0f;
    const float lean = pose == "push_right" ? 0.14f : (d == 0 || d == 2) ? 0.06f : 0.0f;
    float hs = m.hs, vs = m.vs;
    if (!moved && pose == "idle_right") {
        // Breathing, one cycle in about 2.6 s: the picture narrows slightly as it grows taller.
        const double b = std::sin(2.4 * view.anim);
        vs *= static_cast<float>(1 + 0.014 * b);
        hs *= static_cast<float>(1 - 0.008 * b);
    }
    const Vec2 feet(pos.x + 32, pos.y + 62 + m.hop);
    // The mirror sits inside the rotation and cannot flip it, so lean takes the facing sign here;
    // tilt already carries its own side.
    c.set_transform(Xform2D::make(lean * m.s + m.tilt, feet) * Xform2D::scaling({m.s * hs, vs}));
    c.draw_texture_rect(it->second.ref, {{-POSE_SIZE / 2, -84 + bob}, {POSE_SIZE, POSE_SIZE}});
    c.reset_transform();
    return true;
}

void CaveHero::draw_miner(Canvas& c, Vec2 pos, bool facing_right, double anim) const {
    const float f = facing_right ? 1.0f : -1.0f;
    const Vec2 cc = pos + Vec2(32, 40);
    // draw returns before its own shadow when it picks the miner, so this one is not doubled.
    c.draw_circle(pos + Vec2(34, 60), 20, Color(0, 0, 0, 0.3f));
    c.draw_circle(cc, 22, Color(0.45f, 0.3f, 0.08f));
    c.draw_circle(cc + Vec2(-2, -2), 21, Color(0.78f, 0.58f, 0.2f));
    c.draw_circle(cc + Vec2(-7, -8), 12, Color(0.95f, 0.78f, 0.38f, 0.8f));
    for (int k = 0; k < 12; ++k) {
        // Hashing the speck's index keeps its angle and radius fixed, so the texture does not
        // flicker between frames.
        const double a = 2 * PI * CaveHash::hash(k, 7), r = 10 + 10 * CaveHash::hash(k, 8);
        const Vec2 dir(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)));
        c.draw_line(cc + dir * static_cast<float>(r), cc + dir * static_cast<float>(r + 5),
                    Color(0.35f, 0.22f, 0.05f, 0.6f), 1.2f);
    }
    const bool blink = std::fmod(anim, 3.7) < 0.12;
    for (Vec2 e : {cc + Vec2(-8, -5), cc + Vec2(8, -5)}) {
        if (blink) {
            c.draw_line(e + Vec2(-6, 2), e + Vec2(6, 2), Color(0.2f, 0.12f, 0.03f), 2);
        } else {
            c.draw_circle(e, 8, Color(1, 1, 1));
            c.draw_circle(e + Vec2(2.5f * f, 2), 3.8f, Color(0.1f, 0.07f, 0.03f));
            c.draw_circle(e + Vec2(3.5f * f, 0), 1.2f, Color(1, 1, 1));
        }
    }
    c.draw_arc(cc + Vec2(2 * f, 8), 6, 0.3f, 2.8f, 8, Color(0.25f, 0.14f, 0.03f), 2);
    std::array<Vec2, 11> helmet;
    for (int k = 0; k <= 10; ++k) {
        // Angles from PI to 2 * PI trace the upper half of an ellipse; the middle point, k = 5, is
        // the top, 26 pixels above the centre.
        const double a = PI + PI * k / 10;
        helmet[static_cast<size_t>(k)] =
            cc + Vec2(static_cast<float>(19 * std::cos(a)), static_cast<float>(-14 + 12 * std::sin(a)));
    }
    c.draw_polygon(helmet, Color(0.72f, 0.7f, 0.64f));
    c.draw_rect({{cc.x - 20, cc.y - 15}, {40, 4}}, Color(0.5f, 0.48f, 0.44f));
    const Vec2 lamp = cc + Vec2(12 * f, -19);
    c.draw_circle(lamp, 9, Color(1, 0.95f, 0.7f, 0.3f));
    c.draw_circle(lamp, 5, Color(1, 0.97f, 0.75f));
}

}  // namespace zumro::cave
