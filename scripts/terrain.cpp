/*
 * Shows the dig world's cells through the terrain material or, when that is unusable, as a picture
 * painted on the processor. build() makes the texture and material; after that upload() hands over
 * the cells, the setters store each input and pass it to the material, and draw() picks the path.
 * The stored inputs let the fallback light the scene with the same values. upload() keeps a
 * pointer to the world's cell array, which the fallback reads later in draw(), so that array must
 * still be in place then.
 */
#include "scripts/terrain.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "scripts/assets.h"

namespace zumro::dig {

namespace {

constexpr int SURFACE_ROW = 70;
constexpr int GRID_X = 40, GRID_Y = 24;  // the fallback darkness mesh

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Mixes the cell index and keeps three bits, giving a tone 0..7. It depends on nothing but the
// index, so the grain does not flicker between frames.
uint8_t tone_of(uint32_t i) {
    uint32_t h = i * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<uint8_t>(h & 7u);
}

// Needs a != b because of the division; halfway between them t is 0.5 and the result 0.25 * 2 =
// 0.5.
double smoothstep(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

}  // namespace

void Terrain::build(const Loader& load, const std::string& shader_path, int w, int h) {
    // Calling an empty std::function throws, so the asset loader takes its place.
    const Loader get = load ? load : Loader([](const std::string& p) { return Assets::load_texture(p); });
    _w = std::max(1, w);
    _h = std::max(1, h);
    _cells = Texture::make_r8(_w, _h);
    // An unreadable file gives empty code, which fallback() takes as no material.
    _material.set_code(read_text(Assets::fs_path(shader_path)));
    _material.set_vec2("grid_size", {static_cast<float>(_w), static_cast<float>(_h)});
    _material.set_float("cell_px", CELL_PX);
    _material.set_texture("mat_tex", _cells.ref(), Wrap::CLAMP, true);

    _pictures.clear();
    _picture_names.clear();
    auto give = [&](const std::string& input, Texture t, const std::string& name) {
        // A picture is recorded only once the material has accepted it, so has_picture() and the
        // use_ flags tell what is really bound.
        if (!t.ok()) return false;
        if (!_material.set_texture(input, t.ref(), Wrap::REPEAT)) return false;
        _pictures.push_back(std::move(t));
        _picture_names.push_back(name);
        return true;
    };
    const std::string dir = "res://art/tex/";
    Texture dirt = get(dir + "mat_dirt.png");
    if (dirt.ok())
        give("tex_dirt", std::move(dirt), "dirt");
    else
        give("tex_dirt", get(dir + "petra_dirt.png"), "dirt");
    Texture rock = get(dir + "mat_rock.png");
    if (rock.ok())
        give("tex_rock", std::move(rock), "rock");
    else
        give("tex_rock", get(dir + "crystal_bedrock.png"), "rock");
    for (const char* name : OPTIONAL) {
        const std::string n(name);
        if (give("tex_" + n, get(dir + "mat_" + n + ".png"), n)) _material.set_float("use_" + n, 1.0f);
    }

    _tones.resize(static_cast<size_t>(_w) * _h);
    for (size_t i = 0; i < _tones.size(); ++i) _tones[i] = tone_of(static_cast<uint32_t>(i));
    // Sends the stored values again, so inputs set before build() reach the new material too.
    set_ambient(_ambient);
    set_quality(_quality);
    set_light_radius(_light_radius);
    set_frame(_light_pos, 0, 0);
}

bool Terrain::has_picture(const std::string& name) const {
    return std::find(_picture_names.begin(), _picture_names.end(), name) != _picture_names.end();
}

void Terrain::set_ambient(double a) {
    // std::clamp lets NaN through, hence the finite test before it.
    _ambient = std::clamp(std::isfinite(a) ? a : 0.0, 0.0, 1.0);
    _material.set_float("ambient", static_cast<float>(_ambient));
}

void Terrain::set_frame(Vec2 light_pos, double time, double flash) {
    if (light_pos.is_finite()) _light_pos = light_pos;
    _flash = std::isfinite(flash) ? std::clamp(flash, 0.0, 1.0) : 0.0;
    _material.set_vec2("light_pos", {static_cast<float>(_light_pos.x), static_cast<float>(_light_pos.y)});
    // The wrap keeps the number small enough for a float to hold fine steps: 3601.5 becomes 1.5.
    _material.set_float("time", static_cast<float>(std::isfinite(time) ? std::fmod(time, 3600.0) : 0.0));
    _material.set_float("flash", static_cast<float>(_flash));
}

void Terrain::set_quality(int q) {
    _quality = std::clamp(q, 0, 2);
    _material.set_int("fx_quality", _quality);
}

void Terrain::set_light_radius(double r) {
    _light_radius = std::isfinite(r) ? std::max(1.0, r) : 460.0;
    _material.set_float("light_radius", static_cast<float>(_light_radius));
}

void Terrain::upload(const World& w) {
    if (w.W != _w || w.H != _h) {
        _w = std::max(1, w.W);
        _h = std::max(1, w.H);
        _cells = Texture::make_r8(_w, _h);
        _material.set_texture("mat_tex", _cells.ref(), Wrap::CLAMP, true);
        _material.set_vec2("grid_size", {static_cast<float>(_w), static_cast<float>(_h)});
        _tones.resize(static_cast<size_t>(_w) * _h);
        for (size_t i = 0; i < _tones.size(); ++i) _tones[i] = tone_of(static_cast<uint32_t>(i));
    }
    // A cell array of the wrong length is ignored and the last picture stays.
    if (w.cells.size() != static_cast<size_t>(_w) * _h) return;
    _cells.update_r8(w.cells.data(), w.cells.size());
    _last_cells = w.cells.data();
    _plain_dirty = true;
}

std::array<uint8_t, 4> Terrain::plain_colour(int m, int tone) {
    // Warm, readable stand-ins of the material's look: base colour and how
    // far the tones spread around it.
    struct Swatch {
        float r, g, b, spread;
    };
    static constexpr Swatch PALETTE[13] = {
        {0.14f, 0.095f, 0.07f, 0.10f},  // air: the cave's back wall
        {0.47f, 0.31f, 0.18f, 0.16f},   // dirt
        {0.87f, 0.73f, 0.46f, 0.10f},   // sand
        {0.46f, 0.43f, 0.41f, 0.14f},   // rock
        {0.16f, 0.42f, 0.74f, 0.06f},   // water
        {1.0f, 0.45f, 0.1f, 0.2f},      // lava
        {1.0f, 0.8f, 0.25f, 0.14f},     // gold
        {0.15f, 0.13f, 0.17f, 0.12f},   // bedrock
        {0.55f, 0.92f, 1.0f, 0.1f},     // diamond
        {0.56f, 0.39f, 0.24f, 0.14f},   // falling earth
        {0.82f, 0.84f, 0.88f, 0.05f},   // steam
        {0.45f, 0.55f, 0.22f, 0.1f},    // gas
        {1.0f, 0.72f, 0.2f, 0.25f},     // fire
    };
    const Swatch& s = PALETTE[std::clamp(m, 0, 12)];
    // Tones centre on 3.5, so k runs from 1 - spread to 1 + spread. Dirt's red 0.47 at tone 7 is
    // 0.47 * 1.16 = 0.545, byte 139; at tone 0 it is 101.
    const float k = 1.0f + s.spread * ((std::clamp(tone, 0, 7) - 3.5f) / 3.5f);
    auto ch = [k](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v * k, 0.0f, 1.0f) * 255)); };
    return {ch(s.r), ch(s.g), ch(s.b), 255};
}

void Terrain::paint_plain(const uint8_t* cells, const uint8_t* tones, int w, int h, uint8_t* rgba) {
    // One word per material and tone, in the picture's byte order; row 14 is
    // the sky (air above the surface).
    static const auto LUT = [] {
        std::array<uint32_t, 16 * 8> t{};
        auto word = [](std::array<uint8_t, 4> c) {
            uint32_t v;
            std::memcpy(&v, c.data(), 4);
            return v;
        };
        // Rows 13..15 get bedrock's colour first; row 14 is then overwritten with the sky, so the
        // order of the two loops matters.
        for (int m = 0; m < 16; ++m)
            for (int k = 0; k < 8; ++k)
                t[static_cast<size_t>(m * 8 + k)] = word(plain_colour(m < 13 ? m : World::BEDROCK, k));
        for (int k = 0; k < 8; ++k) t[static_cast<size_t>(14 * 8 + k)] = word({110, 165, 225, 255});
        return t;
    }();
    for (int y = 0; y < h; ++y) {
        // Air in rows 0..63 is painted as sky, from row 64 down as cave wall.
        const uint32_t air = y < SURFACE_ROW - 6 ? 14 : 0;
        const size_t row = static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const size_t i = row + x;
            // Unknown bytes become bedrock before the sky row is chosen, so a stray 14 in the
            // cells cannot show as sky.
            uint32_t m = cells[i] < 13 ? cells[i] : World::BEDROCK;
            if (m == World::AIR) m = air;
            const uint32_t v = LUT[m * 8 + (tones[i] & 7u)];
            std::memcpy(rgba + i * 4, &v, 4);
        }
    }
}

double Terrain::brightness(Vec2 p, double ambient, Vec2 lamp, double radius) {
    const double surface = SURFACE_ROW * CELL_PX;
    // The surface lies at y = 280, so daylight is full down to 256, half at 300 and gone at 344.
    const double day = 1.0 - smoothstep(surface - 24.0, surface + 64.0, p.y);
    const double amb = std::max(ambient, day);
    const double fall = std::clamp(1.0 - (p - lamp).length() / std::max(radius, 1.0), 0.0, 1.0);
    // The lamp fills only what ambient leaves. At half its radius, with ambient 0.22, it gives 2.2
    // * 0.5^1.7 = 0.68, and the total is 0.22 + 0.68 * 0.78 = 0.75.
    const double lit = std::clamp(2.2 * std::pow(fall, 1.7), 0.0, 1.0) * (1.0 - amb);
    return std::clamp(amb + lit, 0.0, 1.0);
}

void Terrain::draw(Canvas& c, zumro::Rect2 visible) {
    const zumro::Rect2 world{{0, 0}, {_w * CELL_PX, _h * CELL_PX}};
    if (!fallback()) {
        c.set_material(&_material);
        c.draw_rect(world, Color());
        c.set_material(nullptr);
        return;
    }
    _draw_fallback(c, visible);
}

void Terrain::_draw_fallback(Canvas& c, zumro::Rect2 visible) {
    // A new size drops the texture as well, so it is created afresh below instead of updated at
    // the old size.
    if (_plain.width() != _w || _plain.height() != _h) {
        _plain = Image(_w, _h, 4);
        _plain_tex = Texture();
        _plain_dirty = _last_cells != nullptr;
    }
    if (_plain_dirty && _last_cells) {
        paint_plain(_last_cells, _tones.data(), _w, _h, _plain.data());
        if (!_plain_tex.ok())
            _plain_tex = Texture::from_image(_plain, false);
        else
            _plain_tex.update(_plain);
        _plain_dirty = false;
    }
    if (!_plain_tex.ok()) return;
    const zumro::Rect2 world{{0, 0}, {_w * CELL_PX, _h * CELL_PX}};
    c.draw_texture_rect(_plain_tex.ref(), world, Color(), {.nearest = true});

    // Darkness over what is seen: black at 1 - brightness on a coarse grid.
    const zumro::Vec2 a = glm::max(visible.pos, world.pos), b = glm::min(visible.end(), world.end());
    // Written as a negation so that NaN bounds return here too.
    if (!(b.x > a.x && b.y > a.y)) return;
    _mesh.clear();
    _mesh_idx.clear();
    for (int j = 0; j <= GRID_Y; ++j)
        for (int i = 0; i <= GRID_X; ++i) {
            // The grid spans just the visible part of the world, so its 41 x 25 points lie closer
            // together when less is seen.
            const float x = a.x + (b.x - a.x) * i / GRID_X, y = a.y + (b.y - a.y) * j / GRID_Y;
            const double lit = brightness({x, y}, _ambient, _light_pos, _light_radius);
            // A flash thins the darkness: 0.5 leaves 0.4 of it, and from about 0.83 none is left.
            const float dark = static_cast<float>(std::clamp((1.0 - lit) * (1.0 - 1.2 * _flash), 0.0, 1.0));
            _mesh.push_back({x, y, 0, 0, 0.0f, 0.0f, 0.0f, dark, 0});
        }
    for (int j = 0; j < GRID_Y; ++j)
        for (int i = 0; i < GRID_X; ++i) {
            const uint32_t v = static_cast<uint32_t>(j * (GRID_X + 1) + i);
            // Two triangles per square; a row has GRID_X + 1 points, so v + GRID_X + 1 is the
            // point right below v.
            for (uint32_t k : {v, v + 1, v + GRID_X + 2, v, v + GRID_X + 2, v + GRID_X + 1})
                _mesh_idx.push_back(k);
        }
    c.draw_triangles(_mesh, _mesh_idx, TexBinding{});
    if (_flash > 0) c.draw_rect({a, b - a}, Color(1, 0.85f, 0.6f, static_cast<float>(0.25 * _flash)));
}

}  // namespace zumro::dig
