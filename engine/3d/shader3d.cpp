/*
 * Builds the GLSL text for the 3D renderer's programs as strings; nothing here calls OpenGL or
 * keeps state. A material is first reduced to a bit mask, and that mask then selects the #define
 * lines put in front of one shared vertex and one shared fragment text. Both stages of a program
 * must be built from the same mask and the same gles flag, since the defines change code on both
 * sides. The full-screen passes take no mask and pair one common vertex shader with the bright,
 * blur or final fragment text.
 */
#include "engine/3d/shader3d.h"

namespace zumro {

namespace {

// GLSL wants #version ahead of everything but comments and blank space, so each source function
// puts this text first. ES 3.0 fragment shaders have no default precision for float, and would not
// compile without the precision lines.
std::string version_line(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp "
                  "samplerCubeShadow;\n"
                : "#version 330 core\n";
}

// Skinning runs before the model transform, so joint matrices work in mesh space; joint indices
// must stay within 0 to 31, as nothing clamps them. A billboard keeps only the position and the x
// and y scale of u_model: its rotation and the vertex's z are dropped, and the quad is rebuilt
// along the camera axes. Its normal, right cross up, points back at the viewer. v_normal may leave
// here at any length, because the fragment stage normalizes it.
const char* VERTEX = R"(
uniform mat4 u_model;
uniform mat3 u_normal_mat;
uniform mat4 u_view_proj;
uniform vec3 u_cam_right;
uniform vec3 u_cam_up;
#ifdef SKINNED
uniform mat4 u_joints[32];
#endif
in vec3 a_pos;
in vec3 a_normal;
in vec2 a_uv;
in vec4 a_color;
in vec4 a_joints;
in vec4 a_weights;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec4 p = vec4(a_pos, 1.0);
    vec3 n = a_normal;
#ifdef SKINNED
    mat4 sk = u_joints[int(a_joints.x)] * a_weights.x + u_joints[int(a_joints.y)] * a_weights.y +
              u_joints[int(a_joints.z)] * a_weights.z + u_joints[int(a_joints.w)] * a_weights.w;
    p = sk * p;
    n = mat3(sk) * n;
#endif
#ifdef BILLBOARD
    vec2 sc = vec2(length(u_model[0].xyz), length(u_model[1].xyz));
    vec3 w = u_model[3].xyz + u_cam_right * (p.x * sc.x) + u_cam_up * (p.y * sc.y);
    v_normal = cross(u_cam_right, u_cam_up);
#else
    vec3 w = (u_model * p).xyz;
    v_normal = u_normal_mat * n;
#endif
    v_world = w;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_view_proj * vec4(w, 1.0);
}
)";

// Only depth matters in the shadow pass; the colour is a constant.
const char* SHADOW_FRAGMENT = R"(
out vec4 frag_color;
void main() {
    frag_color = vec4(1.0);
}
)";

// Lighting is summed in linear space and may exceed 1. The diffuse term leaves out 1/PI and the
// specular terms are multiplied by PI to match. Roughness is held at 0.045 or more, because zero
// would make d_ggx divide 0 by 0 at the highlight's centre. An omni light fades to exactly zero at
// its range: with range 4 and distance 2, win is 1 - 0.0625 = 0.9375 and att is 0.879 / 3 = 0.293.
// shadow_at rebuilds a cube face's perspective depth from the largest axis distance, so near maps
// to 0 and far to 1 before the small bias.
const char* FRAGMENT = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
out vec4 frag_color;

uniform vec4 u_albedo;    // linear colour, alpha
uniform vec4 u_pbr;       // roughness, metallic, specular, normal strength
uniform vec4 u_emission;  // linear, times energy
uniform vec4 u_extra;     // rim, rim tint, clear coat, clear coat roughness
uniform vec3 u_tri_scale;
uniform vec2 u_uv_scale;
uniform vec3 u_cam_pos;
uniform vec3 u_ambient;
uniform vec4 u_fog;  // colour, density
uniform int u_omni_count;
uniform vec4 u_omni_pos[32];  // position, range
uniform vec4 u_omni_col[32];  // colour times energy, 1 when it casts the shadow
uniform int u_dir_count;
uniform vec4 u_dir_dir[4];  // toward the light
uniform vec4 u_dir_col[4];
uniform sampler2D u_albedo_tex;
uniform sampler2D u_normal_tex;
uniform sampler2D u_rough_tex;
uniform sampler2D u_emission_tex;
uniform highp samplerCubeShadow u_shadow;
uniform vec4 u_shadow_pos;  // light position, 1 when the map is live
uniform vec2 u_shadow_nf;   // near and far planes of the map

const float PI = 3.14159265;

vec3 to_linear(vec3 c) {
    c = max(c, vec3(0.0));
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}

#ifdef TRIPLANAR
vec3 tri_w;
vec2 uv_x;
vec2 uv_y;
vec2 uv_z;
vec4 sample_tex(sampler2D t) {
    return texture(t, uv_x) * tri_w.x + texture(t, uv_y) * tri_w.y + texture(t, uv_z) * tri_w.z;
}
#else
vec2 uv;
vec4 sample_tex(sampler2D t) {
    return texture(t, uv);
}
#endif

float d_ggx(float nh, float a) {
    float a2 = a * a;
    float d = nh * nh * (a2 - 1.0) + 1.0;
    return a2 / (PI * d * d);
}

float v_smith(float nv, float nl, float a) {
    float a2 = a * a;
    float gv = nl * sqrt(nv * nv * (1.0 - a2) + a2);
    float gl = nv * sqrt(nl * nl * (1.0 - a2) + a2);
    return 0.5 / max(gv + gl, 1e-5);
}

float shadow_at(vec3 w, vec3 n) {
    vec3 d = w + n * 0.04 - u_shadow_pos.xyz;
    float z = max(max(abs(d.x), abs(d.y)), abs(d.z));
    float nr = u_shadow_nf.x, fr = u_shadow_nf.y;
    float depth = (fr + nr) / (fr - nr) - (2.0 * fr * nr) / ((fr - nr) * max(z, nr));
    return texture(u_shadow, vec4(d, depth * 0.5 + 0.5 - 0.0008));
}

vec3 albedo_c;
float metal;
float rough;
vec3 f0;

vec3 light(vec3 N, vec3 V, vec3 L, vec3 radiance) {
    float nl = max(dot(N, L), 0.0);
    float nv = max(dot(N, V), 1e-4);
    vec3 H = normalize(L + V);
    float nh = max(dot(N, H), 0.0);
    float vh = max(dot(V, H), 0.0);
    float a = rough * rough;
    float fresnel = pow(clamp(1.0 - vh, 0.0, 1.0), 5.0);
    vec3 F = f0 + (1.0 - f0) * fresnel;
    vec3 c = (albedo_c * (1.0 - metal) * (1.0 - F) + d_ggx(nh, a) * v_smith(nv, nl, a) * F * PI) * nl;
    if (u_extra.z > 0.0) {
        float fc = 0.04 + 0.96 * fresnel;
        float ac = u_extra.w * u_extra.w;
        float coat = u_extra.z * fc;
        c = c * (1.0 - coat) + vec3(coat * d_ggx(nh, ac) * 0.25 / max(vh * vh, 1e-4) * PI * nl);
    }
    if (u_extra.x > 0.0) {
        float edge = pow(clamp(1.0 - nv, 0.0, 1.0), 3.0) * clamp(dot(N, L) * 0.5 + 0.5, 0.0, 1.0);
        c += u_extra.x * edge * mix(vec3(1.0), albedo_c, u_extra.y);
    }
    return c * radiance;
}

void main() {
    vec3 N = normalize(v_normal);
#ifdef TWO_SIDED
    if (!gl_FrontFacing) N = -N;
#endif
#ifdef TRIPLANAR
    vec3 p = v_world * u_tri_scale;
    vec3 w4 = pow(abs(N), vec3(4.0));
    tri_w = w4 / (w4.x + w4.y + w4.z);
    uv_x = vec2(p.z, -p.y);
    uv_y = vec2(p.x, -p.z);
    uv_z = vec2(p.x, -p.y);
#else
    uv = v_uv * u_uv_scale;
#endif
    vec4 base = u_albedo;
#ifdef ALBEDO_TEX
    base *= sample_tex(u_albedo_tex);
#endif
#ifdef VERTEX_COLOR
    base *= vec4(to_linear(v_color.rgb), v_color.a);
#endif
    vec3 emit = u_emission.rgb;
#ifdef EMISSION_TEX
    emit *= sample_tex(u_emission_tex).rgb;
#endif
#ifdef UNSHADED
    vec3 color = base.rgb + emit;
#else
    rough = u_pbr.x;
#ifdef ROUGH_TEX
    rough *= sample_tex(u_rough_tex).r;
#endif
    rough = clamp(rough, 0.045, 1.0);
    metal = clamp(u_pbr.y, 0.0, 1.0);
    albedo_c = base.rgb;
    f0 = mix(vec3(0.08 * u_pbr.z), base.rgb, metal);
#ifdef NORMAL_TEX
#ifdef TRIPLANAR
    {
        vec3 tx = texture(u_normal_tex, uv_x).xyz * 2.0 - 1.0;
        vec3 ty = texture(u_normal_tex, uv_y).xyz * 2.0 - 1.0;
        vec3 tz = texture(u_normal_tex, uv_z).xyz * 2.0 - 1.0;
        tx.xy *= u_pbr.w;
        ty.xy *= u_pbr.w;
        tz.xy *= u_pbr.w;
        tx = vec3(tx.xy + N.zy, abs(tx.z) * N.x);
        ty = vec3(ty.xy + N.xz, abs(ty.z) * N.y);
        tz = vec3(tz.xy + N.xy, abs(tz.z) * N.z);
        N = normalize(tx.zyx * tri_w.x + ty.xzy * tri_w.y + tz.xyz * tri_w.z);
    }
#else
    {
        vec3 tn = texture(u_normal_tex, uv).xyz * 2.0 - 1.0;
        tn.xy *= u_pbr.w;
        vec3 dp1 = dFdx(v_world);
        vec3 dp2 = dFdy(v_world);
        vec2 duv1 = dFdx(uv);
        vec2 duv2 = dFdy(uv);
        vec3 dp2perp = cross(dp2, N);
        vec3 dp1perp = cross(N, dp1);
        vec3 T = dp2perp * duv1.x + dp1perp * duv2.x;
        vec3 B = dp2perp * duv1.y + dp1perp * duv2.y;
        float inv = inversesqrt(max(max(dot(T, T), dot(B, B)), 1e-20));
        // v runs down the picture; the map's +y is up it
        N = normalize(mat3(T * inv, -B * inv, N) * tn);
    }
#endif
#endif
    vec3 V = normalize(u_cam_pos - v_world);
    vec3 color = u_ambient * albedo_c * (1.0 - metal) + u_ambient * f0 * 0.25 + emit;
    for (int i = 0; i < 32; ++i) {
        if (i >= u_omni_count) break;
        vec3 Lv = u_omni_pos[i].xyz - v_world;
        float d = length(Lv);
        float r = u_omni_pos[i].w;
        if (d >= r) continue;
        float q = d / r;
        q = q * q;
        float win = clamp(1.0 - q * q, 0.0, 1.0);
        float att = win * win / (1.0 + d);
        if (u_omni_col[i].w > 0.5 && u_shadow_pos.w > 0.5) att *= shadow_at(v_world, N);
        color += light(N, V, Lv / max(d, 1e-4), u_omni_col[i].rgb * att);
    }
    for (int i = 0; i < 4; ++i) {
        if (i >= u_dir_count) break;
        color += light(N, V, u_dir_dir[i].xyz, u_dir_col[i].rgb);
    }
#endif
    float f = u_fog.w > 0.0 ? 1.0 - exp(-u_fog.w * length(u_cam_pos - v_world)) : 0.0;
#ifdef ADDITIVE
    frag_color = vec4(color * base.a * (1.0 - f), 1.0);
#else
    frag_color = vec4(mix(color, u_fog.rgb, f), base.a);
#endif
}
)";

// Vertex ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), one triangle that covers the
// whole screen with v_uv running 0 to 1 across the visible part. It needs no vertex attributes,
// just a draw of three vertices.
const char* SCREEN_VERTEX = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Four taps of the full picture at once (bilinear at half size).
const char* BRIGHT = R"(
in vec2 v_uv;
out vec4 frag_color;
uniform sampler2D u_src;
uniform vec2 u_texel;      // one texel of the source
uniform vec2 u_glow;       // threshold, bloom
void main() {
    vec3 c = 0.25 * (texture(u_src, v_uv + u_texel * vec2(-0.5, -0.5)).rgb +
                     texture(u_src, v_uv + u_texel * vec2(0.5, -0.5)).rgb +
                     texture(u_src, v_uv + u_texel * vec2(-0.5, 0.5)).rgb +
                     texture(u_src, v_uv + u_texel * vec2(0.5, 0.5)).rgb);
    // A stray NaN would spread over the whole blur.
    if (any(isnan(c)) || any(isinf(c))) c = vec3(0.0);
    frag_color = vec4(max(c - u_glow.x, 0.0) + u_glow.y * c, 1.0);
}
)";

// Nine-tap Gaussian along one axis in five bilinear fetches.
const char* BLUR = R"(
in vec2 v_uv;
out vec4 frag_color;
uniform sampler2D u_src;
uniform vec2 u_step;  // one texel along the blur's axis
void main() {
    vec3 c = texture(u_src, v_uv).rgb * 0.2270270270;
    c += texture(u_src, v_uv + u_step * 1.3846153846).rgb * 0.3162162162;
    c += texture(u_src, v_uv - u_step * 1.3846153846).rgb * 0.3162162162;
    c += texture(u_src, v_uv + u_step * 3.2307692308).rgb * 0.0702702703;
    c += texture(u_src, v_uv - u_step * 3.2307692308).rgb * 0.0702702703;
    frag_color = vec4(c, 1.0);
}
)";

// The curve maps 0 to 0, and dividing by filmic(white) makes 2 * exposure * c = white come out as
// 1; with exposure 1 and white 6, a value of 3 is already full white. The sRGB encoding happens
// here, so a target that encodes on write would apply it twice.
const char* FINAL = R"(
in vec2 v_uv;
out vec4 frag_color;
uniform sampler2D u_hdr;
uniform sampler2D u_glow_half;
uniform sampler2D u_glow_quarter;
uniform vec4 u_curve;  // glow intensity, exposure, white
vec3 filmic(vec3 x) {
    const float A = 0.15, B = 0.5, C = 0.1, D = 0.2, E = 0.02, F = 0.3;
    return (x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F) - E / F;
}
vec3 to_srgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
void main() {
    vec3 c = texture(u_hdr, v_uv).rgb;
    if (any(isnan(c))) c = vec3(0.0);
    c += u_curve.x * 0.5 * (texture(u_glow_half, v_uv).rgb + texture(u_glow_quarter, v_uv).rgb);
    vec3 w = filmic(vec3(u_curve.z));
    frag_color = vec4(to_srgb(filmic(2.0 * u_curve.y * max(c, 0.0)) / w), 1.0);
}
)";

}  // namespace

// SHADOW_PASS is never set here; a caller that wants the depth-only program has to add that bit
// itself.
uint32_t Shader3D::variant_of(const Material3D& m, bool skinned) {
    uint32_t v = 0;
    // Skinning is passed in apart from the material, so one material can yield two variants.
    if (skinned) v |= SKINNED;
    // Triplanar textures are projected from world position and ignore the mesh's uv. The three
    // projections are weighted by the fourth power of the normal: (0.6, 0.8, 0) gives 0.24 for x
    // and 0.76 for y.
    if (m.triplanar) v |= TRIPLANAR;
    if (m.albedo_texture) v |= ALBEDO_TEX;
    // The unshaded path reads neither the normal nor the roughness map, so setting their bits
    // would only compile further programs with the same result.
    if (m.unshaded) {
        v |= UNSHADED;
    } else {
        if (m.normal_texture) v |= NORMAL_TEX;
        if (m.roughness_texture) v |= ROUGH_TEX;
    }
    // Emission stays outside the branch above because unshaded materials add it too.
    if (m.emission_texture) v |= EMISSION_TEX;
    if (m.billboard) v |= BILLBOARD;
    if (m.vertex_colors) v |= VERTEX_COLOR;
    // Additive output is multiplied by alpha in the shader and fades to black in fog. Mixing
    // toward the fog colour instead would add that colour again with each overlapping surface.
    if (m.blend == Blend::ADDITIVE) v |= ADDITIVE;
    // Back faces get their normal flipped, so they are lit from the side that is seen.
    if (m.two_sided) v |= TWO_SIDED;
    return v;
}

namespace {
// Entry i must name the bit 1u << i, and its spelling must match the #ifdef names in the shader
// texts. A misplaced or misspelt name still compiles but switches the wrong code.
const char* BIT_NAMES[Shader3D::BIT_COUNT] = {"SKINNED",      "TRIPLANAR",    "ALBEDO_TEX", "NORMAL_TEX",
                                              "ROUGH_TEX",    "EMISSION_TEX", "UNSHADED",   "BILLBOARD",
                                              "VERTEX_COLOR", "ADDITIVE",     "TWO_SIDED",  "SHADOW_PASS"};
}

// Mask 5 (bits 0 and 2) gives "#define SKINNED 1" and "#define ALBEDO_TEX 1", each on its own
// line. Bits from BIT_COUNT upward are ignored.
std::string Shader3D::defines(uint32_t v) {
    std::string out;
    for (int i = 0; i < BIT_COUNT; ++i)
        if (v & (1u << i)) out += std::string("#define ") + BIT_NAMES[i] + " 1\n";
    return out;
}

// A readable label for a mask: 5 becomes "SKINNED ALBEDO_TEX", and 0 becomes "plain" so that the
// label is never empty.
std::string Shader3D::name(uint32_t v) {
    std::string out;
    for (int i = 0; i < BIT_COUNT; ++i)
        if (v & (1u << i)) out += (out.empty() ? "" : " ") + std::string(BIT_NAMES[i]);
    return out.empty() ? "plain" : out;
}

// The defines go after the version line and before the body, where the #ifdef tests can see them.
std::string Shader3D::vertex_source(uint32_t v, bool gles) {
    return version_line(gles) + defines(v) + VERTEX;
}

// The shadow variant swaps only the fragment body. The vertex text still honours SKINNED and
// BILLBOARD, so those bits must be kept for the shadow to follow the drawn shape.
std::string Shader3D::fragment_source(uint32_t v, bool gles) {
    return version_line(gles) + defines(v) + ((v & SHADOW_PASS) ? SHADOW_FRAGMENT : FRAGMENT);
}

std::string Shader3D::screen_vertex_source(bool gles) {
    return version_line(gles) + SCREEN_VERTEX;
}
std::string Shader3D::bright_source(bool gles) {
    return version_line(gles) + BRIGHT;
}
// One run blurs along u_step only, so a full blur takes two, one per axis. The weights add up to
// 1, which keeps brightness, and the fractional offsets need a linearly filtered source.
std::string Shader3D::blur_source(bool gles) {
    return version_line(gles) + BLUR;
}
std::string Shader3D::final_source(bool gles) {
    return version_line(gles) + FINAL;
}

}  // namespace zumro
