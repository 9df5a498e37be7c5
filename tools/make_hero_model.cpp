/*
 * Generates a rigged, textured and animated character from numbers in the code. One joint table in
 * model space supplies the node offsets, the inverse binds and the ends of the limb shapes. The
 * shapes merge into a single mesh, each vertex tied to one or two joints and pointing into one
 * painted atlas. Clips come from pose functions of a phase from 0 to 1, sampled into keyed
 * channels, plus two channels keyed by hand. HeroModel::build() assembles the result, whose parts
 * refer to each other by index, so the order in which they are pushed matters.
 */
#include "tools/make_hero_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>
#include <numbers>
#include <vector>

#include "engine/3d/mesh_builder.h"
#include "engine/noise.h"
#include "engine/random.h"

namespace zumro {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float TAU = 2 * PI;

// --- The skeleton ------------------------------------------------------------

enum Joint {
    // A joint's value is at once its row in JOINT_DEFS, its node index in the model, its slot in
    // the skin and the number stored in the vertices. The enum and the table must keep the same
    // order.
    ROOT,
    HIPS,
    SPINE,
    CHEST,
    NECK,
    HEAD,
    ARM_L,
    FORE_L,
    HAND_L,
    ARM_R,
    FORE_R,
    HAND_R,
    THIGH_L,
    SHIN_L,
    FOOT_L,
    THIGH_R,
    SHIN_R,
    FOOT_R,
    TAIL,
    // The number of joints, 19, which is also the index of the mesh's own node, since build()
    // pushes that node right after the joints.
    JOINTS
};

struct JointDef {
    const char* name;
    // Row of the parent, or -1 for none.
    int parent;
    glm::vec3 at;  // where it sits at rest, in the model's space
};

// The model's left is +X (it faces +Z). Listed parents first, depth first.
const JointDef JOINT_DEFS[JOINTS] = {
    {"root", -1, {0, 0, 0}},
    {"hips", ROOT, {0, -0.30f, 0}},
    {"spine", HIPS, {0, -0.08f, 0}},
    {"chest", SPINE, {0, 0.16f, 0}},
    {"neck", CHEST, {0, 0.34f, 0.02f}},
    {"head", NECK, {0, 0.44f, 0.04f}},
    {"arm_l", CHEST, {0.33f, 0.25f, 0.03f}},
    {"forearm_l", ARM_L, {0.43f, 0.03f, 0.05f}},
    {"hand_l", FORE_L, {0.50f, -0.18f, 0.08f}},
    {"arm_r", CHEST, {-0.33f, 0.25f, 0.03f}},
    {"forearm_r", ARM_R, {-0.43f, 0.03f, 0.05f}},
    {"hand_r", FORE_R, {-0.50f, -0.18f, 0.08f}},
    {"thigh_l", HIPS, {0.17f, -0.42f, 0}},
    {"shin_l", THIGH_L, {0.18f, -0.64f, 0.01f}},
    {"foot_l", SHIN_L, {0.18f, -0.86f, 0.02f}},
    {"thigh_r", HIPS, {-0.17f, -0.42f, 0}},
    {"shin_r", THIGH_R, {-0.18f, -0.64f, 0.01f}},
    {"foot_r", SHIN_R, {-0.18f, -0.86f, 0.02f}},
    {"tail", HIPS, {0, -0.46f, -0.33f}},
};

// --- The picture atlas ---------------------------------------------------------

constexpr int ATLAS = 256;

// A square of the atlas, in pixels from its corner at x, y. Patches must not overlap:
// paint_atlas() fills them in order, so a later swatch would paint over an earlier one.
struct Patch {
    int x, y, size;
    bool painted;  // a picture across the patch; else one colour at its centre
};

// The order is shared with PATCHES and COLORS. A new swatch needs a row at the same place in both
// tables, or the ones after it take the wrong square and colour.
enum Swatch {
    FUR,
    FACE,
    BELLY,
    PINK,
    BLUSH,
    HELMET,
    BAND,
    GLASS,
    METAL,
    EYE,
    GLINT,
    CLOTH,
    BRASS,
    BOOT,
    SOLE,
    CLAW,
    SWATCHES
};

const Patch PATCHES[SWATCHES] = {
    {0, 0, 128, true},   // fur
    {128, 0, 64, true},  // face fur
    {192, 0, 32, false},  {224, 0, 32, false},  {192, 32, 32, false}, {224, 32, 32, false},
    {128, 64, 32, false}, {160, 64, 32, false}, {192, 64, 32, false}, {224, 64, 32, false},
    {128, 96, 32, false}, {0, 128, 64, true},  // cloth
    {160, 96, 32, false}, {192, 96, 32, false}, {224, 96, 32, false}, {64, 128, 32, false},
};

// Channels run from 0 to 1; paint_atlas() multiplies them by a brightness before they become
// bytes.
struct Rgb {
    float r, g, b;
};

// The warm palette of the game's hero: golden fur, cream belly, pink snout
// and paws, an amber helmet, brick-red dungarees.
const Rgb COLORS[SWATCHES] = {
    {0.72f, 0.51f, 0.25f}, {0.88f, 0.72f, 0.50f}, {0.96f, 0.85f, 0.62f}, {0.94f, 0.56f, 0.58f},
    {0.97f, 0.62f, 0.60f}, {0.99f, 0.74f, 0.16f}, {0.38f, 0.23f, 0.12f}, {1.00f, 0.97f, 0.80f},
    {0.56f, 0.54f, 0.50f}, {0.07f, 0.05f, 0.04f}, {1.00f, 1.00f, 1.00f}, {0.70f, 0.27f, 0.17f},
    {0.96f, 0.80f, 0.32f}, {0.36f, 0.21f, 0.12f}, {0.16f, 0.10f, 0.07f}, {0.98f, 0.95f, 0.86f},
};

uint8_t to_byte(float v) {
    // Clamping first matters because the brightness can exceed 1, and a value above 255 would wrap
    // round in a byte. For example, 0.5 gives 127.5, which rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

Image paint_atlas() {
    Image img(ATLAS, ATLAS, 4);
    const Noise along(71, 0.09, 3), clumps(72, 0.05, 2);
    Random r(73);
    // Strokes that wrap around the patch's width, so a sphere shows no seam.
    float phase[6], freq[6];
    for (int k = 0; k < 6; ++k) {
        phase[k] = static_cast<float>(r.next_double()) * TAU;
        // Whole numbers of waves (8, 13, 18, 23, 28, 33) bring each sine back to its starting
        // value as u goes from 0 to 1.
        freq[k] = static_cast<float>(8 + 5 * k);
    }
    for (int s = 0; s < SWATCHES; ++s) {
        const Patch& p = PATCHES[s];
        const Rgb c = COLORS[s];
        for (int y = p.y; y < p.y + p.size; ++y)
            for (int x = p.x; x < p.x + p.size; ++x) {
                // Brightness applied to the swatch's colour; it stays 1 for flat swatches.
                float k = 1;
                if (p.painted) {
                    // The half pixel samples at pixel centres, so u and v run evenly inside 0 to 1
                    // without touching either end.
                    const float u = (x - p.x + 0.5f) / p.size, v = (y - p.y + 0.5f) / p.size;
                    float stroke = 0;
                    // The noise depends on the row but not on x, so it shifts a whole row's wave
                    // by one amount. Strokes wander as they run down the patch, yet each row's
                    // sines still join at the sides. Steps of 40 read a different stretch of noise
                    // for each of the six waves.
                    for (int i = 0; i < 6; ++i)
                        stroke += std::sin(TAU * freq[i] * u + phase[i] +
                                           3.0f * static_cast<float>(along.get(i * 40.0, y)));
                    stroke /= 6;
                    const float clump = static_cast<float>(clumps.get(x * 0.3, y));
                    // Cloth gets a fine check from the product of two sines, 24 waves each way.
                    // The other painted swatches get streaks and a stronger clumping.
                    k = s == CLOTH
                            ? 0.93f + 0.05f * std::sin(TAU * 24 * u) * std::sin(TAU * 24 * v) + 0.03f * clump
                            : 0.86f + 0.22f * stroke + 0.08f * clump;
                }
                uint8_t* px = img.pixel(x, y);
                px[0] = to_byte(c.r * k);
                px[1] = to_byte(c.g * k);
                px[2] = to_byte(c.b * k);
                px[3] = 255;
            }
    }
    return img;
}

// --- Building the body ---------------------------------------------------------

// The rotation that carries +Y onto d.
glm::mat4 toward(glm::vec3 d) {
    // Any length will do except zero, which has no direction to normalize.
    d = glm::normalize(d);
    const glm::vec3 y(0, 1, 0);
    const float c = glm::dot(y, d);
    // When d is nearly parallel to Y the cross product almost vanishes and can't give an axis. The
    // same direction needs no turn, and the opposite one takes a half turn about X.
    if (c > 0.9999f) return glm::mat4(1.0f);
    if (c < -0.9999f) return glm::rotate(glm::mat4(1.0f), PI, glm::vec3(1, 0, 0));
    // For d = (0, 0, 1) the axis is +X and the angle 90 degrees, which takes +Y to +Z.
    return glm::rotate(glm::mat4(1.0f), std::acos(c), glm::normalize(glm::cross(y, d)));
}

// Scales first, then turns, then moves. The scale therefore acts along the shape's own axes, so a
// ball stretched in Y and turned by toward() becomes long in the chosen direction.
glm::mat4 place(glm::vec3 at, glm::vec3 scale, glm::mat4 turn = glm::mat4(1.0f)) {
    return glm::translate(glm::mat4(1.0f), at) * turn * glm::scale(glm::mat4(1.0f), scale);
}

// The upper half of a sphere of radius 1 with its rim at y = 0, closed below.
MeshData dome(int segments, int rings) {
    MeshData m;
    // One extra column repeats the first position, because the seam needs u = 1 on one side and u
    // = 0 on the other.
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int k = 0; k <= rings; ++k) {
        const float phi = PI / 2 * k / rings;
        for (int s = 0; s <= segments; ++s) {
            const float a = TAU * s / segments;
            const glm::vec3 n(std::sin(phi) * std::cos(a), std::cos(phi), std::sin(phi) * std::sin(a));
            m.positions.push_back(n);
            m.normals.push_back(n);
            // u falls as the angle grows, so that seen from outside the picture runs left to right
            // and isn't mirrored.
            m.uvs.push_back({1.0f - static_cast<float>(s) / segments, static_cast<float>(k) / rings});
        }
    }
    for (int k = 0; k < rings; ++k)
        for (int s = 0; s < segments; ++s) {
            const uint32_t t0 = static_cast<uint32_t>(k) * row + static_cast<uint32_t>(s), t1 = t0 + 1;
            const uint32_t b0 = t0 + row, b1 = b0 + 1;
            // In the top ring t0 and t1 both lie on the pole, so this triangle would have no area.
            // dome(24, 8) thus makes 24 * 15 = 360 triangles for its curved side.
            if (k > 0) m.indices.insert(m.indices.end(), {b0, t0, t1});
            m.indices.insert(m.indices.end(), {b0, t1, b1});
        }
    // A very thin disc closes the underside, moved up by half its thickness.
    MeshData base = MeshBuilder::cylinder(1, 1, 0.0001f, segments);
    m.append(base, glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.00005f, 0)));
    return m;
}

// Collects the shapes into one mesh. Each is moved to its rest place in model space before it is
// merged, so vertices need only joint numbers and weights to follow the skeleton.
class Body {
public:
    MeshData mesh;

    // Adds a shape carried by `to`, tied to one joint (or blended between
    // two by `share`, the second joint's weight at a point), coloured by a
    // swatch of the atlas.
    void add(const MeshData& shape, const glm::mat4& to, Swatch sw, int joint, int second = -1,
             const std::function<float(glm::vec3)>& share = {}) {
        MeshData part;
        part.append(shape, to);
        const Patch& p = PATCHES[sw];
        // Keeps coordinates 1.5 pixels inside the patch, so that smooth filtering doesn't pick up
        // the neighbouring colour. Across the fur patch, u from 0 to 1 covers pixels 1.5 to 126.5.
        const float inset = 1.5f;
        part.uvs.resize(part.vertex_count());
        for (size_t i = 0; i < part.vertex_count(); ++i) {
            glm::vec2 uv = i < shape.uvs.size() ? shape.uvs[i] : glm::vec2(0.5f);
            // Flat swatches use the middle of their square for every vertex. For BELLY that is 192
            // + 1.5 + 0.5 * 29 = 208 across.
            if (!p.painted) uv = glm::vec2(0.5f);
            const glm::vec2 px = glm::vec2(p.x + inset, p.y + inset) + uv * (p.size - 2 * inset);
            part.uvs[i] = px / static_cast<float>(ATLAS);
            // share sees the vertex after it was placed, so its thresholds are heights in model
            // space, not in the unit shape. Without both a second joint and a share function, the
            // first joint takes the whole weight.
            const float w = second >= 0 && share ? std::clamp(share(part.positions[i]), 0.0f, 1.0f) : 0.0f;
            // With no second joint, slot two names joint 0, which does no harm at weight 0. The
            // weights sum to 1 either way.
            part.joints.push_back(glm::u8vec4(joint, second >= 0 ? second : 0, 0, 0));
            part.weights.push_back({1 - w, w, 0, 0});
        }
        mesh.append(part);
    }
};

// Eases from 0 at a to 1 at b, flat at both ends and clamped outside them. a and b must differ.
// ramp(-0.05, 0.3, 0.125) is halfway and gives 0.5.
float ramp(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

MeshData build_body() {
    Body b;
    const MeshData ball = MeshBuilder::sphere(1, 20, 12);
    const MeshData small_ball = MeshBuilder::sphere(1, 12, 8);
    // Rest position of a joint. The tail and limbs are placed from it and follow changes in the
    // table, but the trunk and head shapes use their own numbers and must be moved by hand.
    auto J = [](int j) { return JOINT_DEFS[j].at; };

    // Trunk: round and pear-shaped, bending from the hips up to the chest.
    b.add(ball, place({0, -0.08f, 0}, {0.42f, 0.52f, 0.38f}), FUR, SPINE, CHEST,
          [](glm::vec3 p) { return ramp(-0.05f, 0.3f, p.y); });
    b.add(ball, place({0, 0.22f, 0.17f}, {0.27f, 0.2f, 0.2f}), BELLY, CHEST);
    // Dungarees: seat, bib, straps and their buttons.
    b.add(ball, place({0, -0.32f, 0}, {0.445f, 0.34f, 0.405f}), CLOTH, HIPS, SPINE,
          [](glm::vec3 p) { return ramp(-0.35f, -0.05f, p.y); });
    b.add(ball, place({0, -0.04f, 0.29f}, {0.25f, 0.2f, 0.1f}), CLOTH, SPINE);
    for (float side : {1.0f, -1.0f}) {
        // Straps from the bib up over the shoulders, lying on the fur.
        const glm::mat4 tilt = glm::rotate(glm::mat4(1.0f), -0.62f, glm::vec3(1, 0, 0));
        b.add(ball, place({0.17f * side, 0.22f, 0.245f}, {0.05f, 0.17f, 0.035f}, tilt), CLOTH, CHEST);
        b.add(small_ball, place({0.17f * side, 0.12f, 0.33f}, glm::vec3(0.032f)), BRASS, SPINE);
    }
    // A little pink tail.
    b.add(MeshBuilder::cone(0.06f, 0.16f, 10),
          place(J(TAIL) + glm::vec3(0, -0.02f, -0.05f), glm::vec3(1), toward({0, -0.5f, -1})), PINK, TAIL);

    // Head: round, with a long snout ending in a pink nose.
    const glm::vec3 head(0, 0.5f, 0.06f);
    // Everything on the head, helmet included, is tied to HEAD alone, so it turns as one rigid
    // piece.
    b.add(ball, place(head, glm::vec3(0.305f)), FUR, HEAD);
    const glm::mat4 snout_dir = toward({0, -0.18f, 1});
    b.add(MeshBuilder::cylinder(0.07f, 0.135f, 0.34f, 16), place({0, 0.44f, 0.42f}, glm::vec3(1), snout_dir),
          FACE, HEAD);
    b.add(ball, place({0, 0.41f, 0.6f}, {0.095f, 0.075f, 0.08f}), PINK, HEAD);
    for (float side : {1.0f, -1.0f}) {
        b.add(ball, place({0.145f * side, 0.42f, 0.29f}, {0.065f, 0.05f, 0.04f}), BLUSH, HEAD);
        // Big friendly eyes with a glint.
        const glm::vec3 eye(0.115f * side, 0.545f, 0.325f);
        b.add(small_ball, place(eye, glm::vec3(0.054f)), EYE, HEAD);
        // The glint's centre is about 0.052 from the eye's, just inside the eye's radius of 0.054,
        // so roughly half of the small ball shows.
        b.add(small_ball, place(eye + glm::vec3(0.016f * side, 0.02f, 0.045f), glm::vec3(0.017f)), GLINT,
              HEAD);
        // Small round ears below the helmet's brim.
        const glm::vec3 ear(0.325f * side, 0.52f, 0.0f);
        const glm::mat4 ear_turn = glm::rotate(glm::mat4(1.0f), 0.45f * side, glm::vec3(0, 1, 0));
        b.add(ball, place(ear, {0.055f, 0.1f, 0.1f}, ear_turn), FUR, HEAD);
        b.add(ball, place(ear + glm::vec3(0.03f * side, 0, 0.015f), {0.022f, 0.068f, 0.068f}, ear_turn), PINK,
              HEAD);
    }

    // The miner's helmet: amber dome, brim, band and the lamp in front.
    // Tipped back a little so the eyes show under the brim.
    const glm::mat4 back = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.64f, 0.02f)) *
                           glm::rotate(glm::mat4(1.0f), -0.12f, glm::vec3(1, 0, 0)) *
                           glm::translate(glm::mat4(1.0f), glm::vec3(0, -0.64f, -0.02f));
    // `back` turns about the point (0, 0.64, 0.02), and stands left of place() so that it acts
    // last. Dome, brim, band and lamp must all share it to stay together. The brim's front edge,
    // about 0.43 ahead of that point, rises by about 0.05.
    b.add(dome(24, 8), back * place({0, 0.63f, 0.02f}, {0.325f, 0.29f, 0.33f}), HELMET, HEAD);
    b.add(MeshBuilder::cylinder(0.39f, 0.39f, 0.035f, 28), back * place({0, 0.635f, 0.04f}, {1, 1, 1.06f}),
          HELMET, HEAD);
    b.add(MeshBuilder::cylinder(0.328f, 0.328f, 0.05f, 24), back * place({0, 0.675f, 0.02f}, {1, 1, 1.02f}),
          BAND, HEAD);
    const glm::mat4 forward = toward({0, 0, 1});
    b.add(MeshBuilder::cylinder(0.078f, 0.085f, 0.11f, 18),
          back * place({0, 0.77f, 0.3f}, glm::vec3(1), forward), METAL, HEAD);
    b.add(MeshBuilder::cylinder(0.064f, 0.064f, 0.02f, 18),
          back * place({0, 0.77f, 0.357f}, glm::vec3(1), forward), GLASS, HEAD);

    // Arms: furry, ending in big pink digging paws with claws.
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? 1.0f : -1.0f;
        const int arm = side == 0 ? ARM_L : ARM_R, fore = side == 0 ? FORE_L : FORE_R,
                  hand = side == 0 ? HAND_L : HAND_R;
        const glm::vec3 s = J(arm), e = J(fore), w = J(hand);
        // The unit ball is stretched to half the joint distance plus 0.06, so it reaches past both
        // joints. Neighbouring pieces then overlap and cover the elbow when it bends, though each
        // follows one joint only. For the upper arm: 0.242 / 2 + 0.06 = 0.181.
        b.add(ball, place((s + e) * 0.5f, {0.09f, glm::length(e - s) * 0.5f + 0.06f, 0.09f}, toward(e - s)),
              FUR, arm);
        b.add(ball, place((e + w) * 0.5f, {0.085f, glm::length(w - e) * 0.5f + 0.05f, 0.085f}, toward(w - e)),
              FUR, fore);
        // Big spade-like digging paws.
        const glm::vec3 paw = w + glm::vec3(0.04f * sx, -0.08f, 0.05f);
        b.add(
            ball,
            place(paw, {0.15f, 0.085f, 0.16f}, glm::rotate(glm::mat4(1.0f), -0.35f * sx, glm::vec3(0, 0, 1))),
            PINK, hand);
        for (int c = 0; c < 4; ++c) {
            // Spreads the four claws evenly: -1, -1/3, 1/3 and 1.
            const float t = (c - 1.5f) / 1.5f;
            // The square sets the outer claws back in an arc: 0.09 ahead of the paw's centre,
            // against about 0.126 for the inner two.
            const glm::vec3 tip = paw + glm::vec3(0.1f * t + 0.02f * sx, -0.06f, 0.13f - 0.04f * t * t);
            b.add(MeshBuilder::cone(0.028f, 0.11f, 8), place(tip, glm::vec3(1), toward({0.1f * t, -0.6f, 1})),
                  CLAW, hand);
        }
    }

    // Legs in the dungarees, and boots.
    for (int side = 0; side < 2; ++side) {
        const int thigh = side == 0 ? THIGH_L : THIGH_R, shin = side == 0 ? SHIN_L : SHIN_R,
                  foot = side == 0 ? FOOT_L : FOOT_R;
        const glm::vec3 h = J(thigh), k = J(shin), a = J(foot);
        b.add(ball, place((h + k) * 0.5f, {0.12f, glm::length(k - h) * 0.5f + 0.08f, 0.12f}, toward(k - h)),
              CLOTH, thigh);
        b.add(ball, place((k + a) * 0.5f, {0.1f, glm::length(a - k) * 0.5f + 0.06f, 0.1f}, toward(a - k)),
              CLOTH, shin);
        // The boot's lowest point is -0.86 - 0.065 - 0.075 = -1.0, so the rest pose stands one
        // unit below the model's origin. Changing the foot joints' height moves that level.
        b.add(ball, place(a + glm::vec3(0, -0.065f, 0.07f), {0.135f, 0.075f, 0.2f}), BOOT, foot);
        b.add(MeshBuilder::box({1, 1, 1}), place(a + glm::vec3(0, -0.125f, 0.07f), {0.24f, 0.03f, 0.36f}),
              SOLE, foot);
    }
    return b.mesh;
}

// --- Clips ---------------------------------------------------------------------

struct Pose {
    // All zero is the rest pose, so a pose function sets just the joints it moves, and Pose{}
    // serves as "standing still".
    glm::vec3 deg[JOINTS] = {};  // Euler angles a joint turns from rest, degrees
    glm::vec3 root{0.0f};        // the root's move from rest, metres
};

glm::vec4 quat_of(glm::vec3 deg) {
    const glm::quat q = Transform3D::quat(glm::radians(deg));
    // Channel values store x, y, z, then w, while glm's own quaternion constructor takes w first.
    return {q.x, q.y, q.z, q.w};
}

// Keys of every joint that moves, sampled from `pose` at `keys` + 1 even
// times over `length` seconds.
AnimClip sampled(const char* name, float length, int keys, const std::function<Pose(float phase)>& pose) {
    AnimClip c;
    c.name = name;
    c.duration = length;
    std::vector<Pose> poses;
    std::vector<float> times;
    for (int k = 0; k <= keys; ++k) {
        // Both ends are sampled, so a pose built from whole turns of the phase finishes where it
        // started and loops without a jump. `keys` must be above zero, since it divides here.
        times.push_back(length * k / keys);
        poses.push_back(pose(static_cast<float>(k) / keys));
    }
    bool root_moves = false;
    for (const Pose& p : poses) root_moves |= p.root != glm::vec3(0);
    if (root_moves) {
        AnimChannel t{ROOT, AnimPath::TRANSLATION, Interp::LINEAR, times, {}};
        // The channel holds the root's full position, not its move, so the rest position is added.
        for (const Pose& p : poses) t.values.push_back(glm::vec4(JOINT_DEFS[ROOT].at + p.root, 0));
        c.channels.push_back(std::move(t));
    }
    for (int j = 0; j < JOINTS; ++j) {
        bool moves = false;
        for (const Pose& p : poses) moves |= p.deg[j] != glm::vec3(0);
        // Joints that stay at rest throughout get no channel. That leaves clips() free to add its
        // own for a joint the pose function doesn't touch.
        if (!moves) continue;
        AnimChannel r{j, AnimPath::ROTATION, Interp::LINEAR, times, {}};
        for (const Pose& p : poses) r.values.push_back(quat_of(p.deg[j]));
        c.channels.push_back(std::move(r));
    }
    return c;
}

// Both arms, mirrored: x swings forward (negative) and back, z lifts sideways.
void arms(Pose& p, glm::vec3 left, glm::vec3 right) {
    p.deg[ARM_L] = left;
    // Mirroring across the body's middle keeps the turn about X and reverses those about Y and Z.
    // The same {-140, 0, 28} on both sides therefore lifts both arms outward.
    p.deg[ARM_R] = {right.x, -right.y, -right.z};
}

Pose idle(float t) {
    // The body breathes twice (b) while the head sways once (a); both are whole cycles, so the
    // clip loops. TAIL must stay untouched here because clips() keys it separately.
    const float a = TAU * t, b = 2 * a;
    Pose p;
    p.root.y = 0.012f * std::sin(b);
    p.deg[CHEST].x = -2.5f * std::sin(b);
    p.deg[HEAD] = {3 * std::sin(b + 1), 10 * std::sin(a), 2 * std::sin(a)};
    arms(p, {-4, 0, 8 + 3 * std::sin(b)}, {-4, 0, 8 + 3 * std::sin(b)});
    p.deg[FORE_L].x = p.deg[FORE_R].x = -12;
    return p;
}

// One full cycle of two steps, shared by walk() and run(). Angles are in degrees, and a negative
// turn about X swings a limb forward.
Pose stride(float t, float swing, float knee, float arm, float elbow, float lean, float bob) {
    const float a = TAU * t;
    Pose p;
    // Each leg's lift peaks as its thigh passes under the body on the way forward: the left at t =
    // 0, the right at t = 0.5. Squaring it keeps the knee straighter for longer. In walk() the
    // left shin goes from 5 + 32 = 37 degrees at t = 0 to 5 + 32 * 0.25 = 13 at t = 0.25.
    const float lift_l = 0.5f + 0.5f * std::cos(a), lift_r = 0.5f - 0.5f * std::cos(a);
    p.deg[THIGH_L].x = -swing * std::sin(a);
    p.deg[THIGH_R].x = swing * std::sin(a);
    p.deg[SHIN_L].x = 5 + knee * lift_l * lift_l;
    p.deg[SHIN_R].x = 5 + knee * lift_r * lift_r;
    // Takes back half of the turn gathered from thigh and shin, so both must be set before this
    // line.
    p.deg[FOOT_L].x = -0.5f * (p.deg[THIGH_L].x + p.deg[SHIN_L].x);
    p.deg[FOOT_R].x = -0.5f * (p.deg[THIGH_R].x + p.deg[SHIN_R].x);
    // Each arm swings against the leg on its own side: at t = 0.25 the left thigh is forward and
    // the left arm back.
    arms(p, {arm * std::sin(a), 0, 10}, {-arm * std::sin(a), 0, 10});
    p.deg[FORE_L].x = p.deg[FORE_R].x = -elbow;
    p.deg[HIPS].y = 6 * std::sin(a);
    p.deg[CHEST].y = -8 * std::sin(a);
    p.deg[SPINE].x = lean;
    // Undoes 60 percent of the lean so the face stays up, with a small nod on each step.
    p.deg[HEAD].x = -lean * 0.6f - 2 * std::cos(2 * a);
    p.deg[TAIL].y = 18 * std::sin(a);
    // Rises and falls twice a cycle, highest as the legs pass and lowest when they are spread. For
    // walk() it runs from 0.011 down to -0.033.
    p.root.y = bob * std::cos(2 * a) - bob * 0.5f;
    return p;
}

Pose walk(float t) {
    return stride(t, 26, 32, 22, 18, 4, 0.022f);
}

Pose run(float t) {
    Pose p = stride(t, 42, 62, 40, 72, 13, 0.05f);
    // stride() sets only the chest's Y turn, so assigning X adds a lean and keeps the twist.
    p.deg[CHEST].x = 4;
    return p;
}

// Poses held at a few times, blended in between.
Pose between(const std::vector<std::pair<float, Pose>>& keys, float t) {
    // Keys must be non-empty and in order of time. Before the first key and after the last, the
    // end pose is held.
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].first) continue;
        // Reaching this line means t is past the previous key and not past this one, so the two
        // times differ and ramp() can divide. The easing makes the motion slow down at each key.
        const float u = ramp(keys[i - 1].first, keys[i].first, t);
        Pose p;
        for (int j = 0; j < JOINTS; ++j)
            p.deg[j] = glm::mix(keys[i - 1].second.deg[j], keys[i].second.deg[j], u);
        p.root = glm::mix(keys[i - 1].second.root, keys[i].second.root, u);
        return p;
    }
    return keys.back().second;
}

// Depth 0 is the rest pose and 1 the full crouch that land() uses; every value scales with it.
Pose crouch(float depth) {
    Pose p;
    p.root.y = -0.16f * depth;
    p.deg[THIGH_L].x = p.deg[THIGH_R].x = -50 * depth;
    p.deg[SHIN_L].x = p.deg[SHIN_R].x = 85 * depth;
    // Thigh, shin and foot turns add up to -50 + 85 - 35 = 0, so the soles stay level at any
    // depth. Change one and the others must follow.
    p.deg[FOOT_L].x = p.deg[FOOT_R].x = -35 * depth;
    p.deg[SPINE].x = 18 * depth;
    p.deg[HEAD].x = -12 * depth;
    return p;
}

Pose jump_air() {
    Pose p;
    p.deg[THIGH_L].x = -28;
    p.deg[THIGH_R].x = -18;
    p.deg[SHIN_L].x = 48;
    p.deg[SHIN_R].x = 30;
    arms(p, {-140, 0, 28}, {-140, 0, 28});
    p.deg[FORE_L].x = p.deg[FORE_R].x = -10;
    p.deg[HEAD].x = -10;
    return p;
}

Pose jump(float t) {
    Pose low = crouch(0.75f);
    arms(low, {35, 0, 12}, {35, 0, 12});
    Pose push;
    push.root.y = 0.05f;
    arms(push, {-155, 0, 15}, {-155, 0, 15});
    push.deg[SPINE].x = -6;
    push.deg[HEAD].x = -12;
    push.deg[FOOT_L].x = push.deg[FOOT_R].x = 25;
    // Ends in jump_air(), the pose land() starts from, so the two clips agree where they meet in
    // the air.
    return between({{0, Pose{}}, {0.18f, low}, {0.4f, push}, {1, jump_air()}}, t);
}

Pose fall(float t) {
    const float a = TAU * t;
    Pose p;
    // The arms paddle in turn through the opposite signs on X, but lift sideways together.
    arms(p, {-115 + 10 * std::sin(a), 0, 48 + 14 * std::sin(a)},
         {-115 - 10 * std::sin(a), 0, 48 + 14 * std::sin(a)});
    p.deg[FORE_L].x = p.deg[FORE_R].x = -25;
    p.deg[THIGH_L].x = -22 + 10 * std::sin(a);
    p.deg[THIGH_R].x = -22 - 10 * std::sin(a);
    p.deg[SHIN_L].x = 32 + 12 * std::cos(a);
    p.deg[SHIN_R].x = 32 - 12 * std::cos(a);
    p.deg[HEAD].x = 14;
    p.deg[TAIL].x = -25;
    return p;
}

Pose land(float t) {
    Pose hit = crouch(1);
    arms(hit, {-30, 0, 42}, {-30, 0, 42});
    // The deepest point comes early, at 0.22 of the 0.27 second clip or about 0.06 seconds in, and
    // the rest is spent standing up.
    return between({{0, jump_air()}, {0.22f, hit}, {1, Pose{}}}, t);
}

Pose climb(float t) {
    const float a = TAU * t, s = std::sin(a);
    Pose p;
    // The arms reach in turn: at t = 0.25 the left is at -122 degrees and the right at -178,
    // almost straight up. The forearm of the reaching arm straightens as the other bends.
    arms(p, {-150 + 28 * s, 0, 12}, {-150 - 28 * s, 0, 12});
    p.deg[FORE_L].x = -30 - 25 * s;
    p.deg[FORE_R].x = -30 + 25 * s;
    p.deg[THIGH_L].x = -32 + 30 * s;
    p.deg[THIGH_R].x = -32 - 30 * s;
    p.deg[SHIN_L].x = 52 - 30 * s;
    p.deg[SHIN_R].x = 52 + 30 * s;
    p.deg[HEAD].x = -14;
    p.deg[CHEST].z = 4 * s;
    p.root.y = 0.03f * std::sin(2 * a);
    return p;
}

Pose celebrate(float t) {
    const float a = TAU * t, b = 2 * a;
    Pose p;
    // Tucks the legs only during the rise: the sine is positive up to t = 0.35, then clamped to 0,
    // and the cut at 0.7 stops a second wave. These times match the root's hop in clips(), which
    // works because that clip lasts exactly one second.
    const float hop = std::max(0.0f, std::sin(TAU * t / 0.7f)) * (t < 0.7f ? 1.0f : 0.0f);
    arms(p, {-160, 0, 22 + 22 * std::sin(b)}, {-160, 0, 22 + 22 * std::sin(b + PI)});
    p.deg[FORE_L].x = -12 + 26 * std::sin(b + 1);
    p.deg[FORE_R].x = -12 + 26 * std::sin(b + 1 + PI);
    p.deg[HEAD] = {-12, 0, 9 * std::sin(a)};
    p.deg[THIGH_L].x = p.deg[THIGH_R].x = -18 * hop;
    p.deg[SHIN_L].x = p.deg[SHIN_R].x = 34 * hop;
    p.deg[TAIL].y = 30 * std::sin(b);
    return p;
}

std::vector<AnimClip> clips() {
    std::vector<AnimClip> out;
    AnimClip idle_clip = sampled("idle", 2.4f, 24, idle);
    // A tail twitch now and then: held keys.
    const glm::vec4 tail_rest = quat_of({0, 0, 0});
    // The pose function leaves the tail at rest, so sampled() made no channel for it and this is
    // the only one. STEP holds each angle until the next key, giving sharp flicks, and the last
    // key sits at the clip's end.
    idle_clip.channels.push_back(
        {TAIL,
         AnimPath::ROTATION,
         Interp::STEP,
         {0, 0.9f, 1.05f, 1.2f, 1.35f, 2.4f},
         {tail_rest, quat_of({0, 28, 0}), quat_of({0, -28, 0}), quat_of({0, 20, 0}), tail_rest, tail_rest}});
    out.push_back(std::move(idle_clip));
    out.push_back(sampled("walk", HeroModel::WALK_CYCLE_S, 18, walk));
    out.push_back(sampled("run", HeroModel::RUN_CYCLE_S, 16, run));
    out.push_back(sampled("jump", 0.45f, 9, jump));
    out.push_back(sampled("fall", 0.8f, 16, fall));
    out.push_back(sampled("land", 0.27f, 6, land));
    out.push_back(sampled("climb", 0.8f, 16, climb));
    // celebrate() must not move the root, or the clip would hold two translation channels for it.
    // In the curve below each key has three values: the slope coming in, the position and the
    // slope going out. The root leaves at 1.1 per second, levels off at 0.2 and is down again at
    // 0.7.
    AnimClip party = sampled("celebrate", 1.0f, 20, celebrate);
    // The hop: one smooth curve, leaving the floor fast and hanging at the top.
    party.channels.push_back({ROOT,
                              AnimPath::TRANSLATION,
                              Interp::CUBICSPLINE,
                              {0, 0.35f, 0.7f, 1.0f},
                              {{0, 0, 0, 0},
                               {0, 0, 0, 0},
                               {0, 1.1f, 0, 0},
                               {0, 0, 0, 0},
                               {0, 0.2f, 0, 0},
                               {0, 0, 0, 0},
                               {0, -1.1f, 0, 0},
                               {0, 0, 0, 0},
                               {0, 0, 0, 0},
                               {0, 0, 0, 0},
                               {0, 0, 0, 0},
                               {0, 0, 0, 0}}});
    out.push_back(std::move(party));
    return out;
}

}  // namespace

std::shared_ptr<ModelData> HeroModel::build() {
    auto m = std::make_shared<ModelData>();
    for (const JointDef& j : JOINT_DEFS) {
        ModelNode n;
        n.name = j.name;
        n.parent = j.parent;
        // Nodes are placed relative to their parent, while the table is in model space. hand_l
        // becomes (0.07, -0.21, 0.03) from forearm_l. Plain subtraction is enough because no joint
        // is turned at rest.
        n.rest.t = j.parent >= 0 ? j.at - JOINT_DEFS[j.parent].at : j.at;
        m->nodes.push_back(n);
    }
    m->nodes.push_back({"zumro", -1, {}});  // the skinned mesh's own node
    ModelSkin skin;
    skin.name = "zumro_rig";
    for (int j = 0; j < JOINTS; ++j) {
        skin.joints.push_back(j);
        // For the same reason the inverse bind is only a move back by the joint's rest position.
        skin.inverse_binds.push_back(glm::translate(glm::mat4(1.0f), -JOINT_DEFS[j].at));
    }
    m->skins.push_back(std::move(skin));
    m->images.push_back(paint_atlas());
    m->materials.push_back({"zumro", {1, 1, 1, 1}, 0, 0.8f, {0, 0, 0}, 0, false, false});
    ModelMesh body;
    body.name = "zumro";
    body.data = build_body();
    body.material = 0;
    // Refers to the node pushed straight after the joints; a node added between them would shift
    // this index.
    body.node = JOINTS;
    body.skin = 0;
    m->meshes.push_back(std::move(body));
    m->clips = clips();
    return m;
}

}  // namespace zumro
