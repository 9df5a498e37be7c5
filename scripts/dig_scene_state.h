// The dig scene's shared state: what the scene driver (DigFlow) keeps about
// the running level besides the level's own objects, read by the pieces that
// draw it, sound it and add effects to it.
//
//   const DigSceneState& s = flow.state;
//   if (s.mode == "play" && s.dead_t <= 0) draw_digger(...);
//   for (const Particle& p : s.particles) ...
//
// A plain record: no rule lives here. Pixels with y down, seconds, cells of
// 4 px. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scripts/dig_vec.h"

namespace zumro::dig {

// One effect particle. A picture particle names its image by `tex`.
struct Particle {
    enum Tex : uint8_t { NONE, PICKUP_GOLD, PICKUP_DIAMOND, SMOKE, DUST };
    Vec2 p;                              // position, px
    Vec2 v;                              // velocity, px/s
    double l = 0.0;                      // life left, s
    double m = 1.0;                      // life at full strength, s
    std::array<float, 4> c{1, 1, 1, 1};  // colour
    double s = 2.0;                      // size, px
    double g = 0.0;                      // vertical acceleration, px/s^2, down
    Tex t = NONE;                        // picture, or none
    double grow = 0.0;                   // how much a picture grows as it fades
    double alpha = 1.0;                  // a picture's opacity
};

struct DigSceneState {
    static constexpr int CELL = 4;
    static constexpr int GW = 448;
    static constexpr int GH = 720;
    static constexpr int MAX_PARTICLES = 400;

    // "brief", "loading", "play", "pause", "shop", "result", "audio", "speed"
    std::string mode = "brief";
    int level_index = 0;
    int64_t seed_v = 7;  // developer world seed
    bool dev_mode = false;
    bool sandbox = false;
    bool loading = false;
    bool restart_to_play = false;
    bool autostart = false;

    double dead_t = 0.0;  // seconds left of the death pause; 0 = alive
    Vec2 spawn_pos;       // feet, px
    Vec2 pabo_prev;       // feet before the last tick; zero until the first
    bool dig_held = false;
    double land_squash = 0.0;
    double invuln = 0.0;  // bite protection left, s

    double anim = 0.0;          // seconds of play
    int64_t frame = 0;          // frames with a world installed and no generation pending
    int64_t scenario_tick = 0;  // ticks of play since the scene started
    double shake = 0.0;
    double flash = 0.0;
    std::vector<Particle> particles;

    int quality = 2;  // lighting 0 light, 1 medium, 2 full
    bool quality_locked = false;
    double ambient = 0.22;  // the terrain's ambient light of this install

    std::string score_msg;  // shown and cleared by the next heads-up update

    // The guide arrow: target in px and "way", "gold" or "camp" ("" with none).
    std::optional<Vec2> guide_to;
    std::string guide_kind;

    bool muted_music = false;
    bool show_debug = false;
    double tension_until = 0.0;  // seconds since program start: danger music wished until then
    bool first_diamond_said = false;
};

}  // namespace zumro::dig
