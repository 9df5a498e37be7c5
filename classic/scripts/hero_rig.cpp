/*
 * Loads a jointed hero made of separate part pictures and turns blend weights and phases into a
 * posed stack of them. load_from reads and checks the files of one folder, then passes them to
 * load, which validates definition and pictures together and alone marks the rig loaded. solve
 * chains transforms outwards from the pelvis in rig units with y pointing down, then shifts the
 * whole pose until the lower foot touches y = 0. draw scales that pose, places it under the
 * caller's transform and returns the paw and head points.
 */
#include "classic/scripts/hero_rig.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <numbers>
#include <vector>

#include "engine/texture.h"
#include "scripts/assets.h"

namespace zumro::cave {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr double PI = std::numbers::pi;
// Limits on what a definition may say; a value outside fails the load.
constexpr double MAX_HEIGHT = 1000;  // rig units
constexpr double MAX_WSCALE = 100;
constexpr double MAX_FRACTION = 10;  // pivots and joints, in picture sizes
constexpr double MAX_SCALE = 100;
constexpr double MIN_LIMB = 0.05;  // thigh and shin lengths the leg solver divides by

double rad(double deg) {
    return deg * PI / 180.0;
}
double mix(double a, double b, double w) {
    return a + (b - a) * w;
}
// Ease curve, flat at both ends: 0.25 gives 0.15625, 0.5 stays 0.5. It does not clamp, so k must
// already lie within 0 to 1.
double smooth(double k) {
    return k * k * (3 - 2 * k);
}
// Floor, not truncation, so a negative phase still lands in the cycle: -0.25 gives 0.75.
double frac(double x) {
    return x - std::floor(x);
}
double finite_or_0(double x) {
    return std::isfinite(x) ? x : 0.0;
}
// The finite check runs before the clamp, so an infinite weight becomes 0, not 1.
double weight(double x) {
    return std::clamp(finite_or_0(x), 0.0, 1.0);
}

struct V2 {
    double x = 0, y = 0;
};
V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
V2 operator*(V2 a, V2 b) {
    return {a.x * b.x, a.y * b.y};
}
Vec2 f2(V2 v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

// r is in radians, while the pose code keeps its angles in degrees; hence the rad() at the calls.
Xform2D T(double r, Vec2 o) {
    return Xform2D::make(static_cast<float>(r), o);
}

bool finite_xform(const Xform2D& x) {
    return std::isfinite(x.a) && std::isfinite(x.b) && std::isfinite(x.c) && std::isfinite(x.d) &&
           std::isfinite(x.tx) && std::isfinite(x.ty);
}

}  // namespace

// ---- the definition --------------------------------------------------------

struct HeroRig::Def {
    // The pivot and joints are fractions of the picture and only h is in rig units, so a picture
    // of another resolution but the same aspect ratio poses identically.
    struct Part {
        bool present = false;
        double h = 0, wscale = 1;
        V2 pivot;
        std::map<std::string, V2, std::less<>> attach;
        // The joint's offset from the pivot for a picture of w x h texels.
        V2 size(const TextureRef& pic) const { return {h * wscale * pic.width / pic.height, h}; }
        // With a size of 15 x 20, a pivot of (0.5, 0.1) and a joint at (0.5, 0.9), the offset is
        // (0, 16). An unknown joint falls on the pivot without any error, which is why parse
        // insists on the joints that solve reads.
        Vec2 offset(std::string_view joint, const TextureRef& pic) const {
            auto it = attach.find(joint);
            if (it == attach.end()) return {0, 0};
            return f2((it->second - pivot) * size(pic));
        }
        // Places the picture so that its pivot is the origin; a part's transform therefore turns
        // it about the pivot.
        Rect2 rect(const TextureRef& pic) const {
            V2 s = size(pic);
            return {f2(V2{-pivot.x * s.x, -pivot.y * s.y}), f2(s)};
        }
    };
    Part torso, head, arm_upper, forearm, thigh, shin, foot, tail;
    double scale = 1;

    // Every entry, height, pivot and joint that posing reads; `why` names the first fault.
    bool parse(std::string_view text, std::string& why);
    static bool read_part(const nlohmann::json& e, std::string_view id, Part& p, std::string& why);

    // parse dereferences the result for each name in PARTS without a null test, so a name added
    // there needs its line here too.
    Part* part(std::string_view id) {
        if (id == "torso") return &torso;
        if (id == "head") return &head;
        if (id == "arm_upper") return &arm_upper;
        if (id == "forearm") return &forearm;
        if (id == "thigh") return &thigh;
        if (id == "shin") return &shin;
        if (id == "foot") return &foot;
        if (id == "tail") return &tail;
        return nullptr;
    }
};

namespace {

// Both bounds are inclusive, so callers that need a value above 0 test for 0 themselves. out is
// written only on success, which lets an absent or rejected value leave the default standing.
bool read_number(const json& v, double lo, double hi, double& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) return false;
    out = d;
    return true;
}

bool read_pair(const json& v, V2& out) {
    if (!v.is_array() || v.size() != 2) return false;
    return read_number(v[0], -MAX_FRACTION, MAX_FRACTION, out.x) &&
           read_number(v[1], -MAX_FRACTION, MAX_FRACTION, out.y);
}

}  // namespace

bool HeroRig::Def::read_part(const json& e, std::string_view id, Part& p, std::string& why) {
    auto fail = [&](const std::string& what) {
        why = "part \"" + std::string(id) + "\": " + what;
        return false;
    };
    if (!e.is_object()) return fail("not an object");
    auto h = e.find("h");
    if (h == e.end() || !read_number(*h, 0, MAX_HEIGHT, p.h) || p.h <= 0)
        return fail("\"h\" must be a number above 0");
    if (auto w = e.find("wscale");
        w != e.end() && (!read_number(*w, 0, MAX_WSCALE, p.wscale) || p.wscale <= 0))
        return fail("\"wscale\" must be a number above 0");
    auto pv = e.find("pivot");
    if (pv == e.end() || !read_pair(*pv, p.pivot)) return fail("\"pivot\" must be two numbers");
    if (auto at = e.find("attach"); at != e.end()) {
        if (!at->is_object()) return fail("\"attach\" must be an object");
        for (auto it = at->begin(); it != at->end(); ++it) {
            V2 j;
            if (!read_pair(it.value(), j)) return fail("joint \"" + it.key() + "\" must be two numbers");
            p.attach[it.key()] = j;
        }
    }
    p.present = true;
    return true;
}

// A failed parse can leave some parts already filled in, so the object must be thrown away then,
// as load does.
bool HeroRig::Def::parse(std::string_view text, std::string& why) {
    Def& def = *this;
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which is tested next.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        why = "not a JSON object";
        return false;
    }
    auto parts = doc.find("parts");
    if (parts == doc.end() || !parts->is_object()) {
        why = "no \"parts\" object";
        return false;
    }
    if (auto s = doc.find("scale");
        s != doc.end() && (!read_number(*s, 0, MAX_SCALE, def.scale) || def.scale <= 0)) {
        why = "\"scale\" must be a number above 0";
        return false;
    }
    for (std::string_view id : HeroRig::PARTS) {
        auto e = parts->find(std::string(id));
        if (e == parts->end()) {
            why = "part \"" + std::string(id) + "\" is missing";
            return false;
        }
        if (!read_part(*e, id, *part(id), why)) return false;
    }
    // The tail may be absent, but one that is present and malformed still fails the whole
    // definition.
    if (auto e = parts->find("tail"); e != parts->end() && !read_part(*e, "tail", def.tail, why))
        return false;
    // These are the joints solve looks up without a check. The tail's joint on the torso is left
    // out because has_tail tests for it before it is used.
    const std::pair<std::string_view, std::string_view> joints[] = {
        {"torso", "hip"},  {"torso", "hip_far"}, {"torso", "shoulder"}, {"torso", "shoulder_far"},
        {"torso", "neck"}, {"thigh", "knee"},    {"shin", "ankle"},     {"arm_upper", "elbow"}};
    for (auto [id, joint] : joints)
        if (!def.part(id)->attach.contains(joint)) {
            why = "part \"" + std::string(id) + "\" lacks the joint \"" + std::string(joint) + "\"";
            return false;
        }
    return true;
}

namespace {

// The file `name` in `dir`, when it is a regular file of at most `max`
// bytes that lies in that folder (not a link leading out of it).
bool read_inside(const std::string& dir, std::string_view name, size_t max, std::string& out,
                 std::string& why) {
    out.clear();
    std::string joined = dir;
    if (!joined.empty() && joined.back() != '/') joined += '/';
    joined += name;
    const fs::path p = Assets::fs_path(joined);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) {
        why = std::string(name) + " is missing";
        return false;
    }
    // Resolving links first means the comparison below sees where the file really is. A link to
    // another file in the same folder passes, and the folder itself may be reached through a link.
    fs::path real = fs::canonical(p, ec);
    // The second lookup runs only if the first succeeded; otherwise its success would clear ec and
    // hide the earlier failure.
    fs::path folder = ec ? fs::path() : fs::canonical(p.parent_path().empty() ? "." : p.parent_path(), ec);
    if (ec || real.parent_path() != folder) {
        why = std::string(name) + " lies outside its folder";
        return false;
    }
    uintmax_t size = fs::file_size(real, ec);
    if (ec || size > max) {
        why = std::string(name) + " is too large";
        return false;
    }
    std::ifstream in(real, std::ios::binary);
    if (!in) {
        why = std::string(name) + " cannot be read";
        return false;
    }
    out.resize(static_cast<size_t>(size));
    in.read(out.data(), static_cast<std::streamsize>(size));
    // Catches a file that became shorter after its size was taken, so no partly filled buffer is
    // returned.
    if (static_cast<uintmax_t>(in.gcount()) != size) {
        why = std::string(name) + " cannot be read";
        out.clear();
        return false;
    }
    return true;
}

// A PNG's size from its header, before anything is decoded.
bool png_size(const std::string& bytes, int& w, int& h) {
    static const unsigned char SIG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then width at 16 and height at 20, both big-endian.
    if (bytes.size() < 24 || !std::equal(SIG, SIG + 8, reinterpret_cast<const unsigned char*>(bytes.data())))
        return false;
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    if (bytes.compare(12, 4, "IHDR") != 0) return false;
    // The limit is compared while the sizes are still unsigned, since a huge value cast to int
    // first could turn negative and slip under it.
    uint32_t uw = be32(16), uh = be32(20);
    if (uw > static_cast<uint32_t>(HeroRig::MAX_PICTURE_SIDE) ||
        uh > static_cast<uint32_t>(HeroRig::MAX_PICTURE_SIDE))
        return false;
    w = static_cast<int>(uw);
    h = static_cast<int>(uh);
    return w > 0 && h > 0;
}

// The returned picture carries the shared texture next to its ref, so the ref stays valid for as
// long as some copy of the picture lives.
RigPicture gl_picture(const Image& img) {
    auto tex = std::make_shared<Texture>(Texture::from_image(img, true));
    if (!tex->ok()) return {};
    return {tex->ref(), tex};
}

bool usable(const RigPicture& p) {
    return p.ref.width > 0 && p.ref.height > 0;
}

}  // namespace

// ---- loading ---------------------------------------------------------------

HeroRig::HeroRig() = default;
// Defaulted here, where Def is a complete type, because destroying the owned definition needs its
// full declaration.
HeroRig::~HeroRig() = default;
HeroRig::HeroRig(HeroRig&&) noexcept = default;
HeroRig& HeroRig::operator=(HeroRig&&) noexcept = default;

// The old rig is dropped before anything is read, so a failed reload leaves no rig at all, with
// the cause in reason.
bool HeroRig::load_from(const std::string& dir) {
    loaded = false;
    _def.reset();
    _pics.clear();
    std::string text;
    if (!read_inside(dir, DEFINITION, MAX_DEFINITION_BYTES, text, reason)) return false;
    std::map<std::string, RigPicture, std::less<>> pics;
    auto load_one = [&](std::string_view name, std::string& why) {
        const std::string file = "hero_part_" + std::string(name) + ".png";
        std::string bytes;
        int w = 0, h = 0;
        if (!read_inside(dir, file, MAX_PICTURE_BYTES, bytes, why)) return false;
        if (!png_size(bytes, w, h)) {
            why = file + " is not a PNG of at most " + std::to_string(MAX_PICTURE_SIDE) + " px a side";
            return false;
        }
        Image img = Image::load_from_memory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        // The decoded size must match the header's, because the side limit was checked against the
        // header alone.
        if (img.empty() || img.width() != w || img.height() != h) {
            why = file + " does not decode";
            return false;
        }
        RigPicture p = make_picture ? make_picture(img) : gl_picture(img);
        if (!usable(p)) {
            why = file + " could not be made a picture";
            return false;
        }
        pics[std::string(name)] = std::move(p);
        return true;
    };
    for (std::string_view n : REQUIRED)
        if (!load_one(n, reason)) return false;
    for (std::string_view n : OPTIONAL) {
        // An optional picture that is missing or broken is simply left out. Its message goes to a
        // throwaway string so that reason speaks only of faults that stop the load.
        std::string ignored;
        load_one(n, ignored);
    }
    return load(text, pics);
}

// Works on local copies and moves them into the members only after the last check, so a failure at
// any step leaves the rig empty rather than half built.
bool HeroRig::load(std::string_view definition,
                   const std::map<std::string, RigPicture, std::less<>>& pictures) {
    loaded = false;
    _def.reset();
    _pics.clear();
    auto def = std::make_unique<Def>();
    if (!def->parse(definition, reason)) return false;
    for (std::string_view n : REQUIRED) {
        auto it = pictures.find(n);
        if (it == pictures.end() || !usable(it->second)) {
            reason = "picture \"" + std::string(n) + "\" is missing or has no size";
            return false;
        }
    }
    std::map<std::string, RigPicture, std::less<>> pics;
    for (auto names :
         {std::span<const std::string_view>(REQUIRED), std::span<const std::string_view>(OPTIONAL)})
        for (std::string_view n : names)
            if (auto it = pictures.find(n); it != pictures.end() && usable(it->second))
                pics[std::string(n)] = it->second;
    // The leg solver divides by the thigh's and the shin's lengths.
    const double l1 = glm::length(def->thigh.offset("knee", pics.at("thigh").ref));
    const double l2 = glm::length(def->shin.offset("ankle", pics.at("shin").ref));
    // Written as a negated comparison so that a NaN length fails as well.
    if (!(l1 >= MIN_LIMB) || !(l2 >= MIN_LIMB)) {
        reason = "the thigh's knee or the shin's ankle lies on its pivot";
        return false;
    }
    _def = std::move(def);
    _pics = std::move(pics);
    loaded = true;
    reason.clear();
    return true;
}

// Needs all three: the tail's definition, the torso joint it hangs from and its picture. solve
// uses this as its guard for the tail.
bool HeroRig::has_tail() const {
    return loaded && _def->tail.present && _def->torso.attach.contains("tail") && _pics.contains("tail");
}

double HeroRig::scale() const {
    return loaded ? _def->scale : 1.0;
}

// ---- posing ----------------------------------------------------------------

double HeroRig::kf(std::span<const Key> table, double u) {
    // Keys must be in ascending u; outside them the end values hold. Between (0, 0) and (1, 10), u
    // = 0.25 eases to 1.5625.
    if (table.empty()) return 0;
    if (u <= table.front().u) return table.front().v;
    for (size_t i = 1; i < table.size(); ++i)
        if (u <= table[i].u) {
            // The earlier keys were all below u, so b.u - a.u is above zero even if two keys share
            // a time.
            const Key &a = table[i - 1], &b = table[i];
            return mix(a.v, b.v, smooth((u - a.u) / (b.u - a.u)));
        }
    return table.back().v;
}

// Places the foot for cycle position u, then solves the two-bone leg by the law of cosines. The
// thigh angle is measured from straight down, positive towards +x, and the result is in degrees.
HeroRig::LegAngles HeroRig::walk_leg(Vec2 hip, double u, double l1, double l2) {
    double fx, lift = 0, toe;
    if (u < STANCE) {
        // While planted, the foot slides back at constant speed from STRIDE to -STRIDE, and the
        // swing branch returns it. Both branches meet at the same position and at toe 24, and the
        // cycle wraps at toe -10, so nothing jumps.
        fx = mix(STRIDE, -STRIDE, u / STANCE);
        toe = u < 0.12 ? mix(-10, 0, u / 0.12) : u < 0.45 ? 0 : 24 * smooth((u - 0.45) / (STANCE - 0.45));
    } else {
        double w = (u - STANCE) / (1 - STANCE), e = smooth(w);
        fx = mix(-STRIDE, STRIDE, e);
        lift = LIFT * std::sin(PI * w);
        toe = mix(24, -10, e);
    }
    const double vx = hip.x + fx - hip.x, vy = WALK_REST_Y - lift - hip.y;
    // Keeps the reach just short of a straight or fully folded leg, so d is never zero. The range
    // stays valid since load demands limbs of at least 0.05: its width is twice the shorter limb
    // minus 0.02, at least 0.08.
    const double d = std::clamp(std::hypot(vx, vy), std::fabs(l1 - l2) + 0.01, l1 + l2 - 0.01);
    const double a = std::atan2(vx, vy) * 180 / PI;
    const double beta =
        std::acos(std::clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0, 1.0)) * 180 / PI;
    const double gamma =
        std::acos(std::clamp((l2 * l2 + d * d - l1 * l1) / (2 * l2 * d), -1.0, 1.0)) * 180 / PI;
    // beta is the triangle's angle at the hip and gamma the one at the ankle. Their sum is the
    // knee's bend from straight, which leaves the shin at a - gamma from the vertical.
    return {a + beta, beta + gamma, toe};
}

HeroRig::Pose HeroRig::solve(const RigState& st) const {
    Pose out;
    if (!loaded) return out;
    const Def& D = *_def;
    // Does not test for a missing name, so optional pictures must be confirmed with has() or
    // has_tail() before they are asked for.
    auto pic = [&](std::string_view name) -> const RigPicture& {
        auto it = _pics.find(name);
        return it->second;
    };
    auto has = [&](std::string_view name) { return _pics.contains(name); };

    const double walk = weight(st.walk), push = weight(st.push), scared = weight(st.scared),
                 happy = weight(st.happy), air = weight(st.air), dig = weight(st.dig);
    const double ph = finite_or_0(st.phase), t = finite_or_0(st.t), dp = finite_or_0(st.dig_phase);
    const double s = std::sin(ph + PI / 2), c = std::cos(ph + PI / 2);
    // Idle motion fades out with each activity, and any of the five at full weight stops it: walk
    // 0.5 with dig 0.5 leaves 0.25.
    const double calm = (1 - walk) * (1 - dig) * (1 - push) * (1 - scared) * (1 - air);
    // dig_phase counts whole cycles, unlike phase, which is in radians. The far arm digs half a
    // cycle behind the near one.
    const double un = frac(dp), uf = frac(dp + 0.5);
    const double arm_extra = st.dig_dir == 1 ? 45 : st.dig_dir == 3 ? -8 : 0;
    const double lean_extra = st.dig_dir == 1 ? -6 : st.dig_dir == 3 ? 10 : 0;

    const double lean = 4 * walk + 12 * push - 9 * scared - 4 * air + 4 * calm * std::sin(1.1 * t) +
                        dig * (kf(DIG_LEAN, un) + lean_extra);
    // Peaks twice per walk cycle, when one foot is at mid-stance: phase STANCE * PI is u = STANCE
    // / 2, where the near foot is right under the hip. Up is negative y, hence the minus sign in
    // bob.
    const double rise = 0.5 + 0.5 * std::cos(2 * (ph - STANCE * PI));
    const double bob = -1.6 * rise * walk + 2 * std::sin(2 * PI * dp) * dig * (1 - walk) - 1.2 * scared;
    const double breathe = std::sin(2.4 * t) * calm;
    const Vec2 pelvis(0, static_cast<float>(-26 + bob));
    const Xform2D torso = T(rad(lean), pelvis) * Xform2D::scaling({static_cast<float>(1 - 0.008 * breathe),
                                                                   static_cast<float>(1 + 0.014 * breathe)});
    const TextureRef& torso_pic = pic("torso").ref;

    // Legs: [0] near, [1] far.
    const TextureRef &thigh_pic = pic("thigh").ref, &shin_pic = pic("shin").ref, &foot_pic = pic("foot").ref;
    const Vec2 knee_off = D.thigh.offset("knee", thigh_pic), ankle_off = D.shin.offset("ankle", shin_pic);
    const double l1 = glm::length(knee_off), l2 = glm::length(ankle_off);
    const double crouch = 10 * dig + 8 * push + 14 * scared + 30 * air;
    double thigh[2] = {26 * push - 6 * scared + 30 * air, -20 * push + 6 * scared - 12 * air};
    double bend[2] = {8 + crouch + 12 * push, 8 + crouch};
    Xform2D thigh_x[2], knee_x[2], ankle_x[2];
    for (int k = 0; k < 2; ++k) {
        const Vec2 hip = torso.apply(D.torso.offset(k == 0 ? "hip" : "hip_far", torso_pic));
        double sh = thigh[k] - bend[k];
        // The foot follows the shin only in part. A thigh at 0 with bend 8 gives sh = -8 and toe =
        // 4.8, that is 60 percent of the shin's tilt.
        double toe = std::clamp(-sh * (sh < 0 ? 0.6 : 0.3), -30.0, 30.0);
        if (walk > 0) {
            // The far leg runs half a cycle behind the near one. The hip has already been moved by
            // lean and bob, so the solver absorbs both and keeps the planted foot at its level.
            LegAngles g = walk_leg(hip, frac(ph / (2 * PI) + (k == 0 ? 0 : 0.5)), l1, l2);
            thigh[k] = mix(thigh[k], g.thigh, walk);
            bend[k] = mix(bend[k], g.bend, walk);
            toe = mix(toe, g.toe, walk);
            sh = thigh[k] - bend[k];
        }
        thigh_x[k] = T(-rad(thigh[k]), hip);
        knee_x[k] = thigh_x[k] * T(rad(bend[k]), knee_off);
        // Adding sh cancels the turns of thigh and shin, so toe is the foot's angle to the ground
        // whatever the leg does. That is why sh is recomputed after the walk blend.
        ankle_x[k] = knee_x[k] * T(rad(toe + sh), ankle_off);
    }

    // Arms.
    const TextureRef& upper_pic = pic("arm_upper").ref;
    const std::string_view forearm_name =
        dig > 0.35 && has("forearm_claws") ? "forearm_claws" : "forearm_open";
    const Vec2 elbow_off = D.arm_upper.offset("elbow", upper_pic);
    Xform2D shoulder_x[2], elbow_x[2];
    // The blends run in order and each covers the ones before it by its weight, so happy at 1
    // hides everything else. Reordering them changes which state wins.
    for (int k = 0; k < 2; ++k) {
        const bool near = k == 0;
        double al = 8 + 3 * std::sin(1.6 * t + (near ? 0.5 : 0)) * calm, be = 12;
        // Each arm swings against the leg on its side: at phase 0 the near foot is forward and the
        // near arm at -18. walk counts twice, here and in the blend, so walk 0.5 swings by 6.5
        // degrees, not 13.
        al = mix(al, near ? 8 - 26 * walk * s : 8 + 26 * walk * s, walk);
        // The extra bend appears only while that arm swings forward, raising the elbow from 22 to
        // at most 44 degrees.
        be = mix(be, 22 + 22 * std::max(0.0, near ? -c : c) * walk, walk);
        if (dig > 0) {
            const double u = near ? un : uf;
            al = mix(al, kf(DIG_ARM_FRONT, u) + arm_extra * (0.6 + 0.4 * std::sin(PI * u)), dig);
            be = mix(be, kf(DIG_ELBOW, u), dig);
        }
        if (air > 0 && dig < 0.5) {
            al = mix(al, near ? 62 : 50, air);
            be = mix(be, 25, air);
        }
        if (push > 0) {
            al = mix(al, near ? 80 : 72, push);
            be = mix(be, 6, push);
        }
        if (scared > 0) {
            const double tremble = 3 * std::sin(40 * t + (near ? 1 : 0));
            al = mix(al, 132 + tremble, scared);
            be = mix(be, 35, scared);
        }
        if (happy > 0) {
            al = mix(al, 165 + 8 * std::sin(9 * t), happy);
            be = mix(be, 25, happy);
        }
        // Subtracting the lean undoes the torso's rotation, so al is measured from the vertical
        // however far the body tilts.
        shoulder_x[k] =
            torso * T(-rad(al) - rad(lean), D.torso.offset(near ? "shoulder" : "shoulder_far", torso_pic));
        elbow_x[k] = shoulder_x[k] * T(-rad(be), elbow_off);
    }

    // Head.
    const std::string_view face = scared > 0.35 && has("head_scared")                 ? "head_scared"
                                  : happy > 0.35 && has("head_happy")                 ? "head_happy"
                                  : (dig > 0.35 || push > 0.35) && has("head_effort") ? "head_effort"
                                                                                      : "head_neutral";
    const double nod = 3 * std::sin(2 * PI * dp + 1) * dig;
    // Undoes half the torso's lean, so a full push of 12 degrees tilts the head by 6.
    const Xform2D head_x = torso * T(-0.5 * rad(lean) + rad(nod), D.torso.offset("neck", torso_pic));

    // Items, back to front.
    auto add = [&](std::string_view id, std::string_view picture, const Def::Part& part, const Xform2D& xf,
                   Color mod) {
        // There is no bounds check here: a rig with a tail adds 13 items and one without adds 12,
        // so items must have room for 13.
        const RigPicture& p = pic(picture);
        out.items[static_cast<size_t>(out.count++)] = {id, picture, p.ref, xf, part.rect(p.ref), mod};
    };
    const Color white(1, 1, 1, 1);
    add("arm_upper", "arm_upper", D.arm_upper, shoulder_x[1], FAR_TINT);
    add("forearm", forearm_name, D.forearm, elbow_x[1], FAR_TINT);
    add("thigh", "thigh", D.thigh, thigh_x[1], FAR_TINT);
    add("shin", "shin", D.shin, knee_x[1], FAR_TINT);
    add("foot", "foot", D.foot, ankle_x[1], FAR_TINT);
    if (has_tail()) {
        const double sway =
            14 * std::sin(ph) * walk + 6 * std::sin(1.7 * t) * calm + 10 * dig * std::sin(PI * dp);
        add("tail", "tail", D.tail, torso * T(rad(sway), D.torso.offset("tail", torso_pic)), white);
    }
    add("torso", "torso", D.torso, torso, white);
    add("thigh", "thigh", D.thigh, thigh_x[0], white);
    add("shin", "shin", D.shin, knee_x[0], white);
    add("foot", "foot", D.foot, ankle_x[0], white);
    add("head", face, D.head, head_x, white);
    add("arm_upper", "arm_upper", D.arm_upper, shoulder_x[0], white);
    add("forearm", forearm_name, D.forearm, elbow_x[0], white);

    // Ground contact: the lowest corner of either foot onto y = 0.
    const Rect2 foot_rect = D.foot.rect(foot_pic);
    // With y pointing down, the lowest corner is the one with the greatest y. Taking both feet
    // keeps a swinging foot in the air while the other one stands.
    float low = -1e30f;
    for (const Xform2D& ax : ankle_x)
        for (Vec2 corner : {foot_rect.pos, foot_rect.pos + Vec2(foot_rect.size.x, 0), foot_rect.end(),
                            foot_rect.pos + Vec2(0, foot_rect.size.y)})
            low = std::max(low, ax.apply(corner).y);
    const float shift = -low;
    const Xform2D down = Xform2D::translation({0, shift});
    for (int i = 0; i < out.count; ++i)
        out.items[static_cast<size_t>(i)].xf = down * out.items[static_cast<size_t>(i)].xf;

    // A point 95 percent of the way down the forearm picture, measured from its pivot: h = 10 with
    // pivot.y = 0.1 gives 8.5. The points need the ground shift added by hand because only the
    // items were moved above.
    const float paw_y = static_cast<float>(D.forearm.h * (0.95 - D.forearm.pivot.y));
    out.points.posed = true;
    out.points.paw_near = elbow_x[0].apply({0, paw_y}) + Vec2(0, shift);
    out.points.paw_far = elbow_x[1].apply({0, paw_y}) + Vec2(0, shift);
    out.points.head = head_x.apply({0, static_cast<float>(-D.head.h / 2)}) + Vec2(0, shift);
    out.points.shift = shift;
    return out;
}

RigPoints HeroRig::draw(Canvas& canvas, const RigState& state, const Xform2D& base) const {
    // Without a rig, or with a base that is not finite, nothing is drawn and default points are
    // returned.
    if (!loaded || !finite_xform(base)) return {};
    const float k = static_cast<float>(scale());
    const Xform2D drawing = base * Xform2D::scaling({k, k});
    const Pose pose = solve(state);
    for (const RigItem& it : pose.list()) {
        canvas.set_transform(drawing * it.xf);
        canvas.draw_texture_rect(it.tex, it.rect, it.mod * gain);
    }
    canvas.reset_transform();
    // The paw and head points get the rig's scale but not base, so a caller must apply base to
    // them to find their place on the canvas.
    RigPoints p = pose.points;
    p.paw_near *= k;
    p.paw_far *= k;
    p.head *= k;
    return p;
}

}  // namespace zumro::cave
