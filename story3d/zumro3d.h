// The visible hero of the 3D shaft: the rigged model with one material of
// its own, three directional lights that light only it (render layer 2),
// and HeroAnim choosing and blending its clips. It has no physics: the
// scene's body carries it as its child named "Body" and feeds it once a
// physics tick.
//
//   auto* hero = body->add_child(std::make_unique<Zumro3D>());   // builds on entering the tree
//   hero->face(move);
//   hero->set_motion(dt, speed, on_ladder, in_air, vy, accel);
//   if (Zumro3D::in_light_group(node)) ...      // the hero's own lights, which a scene leaves alone
//
// The model is story3d/zumro_rig.glb; when it is missing or cannot be read,
// the same hero is built in code (said once on standard output in developer
// runs). A clip the model lacks is never played. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/3d/model_instance3d.h"
#include "story3d/hero_anim.h"

namespace zumro {

class Zumro3D : public Node3D {
public:
    static constexpr const char* MODEL_FILE = "story3d/zumro_rig.glb";
    static constexpr const char* LIGHT_GROUP = "zumro_light";

    Zumro3D();
    ~Zumro3D() override;

    // The model file; empty: MODEL_FILE among the resources.
    std::string model_path;

    void ready() override { build(); }
    // Builds the model and its lights now (once; entering the tree does it too).
    void build();

    void play(const std::string& clip, float speed = 1.0f) { anim.play(clip, speed); }
    void face(int dir) { anim.face(dir); }
    void celebrate();
    void set_motion(float dt, float speed, bool climbing, bool in_air, float vy, float accel = 0.0f);

    HeroAnim anim;
    ModelInstance3D* model() const { return _model; }
    const std::shared_ptr<Material3D>& material() const { return _mat; }
    bool fallback_model() const { return _fallback; }
    const std::vector<DirectionalLight3D*>& lights() const { return _lights; }
    // A light of some hero's own group (zumro_light).
    static bool in_light_group(const Node* n);

private:
    void _apply();
    class Clips;
    std::unique_ptr<Clips> _clips;
    ModelInstance3D* _model = nullptr;
    std::shared_ptr<Material3D> _mat;
    std::vector<DirectionalLight3D*> _lights;
    bool _fallback = false;
};

}  // namespace zumro
