// HeroRig: the hero as a cut-out puppet. Part pictures (torso, head, upper
// arm, forearm, thigh, shin, foot and an optional tail) hang at joints named
// in a definition file and are posed every frame from a small pose record of
// blend weights and clocks. The cave game, the dig scene and the run scene
// each own one rig, load it once and draw it with their own RigState.
//
//   HeroRig rig;
//   if (rig.load_from("res://classic/art/hero/parts")) rig.gain = Color(1.2f, 1.14f, 1.08f);
//   RigState st;  st.walk = 1;  st.phase = phase;  st.t = anim;
//   RigPoints pts = rig.draw(canvas, st, Xform2D::make(tilt, feet).scaled({facing, 1}));
//   Vec2 paw = base.apply(pts.paw_near);   // canvas position of the near paw
//
// The rig frame: x toward the facing direction, y down, in rig units (the
// definition's heights); after posing, the figure is moved vertically so the
// lowest corner of either foot lies on y = 0, so the frame's origin is the
// ground point under the hero. The caller's base transform places, mirrors
// and scales it. Angles in "forward degrees" swing a hanging limb from
// straight down toward +x.
//
// The rig keeps no pose between calls: the same state always gives the same
// picture. solve() is pure maths over the definition and the pictures'
// sizes; draw() sets the canvas's drawing transform once per part and resets
// it afterwards (a caller's own transform does not survive the call).
//
// Loading reads only "hero_rig.json" and "hero_part_<name>.png" for the
// names the rig knows, inside the folder given (a developer may name any
// folder with --rig-dir=): regular files of bounded size that lie in that
// folder, pictures of bounded dimensions. A definition that is not an object
// with every entry, height, pivot and joint that posing reads, each a finite
// number of sensible size, fails the load (`reason` says why) and leaves the
// rig unloaded; an unloaded rig solves to nothing and draws nothing. No
// state value, however wild (NaN, infinities), makes a non-finite transform.
//
// Main thread (pictures are GL textures unless `make_picture` is replaced).
// Nothing throws.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/canvas.h"
#include "engine/color.h"
#include "engine/image.h"
#include "engine/xform2d.h"

namespace zumro::cave {

// The pose record; every weight is clamped to 0..1 when read.
struct RigState {
    double walk = 0;       // walking weight
    double phase = 0;      // walk cycle, radians: one stride per 2 pi
    double push = 0;       // pushing weight
    double scared = 0;     // fear weight
    double happy = 0;      // cheering weight
    double air = 0;        // airborne weight
    double dig = 0;        // digging weight
    int dig_dir = 0;       // 1 up, 3 down, anything else sideways
    double dig_phase = 0;  // one dig stroke per 1.0
    double t = 0;          // seconds: breathing, sway, trembling, waving
};

// One posed part: the definition's part id, the picture it shows, the
// transform from its own frame to the rig frame, the picture's rectangle in
// its own frame, and its colour.
struct RigItem {
    std::string_view id;
    std::string_view picture;  // the picture's name ("head_happy", "forearm_claws", ...)
    TextureRef tex;
    Xform2D xf;
    Rect2 rect;
    Color mod;
};

// The points a pose reports: the tips of the two forearms, a point half a
// head's height above the neck joint, and the vertical shift (rig units)
// that put the feet on the ground. `posed` is false for the empty record.
struct RigPoints {
    bool posed = false;
    Vec2 paw_near{0, 0};
    Vec2 paw_far{0, 0};
    Vec2 head{0, 0};
    float shift = 0;
};

// A picture as the rig sees it, and whatever keeps it alive.
struct RigPicture {
    TextureRef ref;
    std::shared_ptr<const void> keep;
};

class HeroRig {
public:
    static constexpr std::array<std::string_view, 7> REQUIRED = {
        "torso", "head_neutral", "arm_upper", "forearm_open", "thigh", "shin", "foot"};
    static constexpr std::array<std::string_view, 5> OPTIONAL = {"head_effort", "head_scared", "head_happy",
                                                                 "forearm_claws", "tail"};
    // The definition's entries that posing reads.
    static constexpr std::array<std::string_view, 7> PARTS = {"torso", "head", "arm_upper", "forearm",
                                                              "thigh", "shin", "foot"};
    static constexpr Color FAR_TINT{0.72f, 0.7f, 0.7f};
    static constexpr double STRIDE = 6.0;         // half a stride, rig units
    static constexpr double LIFT = 3.6;           // highest lift of a swinging foot
    static constexpr double STANCE = 0.6;         // share of the cycle a foot is down
    static constexpr double WALK_REST_Y = -16.9;  // ankle target y while the foot is down
    struct Key {
        double u, v;
    };
    static constexpr std::array<Key, 4> DIG_ARM_FRONT = {{{0, 35}, {0.28, 88}, {0.6, 8}, {1.0, 35}}};
    static constexpr std::array<Key, 4> DIG_ELBOW = {{{0, 20}, {0.28, 25}, {0.6, 70}, {1.0, 20}}};
    static constexpr std::array<Key, 4> DIG_LEAN = {{{0, 5}, {0.28, -3}, {0.6, 16}, {1.0, 5}}};
    static constexpr int MAX_ITEMS = 13;

    static constexpr const char* DEFINITION = "hero_rig.json";
    static constexpr size_t MAX_DEFINITION_BYTES = 256 * 1024;
    static constexpr size_t MAX_PICTURE_BYTES = 8 * 1024 * 1024;
    static constexpr int MAX_PICTURE_SIDE = 2048;

    // The pose without drawing: at most MAX_ITEMS items, back to front.
    struct Pose {
        std::array<RigItem, MAX_ITEMS> items{};
        int count = 0;
        RigPoints points;
        std::span<const RigItem> list() const { return {items.data(), static_cast<size_t>(count)}; }
    };

    bool loaded = false;
    Color gain{1, 1, 1, 1};  // multiplied into every part's colour; may exceed 1
    std::string reason;      // why the last load failed ("" after a success)
    // Turns a decoded picture into what the canvas draws; null: a mipmapped
    // GL texture. Tests hand in made-up texture refs.
    std::function<RigPicture(const Image&)> make_picture;

    HeroRig();
    ~HeroRig();
    HeroRig(HeroRig&&) noexcept;
    HeroRig& operator=(HeroRig&&) noexcept;

    // The definition and part pictures of a folder: a resource path
    // ("res://...") or a plain folder. Loading again starts from empty.
    bool load_from(const std::string& dir);
    // The same from a definition's text and pictures already at hand, by
    // picture name; pictures of other names are ignored.
    bool load(std::string_view definition, const std::map<std::string, RigPicture, std::less<>>& pictures);

    bool has_tail() const;
    // The definition's `scale` (1 when absent or unloaded).
    double scale() const;

    Pose solve(const RigState& state) const;
    // Poses and draws on the canvas through `base`; the points come back in
    // the frame of `base` (except `shift`, in rig units). Unloaded: draws
    // nothing and returns the empty record.
    RigPoints draw(Canvas& canvas, const RigState& state, const Xform2D& base) const;

    // Keyframe table at u (smoothstep between keys, held past the ends).
    static double kf(std::span<const Key> table, double u);
    // Thigh, bend and toe angles (forward degrees) of a walking leg whose hip
    // is at `hip`, at stride position u in [0, 1), for limb lengths l1, l2.
    struct LegAngles {
        double thigh, bend, toe;
    };
    static LegAngles walk_leg(Vec2 hip, double u, double l1, double l2);

private:
    struct Def;
    std::unique_ptr<Def> _def;
    std::map<std::string, RigPicture, std::less<>> _pics;
};

}  // namespace zumro::cave
