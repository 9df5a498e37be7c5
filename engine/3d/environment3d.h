// What surrounds a 3D scene: background, ambient light, fog, glow and the
// tone curve. One per World3D; read every frame.
//
// The rules, fixed here for every scene:
// - Colours are given as seen on screen (sRGB) and lit in linear light.
// - Background: the frame is cleared to `background`; fog does not touch it.
// - Ambient: every lit surface receives ambient x ambient_energy as diffuse
//   light from all sides.
// - Fog: exponential in the distance d from the camera, the share of fog
//   colour is 1 - exp(-fog_density x d); additive surfaces fade out instead.
// - Glow and bloom: the glow source is max(c - glow_threshold, 0) +
//   glow_bloom x c of the lit picture c (so bright parts shine over their
//   surroundings and bloom softens everything a little), blurred at half and
//   quarter size; glow_intensity x (half + quarter) / 2 is added to c.
// - The curve: the filmic curve f(x) = (x(Ax + CB) + DE) / (x(Ax + B) + DF)
//   - E/F with A 0.15, B 0.5, C 0.1, D 0.2, E 0.02, F 0.3, applied to
//   2 x exposure x c and divided by f(white): shadows lift, highlights roll
//   off, `white` and above show as white. Then sRGB encoding.
#pragma once

#include <glm/vec3.hpp>

namespace zumro {

struct Environment3D {
    glm::vec3 background{0.0f};
    glm::vec3 ambient{0.0f};
    float ambient_energy = 1.0f;
    glm::vec3 fog_color{0.5f};
    float fog_density = 0.0f;
    float glow_intensity = 0.0f;
    float glow_bloom = 0.0f;
    float glow_threshold = 1.0f;
    float exposure = 1.0f;
    float white = 6.0f;
};

}  // namespace zumro
