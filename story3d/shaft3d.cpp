/*
 * Builds the playable shaft scene from a theme's layout and keeps its nodes in step with the game
 * state in _play. ready() creates that state first, then the materials, the shaft, the hero and
 * the label, each built from what came before. On a physics tick the held keys, or the drive
 * callback in their place, become a move for step_hero, which advances _play and copies the result
 * to the hero, camera, lamp, gems and text. Reaching the chest starts a countdown that ends in the
 * finished callback.
 */
#include "story3d/shaft3d.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <numbers>

#include "engine/3d/mesh_builder.h"
#include "engine/3d/particles3d.h"
#include "engine/cmdline.h"
#include "engine/files.h"
#include "engine/ui_label.h"
#include "scripts/assets.h"
#include "story3d/shaft_theme.h"
#include "story3d/zumro3d.h"

namespace zumro {

namespace {

// Share 0 keeps the colour and 1 gives white; a channel of 0.5 with share 0.4 becomes 0.7.
glm::vec3 toward_white(glm::vec3 c, float share) {
    return c + (glm::vec3(1.0f) - c) * share;
}

// Black, 0.55 opaque in the middle, clear at the edge.
Image blob_image() {
    constexpr int N = 64;
    Image img(N, N, 4);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Sampling at pixel centres keeps the blob symmetric: column 0 gives -0.984 and column
            // 63 gives +0.984. Corners lie farther than 1 from the middle, so the clamp below is
            // what stops their alpha from going negative.
            const float dx = (x + 0.5f) / N * 2 - 1, dy = (y + 0.5f) / N * 2 - 1;
            const float a = 0.55f * std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = img.pixel(x, y);
            p[0] = p[1] = p[2] = 0;
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    return img;
}

// The key's number must be below 512, since the bitset's operator[] does no range check.
bool key_held(const std::bitset<512>& held, Key k) {
    return held[static_cast<size_t>(k)];
}

}  // namespace

// Builds a cut stone with eightfold symmetry from 32 triangles, four for each i. The flat table
// has radius 0.55 r at height 0.5 r, the widest ring has radius r at height 0, and the lower
// facets meet in a point at -r.
MeshData Shaft3D::gem_mesh(float r) {
    const float PI = std::numbers::pi_v<float>;
    auto ring = [&](int i, float radius, float y, float turn) {
        // turn counts in steps of 45 degrees. With 0.5 the wide ring's corner 0 sits at 22.5
        // degrees, midway between table corners 0 and 1 at 0 and 45, and the crown triangles rely
        // on that offset.
        const float a = (static_cast<float>(i) + turn) * PI / 4;
        return glm::vec3(radius * std::cos(a), y, radius * std::sin(a));
    };
    const glm::vec3 centre(0, 0.5f * r, 0), culet(0, -r, 0);
    std::vector<glm::vec3> tri;
    for (int i = 0; i < 8; ++i) {
        // Adding 7 instead of subtracting 1 keeps the remainder from going negative: for i = 0 the
        // corner before is 7.
        const int j = (i + 1) % 8, before = (i + 7) % 8;
        const glm::vec3 ti = ring(i, 0.55f * r, 0.5f * r, 0), tj = ring(j, 0.55f * r, 0.5f * r, 0);
        const glm::vec3 gi = ring(i, r, 0, 0.5f), gj = ring(j, r, 0, 0.5f), gb = ring(before, r, 0, 0.5f);
        tri.insert(tri.end(), {centre, tj, ti});  // table
        tri.insert(tri.end(), {ti, tj, gi});      // crown
        // This triangle stands on the wide ring and the one above it hangs from the table's edge;
        // alternating round the stone, the two close the band without gaps.
        tri.insert(tri.end(), {ti, gi, gb});
        tri.insert(tri.end(), {gi, gj, culet});  // pavilion
    }
    return MeshBuilder::triangles(tri);
}

// Draws a four-pointed star with a round glow into the alpha channel. Each ray fades fast across
// its width and slowly along its length: 10 pixels out along an axis it still has about 0.64,
// while 10 pixels to the side it has almost nothing. The larger of ray and glow wins, so the two
// never add up past full strength.
Image Shaft3D::star_texture() {
    Image img(64, 64, 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float ray = std::max(std::exp(-0.9f * std::abs(dx)) * std::exp(-0.045f * std::abs(dy)),
                                       std::exp(-0.9f * std::abs(dy)) * std::exp(-0.045f * std::abs(dx)));
            const float glow = std::exp(-0.16f * d);
            const float a = std::clamp(std::max(ray, 0.8f * glow), 0.0f, 1.0f);
            uint8_t* p = img.pixel(x, y);
            // The pixels are plain white, which leaves the tint to the material's albedo.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    return img;
}

std::string Shaft3D::hud_text(int diamonds, int total) {
    // The count and the pair of arrows in isolates (U+2066 ... U+2069), so
    // each reads left to right inside the right-to-left line: "3 / 13", and
    // the left arrow on the left.
    char count[64];
    // In UTF-8 each isolate mark takes three bytes, so two full-length ints with signs, the
    // separator and the final zero need 32 bytes and fit the buffer.
    std::snprintf(count, sizeof count, "\u2066%d / %d\u2069", diamonds, total);
    return std::string("الألماس: ") + count + "      \u2066◀ ▶\u2069 امشِ   •   ▲ قفز وتسلّق   •   ▼ نزول";
}

void Shaft3D::ready() {
    World3D::ready();
    // _play doubles as the mark that the scene is built, so a second call adds no second set of
    // nodes.
    if (_play) return;
    // The clamped value is stored back because the builders look the theme up again and step_hero
    // uses it as an index into PIECES.
    theme = ShaftThemes::clamp(theme);
    _play.emplace(ShaftLayout::make(theme), ShaftThemes::get(theme).slippery);
    _build_environment();
    _build_materials();
    _build_shaft();
    _build_hero();
    _build_hud();
    // Has to follow all the builders, since it reaches only the lights that are in the tree by
    // now.
    _lights_to_layer_one(this);
    if (!_missing.empty() && !CmdLine::empty()) {
        // The flag is shared by every shaft in the process, so the list is printed once, for the
        // first scene that gets here.
        static bool said = false;
        if (!said) {
            said = true;
            std::string list;
            for (const std::string& m : _missing) list += " " + m;
            std::printf("zumro: shaft textures missing, their materials keep only their colour:%s\n",
                        list.c_str());
        }
    }
}

void Shaft3D::_build_environment() {
    const ShaftTheme& th = ShaftThemes::get(theme);
    env.background = th.bg;
    env.ambient = th.amb;
    env.ambient_energy = th.amb_e;
    env.fog_color = th.fog;
    env.fog_density = th.fog_d;
    env.glow_intensity = 0.7f;
    env.glow_bloom = 0.12f;
    auto* sky = add_child(std::make_unique<DirectionalLight3D>());
    sky->rotation = glm::radians(glm::vec3(-70, 20, 0));
    sky->color = {0.7f, 0.8f, 1.0f};
    sky->energy = 0.25f;
}

// Loads a texture once per file name. A failed load is cached as null too, so a missing file is
// tried and listed in _missing a single time. The key leaves out srgb: the first request for a
// file decides how it is read, and later ones must ask for the same.
std::shared_ptr<Texture3D> Shaft3D::_texture(const std::string& file, bool srgb) {
    if (auto it = _textures.find(file); it != _textures.end()) return it->second;
    const std::string dir = tex_dir.empty() ? Files::resource_path(TEX_DIR) : tex_dir;
    auto tex = Texture3D::load(dir + "/" + file, srgb);
    if (!tex) _missing.push_back(file);
    _textures[file] = tex;
    return tex;
}

std::shared_ptr<Material3D> Shaft3D::_textured(const std::string& name, glm::vec3 tint, float scale) {
    auto m = std::make_shared<Material3D>();
    m->albedo = glm::vec4(tint, 1);
    m->albedo_texture = _texture(name + "_color.jpg", true);
    // Normal and roughness maps hold measurements and not colours, so they are loaded with srgb
    // off; decoding them as colours would bend their values.
    m->normal_texture = _texture(name + "_normal.jpg", false);
    m->normal_strength = 1.3f;
    m->roughness_texture = _texture(name + "_rough.jpg", false);
    m->roughness = 1.0f;
    // Triplanar mapping projects the texture along the three axes, so boxes of many sizes need no
    // texture coordinates of their own.
    m->triplanar = true;
    m->triplanar_scale = glm::vec3(scale);
    return m;
}

void Shaft3D::_build_materials() {
    const ShaftTheme& th = ShaftThemes::get(theme);
    _plat_mat = _textured(std::string(th.plat_tex), th.plat_tint, 0.5f);
    _wall_mat = _textured(std::string(th.wall_tex), th.wall_tint, 0.22f);

    _wood_mat = std::make_shared<Material3D>();
    _wood_mat->albedo = glm::vec4(th.wood, 1);
    _wood_mat->roughness = 0.9f;
    _wood_mat->albedo_texture = _texture("planks037a_color.jpg", true);
    _wood_mat->normal_texture = _texture("planks037a_normal.jpg", false);
    _wood_mat->triplanar = true;
    _wood_mat->triplanar_scale = glm::vec3(1.5f);

    _decor_mat = std::make_shared<Material3D>();
    if (_play->layout().decor_glows) {
        _decor_mat->albedo = glm::vec4(th.gem, 1);
        _decor_mat->emission = th.gem_e;
        _decor_mat->emission_energy = 1.2f;
        _decor_mat->roughness = 0.3f;
    } else {
        _decor_mat->albedo = glm::vec4(th.wall * 0.75f, 1);
        _decor_mat->roughness = 0.95f;
    }

    _lantern_mat = std::make_shared<Material3D>();
    _lantern_mat->albedo = glm::vec4(toward_white(th.light, 0.4f), 1);
    _lantern_mat->emission = th.light;
    _lantern_mat->emission_energy = 3.0f;

    _gem_mat = std::make_shared<Material3D>();
    _gem_mat->albedo = glm::vec4(th.gem, 0.9f);
    _gem_mat->blend = Blend::ALPHA;
    _gem_mat->roughness = 0.04f;
    _gem_mat->metallic = 0.25f;
    _gem_mat->specular = 1.0f;
    _gem_mat->emission = th.gem_e;
    _gem_mat->emission_energy = 0.9f;
    _gem_mat->rim = 0.8f;
    _gem_mat->rim_tint = 0.2f;
    _gem_mat->clearcoat = 1.0f;
    // The stone is slightly transparent, so its far facets can be seen from inside and must be
    // drawn as well.
    _gem_mat->two_sided = true;

    _star_mat = std::make_shared<Material3D>();
    _star_mat->unshaded = true;
    _star_mat->blend = Blend::ADDITIVE;
    _star_mat->billboard = true;
    _star_mat->albedo_texture = Texture3D::from_image(star_texture(), true);
    _star_mat->albedo = glm::vec4(toward_white(th.gem, 0.6f), 1);
}

// The parent owns the new node and the returned pointer only borrows it, while mesh and material
// may be shared among many nodes. Pass still as true only for pieces that stay put after building;
// the gems and the hero's blob move with their parents and pass false.
MeshInstance3D* Shaft3D::_add_mesh(Node* parent, std::shared_ptr<Mesh3D> mesh,
                                   std::shared_ptr<Material3D> mat, glm::vec3 at, bool still) {
    auto* m = parent->add_child(std::make_unique<MeshInstance3D>(std::move(mesh), std::move(mat)));
    m->position = at;
    m->is_static = still;
    return m;
}

void Shaft3D::_build_shaft() {
    const ShaftTheme& th = ShaftThemes::get(theme);
    const ShaftLayout& L = _play->layout();
    std::map<std::tuple<float, float, float>, std::shared_ptr<Mesh3D>> boxes;
    for (const ShaftBox& b : L.boxes) {
        // Boxes of exactly equal size share one mesh. The look-up inserts an empty entry for a new
        // size, and the reference lets the next line fill it in place. The map ends with this
        // function, but the instances keep their meshes alive.
        auto& mesh = boxes[{b.size.x, b.size.y, b.size.z}];
        if (!mesh) mesh = std::make_shared<Mesh3D>(MeshBuilder::box(b.size));
        const auto& mat = b.mat == ShaftMat::WALL       ? _wall_mat
                          : b.mat == ShaftMat::PLATFORM ? _plat_mat
                                                        : _wood_mat;
        _add_mesh(this, mesh, mat, b.center, true);
    }
    for (const ShaftRope& r : L.ropes)
        _add_mesh(this, std::make_shared<Mesh3D>(MeshBuilder::cylinder(0.04f, 0.04f, r.length, 8)), _wood_mat,
                  r.center, true);

    auto lantern_mesh = std::make_shared<Mesh3D>(MeshBuilder::sphere(0.12f, 16, 8));
    for (const glm::vec3& at : L.lanterns) {
        auto* lantern = _add_mesh(this, lantern_mesh, _lantern_mat, at, true);
        // The hero's lamp casts shadows, and without this it would throw a dark spot behind a ball
        // that is meant to glow.
        lantern->cast_shadow = false;
        auto* light = lantern->add_child(std::make_unique<OmniLight3D>());
        light->color = th.light;
        light->energy = 1.1f;
        light->range = 8;
    }

    for (const ShaftDecor& d : L.decor) {
        MeshData m;
        switch (d.shape) {
            case DecorShape::CONE_DOWN:
                m = MeshBuilder::cone(d.radius, d.height, 7, false);
                break;
            case DecorShape::SPHERE:
                m = MeshBuilder::sphere(d.radius, 16, 8);
                break;
            case DecorShape::CONE_UP:
                m = MeshBuilder::cone(d.radius, d.height, 6, true);
                break;
            case DecorShape::PILLAR:
                m = MeshBuilder::cylinder(d.radius, d.radius + 0.04f, d.height, 16);
                break;
        }
        auto* piece = _add_mesh(this, std::make_shared<Mesh3D>(std::move(m)), _decor_mat, d.pos, true);
        piece->rotation.z = d.tilt;
    }

    auto gem = std::make_shared<Mesh3D>(gem_mesh(0.3f));
    auto star = std::make_shared<Mesh3D>(MeshBuilder::quad({0.9f, 0.9f}));
    for (const ShaftGem& g : L.gems) {
        // The outer node takes the position and spin that step_hero writes each step. The stone
        // keeps its own small tilt below it, so the spin carries the tilt round instead of
        // overwriting it.
        auto* node = add_child(std::make_unique<Node3D>());
        node->name = "Gem";
        node->position = g.pos;
        auto* stone = _add_mesh(node, gem, _gem_mat, {0, 0, 0}, false);
        stone->name = "Stone";
        stone->rotation.z = 0.12f;
        auto* spark = _add_mesh(node, star, _star_mat, {0.12f, 0.2f, 0.2f}, false);
        spark->name = "Star";
        spark->cast_shadow = false;
        auto* light = node->add_child(std::make_unique<OmniLight3D>());
        light->color = th.gem;
        light->energy = 0.7f;
        light->range = 2.6f;
        // Both lists grow together in the order of the layout's gems. step_hero pairs them with
        // _play->pickups by index, so skipping or reordering a gem here would move the wrong one.
        _gems.push_back(node);
        _stars.push_back(spark);
    }

    auto* chest_light = add_child(std::make_unique<OmniLight3D>());
    chest_light->position = L.chest_light;
    chest_light->color = th.chest;
    chest_light->energy = 2.0f;
    chest_light->range = 7;

    if (L.lava) {
        auto lava = std::make_shared<Material3D>();
        lava->albedo_texture = _texture("lava004_color.jpg", true);
        // One image serves as colour and as emission, so the bright parts of the lava also glow
        // the most.
        lava->emission_texture = lava->albedo_texture;
        lava->emission = glm::vec3(1.0f);
        lava->emission_energy = 2.2f;
        lava->uv_scale = {5, 3};
        auto* plane =
            _add_mesh(this, std::make_shared<Mesh3D>(MeshBuilder::plane({40, 20})), lava, L.lava_pos, true);
        plane->cast_shadow = false;
        auto* glow = add_child(std::make_unique<OmniLight3D>());
        glow->position = L.lava_light;
        glow->color = {1.0f, 0.35f, 0.1f};
        glow->energy = 3.0f;
        glow->range = 14;
    }

    auto dust_mat = std::make_shared<Material3D>();
    dust_mat->unshaded = true;
    dust_mat->blend = Blend::ALPHA;
    dust_mat->vertex_colors = true;
    auto* dust = add_child(std::make_unique<Particles3D>());
    const float D = ShaftLayout::DEPTH;
    dust->amount = 160;
    dust->lifetime = 9;
    // Equal to the lifetime, so the dust has already spread through the air when the scene first
    // shows.
    dust->preprocess = 9;
    // Centred at -D / 2 and reaching D / 2 each way, the box covers the shaft from height 0 down
    // to -D.
    dust->position = {0, -D / 2, 0.5f};
    dust->box_extents = {7, D / 2, 2.5f};
    dust->gravity = {0, -0.03f, 0};
    dust->direction = {0.3f, 1, 0.2f};
    dust->spread_deg = 180;
    dust->speed_min = 0.02f;
    dust->speed_max = 0.18f;
    dust->size = 0.05f;
    dust->scale_min = 0.5f;
    dust->scale_max = 1.2f;
    dust->color = glm::vec4(toward_white(th.light, 0.5f), 0.55f);
    dust->material = dust_mat;
    dust->visibility = Aabb::of({-9, -D, -4}, {9, 6, 4});
    // A seed of 0 means none was chosen and the clock supplies one; any other value makes the dust
    // repeatable.
    dust->seed = dust_seed
                     ? dust_seed
                     : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

void Shaft3D::_build_hero() {
    const ShaftTheme& th = ShaftThemes::get(theme);
    // The model, lamp and blob all hang from this node, so step_hero moves them by setting one
    // position. The lamp and blob are siblings of the model and not its children, so they do not
    // swing round when it turns.
    _body = add_child(std::make_unique<Node3D>());
    _body->name = "Hero";
    _body->position = _play->position;
    _hero = _body->add_child(std::make_unique<Zumro3D>());
    // The path has to be set before build() is called.
    _hero->model_path = model_path;
    _hero->build();

    _lamp = _body->add_child(std::make_unique<OmniLight3D>());
    _lamp->position = {0, 1.6f, 1.8f};
    _lamp->color = th.lamp;
    _lamp->energy = 3.6f;
    _lamp->range = 13;
    _lamp->shadow = true;

    auto blob = std::make_shared<Material3D>();
    blob->unshaded = true;
    blob->blend = Blend::ALPHA;
    blob->albedo = {0, 0, 0, 1};
    blob->albedo_texture = Texture3D::from_image(blob_image(), true);
    // Lifted 0.03 above the body's origin, because a plane level with the floor would flicker
    // against it.
    auto* shadow = _add_mesh(_body, std::make_shared<Mesh3D>(MeshBuilder::plane({1.5f, 1.0f})), blob,
                             {0, 0.03f, 0}, false);
    shadow->cast_shadow = false;

    _camera = add_child(std::make_unique<Camera3D>());
    _camera->fov_deg = 52;
    _camera->position = _play->camera;
    // Aiming depends on where the camera stands, so the position is set first, here and in
    // step_hero.
    _camera->look_at(_play->camera_aim);
    camera = _camera;
}

void Shaft3D::_build_hud() {
    _label = add_child(std::make_unique<Label>());
    _label->layer = HUD_LAYER;
    _label->set_rect({{30, 20}, {1220, 80}});
    _label->align = HAlign::RIGHT;
    _label->valign = VAlign::CENTER;
    _label->direction = TextDirection::RTL;
    _label->font_size = 28;
    _label->color = Color(1, 0.92f, 0.7f);
    _label->outline_size = 6;
    _label->outline_color = Color(0, 0, 0, 1);
    _label->font = font ? font : Assets::arabic_font();
    _label->text = hud_text(_play->diamonds, _play->diamonds_total);
}

// Limits the scene's lights to layer one, walking the tree depth first. A node in the hero's light
// group keeps its own mask, but the walk still enters its children and judges each of them
// separately.
void Shaft3D::_lights_to_layer_one(Node* n) {
    for (const auto& c : n->children()) {
        if (!Zumro3D::in_light_group(c.get())) {
            if (auto* o = dynamic_cast<OmniLight3D*>(c.get())) o->mask = layer_bit(1);
            if (auto* d = dynamic_cast<DirectionalLight3D*>(c.get())) d->mask = layer_bit(1);
        }
        _lights_to_layer_one(c.get());
    }
}

ShaftInput Shaft3D::_keys() const {
    const auto held = [&](Key a, Key b) { return key_held(_held, a) || key_held(_held, b); };
    ShaftInput in;
    // Opposite directions held together cancel out, 1 - 1 = 0, while two keys for the same
    // direction still count as 1.
    in.move = (held(Key::RIGHT, Key::D) ? 1 : 0) - (held(Key::LEFT, Key::A) ? 1 : 0);
    in.up = held(Key::UP, Key::W) || key_held(_held, Key::SPACE);
    in.down = held(Key::DOWN, Key::S);
    return in;
}

void Shaft3D::input(InputEvent& e) {
    if (e.type == InputEvent::Type::FOCUS_LOST) {
        // Keys let go while the window is out of focus may send no release here, and the hero
        // would walk on by himself.
        _held.reset();
        return;
    }
    if (e.type != InputEvent::Type::KEY) return;
    const int k = static_cast<int>(e.key);
    // Numbers outside the bitset, and 0, are dropped here, which keeps the write within range.
    if (k > 0 && k < static_cast<int>(_held.size())) _held[static_cast<size_t>(k)] = e.pressed;
    // Key repeats are skipped, so holding Escape asks to quit once per press.
    if (e.key == Key::ESCAPE && e.pressed && !e.repeat) {
        e.handled = true;
        if (quit_requested) quit_requested();
    }
}

// Runs one tick in one of two modes. While play goes on it advances the clock and steps the hero;
// once _play->done is set it takes no more input, lets the hero finish turning and counts down to
// the finished callback.
void Shaft3D::physics_process(double dt) {
    if (!_play) return;
    const float fdt = static_cast<float>(dt);
    if (_play->done) {
        // Only the hero's turn back to the front goes on, and the timer.
        _hero->set_motion(fdt, 0, false, false, 0);
        // Zero also means that the callback has already been made, so finished runs once per
        // countdown.
        if (_finish_left > 0) {
            _finish_left -= dt;
            // Repeated subtraction can leave a tiny remainder where zero is due; the tolerance
            // keeps that from costing an extra tick.
            if (_finish_left <= 1e-9) {
                _finish_left = 0;
                if (finished) finished();
            }
        }
        return;
    }
    // Advanced before the input is read, so drive sees the time of the step it is deciding. A
    // direct call to step_hero leaves this clock alone.
    _play->t += fdt;
    const ShaftInput in = drive ? drive(*_play) : _keys();
    step_hero(fdt, in.move, in.up, in.down);
}

// Advances the game by one step and then shows the outcome. _play must step first, because
// everything below copies its new state or the returned motion into the nodes.
void Shaft3D::step_hero(float dt, int move, bool up, bool down) {
    if (!_play) return;
    move = std::clamp(move, -1, 1);
    const ShaftStep s = _play->step_hero(dt, move, up, down);
    _body->position = _play->position;
    _hero->face(move);
    _hero->set_motion(dt, s.speed, s.on_ladder, s.in_air, s.vy, s.accel);
    _camera->position = _play->camera;
    _camera->look_at(_play->camera_aim);
    _lamp->energy = _play->lamp_energy;
    for (size_t i = 0; i < _gems.size(); ++i) {
        const ShaftGemState& g = _play->pickups[i];
        _gems[i]->visible = !g.taken;
        _gems[i]->position = g.pos;
        _gems[i]->rotation.y = g.spin;
        _stars[i]->scale = glm::vec3(g.sparkle);
    }
    _label->text = hud_text(_play->diamonds, _play->diamonds_total);
    if (s.reached_chest) {
        _hero->celebrate();
        // Must come after the count is written above, or the count would replace this text. With
        // done set, physics_process no longer gets here, so the text stays.
        _label->text = std::string(ShaftThemes::PIECES[static_cast<size_t>(theme)]);
        // Only arms the timer; the countdown itself runs in physics_process.
        _finish_left = FINISH_DELAY_S;
    }
}

}  // namespace zumro
