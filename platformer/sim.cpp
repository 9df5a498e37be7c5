/*
 * Turns a letter map into a level and moves a hero and its enemies through it in fixed steps.
 * Loading splits the map into a shared read-only layout, which collisions query by tile, and
 * entity lists that the steps change. A step moves the enemies first; in play it then derives the
 * hero's velocity from the input, resolves the horizontal and then the vertical move, tries a
 * pipe, and last tests pickups, hazards, flags, enemies and the goal. The dead, pipe and done
 * states return before the input is used.
 */
#include "platformer/sim.h"

#include <algorithm>
#include <cmath>

namespace zumro::plat {

namespace {

constexpr double T = Sim::TILE;

float f32(double v) {
    return static_cast<float>(v);
}

}  // namespace

// An empty layout keeps _lv non-null, since the accessors dereference it without a check.
Sim::Sim() : _lv(std::make_shared<const Layout>()) {}

int Sim::tile_of(double v) {
    return static_cast<int>(std::floor(v / T));
}

bool Sim::floor_under(double x, double y) const {
    int c = ch_at(tile_of(x), tile_of(y));
    return is_solid_ch(c) || c == '=';
}

// The remainder keeps the sign of its left operand, so a negative sum is lifted back into 0 to
// 179. Frame 100 with offset 141 gives 241 % 180 = 61, and the flame is off until 150.
int Sim::jet_phase(const PlatJet& j, int f) {
    int p = (f + j.off) % FIRE_PERIOD;
    return p < 0 ? p + FIRE_PERIOD : p;
}

// The position follows from the frame alone, with nothing stored per step. The vertical sine runs
// at twice the horizontal rate, which makes the figure of eight.
Vec2f Sim::wasp_pos(const PlatWasp& wa, int f) {
    double t = f * DT * 1.6 + wa.ph;
    return {f32(wa.cx + std::sin(t) * wa.ax), f32(wa.cy + std::sin(2.0 * t) * wa.ay)};
}

Rect Sim::player_box() const {
    return {pos.x - HALF_W, pos.y - HEIGHT, 2 * HALF_W, HEIGHT};
}

const char* Sim::event_word(PlatEvent e) {
    switch (e) {
        case PlatEvent::jump:
            return "jump";
        case PlatEvent::gem:
            return "gem";
        case PlatEvent::spring:
            return "spring";
        case PlatEvent::stomp:
            return "stomp";
        case PlatEvent::hurt:
            return "hurt";
        case PlatEvent::die:
            return "die";
        case PlatEvent::pipe:
            return "pipe";
        case PlatEvent::flag:
            return "flag";
        case PlatEvent::goal:
            return "goal";
    }
    return "";
}

const char* Sim::state_word(PlatState s) {
    switch (s) {
        case PlatState::play:
            return "play";
        case PlatState::dead:
            return "dead";
        case PlatState::done:
            return "done";
        case PlatState::pipe:
            return "pipe";
    }
    return "";
}

// Builds a new Layout and swaps it in instead of editing the old one, which clones may still
// share. The first row sets the width, so longer rows are cut.
void Sim::load_rows(const TileRows& level_rows) {
    auto l = std::make_shared<Layout>();
    // The format asks for equal rows and at least one; mend anything else so
    // that no reader ever goes past the end of a row.
    l->rows = level_rows.empty() ? TileRows{std::string()} : level_rows;
    l->h = static_cast<int>(l->rows.size());
    l->w = static_cast<int>(l->rows[0].size());
    for (std::string& r : l->rows) r.resize(static_cast<size_t>(l->w), '.');
    l->kind.assign(static_cast<size_t>(l->w) * l->h, '.');

    gems.clear();
    bugs.clear();
    wasps.clear();
    checkpoints.clear();
    for (int y = 0; y < l->h; ++y) {
        for (int x = 0; x < l->w; ++x) {
            unsigned char c = static_cast<unsigned char>(l->rows[y][x]);
            uint8_t keep = c;
            double cx = T * x + 32, foot = T * (y + 1);
            // Letters that become entities or points are stored as air in kind, so collisions
            // ignore them; F, T and t keep their codes because they are solid too. The layout's
            // rows keep the letters.
            switch (c) {
                case 'o':
                    gems.push_back({x, y, false}), keep = '.';
                    break;
                case 'e':
                    bugs.push_back({cx, foot, -1, true, 0}), keep = '.';
                    break;
                case 'w': {
                    PlatWasp wa;
                    wa.cx = cx;
                    wa.cy = T * y + 32;
                    wa.ph = 1.7 * static_cast<double>(wasps.size());
                    wasps.push_back(wa);
                    keep = '.';
                    break;
                }
                case 'C':
                    checkpoints.push_back({cx, foot, false}), keep = '.';
                    break;
                case 'S':
                    l->start = {f32(cx), f32(foot)}, keep = '.';
                    break;
                case 'D':
                    l->goal = {x, y}, keep = '.';
                    break;
                case 'F': {
                    int n = static_cast<int>(l->jets.size());
                    // Successive jets start 47 steps apart in the cycle: 0, 47, 94, 141, then 188
                    // % 180 = 8.
                    l->jets.push_back({x, y, (47 * n) % FIRE_PERIOD});
                    break;
                }
                case 'T':
                    // Entrances and exits pair by index in scan order, top row first and left to
                    // right, so a pipe added earlier in the map shifts the later pairs.
                    l->pipes_in.push_back({x, y});
                    break;
                case 't':
                    l->pipes_out.push_back({x, y});
                    break;
                default:
                    break;
            }
            l->kind[static_cast<size_t>(y) * l->w + x] = keep;
        }
    }
    l->tunnel_cover.assign(static_cast<size_t>(l->w), false);
    for (int y = 0; y <= l->h - 7; ++y)
        for (int x = 0; x < l->w; ++x)
            if (l->rows[y][x] == '#') l->tunnel_cover[x] = true;
    _lv = std::move(l);

    pos = respawn = _lv->start;
    vel = {};
    on_ground = false;
    facing = 1;
    coyote_t = buffer_t = 0;
    jump_was_down = no_cut = false;
    hearts = HEARTS;
    invuln_t = 0;
    deaths = hits = gems_taken = frame = 0;
    state = PlatState::play;
    state_t = 0;
    pipe_to = {};
    pipe_phase = 0;
    events.clear();
}

Sim Sim::clone() const {
    Sim copy(*this);
    copy.events.clear();
    return copy;
}

// The frame count advances in every state, so jets, wasps and bugs carry on while the hero is
// dead, in a pipe or done.
void Sim::step(const PlatInput& inp) {
    events.clear();
    frame += 1;
    _step_enemies();
    switch (state) {
        case PlatState::dead:
            state_t -= DT;
            if (state_t <= 0) _respawn();
            return;
        case PlatState::done:
            return;
        case PlatState::pipe:
            _step_pipe();
            return;
        case PlatState::play:
            break;
    }

    invuln_t = std::max(0.0, invuln_t - DT);
    int move = (inp.right ? 1 : 0) - (inp.left ? 1 : 0);
    bool jump_down = inp.jump;
    if (move != 0) facing = move;

    double target = move * RUN;
    double rate = on_ground ? (move == 0 ? FRICTION : ACCEL) : AIR_ACCEL;
    double vx = vel.x, most = rate * DT;
    // Snapping to a target within one step's change stops the speed from swinging around it. On
    // the ground a step adds 43.3, so 0 to 340 takes eight: seven reach 303.3 and the last closes
    // 36.7.
    if (std::abs(target - vx) <= most)
        vx = target;
    else
        vx += target > vx ? most : -most;
    vel.x = f32(vx);

    // Only a fresh press fills the buffer, so holding the button does not repeat the jump. DT
    // comes off at once, leaving the press live in its own step and the six after it.
    if (jump_down && !jump_was_down) buffer_t = BUFFER;
    jump_was_down = jump_down;
    buffer_t = std::max(0.0, buffer_t - DT);
    coyote_t = on_ground ? COYOTE : std::max(0.0, coyote_t - DT);

    // Both timers are cleared, or the time left on them would launch a second jump in the next
    // step.
    if (buffer_t > 0 && coyote_t > 0) {
        vel.y = f32(-JUMP_V);
        on_ground = false;
        coyote_t = buffer_t = 0;
        events.push_back(PlatEvent::jump);
    }
    if (vel.y >= 0) no_cut = false;
    // Releasing jump early trims the rise to 528 px/s; done at once, that lowers the peak from
    // about 168 px to about 61. Springs and stomps set no_cut to keep their full speed until the
    // rise ends.
    if (!jump_down && !no_cut && vel.y < -JUMP_V * JUMP_CUT) vel.y = f32(-JUMP_V * JUMP_CUT);
    // The cap limits a fall to 16.7 px a step, well under a tile, so _move_y need only test the
    // row the feet end in.
    vel.y = f32(std::min(vel.y + GRAV * DT, MAX_FALL));

    _move_x(vel.x * DT);
    _move_y(vel.y * DT);
    // Must follow _move_y, which sets on_ground. Entering ends the step, so nothing is collected
    // and nothing hurts on the way in.
    if (_enter_pipe(inp)) return;
    _touch_things();
    if (pos.y > T * h() + 220) _die();
}

void Sim::_step_enemies() {
    for (PlatBug& b : bugs)
        if (!b.alive) b.dead_t = std::max(0.0, b.dead_t - DT);
    for (PlatWasp& wa : wasps)
        if (!wa.alive) wa.dead_t = std::max(0.0, wa.dead_t - DT);
    for (PlatBug& b : bugs) {
        if (!b.alive) continue;
        double nx = b.x + b.dir * BUG_SPEED * DT;
        // Looks 24 px ahead of the next position for a wall just above the feet and a floor just
        // below them. At a wall or a gap the bug turns and stays put for this step.
        double probe = nx + 24.0 * b.dir;
        bool wall = solid_at(tile_of(probe), tile_of(b.y - 8.0));
        if (wall || !floor_under(probe, b.y + 4.0))
            b.dir = -b.dir;
        else
            b.x = nx;
    }
}

// Holds the hero 0.45 s at the entrance and again at the exit, then releases it one body height
// above the exit with a small hop.
void Sim::_step_pipe() {
    state_t += DT;
    if (state_t < 0.45) return;
    if (pipe_phase == 0) {
        pipe_phase = 1;
        state_t = 0;
        pos = pipe_to;
        events.push_back(PlatEvent::pipe);
    } else {
        state = PlatState::play;
        pos = {pipe_to.x, f32(pipe_to.y - HEIGHT)};
        vel = {0.0f, -200.0f};
    }
}

void Sim::_move_x(double dx) {
    pos.x = f32(pos.x + dx);
    if (dx == 0) return;
    Rect box = player_box();
    // The 4 px inset keeps the floor underfoot from counting as a wall.
    int r0 = tile_of(box.y + 4), r1 = tile_of(box.y + box.h - 4);
    // Only the leading edge is tested. Moving right, an edge exactly on a border already belongs
    // to the next column, hence the 0.01 gap: against column 5, with its face at 320, pos.x
    // becomes 301.99.
    int col = tile_of(dx > 0 ? box.x + box.w : box.x);
    for (int r = r0; r <= r1; ++r) {
        if (solid_at(col, r)) {
            // Against the near face of the column hit.
            pos.x = f32(dx > 0 ? T * col - HALF_W - 0.01 : T * (col + 1) + HALF_W + 0.01);
            vel.x = 0;
            return;
        }
    }
}

void Sim::_move_y(double dy) {
    double before = pos.y;
    pos.y = f32(pos.y + dy);
    // Standing is proved anew each step: gravity presses the hero into the floor and the landing
    // below puts it back on top.
    on_ground = false;
    Rect box = player_box();
    int c0 = tile_of(box.x + 2), c1 = tile_of(box.x + box.w - 2);
    if (dy >= 0) {
        int ty = tile_of(pos.y);
        double top = T * ty;
        // Feet that were already more than 6 px inside the tile are not lifted onto it; a plank
        // allows only 1 px, so it holds a hero coming from above. Feet going from 318 to 328 land
        // on a top at 320.
        if (before > top + 6) return;
        for (int c = c0; c <= c1; ++c) {
            int ch = ch_at(c, ty);
            if (is_solid_ch(ch) || (ch == '=' && before <= top + 1)) {
                pos.y = f32(top);
                vel.y = 0;
                on_ground = true;
                return;
            }
        }
    } else {
        // Planks are not solid, so a rising hero passes up through them.
        int ty = tile_of(box.y);
        for (int c = c0; c <= c1; ++c) {
            if (solid_at(c, ty)) {
                pos.y = f32(T * (ty + 1) + HEIGHT + 0.01);
                vel.y = 0;
                return;
            }
        }
    }
}

bool Sim::_enter_pipe(const PlatInput& inp) {
    if (!on_ground || !inp.down || pipes_in().empty()) return false;
    // The tile 2 px below the middle of the feet decides, so a pipe under only one side of the box
    // does not count.
    Vec2i under{tile_of(pos.x), tile_of(pos.y + 2.0)};
    const auto& ins = pipes_in();
    for (size_t i = 0; i < ins.size(); ++i) {
        if (!(ins[i] == under)) continue;
        if (i >= pipes_out().size()) return false;  // no exit: an ordinary pipe
        Vec2i out = pipes_out()[i];
        state = PlatState::pipe;
        state_t = 0;
        pipe_phase = 0;
        pipe_to = {f32(T * out.x + 32), f32(T * out.y)};
        vel = {};
        events.push_back(PlatEvent::pipe);
        return true;
    }
    return false;
}

void Sim::_touch_things() {
    const Rect box = player_box();

    const Rect reach = box.grown(10);
    for (PlatGem& g : gems) {
        if (g.taken || !reach.has_point(T * g.tx + 32, T * g.ty + 32)) continue;
        g.taken = true;
        gems_taken += 1;
        events.push_back(PlatEvent::gem);
    }

    if (vel.y >= 0) {
        // Checking one row further down lets a spring fire while the feet are still in the tile
        // above it.
        int col = tile_of(pos.x), row = tile_of(pos.y - 4.0);
        if (ch_at(col, row) == 'J' || ch_at(col, row + 1) == 'J') {
            vel.y = f32(-SPRING_V);
            no_cut = true;
            on_ground = false;
            events.push_back(PlatEvent::spring);
        }
    }

    {
        // The inset box forgives a graze. Several spikes cost one heart, because the first hit
        // starts invuln_t.
        int c0 = tile_of(box.x + 6), c1 = tile_of(box.x + box.w - 6);
        int r0 = tile_of(box.y + 6), r1 = tile_of(box.y + box.h - 2);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                if (ch_at(c, r) == '^') _hurt();
    }

    for (const PlatJet& j : jets()) {
        if (!jet_on(j, frame)) continue;
        Rect flame{T * j.tx + 12, T * (j.ty - FIRE_TALL), 40, T * FIRE_TALL};
        if (flame.overlaps(box)) _hurt();
    }

    for (PlatCheckpoint& cp : checkpoints) {
        // Reaching the flag's x is enough at any height, so a flag jumped over still becomes the
        // respawn point.
        if (cp.got || cp.x > pos.x) continue;
        cp.got = true;
        respawn = {f32(cp.x), f32(cp.y)};
        events.push_back(PlatEvent::flag);
    }

    // A stomp needs the hero falling and its feet, one step back, no deeper
    // than `margin` below the top of the enemy's box.
    auto stomped = [this](double enemy_top, double margin) {
        // For a bug whose box top is 600, feet at 628 falling at 600 px/s were at 618 a step ago,
        // within 620, so it is a stomp. Landing zeroes vel.y, so a hero on the ground cannot
        // stomp.
        return vel.y > 60 && pos.y - vel.y * DT <= enemy_top + margin;
    };
    auto stomp = [this](bool& alive, double& dead_t) {
        alive = false;
        dead_t = 0.5;
        vel.y = f32(-STOMP_V);
        no_cut = true;
        events.push_back(PlatEvent::stomp);
    };
    for (PlatBug& b : bugs) {
        if (!b.alive) continue;
        Rect bb{b.x - 22.0, b.y - 40.0, 44, 40};
        if (!bb.overlaps(box)) continue;
        if (stomped(bb.y, 20))
            stomp(b.alive, b.dead_t);
        else
            _hurt();
    }
    for (PlatWasp& wa : wasps) {
        if (!wa.alive) continue;
        // The whole path lies within these bounds (one pixel spare for the
        // rounding of wasp_pos): skip the sines when far.
        Rect path{wa.cx - wa.ax - 25.0, wa.cy - wa.ay - 21.0, 2.0 * wa.ax + 50, 2.0 * wa.ay + 38};
        if (!path.overlaps(box)) continue;
        Vec2f p = wasp_pos(wa, frame);
        Rect wb{p.x - 24.0, p.y - 20.0, 48, 36};
        if (!wb.overlaps(box)) continue;
        if (stomped(wb.y, 16))
            stomp(wa.alive, wa.dead_t);
        else
            _hurt();
    }

    Vec2i g = goal();
    // The goal's x stays -1 in a map without D, and such a level never reaches done.
    if (g.x >= 0) {
        Rect gate{T * g.x, T * (g.y - 1), T, 2 * T};
        if (gate.overlaps(box)) {
            state = PlatState::done;
            events.push_back(PlatEvent::goal);
        }
    }
}

// The knock-back goes against the facing direction, wherever the hazard is. The last heart reports
// hurt and then die in the same step.
void Sim::_hurt() {
    if (invuln_t > 0 || state != PlatState::play) return;
    hearts -= 1;
    hits += 1;
    invuln_t = INVULN;
    events.push_back(PlatEvent::hurt);
    vel = {f32(-240.0 * facing), -420.0f};
    on_ground = false;
    if (hearts <= 0) _die();
}

// A fall comes here directly, so it adds a death but no hit.
void Sim::_die() {
    if (state == PlatState::dead) return;
    deaths += 1;
    state = PlatState::dead;
    state_t = 0.9;
    events.push_back(PlatEvent::die);
}

// Only the hero is reset: taken gems, stomped enemies, flags and the frame count stay as they
// were.
void Sim::_respawn() {
    pos = respawn;
    vel = {};
    hearts = HEARTS;
    invuln_t = INVULN;
    state = PlatState::play;
    on_ground = false;
}

}  // namespace zumro::plat
