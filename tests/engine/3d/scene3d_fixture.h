// The 3D test scene and the hero sheet, shared by the desktop and the phone
// shader tests: textured boxes fading into fog, a glowing lantern, an alpha
// gem with its sparkle, dust, and the hero mid-walk lit by lights of its own
// (layer 2) while the scene's lights keep to layer 1; labels drawn by the
// canvas on top.
#pragma once

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "engine/3d/gltf_loader.h"
#include "engine/3d/mesh_builder.h"
#include "engine/3d/model_instance3d.h"
#include "engine/3d/particles3d.h"
#include "engine/3d/world3d.h"
#include "engine/canvas.h"
#include "engine/font.h"

namespace zumro::test {

// Builds on a directory fixed at compile time, so the tests find their files from whatever
// directory they are started in.
inline std::string source_path(const std::string& rel) {
    return std::string(ZUMRO_SOURCE_DIR_FOR_TESTS) + "/" + rel;
}

// Finds three pictures by suffix: rock030 gives rock030_color.jpg, rock030_normal.jpg and
// rock030_rough.jpg. A picture that does not load leaves a null texture rather than stopping the
// scene, so the loss shows up in the golden comparison. The tint multiplies the colour and may go
// above 1.
inline std::shared_ptr<Material3D> textured(const std::string& name, glm::vec3 tint, float scale) {
    auto m = std::make_shared<Material3D>();
    const std::string base = source_path("story3d/tex/" + name);
    m->albedo = glm::vec4(tint, 1);
    m->albedo_texture = Texture3D::load(base + "_color.jpg", true);
    m->normal_texture = Texture3D::load(base + "_normal.jpg", false);
    m->roughness_texture = Texture3D::load(base + "_rough.jpg", false);
    m->normal_strength = 1.3f;
    // Triplanar mapping projects the pictures along the three axes instead of using the mesh's
    // uvs, so one scale gives the same grain on an 18 m wall and on a small crate.
    m->triplanar = true;
    m->triplanar_scale = glm::vec3(scale);
    return m;
}

// An eight-sided brilliant: table, crown, girdle and a pointed pavilion.
inline MeshData gem_mesh(float r) {
    std::vector<glm::vec3> t;
    const float PI = std::numbers::pi_v<float>;
    // One corner of an eight-sided ring, 45 degrees apart. A turn of 0.5 shifts the ring by 22.5
    // degrees, so each girdle corner sits midway between two table corners.
    auto ring = [&](int i, float radius, float y, float turn) {
        const float a = (i + turn) * PI / 4;
        return glm::vec3(radius * std::cos(a), y, radius * std::sin(a));
    };
    const glm::vec3 top(0, 0.5f * r, 0), culet(0, -r, 0);
    for (int i = 0; i < 8; ++i) {
        // The wrap makes the last step reuse the exact corners of the first; an angle of a full
        // turn would give slightly different floats and could leave a seam. Adding 7 steps back by
        // one without going negative.
        const int j = (i + 1) % 8, k = (i + 7) % 8;
        const glm::vec3 ti = ring(i, 0.55f * r, 0.5f * r, 0), tj = ring(j, 0.55f * r, 0.5f * r, 0);
        const glm::vec3 gi = ring(i, r, 0, 0.5f), gj = ring(j, r, 0, 0.5f), gk = ring(k, r, 0, 0.5f);
        // Each step adds four triangles: a slice of the table, two crown facets and one pavilion
        // facet, 32 in the whole gem. Angles grow from +x toward +z, so tj comes before ti to make
        // the table face up.
        t.insert(t.end(), {top, tj, ti, ti, tj, gi, ti, gi, gk, gi, gj, culet});
    }
    return MeshBuilder::triangles(t);
}

// A four-pointed sparkle with a soft core, white, in its alpha.
inline Image star_image() {
    Image img(64, 64, 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The centre lies between the middle pixels, at 31.5, which keeps the star symmetric
            // in a picture of even size.
            const float dx = x - 31.5f, dy = y - 31.5f, d = std::sqrt(dx * dx + dy * dy);
            // Each ray fades quickly across its width and slowly along its length. At pixel (31,
            // 0), dx = -0.5 and dy = -31.5 give 0.638 * 0.242 = 0.155, an alpha of 39.
            const float ray = std::max(std::exp(-0.9f * std::abs(dx)) * std::exp(-0.045f * std::abs(dy)),
                                       std::exp(-0.9f * std::abs(dy)) * std::exp(-0.045f * std::abs(dx)));
            const float a = std::clamp(std::max(ray, 0.8f * std::exp(-0.16f * d)), 0.0f, 1.0f);
            uint8_t* p = img.pixel(x, y);
            // The colour is white even where the alpha is 0, so filtering brings in no dark fringe
            // and the material's albedo alone sets the tint.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    return img;
}

// The hero's own three lights, on layer 2 only.
inline void hero_lights(Node3D* parent) {
    // The angles are kept in degrees and turned into radians when the light is made.
    struct L {
        glm::vec3 deg, color;
        float energy;
    } lights[] = {{{-35, 28, 0}, {1, 0.93f, 0.82f}, 1.25f},
                  {{-15, -50, 0}, {0.7f, 0.78f, 1}, 0.45f},
                  {{-20, 170, 0}, {1, 0.8f, 0.55f}, 0.8f}};
    for (const L& l : lights) {
        auto* d = parent->add_child(std::make_unique<DirectionalLight3D>());
        d->rotation = glm::radians(l.deg);
        d->color = l.color;
        d->energy = l.energy;
        // Must match the layers set on the hero instances. With another bit the hero would lose
        // these lights, or the rest of the scene would gain them.
        d->mask = layer_bit(2);
        d->top_level = true;
    }
}

// The model is read once; its GPU side is made anew for each scene, since
// every test has a GL context of its own.
inline std::shared_ptr<Model3D> hero_model() {
    // The result of the first call is kept for the whole run, a failed load included, so later
    // calls then return null as well. Callers have to check for null.
    static const ModelLoad r = GltfLoader::load_file(source_path("story3d/zumro_rig.glb"));
    return r.ok ? Model3D::make(r.model) : nullptr;
}

// Copies the model's first material before changing it, so the shared model keeps its own values.
// The model must have at least one material.
inline std::shared_ptr<Material3D> hero_material(const Model3D& m) {
    auto mat = std::make_shared<Material3D>(*m.materials[0]);
    mat->roughness = 0.8f;
    mat->specular = 0.3f;
    mat->rim = 0.35f;
    mat->rim_tint = 0.6f;
    return mat;
}

// The scene is built once in ready(), and draw() adds just the label. The hero's pose is set by
// hand, so it does not depend on how many frames are drawn.
class TestScene3D : public World3D {
public:
    // Not owned; the test keeps the font alive while the scene draws. It is read in draw(), so it
    // can be set after the scene has joined the tree, and null means no label.
    Font* font = nullptr;
    std::shared_ptr<Texture3D> star = Texture3D::from_image(star_image(), true);

    void ready() override {
        World3D::ready();
        env.background = {0.015f, 0.01f, 0.008f};
        env.ambient = {0.34f, 0.26f, 0.2f};
        env.ambient_energy = 0.65f;
        env.fog_color = {0.3f, 0.18f, 0.08f};
        env.fog_density = 0.045f;
        env.glow_intensity = 0.7f;
        env.glow_bloom = 0.12f;

        auto* cam = add_child(std::make_unique<Camera3D>());
        cam->fov_deg = 52;
        // The position is set before look_at, because the aim is taken from where the camera
        // stands.
        cam->position = {0.7f, 1.9f, 4.6f};
        cam->look_at({0.35f, 0.85f, 0});
        camera = cam;

        auto planks = textured("planks037a", {1.1f, 1, 0.9f}, 0.5f);
        auto rock = textured("rock030", {1, 0.92f, 0.82f}, 0.22f);
        // Adds a box with its centre at the given point and its full size on each axis, and
        // returns it so that the caller can turn it. The tree owns the node; the pointer is just
        // for use here.
        auto box = [&](glm::vec3 at, glm::vec3 size, std::shared_ptr<Material3D> m, bool still = true) {
            auto* b = add_child(
                std::make_unique<MeshInstance3D>(std::make_shared<Mesh3D>(MeshBuilder::box(size)), m));
            b->position = at;
            b->is_static = still;
            return b;
        };
        // Half of 0.3 above the centre at -0.15 puts the top of the floor at y = 0, the height
        // that the crates and the hero stand on.
        box({0, -0.15f, 0}, {8.5f, 0.3f, 2.6f}, planks);
        // A wall behind, open on the right onto a tunnel that runs into the fog.
        box({-6.5f, 2, -3}, {18, 12, 1}, rock);
        // The next four boxes are the tunnel's floor, right side, ceiling and far end. Its floor
        // top is at y = -0.3, its ceiling at y = 7, and the end wall's face at z = -31.5.
        box({5.5f, -0.8f, -17}, {20, 1, 30}, rock);
        box({14, 2, -17}, {1, 12, 30}, rock);
        box({5.5f, 7.5f, -17}, {20, 1, 30}, rock);
        box({5.5f, 2, -32}, {20, 12, 1}, rock);
        // Crates going back into the fog, one of each stone.
        const char* stones[] = {"rock022", "ice003", "onyx006", "rock027"};
        for (int i = 0; i < 4; ++i) {
            // The x positions run from -2.6 to 1.6 in steps of 1.4. Half the 0.9 height is 0.45,
            // so the crates rest on the floor.
            auto* c = box({-2.6f + 1.4f * i, 0.45f, -1.0f - 0.0f * i}, {0.9f, 0.9f, 0.9f},
                          textured(stones[i], {1, 1, 1}, 0.8f), false);
            c->rotation.y = 0.3f * i;
        }
        // Boxes farther and farther away: the fog takes them.
        for (int i = 0; i < 4; ++i)
            box({4.6f + 1.6f * i, 0.5f, -5.0f - 6.0f * i}, {1.5f, 1.5f, 1.5f}, planks, false);
        auto* tunnel_light = add_child(std::make_unique<OmniLight3D>());
        tunnel_light->position = {8, 3, -11};
        tunnel_light->color = {1, 0.72f, 0.35f};
        tunnel_light->energy = 2;
        tunnel_light->range = 18;
        // Layer 1 keeps this light off the hero, who is on layer 2; the other scene lights below
        // carry the same mask.
        tunnel_light->mask = layer_bit(1);

        // The lantern: a glowing ball and its light.
        auto glow = std::make_shared<Material3D>();
        glow->albedo = {1, 0.83f, 0.61f, 1};
        glow->emission = {1, 0.72f, 0.35f};
        glow->emission_energy = 3;
        auto* lantern = add_child(std::make_unique<MeshInstance3D>(
            std::make_shared<Mesh3D>(MeshBuilder::sphere(0.12f, 16, 8)), glow));
        lantern->position = {-1.7f, 1.7f, 0.4f};
        // Keeps the ball from throwing a shadow in the light of the hero's lamp, which has shadows
        // turned on.
        lantern->cast_shadow = false;
        // A child without an offset, so the light stays at the centre of the ball if the lantern
        // is moved.
        auto* ll = lantern->add_child(std::make_unique<OmniLight3D>());
        ll->color = {1, 0.72f, 0.35f};
        ll->energy = 1.1f;
        ll->range = 8;
        ll->mask = layer_bit(1);

        // The gem: see-through, clear-coated, glowing a little, with a sparkle.
        auto gem_mat = std::make_shared<Material3D>();
        gem_mat->albedo = {0.35f, 0.85f, 1, 0.9f};
        gem_mat->blend = Blend::ALPHA;
        gem_mat->roughness = 0.04f;
        gem_mat->metallic = 0.25f;
        gem_mat->specular = 1;
        gem_mat->emission = {0.1f, 0.55f, 0.95f};
        gem_mat->emission_energy = 0.9f;
        gem_mat->rim = 0.8f;
        gem_mat->rim_tint = 0.2f;
        gem_mat->clearcoat = 1;
        // The stone is see-through, so its far facets have to be drawn from behind as well.
        gem_mat->two_sided = true;
        // An empty holder for the stone, the sparkle and the light: moving it moves all three,
        // while the tilt below turns the stone alone.
        auto* gem = add_child(std::make_unique<Node3D>());
        gem->position = {1.55f, 1.0f, 0.3f};
        auto* stone = gem->add_child(
            std::make_unique<MeshInstance3D>(std::make_shared<Mesh3D>(gem_mesh(0.3f)), gem_mat));
        stone->rotation = {0, 0.4f, 0.12f};
        auto spark = std::make_shared<Material3D>();
        spark->unshaded = true;
        spark->blend = Blend::ADDITIVE;
        // The quad turns to face the camera, so the flat star is not seen edge-on.
        spark->billboard = true;
        spark->albedo_texture = star;
        spark->albedo = {0.74f, 0.94f, 1, 1};
        auto* star_quad = gem->add_child(std::make_unique<MeshInstance3D>(
            std::make_shared<Mesh3D>(MeshBuilder::quad({0.9f, 0.9f})), spark));
        // Set off toward +z, the camera's side, so that the sparkle sits in front of the stone.
        star_quad->position = {0.12f, 0.2f, 0.2f};
        star_quad->scale = glm::vec3(0.8f);
        auto* gl = gem->add_child(std::make_unique<OmniLight3D>());
        gl->color = {0.35f, 0.85f, 1};
        gl->energy = 0.7f;
        gl->range = 2.6f;
        gl->mask = layer_bit(1);

        // Floating dust.
        auto dust_mat = std::make_shared<Material3D>();
        dust_mat->unshaded = true;
        dust_mat->blend = Blend::ALPHA;
        dust_mat->vertex_colors = true;
        auto* dust = add_child(std::make_unique<Particles3D>());
        dust->amount = 120;
        dust->lifetime = 9;
        // As long as a whole lifetime: the picture is taken after two frames of 1/60 s, far too
        // soon for dust with lives of 9 s to have spread by itself.
        dust->preprocess = 9;
        dust->box_extents = {5, 2.5f, 2};
        dust->position = {0, 1.5f, 0};
        dust->gravity = {0, -0.03f, 0};
        dust->direction = {0.3f, 1, 0.2f};
        // A spread of 180 degrees around the direction lets the specks drift every way.
        dust->spread_deg = 180;
        dust->speed_min = 0.02f;
        dust->speed_max = 0.18f;
        dust->size = 0.035f;
        dust->scale_min = 0.5f;
        dust->scale_max = 1.2f;
        dust->color = {1, 0.86f, 0.68f, 0.4f};
        dust->material = dust_mat;
        dust->visibility = Aabb::of({-9, -2, -4}, {9, 6, 4});

        // The hero mid-walk, turned toward its walking way a little.
        auto model = hero_model();
        // Without the model the rest of the scene is still built; the golden test asserts
        // separately that the model loads.
        if (model) {
            auto* body = add_child(std::make_unique<Node3D>());
            body->position = {0.3f, 0, 0};
            auto* hero = body->add_child(std::make_unique<ModelInstance3D>(model));
            // The model's origin is 1 m above its feet, so this puts the feet on the floor at y =
            // 0. The turn below is on the hero and not on the body, so the lamp beside it keeps
            // its place.
            hero->position = {0, 1, 0};
            hero->rotation.y = 1.0f;
            hero->layers = layer_bit(2);
            hero->cast_shadow = false;
            hero->material_override = hero_material(*model);
            // Stops the tree from advancing the animation; the pose stays at the 0.3 s set by hand
            // below.
            hero->animate = false;
            hero->player()->set_loop("walk", true);
            hero->player()->play("walk", 0);
            hero->player()->advance(0.3f);
            hero_lights(body);
            auto* lamp = body->add_child(std::make_unique<OmniLight3D>());
            lamp->position = {0, 1.6f, 1.8f};
            lamp->color = {1, 0.82f, 0.55f};
            lamp->energy = 3.6f;
            lamp->range = 13;
            lamp->shadow = true;
            // The lamp lights the surroundings and casts their shadows but leaves the hero to the
            // three lights of layer 2.
            lamp->mask = layer_bit(1);
        }
        auto* sun = add_child(std::make_unique<DirectionalLight3D>());
        sun->rotation = glm::radians(glm::vec3(-70, 20, 0));
        sun->color = {0.7f, 0.8f, 1};
        sun->energy = 0.25f;
        sun->mask = layer_bit(1);
    }

    // Labels over the 3D picture, drawn by the canvas without clearing it.
    void draw(Canvas& c) override {
        if (!font) return;
        c.set_layer(10);
        c.draw_rounded_rect({{860, 24}, {390, 64}}, Color(0, 0, 0, 0.45f), CornerRadii::all(14));
        // Right-to-left text set against the right edge of its box: 870 + 370 = 1240, which is 10
        // inside the panel's edge at 860 + 390 = 1250.
        TextStyle label{.size = 30,
                        .color = Color(1, 0.92f, 0.7f),
                        .outline_size = 6,
                        .outline_color = Color(0, 0, 0, 1),
                        .direction = TextDirection::RTL,
                        .align = TextAlign::RIGHT,
                        .box_width = 370};
        c.draw_text(*font, {870, 68}, "الألماس: 3 / 13", label);
    }
};

// Every clip of the hero at three moments: a column a clip, rows at 20 %,
// 50 % and 80 % of it, names written on top by the canvas.
class HeroSheet : public World3D {
public:
    Font* font = nullptr;
    // Both the clips to play and the column labels, in the order of the golden picture. Each name
    // must exist in the model, because the index found for it is used unchecked in ready().
    static constexpr const char* CLIPS[8] = {"idle", "walk", "run",   "jump",
                                             "fall", "land", "climb", "celebrate"};

    void ready() override {
        World3D::ready();
        env.background = {0.16f, 0.13f, 0.11f};
        env.ambient = {0.5f, 0.42f, 0.36f};
        env.ambient_energy = 0.6f;
        auto* cam = add_child(std::make_unique<Camera3D>());
        // A narrow view from 40 m away keeps perspective slight, so the outer columns look much
        // like the middle ones. The visible height is 2 * 40 * tan(5.3 degrees), about 7.4 m,
        // enough for three rows 2.35 m apart.
        cam->fov_deg = 10.6f;
        cam->position = {0, 0, 40};
        cam->far = 100;
        camera = cam;
        auto model = hero_model();
        // The scene then stays empty apart from the labels, which draw() still writes.
        if (!model) return;
        auto mat = hero_material(*model);
        for (int col = 0; col < 8; ++col)
            for (int row = 0; row < 3; ++row) {
                auto* h = add_child(std::make_unique<ModelInstance3D>(model));
                h->position = {-5.6f + 1.6f * col, 2.2f - 2.35f * row, 0};
                h->rotation = {0.12f, 0.55f, 0};
                h->layers = layer_bit(2);
                h->material_override = mat;
                h->animate = false;
                AnimPlayer* p = h->player();
                p->play(CLIPS[col], 0);
                const float len =
                    model->data->clips[static_cast<size_t>(model->data->find_clip(CLIPS[col]))].duration;
                // Rows 0, 1 and 2 give 0.2, 0.5 and 0.8 of the clip's length; staying short of the
                // end keeps clips that do not loop inside their motion.
                p->advance(len * (0.2f + 0.3f * row));
            }
        // One set of lights serves the whole grid, since directional lights shine alike on all the
        // columns.
        hero_lights(this);
    }

    void draw(Canvas& c) override {
        if (!font) return;
        c.set_layer(10);
        for (int col = 0; col < 8; ++col) {
            TextStyle label{.size = 22,
                            .color = Color(1, 0.95f, 0.8f),
                            .outline_size = 4,
                            .outline_color = Color(0, 0, 0, 1),
                            .align = TextAlign::CENTER,
                            .box_width = 160};
            // Eight boxes of 160 fill the 1280 width, and each name is centred in its own: column
            // 3 covers x = 480 to 640.
            c.draw_text(*font, {160.0f * col, 28}, CLIPS[col], label);
        }
    }
};

}  // namespace zumro::test
