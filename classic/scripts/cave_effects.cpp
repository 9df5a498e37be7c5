/*
 * Turns simulator events into short-lived visuals and feedback strengths. attach() must come
 * first: on_event() reads the hero's position, the tick's input and the options from the flow, and
 * does nothing without it. on_event() fills four lists and raises values in the caller's
 * CaveFeedback. update() ages the particles, rings and squashes, while the pushed cells stay until
 * begin_tick() clears them. draw() only reads, and squash_at() and is_pushed() answer for a single
 * cell.
 */
#include "classic/scripts/cave_effects.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>

#include "classic/scripts/cave_flow.h"
#include "engine/canvas.h"
#include "engine/random.h"

namespace zumro::cave {

namespace {

constexpr float TAU = 2 * std::numbers::pi_v<float>;

// std::function needs a copyable callable, so the generator sits in a shared_ptr and copies of the
// returned function draw from one sequence.
CaveEffects::Uniform unseeded() {
    // The shift binds tighter than the xor: the device value goes to the upper 32 bits, then the
    // clock count is mixed over the whole word.
    auto rng = std::make_shared<Random>(
        static_cast<uint64_t>(std::random_device{}()) << 32 ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return [rng] { return rng->next_double(); };
}

// Brings an event's direction into 0..3 before it indexes DX and DY; -1 and 4 both become 0.
int dir_of(int d) {
    return d >= 0 && d <= 3 ? d : 0;
}

constexpr Color STEAM_COL{0.92f, 0.92f, 0.95f, 0.7f};
constexpr Color DROP_COL{0.7f, 0.9f, 1.0f, 0.9f};
constexpr Color GRIT_COL{0.66f, 0.53f, 0.38f};
constexpr Color CHIP_COL{0.58f, 0.5f, 0.42f};
constexpr Color ROCK_COL{0.52f, 0.49f, 0.44f};
constexpr Color ICE_COL{0.85f, 0.95f, 1.0f};
constexpr Color GEM_A{0.8f, 1.0f, 1.0f};
constexpr Color GEM_B{1.0f, 0.9f, 0.6f};
constexpr Color SOOT_COL{0.2f, 0.17f, 0.15f};
constexpr Color SMOKE_COL{0.25f, 0.22f, 0.22f};
constexpr Color RING_COL{1.0f, 0.88f, 0.6f};

}  // namespace

CaveEffects::CaveEffects(Uniform rand01) : _rand(rand01 ? std::move(rand01) : unseeded()) {
    // The spawns refuse to go past this size, so their push_back calls do not reallocate the list.
    fx.reserve(MAX_FX);
}

double CaveEffects::hash(int64_t x, int64_t y, int64_t k) {
    // Unsigned so that the wrap is defined. A logical shift gives the same
    // result as a sign-copying one: only bits 8..23 of the product are kept,
    // and they see the shifted value's bits 0..23, where the two agree.
    uint64_t n = (static_cast<uint64_t>(x) * 73856093u) ^ (static_cast<uint64_t>(y) * 19349663u) ^
                 (static_cast<uint64_t>(k) * 83492791u);
    n = (n ^ (n >> 13)) * 1274126177u;
    // Dividing by 65535 lets the result reach exactly 1.0, so a caller that scales it to an index
    // has to handle that end.
    return static_cast<double>((n >> 8) & 65535u) / 65535.0;
}

Color CaveEffects::dust_col(std::string_view skin) {
    if (skin == "crystal" || skin == "petra" || skin == "ice") return {0.45f, 0.62f, 0.72f};
    if (skin == "volcano") return {0.8f, 0.5f, 0.32f};
    // Fallback for any other skin, and for the empty name passed while no flow is attached.
    return {0.62f, 0.5f, 0.38f};
}

Color CaveEffects::dust_col() const {
    return dust_col(_flow ? std::string_view(_flow->skin_name) : std::string_view());
}

Vec2 CaveEffects::_dir() {
    const float a = _u(0, TAU);
    return {std::cos(a), std::sin(a)};
}

void CaveEffects::spawn(Vec2 p, Vec2 v, float life, Color c, float s, float g) {
    if (full()) return;
    // Life is stored twice: l runs down while m stays, and draw() fades by their ratio.
    fx.push_back(Particle{p, v, life, life, c, s, g});
}

void CaveEffects::spawn_shard(Vec2 p, Vec2 v, float life, Color c, float s, float g) {
    if (full()) return;
    Particle q{p, v, life, life, c, s, g};
    q.r = _u(0, TAU);
    q.w = _u(-14, 14);
    q.shard = true;
    fx.push_back(q);
}

bool CaveEffects::is_pushed(int x, int y) const {
    return std::any_of(pushed.begin(), pushed.end(), [&](const CellXY& c) { return c.x == x && c.y == y; });
}

// The pointer leads into the squash list, so it must not be kept past the next update() or
// landing, either of which may move or drop the entry.
const FxSquash* CaveEffects::squash_at(int x, int y) const {
    for (const FxSquash& s : squash)
        if (s.x == x && s.y == y) return &s;
    return nullptr;
}

// Keeps one entry per cell: a second landing there restarts the age at 0 with the new power, so
// squash_at() can stop at its first match.
void CaveEffects::_set_squash(int x, int y, float power) {
    for (FxSquash& s : squash) {
        if (s.x == x && s.y == y) {
            s = {x, y, 0, power};
            return;
        }
    }
    squash.push_back({x, y, 0, power});
}

// ---------------------------------------------------------------- events

void CaveEffects::_flinch(const SimEvent& e, CaveFeedback& fb) const {
    if (e.kind != EventKind::land && e.kind != EventKind::explode) return;
    const CellXY hero = _flow->sim.player_xy();
    if (hero.x < 0) return;
    const double d = std::hypot(e.x - hero.x, e.y - hero.y);
    // Distance 0, the hero's own cell, is left out. With the limit of 2.3, a cell 1 across and 2
    // down (2.24) counts, and one 2 across and 2 down (2.83) does not.
    if (d <= 0 || d > FLINCH_CELLS) return;
    fb.flinch = e.kind == EventKind::land ? 1.0 : 1.4;
    // Lean away from it.
    if (e.x > hero.x)
        fb.flinch_dir = -1;
    else if (e.x < hero.x)
        fb.flinch_dir = 1;
    else
        fb.flinch_dir = _flow->sim.facing_right ? 1 : -1;
}

void CaveEffects::on_event(const SimEvent& e, CaveFeedback& fb) {
    if (!_flow) return;
    const float cx = CELL * static_cast<float>(e.x) + CELL / 2;
    const float cy = CELL * static_cast<float>(e.y) + CELL / 2;
    const Vec2 at{cx, cy};
    const double near = _flow->_near(e.x, e.y);
    _flinch(e, fb);

    switch (e.kind) {
        case EventKind::land:
            _land(e, at, near, fb);
            break;
        case EventKind::splash:
            // Testing full() in the loop also ends the random draws early, instead of making
            // values that spawn() would drop.
            for (int k = 0; k < 7 && !full(); ++k)
                spawn({cx + _u(-14, 14), cy}, {_u(-50, 50), _u(-140, -40)}, _u(0.3f, 0.55f), DROP_COL,
                      _u(2, 4), 380);
            break;
        case EventKind::steam:
            fb.shake = std::min(1.0, fb.shake + 0.15 * near);
            for (int k = 0; k < 10 && !full(); ++k)
                spawn({cx + _u(-18, 18), cy + _u(-6, 14)}, {_u(-20, 20), _u(-90, -30)}, _u(0.6f, 1.1f),
                      STEAM_COL, _u(6, 12), -20);
            break;
        case EventKind::burn:
            // A burn sets full shake wherever it happens; the other shakes are scaled by how near
            // the event is.
            fb.shake = 1;
            fb.flash = std::min(1.0, fb.flash + 0.6);
            break;
        case EventKind::crush:
            fb.shake = std::min(1.0, fb.shake + 0.25 * near);
            for (int k = 0; k < 14 && !full(); ++k)
                spawn(at, _dir() * _u(40, 160) + Vec2(0, -30), _u(0.3f, 0.6f), GRIT_COL, _u(2, 5), 300);
            for (int k = 0; k < 6 && !full(); ++k)
                spawn_shard(at, _dir() * _u(70, 190) + Vec2(0, -60), _u(0.4f, 0.8f), CHIP_COL, _u(2.5f, 4.5f),
                            480);
            break;
        case EventKind::slide: {
            // The sparks start 20 px behind the slider and fly backwards, so both their x offset
            // and velocity use the negated step.
            const float dx = static_cast<float>(DX[static_cast<size_t>(dir_of(e.extra[0]))]);
            for (int k = 0; k < 2 && !full(); ++k)
                spawn({cx - dx * 20, cy + 28}, {-dx * _u(30, 80), _u(-30, -5)}, _u(0.2f, 0.4f), ICE_COL,
                      _u(1.5f, 3), 30);
            break;
        }
        case EventKind::dig: {
            const int d = _flow->sim.input.dir;
            // Anything but up or down, including no direction at all, is reported as sideways.
            if (on_dig) on_dig(d == 1 || d == 3 ? d : 0);
            const Color dust = dust_col();
            for (int k = 0; k < 5 && !full(); ++k)
                spawn({cx + _u(-18, 18), cy + _u(-10, 20)}, {_u(-40, 40), _u(-60, -10)}, _u(0.25f, 0.45f),
                      dust, _u(1.5f, 3.2f), 140);
            break;
        }
        case EventKind::step:
            if (on_step) on_step();
            break;
        case EventKind::collect:
            for (int k = 0; k < 9 && !full(); ++k)
                spawn(at, _dir() * _u(60, 150), _u(0.3f, 0.6f), k % 2 == 0 ? GEM_A : GEM_B, _u(2, 3.5f), 0);
            break;
        case EventKind::push: {
            const size_t side = static_cast<size_t>(dir_of(e.extra[0]));
            // The hero moves one cell and the boulder lies one further: a push to the right from
            // (4, 6) leaves it at (6, 6).
            pushed.push_back({e.x + 2 * DX[side], e.y + 2 * DY[side]});
            // The event's cell is the hero's before the push: the dust rises behind it.
            const float x = side == 0 ? cx - 20 : cx + 20;
            const Color dust = dust_col();
            for (int k = 0; k < 3 && !full(); ++k)
                spawn({x, cy + 26}, {_u(-20, 20), _u(-30, -8)}, _u(0.2f, 0.4f), dust, _u(2, 4), 40);
            break;
        }
        case EventKind::explode:
            _explode(at, near, fb);
            break;
        default:
            break;
    }
}

void CaveEffects::_land(const SimEvent& e, Vec2 at, double near, CaveFeedback& fb) {
    const int h = std::max(0, e.extra[0]);
    const int faller = e.extra[1];
    // A quarter of the fall height, held to 0.35..1: height 1 gives 0.35, 2 gives 0.5 and 3 gives
    // 0.75, the first to get the long squash in update().
    _set_squash(e.x, e.y, std::min(1.0f, std::max(0.35f, static_cast<float>(h) / 4)));
    // Height stops counting at 6, so one landing adds at most 0.46 shake; a fall of 2 right beside
    // the hero adds about 0.22.
    fb.shake = std::min(1.0, fb.shake + (0.1 + 0.06 * std::min(h, 6)) * near);
    const Color dust = dust_col();
    // Dust kicked out to both sides, alternately.
    for (int k = 0; k < 3 + 2 * h && !full(); ++k) {
        const float side = k % 2 == 0 ? -1.0f : 1.0f;
        spawn({at.x + side * _u(8, 26), at.y + 28}, {side * _u(20, 90), _u(-40, -8)}, _u(0.25f, 0.5f), dust,
              _u(2.5f, 5), 60);
    }
    // Only a boulder goes on to shed falling grit; rock shards need a height of 4 or more as well.
    if (faller != BOULDER) return;
    for (int k = 0; k < 4 + h && !full(); ++k)
        spawn({at.x + _u(-20, 20), at.y - 24 + _u(-4, 6)}, {_u(-25, 25), _u(-35, 5)}, _u(0.5f, 0.9f), dust,
              _u(1.2f, 2.6f), 220);
    if (h < 4) return;
    for (int k = 0; k < 2 + h / 2 && !full(); ++k)
        spawn_shard({at.x + _u(-18, 18), at.y + 22}, {_u(-90, 90), _u(-170, -70)}, _u(0.5f, 0.9f), ROCK_COL,
                    _u(2.5f, 4), 520);
}

void CaveEffects::_explode(Vec2 at, double near, CaveFeedback& fb) {
    fb.shake = std::min(1.0, fb.shake + 0.5 + 0.5 * near);
    fb.flash = std::min(1.0, fb.flash + 0.5 * near + 0.3);
    if (rings.size() < MAX_RINGS) rings.push_back({at, 0});
    // near falls by 1/14 per cell, so the hit-stop reaches about 8.4 cells and the slow motion
    // about 6.3. With no hero near is 0.5, which gives the first but not the second. max() keeps
    // blasts in one tick from adding up their stops.
    if (near > 0.4) fb.freeze = std::max(fb.freeze, HIT_STOP_S);
    if (near > 0.55 && !_flow->opt.demo) fb.slow_t = CaveClock::SLOW_TIME;
    // One blast asks for 46 particles. The shards come first and the smoke last, so the smoke is
    // lost first when the list fills up.
    for (int k = 0; k < 10 && !full(); ++k)
        spawn_shard(at, _dir() * _u(140, 360), _u(0.5f, 1.0f), SOOT_COL, _u(3, 5.5f), 520);
    for (int k = 0; k < 26 && !full(); ++k)
        spawn(at, _dir() * _u(120, 380), _u(0.35f, 0.8f), Color(1.0f, _u(0.4f, 0.9f), 0.15f), _u(2.5f, 6),
              420);
    for (int k = 0; k < 10 && !full(); ++k)
        spawn(at, _dir() * _u(40, 120), _u(0.6f, 1.1f), SMOKE_COL, _u(6, 12), -30);
}

// ---------------------------------------------------------------- ageing

void CaveEffects::update(double delta) {
    const float dt = static_cast<float>(delta);
    size_t out = 0;
    for (size_t i = 0; i < fx.size(); ++i) {
        Particle q = fx[i];
        q.l -= dt;
        // The dead are skipped and the living copied down over them. out never passes i, so no
        // unread entry is overwritten.
        if (q.l <= 0) continue;
        // Velocity changes before position, so gravity already acts on the first step.
        q.v.y += q.g * dt;
        q.p += q.v * dt;
        if (q.shard) q.r += q.w * dt;
        fx[out++] = q;
    }
    fx.resize(out);

    out = 0;
    for (FxRing r : rings) {
        r.t += dt;
        if (r.t <= RING_S) rings[out++] = r;
    }
    rings.resize(out);

    out = 0;
    for (FxSquash s : squash) {
        s.t += dt;
        // Power picks the lifetime here, so the threshold must agree with the powers _land() hands
        // out.
        if (s.t <= (s.power >= 0.6f ? SQUASH_BIG_S : SQUASH_SMALL_S)) squash[out++] = s;
    }
    squash.resize(out);
}

// ---------------------------------------------------------------- drawing

void CaveEffects::draw(Canvas& c) const {
    for (const FxRing& r : rings) {
        const float k = std::min(1.0f, r.t / RING_S);
        // Ease-out growth from 10 to 150 px: at half its life a ring is already 115 px wide in
        // radius, then slows as it fades.
        const float radius = 10 + 140 * (1 - (1 - k) * (1 - k));
        Color col = RING_COL;
        col.a = 0.75f * (1 - k);
        c.draw_circle_outline(r.p, radius, RING_SEGMENTS, col, 1 + 5 * (1 - k));
    }
    for (const Particle& q : fx) {
        const float a = std::clamp(q.m > 0 ? q.l / q.m : 0.0f, 0.0f, 1.0f);
        Color col = q.c;
        // Multiplying keeps a colour's own transparency: steam at 0.7 has 0.35 left at half its
        // life.
        col.a *= a;
        if (q.shard) {
            // A shard shrinks to 70% of its size over its life, a dot to 50%.
            const float z = q.s * (0.7f + 0.3f * a);
            const float cs = std::cos(q.r), sn = std::sin(q.r);
            const auto place = [&](float x, float y) {
                return Vec2(q.p.x + cs * x - sn * y, q.p.y + sn * x + cs * y);
            };
            const Vec2 tri[3] = {place(-z, -0.6f * z), place(1.1f * z, -0.2f * z), place(0.3f * z, z)};
            c.draw_polygon(tri, col);
        } else {
            c.draw_circle(q.p, q.s * (0.5f + 0.5f * a), col);
        }
    }
}

}  // namespace zumro::cave
