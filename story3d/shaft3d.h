// The 3D mine shaft: nine wooden platforms between the side walls joined by
// ladders, gems to collect, lanterns, decor, dust and fog, and a glowing
// chest at the bottom, built in code from one of five themes (mine, ice,
// volcano, crystal, petra) and played with the keyboard. Reaching the chest
// shows the theme's map piece and, 2.8 s later, emits `finished`.
//
//   auto scene = std::make_unique<Shaft3D>();
//   scene->theme = 2;  scene->font = font;                  // before it enters the tree
//   scene->finished = [&] { ... };                          // free it on either signal
//   scene->quit_requested = [&] { ... };                    // Escape, every press
//   parent->add_child(std::move(scene));
//
// Keys (physical): Right/D and Left/A walk, Up/W/Space jump and climb,
// Down/S goes down a ladder. `drive` replaces the keys (the scripted
// descent). The rules live in ShaftPlay (the descent), ShaftLayout (where
// things stand) and HeroAnim (the hero's clips); this node builds what is
// seen, steps them at the physics rate, shows the heads-up label and emits
// the signals. Once done only the hero's turn and the timer go on; the
// timer is this node's, so it dies with it. Main thread.
//
// Bad input: a theme outside 0..4 is clamped; a missing texture leaves its
// material's tint (the missing files are listed once on standard output in
// developer runs); a missing or unreadable model gives the hero built in
// code (Zumro3D).
#pragma once

#include <bitset>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/3d/world3d.h"
#include "engine/font.h"
#include "engine/image.h"
#include "story3d/shaft_play.h"

namespace zumro {

class Label;
class Zumro3D;

class Shaft3D : public World3D {
public:
    static constexpr double FINISH_DELAY_S = 2.8;
    static constexpr const char* TEX_DIR = "story3d/tex";
    static constexpr int HUD_LAYER = 10;

    // Set before entering the tree.
    int theme = 0;
    std::shared_ptr<Font> font;  // null: the game's Arabic font
    uint64_t dust_seed = 0;      // 0: a new one each run
    std::string tex_dir;         // empty: TEX_DIR among the resources
    std::string model_path;      // empty: the hero's own
    std::function<ShaftInput(const ShaftPlay&)> drive;

    // Signals.
    std::function<void()> finished;
    std::function<void()> quit_requested;

    void ready() override;
    void physics_process(double dt) override;
    void input(InputEvent& e) override;

    // One step of the hero, camera, lamp, gems and chest; callable by any driver.
    void step_hero(float dt, int move, bool up, bool down);

    // Shared builders, usable without a scene.
    static MeshData gem_mesh(float r = 0.3f);
    static Image star_texture();
    // The heads-up text while playing.
    static std::string hud_text(int diamonds, int total);

    bool built() const { return _play.has_value(); }
    const ShaftPlay& play() const { return *_play; }
    Zumro3D* hero() const { return _hero; }
    Node3D* body() const { return _body; }
    Camera3D* shaft_camera() const { return _camera; }
    OmniLight3D* lamp() const { return _lamp; }
    Label* label() const { return _label; }
    const std::vector<Node3D*>& gem_nodes() const { return _gems; }
    const std::vector<std::string>& missing_textures() const { return _missing; }

private:
    void _build_environment();
    void _build_materials();
    void _build_shaft();
    void _build_hero();
    void _build_hud();
    void _lights_to_layer_one(Node* n);
    std::shared_ptr<Texture3D> _texture(const std::string& file, bool srgb);
    std::shared_ptr<Material3D> _textured(const std::string& name, glm::vec3 tint, float scale);
    MeshInstance3D* _add_mesh(Node* parent, std::shared_ptr<Mesh3D> mesh, std::shared_ptr<Material3D> mat,
                              glm::vec3 at, bool still);
    ShaftInput _keys() const;

    std::optional<ShaftPlay> _play;
    std::map<std::string, std::shared_ptr<Texture3D>> _textures;
    std::vector<std::string> _missing;
    std::shared_ptr<Material3D> _wall_mat, _plat_mat, _wood_mat, _decor_mat, _lantern_mat;
    std::shared_ptr<Material3D> _gem_mat, _star_mat;
    Zumro3D* _hero = nullptr;
    Node3D* _body = nullptr;
    Camera3D* _camera = nullptr;
    OmniLight3D* _lamp = nullptr;
    Label* _label = nullptr;
    std::vector<Node3D*> _gems;
    std::vector<MeshInstance3D*> _stars;
    double _finish_left = 0;  // seconds until `finished`, 0 when not counting
    std::bitset<512> _held;
};

}  // namespace zumro
