// The dig world's terrain: every pixel from the material id of its cell in
// mat_tex (0 air, 1 dirt, 2 sand, 3 rock, 4 water, 5 lava, 6 gold,
// 7 bedrock, 8 diamond, 9 falling earth, 10 steam, 11 gas, 12 fire), lit by
// the level's ambient light, daylight near the surface, the digger's lamp
// and the glow of lava and fire.
//
// Pictures dress a material when given (tex_wall dresses the open cave's
// back wall); without them each material is painted from noise. fx_quality:
// 0 flat materials with the lamp only; 1 adds edges, shade beside rock and
// a near glow; 2 adds the wider glow, moving water and sparkling gems.
// Written in the GLSL ES 3.00 subset; uniforms start at zero, so every input
// has a sensible stand-in here.

uniform vec2 grid_size;
uniform float cell_px;
uniform sampler2D mat_tex;
uniform sampler2D tex_dirt;
uniform sampler2D tex_rock;
uniform sampler2D tex_sand;
uniform sampler2D tex_gold;
uniform sampler2D tex_diamond;
uniform sampler2D tex_water;
uniform sampler2D tex_lava;
uniform sampler2D tex_wall;
uniform sampler2D tex_bedrock;
uniform float use_sand;
uniform float use_gold;
uniform float use_diamond;
uniform float use_water;
uniform float use_lava;
uniform float use_wall;
uniform float use_bedrock;
uniform float ambient;
uniform vec2 light_pos;
uniform float time;
uniform float flash;
uniform int fx_quality;
uniform float light_radius;

const float SURFACE_ROW = 70.0;
const float TILE_PX = 96.0;  // a material picture covers this many world pixels

float t_hash(ivec2 c, int k) {
    uint h = uint(c.x) * 374761393u + uint(c.y) * 668265263u + uint(k) * 2246822519u;
    h = (h ^ (h >> 13u)) * 1274126177u;
    h = h ^ (h >> 16u);
    return float(h & 0xffffu) / 65535.0;
}

float t_noise(vec2 p, int k) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    ivec2 c = ivec2(i);
    float a = t_hash(c, k);
    float b = t_hash(c + ivec2(1, 0), k);
    float d = t_hash(c + ivec2(0, 1), k);
    float e = t_hash(c + ivec2(1, 1), k);
    return mix(mix(a, b, u.x), mix(d, e, u.x), u.y);
}

vec2 t_grid() {
    return grid_size.x >= 1.0 && grid_size.y >= 1.0 ? grid_size : vec2(448.0, 720.0);
}

float t_cell_px() {
    return cell_px >= 0.5 ? cell_px : 4.0;
}

int t_mat(ivec2 c) {
    vec2 g = t_grid();
    if (c.x < 0 || c.y < 0 || float(c.x) >= g.x || float(c.y) >= g.y) return 7;
    return int(texelFetch(mat_tex, c, 0).r * 255.0 + 0.5);
}

bool t_solid(int m) {
    return m == 1 || m == 2 || m == 3 || m == 6 || m == 7 || m == 8 || m == 9;
}

bool t_has(sampler2D t) {
    return textureSize(t, 0).x > 1;
}

vec3 t_sky(vec2 w) {
    float k = clamp(w.y / (SURFACE_ROW * t_cell_px()), 0.0, 1.0);
    return mix(vec3(0.42, 0.66, 0.9), vec3(0.96, 0.84, 0.62), k * k);
}

vec3 t_wall(vec2 w, ivec2 px) {
    if (use_wall > 0.5) return texture(tex_wall, w / TILE_PX).rgb * 0.55;
    float n = t_noise(w / 22.0, 3) * 0.6 + t_noise(w / 7.0, 4) * 0.4;
    vec3 c = mix(vec3(0.1, 0.065, 0.05), vec3(0.2, 0.135, 0.09), n);
    return c * (0.94 + 0.12 * t_hash(px, 5));
}

vec3 t_dirt(vec2 w, ivec2 cell, ivec2 px, vec2 sub) {
    if (t_has(tex_dirt)) return texture(tex_dirt, w / TILE_PX).rgb;
    float n = t_noise(w / 26.0, 11);
    vec3 c = mix(vec3(0.37, 0.23, 0.13), vec3(0.55, 0.37, 0.22), n);
    float h = t_hash(cell, 12);
    if (h > 0.92) {  // a pebble
        float d = length(sub - vec2(0.5));
        c = mix(c, vec3(0.62, 0.53, 0.44) * (0.9 + 0.2 * h), 1.0 - smoothstep(0.3, 0.45, d));
    }
    return c * (0.93 + 0.14 * t_hash(px, 13));
}

vec3 t_sand(vec2 w, ivec2 cell, ivec2 px) {
    if (use_sand > 0.5) return texture(tex_sand, w / TILE_PX).rgb;
    float n = t_noise(w / 18.0, 21);
    vec3 c = mix(vec3(0.8, 0.64, 0.38), vec3(0.93, 0.8, 0.52), n);
    float g = t_hash(px, 22);
    if (g > 0.86) c *= 0.82;
    else if (g < 0.08) c = mix(c, vec3(1.0, 0.95, 0.8), 0.5);
    return c;
}

vec3 t_rock(vec2 w, ivec2 px) {
    if (t_has(tex_rock)) return texture(tex_rock, w / TILE_PX).rgb;
    float n = t_noise(w / 30.0, 31);
    float m = t_noise(w / 11.0, 32);
    vec3 c = mix(vec3(0.36, 0.34, 0.34), vec3(0.55, 0.51, 0.48), n * 0.7 + m * 0.3);
    float crack = abs(t_noise(w / 16.0, 33) - 0.5);
    c *= mix(0.62, 1.0, smoothstep(0.0, 0.035, crack));
    return c * (0.95 + 0.1 * t_hash(px, 34));
}

vec3 t_bedrock(vec2 w, ivec2 px) {
    if (use_bedrock > 0.5) return texture(tex_bedrock, w / TILE_PX).rgb;
    float n = t_noise(w / 14.0, 41);
    vec3 c = mix(vec3(0.1, 0.09, 0.12), vec3(0.2, 0.18, 0.22), n);
    return c * (0.92 + 0.16 * t_hash(px, 42));
}

float t_sparkle(ivec2 cell, int k, float speed) {
    if (fx_quality < 2) return 0.0;
    float ph = t_hash(cell, k) * 40.0;
    return pow(max(0.0, sin(time * speed + ph)), 24.0);
}

vec3 t_gold(vec2 w, ivec2 cell, ivec2 px, vec2 sub) {
    if (use_gold > 0.5) return texture(tex_gold, w / TILE_PX).rgb;
    // Lumps that run into their neighbours, so a vein reads as one ore body.
    vec3 bed = t_dirt(w, cell, px, sub);
    vec2 o = vec2(t_hash(cell, 51), t_hash(cell, 52)) * 0.24 + 0.38;
    float d = length(sub - o);
    float lump = 1.0 - smoothstep(0.42, 0.62, d + 0.12 * t_noise(w / 3.0, 54));
    float lit = clamp(0.9 - d * 1.4 + (o.y - sub.y) * 0.9, 0.0, 1.0);
    vec3 g = mix(vec3(0.72, 0.46, 0.08), vec3(1.0, 0.88, 0.4), lit);
    vec3 c = mix(bed, g, lump);
    return c + vec3(1.0, 0.95, 0.7) * t_sparkle(cell, 53, 2.3) * lump;
}

vec3 t_diamond(vec2 w, ivec2 cell, ivec2 px, vec2 sub) {
    if (use_diamond > 0.5) return texture(tex_diamond, w / TILE_PX).rgb;
    // Crystal with facets laid over the world, so a cluster is one stone.
    vec2 f = w / 6.0;
    float facet = fract((f.x + f.y) * 0.5) > 0.5 ? 1.0 : 0.78;
    float edge = abs(fract(f.x - f.y * 0.5) - 0.5);
    vec3 g = vec3(0.5, 0.88, 1.0) * facet + vec3(0.35) * (1.0 - smoothstep(0.0, 0.12, edge));
    g *= 0.9 + 0.15 * t_hash(cell, 62);
    return g + vec3(0.9, 1.0, 1.0) * t_sparkle(cell, 61, 3.1);
}

vec3 t_water(vec2 w, vec3 back, bool top, vec2 sub) {
    vec3 c = vec3(0.13, 0.4, 0.72);
    if (use_water > 0.5) c = texture(tex_water, w / TILE_PX + vec2(time * 0.02, 0.0)).rgb;
    if (fx_quality >= 2) c += 0.06 * sin(w.x * 0.09 + w.y * 0.05 + time * 2.2);
    vec3 o = mix(back, c, 0.78);
    if (top && sub.y < 0.35) o = mix(o, vec3(0.7, 0.88, 1.0), 0.55);
    return o;
}

vec3 t_lava(vec2 w, ivec2 px) {
    if (use_lava > 0.5) return texture(tex_lava, w / TILE_PX + vec2(0.0, time * 0.03)).rgb * 1.3;
    float n = t_noise(w / 20.0 + vec2(time * 0.3, time * 0.17), 71);
    float m = t_noise(w / 8.0 - vec2(time * 0.5, 0.0), 72);
    vec3 c = mix(vec3(0.75, 0.14, 0.03), vec3(1.0, 0.62, 0.12), n * 0.75 + m * 0.25);
    return c + vec3(0.25, 0.2, 0.05) * smoothstep(0.8, 0.95, m);
}

vec3 t_fire(vec2 w, ivec2 cell) {
    float f = t_noise(w / 6.0 + vec2(0.0, time * 4.0), 81);
    float flick = 0.75 + 0.25 * sin(time * 17.0 + t_hash(cell, 82) * 6.28);
    return mix(vec3(1.0, 0.35, 0.05), vec3(1.0, 0.9, 0.35), f) * flick * 1.25;
}

// Light that lava and fire give the cells around them.
vec3 t_glow(ivec2 cell) {
    if (fx_quality <= 0) return vec3(0.0);
    float g = 0.0;
    int n = fx_quality >= 2 ? 12 : 4;
    for (int i = 0; i < 12; ++i) {
        if (i >= n) break;
        float a = float(i) * 6.2831853 / float(n) + 0.4;
        float r = fx_quality >= 2 ? (i % 2 == 0 ? 3.0 : 6.0) : 3.0;
        int m = t_mat(cell + ivec2(int(floor(cos(a) * r + 0.5)), int(floor(sin(a) * r + 0.5))));
        if (m == 5 || m == 12) g += r < 4.0 ? 1.0 : 0.55;
    }
    return vec3(1.0, 0.5, 0.16) * (g / float(n)) * 0.9;
}

vec4 material(vec2 uv, vec4 color, vec2 world) {
    float cp = t_cell_px();
    vec2 cf = world / cp;
    ivec2 cell = ivec2(floor(cf));
    vec2 sub = fract(cf);
    ivec2 px = ivec2(floor(world));
    int m = t_mat(cell);

    float surface_px = SURFACE_ROW * cp;
    float day = 1.0 - smoothstep(surface_px - 24.0, surface_px + 64.0, world.y);
    // The bedrock frame at the world's sides is not drawn against the sky.
    if (m == 7 && day > 0.5 && (cell.x == 0 || float(cell.x) >= t_grid().x - 1.0)) m = 0;
    bool open_space = !t_solid(m);
    vec3 back = mix(t_wall(world, px), t_sky(world), day);

    vec3 c;
    bool glows = false;
    if (m == 0) c = back;
    else if (m == 1) c = t_dirt(world, cell, px, sub);
    else if (m == 2) c = t_sand(world, cell, px);
    else if (m == 3) c = t_rock(world, px);
    else if (m == 4) c = t_water(world, back, fx_quality >= 1 && t_mat(cell + ivec2(0, -1)) != 4, sub);
    else if (m == 5) { c = t_lava(world, px); glows = true; }
    else if (m == 6) c = t_gold(world, cell, px, sub);
    else if (m == 7) c = t_bedrock(world, px);
    else if (m == 8) c = t_diamond(world, cell, px, sub);
    else if (m == 9) c = t_dirt(world, cell, px, sub) * 1.12 + vec3(0.03, 0.02, 0.0);
    else if (m == 10) c = mix(back, vec3(0.88, 0.9, 0.94), 0.45 + 0.15 * t_noise(world / 9.0 + vec2(0.0, time), 91));
    else if (m == 11) c = mix(back, vec3(0.62, 0.74, 0.26), 0.32 + 0.14 * t_noise(world / 12.0 + vec2(time * 0.4, 0.0), 92));
    else { c = t_fire(world, cell); glows = true; }

    // Edges: a lit rim on top of solid ground (grass near the surface), a
    // dark rim underneath, and shade on open space beside solid cells.
    if (fx_quality >= 1 && !glows) {
        bool up_open = !t_solid(t_mat(cell + ivec2(0, -1)));
        bool down_open = !t_solid(t_mat(cell + ivec2(0, 1)));
        if (!open_space) {
            if (up_open && sub.y < 0.3) {
                bool grass = m == 1 && float(cell.y) < SURFACE_ROW + 16.0 && day > 0.05;
                c = grass ? vec3(0.33, 0.55, 0.2) * (0.9 + 0.2 * t_hash(px, 95)) : c * 1.22;
            } else if (down_open && sub.y > 0.75) {
                c *= 0.7;
            }
        } else if (m != 4) {
            float shade = 0.0;
            if (t_solid(t_mat(cell + ivec2(-1, 0)))) shade = max(shade, 1.0 - sub.x);
            if (t_solid(t_mat(cell + ivec2(1, 0)))) shade = max(shade, sub.x);
            if (!up_open) shade = max(shade, 1.0 - sub.y);
            if (fx_quality >= 2 && t_solid(t_mat(cell + ivec2(0, 2)))) shade = max(shade, 0.35);
            c *= 1.0 - 0.3 * shade * (1.0 - day);
        }
    }

    // Light: the level's ambient, daylight near the surface, the lamp.
    float amb = max(ambient, day);
    float r = max(light_radius, 1.0);
    float fall = clamp(1.0 - distance(world, light_pos) / r, 0.0, 1.0);
    float lamp = clamp(2.2 * pow(fall, 1.7), 0.0, 1.0) * (1.0 - amb);
    vec3 light = vec3(amb) + vec3(1.0, 0.93, 0.8) * lamp + t_glow(cell);
    vec3 o = glows ? c : c * light;
    o = o * (1.0 + 1.2 * flash) + vec3(1.0, 0.85, 0.6) * (0.25 * flash);
    return vec4(o, 1.0) * color;
}
