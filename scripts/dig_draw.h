// Everything the dig scene draws over the terrain, in world pixels under
// its camera: the camp, the loose bodies, the creatures with the darkness
// outside the digger's lamp, the digger (the jointed puppet eased from the
// body's state, or whole pose pictures, or a box), its breath and gas bars,
// the guide arrow and the effect particles, in that order.
//
//   DigDraw look(&sound);                   // footsteps of the puppet go to the sound direction
//   look.load(loader, want_rig);            // start-up: pictures and the puppet
//   look.font = font;                       // the scene's font (camp sign, guide label)
//   // in the scene's draw, after the terrain, with the frame's time:
//   look.draw(canvas, bodies, fields, shown_feet, delta);
//
// Every picture is optional: each has a drawn stand-in that looks finished
// (boulders, dynamite sticks, pickups, puffs, creatures, the camp). The
// puppet's eased weights live here for the scene's life and ease only while
// the digger is alive. Pixels, seconds, radians. Main thread (pictures are
// GL textures). Nothing throws.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "classic/scripts/hero_rig.h"
#include "engine/canvas.h"
#include "engine/font.h"
#include "engine/random.h"
#include "engine/texture.h"
#include "scripts/creatures.h"
#include "scripts/dig_fields.h"
#include "scripts/pabo.h"

namespace zumro::dig {

// The optional pictures of the drawing; an empty ref is a missing picture.
struct DigPictures {
    TextureRef boulder;
    TextureRef tnt;
    bool tnt_new = false;  // the bundle picture (26 x 18) rather than the single stick (18 x 18)
    TextureRef pickup_gold, pickup_diamond, smoke, dust;
    std::map<std::string, TextureRef, std::less<>> creature;  // "bat_a", "beetle_a", "worm_head", ...
    std::map<std::string, TextureRef, std::less<>> hero;      // "idle_right", "walk_a", ...
    std::vector<Texture> owned;                               // what load() read
    TextureRef creature_tex(std::string_view name) const;
    TextureRef hero_tex(std::string_view pose) const;
};

class DigDraw {
public:
    using Loader = std::function<Texture(const std::string& res_path)>;
    static constexpr const char* RIG_DIR = "res://classic/art/hero/parts";
    static constexpr Color RIG_GAIN{1.2f, 1.14f, 1.08f};
    static constexpr double CAMP_X = 248, CAMP_Y = 280;  // the sign, px
    static constexpr double RIG_SCALE = 0.6;

    explicit DigDraw(DigSoundPort* sound = nullptr, uint64_t seed = effects_seed());

    DigSoundPort* sound = nullptr;
    DigPictures pics;
    std::unique_ptr<cave::HeroRig> rig;
    std::shared_ptr<Font> font;

    // The puppet's eased state.
    double rig_walk = 0, rig_air = 0, rig_dig = 0, rig_scared = 0;
    double rig_phase = 0, rig_dig_phase = 0;
    double rig_lean = 0;
    int64_t rig_contact = 0;
    double walk_phase = 0;    // the sprite walk cycle
    zumro::Xform2D rig_base;  // the transform the puppet was last drawn with

    // Start-up: the pictures through `load` (null: the game's files), and the
    // puppet from `rig_dir` when wanted. Returns whether the puppet loaded.
    bool load(const Loader& load, bool want_rig, const std::string& rig_dir = RIG_DIR);

    // One picture of the current state; nothing without a world.
    void draw(Canvas& c, const DigBodies& b, DigSceneState& f, Vec2 shown_feet, double dt);

    void draw_camp(Canvas& c, const World* w) const;
    void draw_body(Canvas& c, const Boulder& body) const;
    void draw_creature(Canvas& c, const CreatureRecord& cr, Vec2 lamp, double radius) const;
    void draw_creature_shape(Canvas& c, const CreatureRecord& cr) const;
    void draw_pabo_rig(Canvas& c, const Pabo& p, DigSceneState& f, Vec2 feet, double dt, bool shown);
    void draw_pabo(Canvas& c, const Pabo& p, const DigSceneState& f, Vec2 feet, double dt, bool shown);
    void draw_status_bars(Canvas& c, const Pabo& p, Vec2 feet) const;
    void draw_guide(Canvas& c, const DigSceneState& f, Vec2 centre) const;
    void draw_particles(Canvas& c, const DigSceneState& f) const;

    // The lamp's darkness over a creature at p: the cover's opacity, 0 when
    // the lamp shows it whole.
    static double lamp_cover(Vec2 p, Vec2 lamp, double radius);
    // The pose picture's name for the digger's state (sprites).
    std::string_view sprite_pose(const Pabo& p, const DigSceneState& f, double dt);
    // The label of the guide arrow for a target `dist` px away.
    static std::string guide_label(std::string_view kind, double dist);

private:
    Random _rng;
};

}  // namespace zumro::dig
