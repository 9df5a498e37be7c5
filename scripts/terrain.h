// The dig world's picture: each frame the world's material bytes go into a
// one-channel texture and the terrain material (shaders/terrain.glsl) turns
// it into textured materials, ambient darkness, daylight near the surface
// and the digger's lamp. When the material is missing or does not compile,
// a plain drawing stands in: the cells painted on the processor in a fixed
// palette under a darkness mesh with the same lamp.
//
//   Terrain terrain;
//   terrain.build();                             // start-up, GL context current
//   terrain.set_ambient(level_ambient);          // each install
//   // each frame (after the world step, before drawing):
//   terrain.upload(world);
//   terrain.set_frame(lamp, anim, fields.flash * 0.5);
//   terrain.set_quality(fields.quality);  terrain.set_light_radius(reach);
//   // in draw(), first on the world layer under the camera:
//   terrain.draw(canvas, camera.visible_rect(vp));
//
// Inputs of the material: grid_size, cell_px, tex_dirt, tex_rock, the seven
// optional tex_* with their use_* flags, ambient, mat_tex, light_pos, time,
// flash, fx_quality and light_radius. Pictures are optional; the loader
// gives none for a missing file. Units: world pixels, 4 to a cell. Main
// thread with the window's GL context (the fallback painting is plain
// memory). Nothing throws.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/shader_material.h"
#include "engine/texture.h"
#include "scripts/dig_vec.h"
#include "scripts/world.h"

namespace zumro::dig {

class Terrain {
public:
    static constexpr const char* SHADER = "res://shaders/terrain.glsl";
    static constexpr float CELL_PX = 4.0f;
    // The pictures with a use_ flag, in the order they are given to the
    // material (at most seven textures: the last may go without).
    static constexpr std::array<const char*, 7> OPTIONAL = {"sand", "gold", "diamond", "water",
                                                            "lava", "wall", "bedrock"};
    // Texture loader by resource path (a missing file gives !ok()).
    using Loader = std::function<Texture(const std::string& res_path)>;

    Terrain() = default;
    Terrain(const Terrain&) = delete;
    Terrain& operator=(const Terrain&) = delete;

    // The picture, the material from `shader_path` and the pictures that
    // exist; for a world of w x h cells.
    void build(const Loader& load = {}, const std::string& shader_path = SHADER, int w = 448, int h = 720);
    void set_ambient(double a);
    void set_frame(Vec2 light_pos, double time, double flash);
    void set_quality(int q);
    void set_light_radius(double r);
    // The world's cells into the picture (the whole array, every frame).
    void upload(const World& w);
    // The terrain over the world rectangle; `visible` (world pixels) bounds
    // the fallback's darkness.
    void draw(Canvas& c, zumro::Rect2 visible);

    // The plain drawing is used (no material, or it failed to compile).
    bool fallback() const { return _material.code().empty() || _material.failed(); }
    const ShaderMaterial& material() const { return _material; }
    ShaderMaterial& material() { return _material; }
    const Texture& cells() const { return _cells; }
    // The inputs last set, as the fallback lights with them.
    double ambient() const { return _ambient; }
    Vec2 light_pos() const { return _light_pos; }
    double light_radius() const { return _light_radius; }
    int quality() const { return _quality; }
    bool has_picture(const std::string& name) const;

    // The fallback's palette: RGBA of material m at tone 0..7.
    static std::array<uint8_t, 4> plain_colour(int m, int tone);
    // Paints the fallback's RGBA bytes (4 per cell) from cells; `tones`
    // holds a tone 0..7 per cell.
    static void paint_plain(const uint8_t* cells, const uint8_t* tones, int w, int h, uint8_t* rgba);
    // The brightness at world point p: ambient, daylight near the surface
    // and the lamp, as the material lights (without glows), 0..1.
    static double brightness(Vec2 p, double ambient, Vec2 lamp, double radius);

private:
    void _draw_fallback(Canvas& c, zumro::Rect2 visible);

    int _w = 0, _h = 0;
    Texture _cells;
    ShaderMaterial _material;
    std::vector<Texture> _pictures;
    std::vector<std::string> _picture_names;
    double _ambient = 0.22;
    Vec2 _light_pos{0, 0};
    double _light_radius = 460;
    double _flash = 0;
    int _quality = 2;
    // Fallback.
    const uint8_t* _last_cells = nullptr;
    std::vector<uint8_t> _tones, _rgba;
    Image _plain;
    Texture _plain_tex;
    bool _plain_dirty = false;
    std::vector<Vertex> _mesh;
    std::vector<uint32_t> _mesh_idx;
};

}  // namespace zumro::dig
