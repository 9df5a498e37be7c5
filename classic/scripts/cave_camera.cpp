/*
 * Turns the simulator's state into the engine camera's target, zoom and limits, and works out the
 * place, strength and colours of the hero's lamp. update_zoom sets fit_whole, which zoom_step and
 * camera_target read, so it has to run first for a new cave or view size. follow and snap pass the
 * chosen point to the camera and keep it unshaken in last_target, which frame_target returns once
 * the hero is gone. update_lamp moves lamp_lag a step per call, and lamp_position adds it to the
 * hero's drawn place.
 */
#include "classic/scripts/cave_camera.h"

#include <algorithm>
#include <cmath>

namespace zumro::cave {

namespace {

Vec2 cell_centre(int x, int y) {
    return {x * CaveCamera::CELL + CaveCamera::CELL / 2, y * CaveCamera::CELL + CaveCamera::CELL / 2};
}

// The direction of the hero's move in the last tick, -1 when it stood still
// or is not on the grid.
int hero_move(const Sim& sim) {
    if (sim.player_idx < 0 || static_cast<size_t>(sim.player_idx) >= sim.dirv.size()) return -1;
    const int d = sim.dirv[static_cast<size_t>(sim.player_idx)];
    // Other values become -1, so a result of 0 or more can index the four entries of DX and DY.
    return d >= 0 && d <= 3 ? d : -1;
}

}  // namespace

CaveCamera::CaveCamera() {
    cam.set_smoothing(true, SMOOTHING);
    cam.set_zoom(ZOOMS[static_cast<size_t>(zoom_i)]);
}

int CaveCamera::frame_cells(const Sim& sim) {
    if (sim.w < 5 || sim.h < 5) return 0;
    for (int x = 0; x < sim.w; ++x)
        if (sim.cell[static_cast<size_t>(x)] != SOLID ||
            sim.cell[static_cast<size_t>((sim.h - 1) * sim.w + x)] != SOLID)
            return 0;
    for (int y = 0; y < sim.h; ++y)
        if (sim.cell[static_cast<size_t>(y * sim.w)] != SOLID ||
            sim.cell[static_cast<size_t>(y * sim.w + sim.w - 1)] != SOLID)
            return 0;
    return 1;
}

void CaveCamera::update_zoom(const Sim& sim, Vec2 view) {
    if (!sim.usable()) return;
    const float area_w = view.x - 8;
    const float area_h = view.y - TOP_BAR - 2;
    // A framed cave may lose 0.9 of a cell on each side: one 22 cells wide needs only 20.2 x 64 =
    // 1292.8 px at zoom 1. A frame is reported only from 5 cells a side up, so the divisors below
    // stay above zero.
    const float cut = 2.0f * frame_cells(sim) * (1.0f - FRAME_KEEP);
    const float whole = std::min(area_w / ((sim.w - cut) * CELL), area_h / ((sim.h - cut) * CELL));
    fit_whole = whole >= 1.0f;
    if (fit_whole) {
        cam.set_zoom(std::min(whole, MAX_WHOLE_ZOOM));
        cam.set_limits({-NO_LIMIT, -NO_LIMIT}, {NO_LIMIT, NO_LIMIT});
    } else {
        cam.set_zoom(ZOOMS[static_cast<size_t>(zoom_i)]);
        cam.set_limits({0, -60}, {sim.w * CELL, sim.h * CELL});
    }
}

bool CaveCamera::zoom_step() {
    // zoom_i is left alone here, so the player's step comes back when the cave no longer fits
    // whole.
    if (fit_whole) return false;
    zoom_i = (zoom_i + 1) % static_cast<int>(ZOOMS.size());
    cam.set_zoom(ZOOMS[static_cast<size_t>(zoom_i)]);
    return true;
}

Vec2 CaveCamera::focus_world(const Sim& sim, double frac) const {
    const CellXY p = sim.player_xy();
    if (p.x < 0) {
        for (size_t i = 0; i < sim.cell.size(); ++i) {
            if (sim.cell[i] == START || sim.cell[i] == EXPLOSION) {
                const int idx = static_cast<int>(i);
                return cell_centre(idx % sim.w, idx / sim.w);
            }
        }
        return cell_centre(-1, -1);
    }
    Vec2 f = cell_centre(p.x, p.y);
    if (const int d = hero_move(sim); d >= 0) {
        // The simulator has already put the hero in its new cell. At frac 0.25 of a move right,
        // back is 0.75 x 64 = 48 px, so the hero is drawn 48 px left of that cell's centre.
        const float back = static_cast<float>(1.0 - std::min(1.0, frac)) * CELL;
        f -= Vec2(static_cast<float>(DX[static_cast<size_t>(d)]),
                  static_cast<float>(DY[static_cast<size_t>(d)])) *
             back;
    }
    return f;
}

Vec2 CaveCamera::camera_target(const Sim& sim, double frac) const {
    // Half the bar's height is 31 screen px, or 15.5 world px at zoom 2. Looking that much higher
    // moves the cave down, clear of the bar.
    if (fit_whole) return {sim.w * CELL / 2, sim.h * CELL / 2 - (TOP_BAR / 2) / cam.get_zoom()};
    return focus_world(sim, frac);
}

Vec2 CaveCamera::frame_target(const Sim& sim, double frac) const {
    // Tested first, so the held point wins even over a developer cell.
    if (sim.player_idx < 0 && (sim.player_dead_tick >= 0 || sim.level_complete)) return last_target;
    if (cam_cell.x >= 0 || cam_cell.y >= 0) return cell_centre(cam_cell.x, cam_cell.y);
    return camera_target(sim, frac);
}

void CaveCamera::follow(const Sim& sim, double frac, double shake, double delta, Vec2 view) {
    const Vec2 f = frame_target(sim, frac);
    Vec2 offset{0, 0};
    if (shake > 0) {
        // Squaring lets a fading shake die down fast: strength 1 reaches 22 px, 0.5 only 5.5 px.
        const float amp = static_cast<float>(shake * shake) * SHAKE_PX;
        offset.x = static_cast<float>(_shake_rng.next_double() * 2 - 1) * amp;
        offset.y = static_cast<float>(_shake_rng.next_double() * 2 - 1) * amp;
    }
    last_target = f;
    cam.set_target(f + offset);
    cam.update(static_cast<float>(delta), view);
}

void CaveCamera::snap(const Sim& sim, double frac, Vec2 view) {
    // camera_target is asked directly, not frame_target, so a point held from an ended attempt is
    // not kept.
    last_target = camera_target(sim, frac);
    if (cam_cell.x >= 0 || cam_cell.y >= 0) last_target = cell_centre(cam_cell.x, cam_cell.y);
    cam.set_target(last_target);
    cam.snap(view);
}

void CaveCamera::update_lamp(const Sim& sim, bool was_moving, double anim, double delta) {
    Vec2 want{0, 0};
    if (const int d = hero_move(sim); was_moving && d >= 0) {
        want = Vec2(-static_cast<float>(DX[static_cast<size_t>(d)]),
                    -static_cast<float>(DY[static_cast<size_t>(d)])) *
                   9.0f +
               Vec2(0, static_cast<float>(3 * std::sin(16 * anim)));
    }
    // Closes a share of the gap, about 13 % in a 1/60 s frame. The cap at 1 keeps a frame longer
    // than 0.125 s from overshooting.
    lamp_lag += (want - lamp_lag) * static_cast<float>(std::min(1.0, 8 * delta));
}

Vec2 CaveCamera::lamp_position(const Sim& sim, double frac) const {
    // At the hero's drawn place, also when the camera looks elsewhere (a cave
    // fitted whole, a developer cell): it is the hero's lamp.
    const float facing = sim.facing_right ? 1.0f : -1.0f;
    const Vec2 offset = hero_image ? Vec2(14 * facing, -24) : Vec2(8, -10);
    return focus_world(sim, frac) + offset + lamp_lag;
}

double CaveCamera::lamp_energy(double flash, double anim) {
    return 1.7 + 2.5 * flash + 0.07 * std::sin(17 * anim) * std::sin(5.3 * anim);
}

float CaveCamera::lamp_alpha(float t) {
    constexpr float STOPS[][2] = {{0.0f, 1.0f}, {0.35f, 0.75f}, {0.7f, 0.22f}, {1.0f, 0.0f}};
    if (t <= 0) return 1;
    for (int s = 0; s < 3; ++s) {
        if (t <= STOPS[s + 1][0]) {
            // Linear between two stops: t = 0.525 lies halfway from 0.35 to 0.7, so the alpha is
            // 0.485.
            const float k = (t - STOPS[s][0]) / (STOPS[s + 1][0] - STOPS[s][0]);
            return STOPS[s][1] + (STOPS[s + 1][1] - STOPS[s][1]) * k;
        }
    }
    return 0;
}

Color CaveCamera::hero_light(Color ambient, bool lamp_on, float energy, float scale, Vec2 lamp, Vec2 hero) {
    Color k = ambient;
    if (lamp_on && scale > 0) {
        const Vec2 d = hero - lamp;
        const float a = lamp_alpha(std::hypot(d.x, d.y) / (256 * scale)) * energy;
        k = {k.r + LAMP_COLOR.r * a, k.g + LAMP_COLOR.g * a, k.b + LAMP_COLOR.b * a};
    }
    // A channel is only ever scaled down. With ambient red 0.2 and energy 1.7 at the lamp's
    // centre, red gets 1.9 and the factor is 1 / 1.9, about 0.53.
    const auto part = [](float want, float got) { return got > want ? want / got : 1.0f; };
    return {part(HERO_LIGHT.r, k.r), part(HERO_LIGHT.g, k.g), part(HERO_LIGHT.b, k.b), 1};
}

Color CaveCamera::ambient(std::string_view skin, bool lesson, bool dark) {
    // The order is the priority: dark beats lesson, and lesson beats the skin. An unlisted skin
    // gets START_AMBIENT.
    if (dark) return {0.012f, 0.012f, 0.018f};
    if (lesson) return {0.58f, 0.55f, 0.6f};
    if (skin == "crystal") return {0.27f, 0.3f, 0.4f};
    if (skin == "petra") return {0.34f, 0.27f, 0.24f};
    if (skin == "ice") return {0.36f, 0.4f, 0.52f};
    if (skin == "volcano") return {0.4f, 0.26f, 0.22f};
    if (skin == "mine") return {0.42f, 0.39f, 0.38f};
    return START_AMBIENT;
}

}  // namespace zumro::cave
