/*
 * Assembles the hero's node once and then mirrors the animation state onto it. build() takes the
 * model from its file or from code, gives it a private material, ties its clip player to anim
 * through the Clips adapter and adds the lights. From then on set_motion() passes the tick's
 * motion to anim, and _apply() copies the resulting lean, yaw and scale to the nodes. A change
 * made to anim alone, as face() does, shows at the next _apply().
 */
#include "story3d/zumro3d.h"

#include <algorithm>
#include <cstdio>
#include <glm/trigonometric.hpp>

#include "engine/3d/gltf_loader.h"
#include "engine/cmdline.h"
#include "engine/files.h"
#include "tools/make_hero_model.h"

namespace zumro {

// HeroAnim's player: the model's own.
class Zumro3D::Clips : public ClipPlayer {
public:
    explicit Clips(AnimPlayer& p) : _p(p) {}
    bool has(const std::string& clip) const override { return _p.has(clip); }
    void start(const std::string& clip, float blend) override { _p.play(clip, blend); }
    void set_speed(float factor) override { _p.speed = factor; }

private:
    AnimPlayer& _p;
};

namespace {

struct HeroLight {
    glm::vec3 deg, color;
    float energy;
};
constexpr HeroLight HERO_LIGHTS[] = {
    {{-35, 28, 0}, {1.0f, 0.93f, 0.82f}, 1.25f},  // key
    {{-15, -50, 0}, {0.7f, 0.78f, 1.0f}, 0.45f},  // fill
    {{-20, 170, 0}, {1.0f, 0.8f, 0.55f}, 0.8f},   // back
};

// Sets fallback on both paths, so the caller need not initialise it. The static flag limits the
// message to one per process, however many heroes are built.
std::shared_ptr<const ModelData> load_model(const std::string& path, bool& fallback) {
    ModelLoad r = GltfLoader::load_file(path);
    if (r.ok && r.model) {
        fallback = false;
        return r.model;
    }
    fallback = true;
    static bool said = false;
    if (!said && !CmdLine::empty()) {
        said = true;
        std::printf("zumro: the hero model %s did not load (%s); the hero is built in code\n", path.c_str(),
                    r.reason.c_str());
    }
    return HeroModel::build();
}

}  // namespace

Zumro3D::Zumro3D() {
    name = "Body";
}

// Defined here because the header only declares Clips, and unique_ptr needs the complete type to
// delete it.
Zumro3D::~Zumro3D() = default;

void Zumro3D::build() {
    if (_model) return;
    const std::string path = model_path.empty() ? Files::resource_path(MODEL_FILE) : model_path;
    auto model = Model3D::make(load_model(path, _fallback));

    // One material for every part: a copy of the first part's, made softer.
    _mat = model->materials.empty() ? std::make_shared<Material3D>()
                                    : std::make_shared<Material3D>(*model->materials.front());
    _mat->roughness = 0.8f;
    _mat->specular = 0.3f;
    _mat->rim = 0.35f;
    _mat->rim_tint = 0.6f;

    _model = add_child(std::make_unique<ModelInstance3D>(std::move(model)));
    _model->name = "Model";
    _model->material_override = _mat;
    _model->cast_shadow = false;
    // Pairs with the mask of the lights below; change both together or the hero loses his light.
    _model->layers = layer_bit(2);
    // Fixed bounds, so no pose ever gets it culled.
    _model->custom_bounds = Aabb::of(glm::vec3(-2), glm::vec3(2));
    _model->position = {0, 1.0f * HeroAnim::SCALE, 0};
    // Holds only until _apply() at the end, which puts anim.model_scale() in its place.
    _model->scale = glm::vec3(HeroAnim::SCALE);
    if (AnimPlayer* p = _model->player()) {
        for (const std::string& clip : p->clip_names()) p->set_loop(clip, HeroAnim::loops(clip));
        _clips = std::make_unique<Clips>(*p);
        anim.player = _clips.get();
    }

    for (const HeroLight& l : HERO_LIGHTS) {
        auto* d = add_child(std::make_unique<DirectionalLight3D>());
        d->name = LIGHT_GROUP;
        d->top_level = true;  // turns with nothing of the hero's
        // The table is in degrees, the node in radians: the key light's -35 and 28 become about
        // -0.611 and 0.489.
        d->rotation = glm::radians(l.deg);
        d->color = l.color;
        d->energy = l.energy;
        d->mask = layer_bit(2);
        _lights.push_back(d);
    }
    anim.play("idle");
    _apply();
}

bool Zumro3D::in_light_group(const Node* n) {
    // Compares pointers with the parent's own list, not names, so a foreign node called
    // zumro_light does not match. A null node gives false.
    const auto* hero = n ? dynamic_cast<const Zumro3D*>(n->get_parent()) : nullptr;
    return hero && std::find(hero->_lights.begin(), hero->_lights.end(), n) != hero->_lights.end();
}

void Zumro3D::celebrate() {
    anim.celebrate();
}

void Zumro3D::set_motion(float dt, float speed, bool climbing, bool in_air, float vy, float accel) {
    anim.set_motion(dt, speed, climbing, in_air, vy, accel);
    _apply();
}

void Zumro3D::_apply() {
    rotation = {anim.lean, anim.yaw, 0};
    if (_model) _model->scale = anim.model_scale();
}

}  // namespace zumro
