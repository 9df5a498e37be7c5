// Game: the run mode's scene node. The shell makes it for one level of the
// level table, writes its fields, adds it under its stage and frees it once
// the node hands control back; the player may go on to further levels and
// restart them inside the same node. With no shell (app == nullptr) it runs
// stand-alone: its own font, no sound, nothing saved, and leaving quits.
//
//   auto g = std::make_unique<plat::Game>();
//   g->app = shell;        // or nullptr
//   g->level_g = 4;        // 0-based; read back by the shell when the node returns
//   stage->add_child(std::move(g));
//
// The node holds no rule: the flow (RunFlow) decides, the node feeds it the
// frame time, keys, touch signals and notices, and mirrors it:
//   sky    (screen layer -5)  the backdrop, every frame
//   world  (layer 0)          carries the camera transform; under it the
//                             terrain chunks (drawn once, hidden off screen)
//                             and the moving objects, hero and particles
//   ui     (screen layer 6)   the heads-up layer (redrawn when its signature
//                             changes), the touch overlay, the open panel
// Developer options (CmdLine): --shot=PATH --shot-frame=N saves frame N and
// quits; --plat-bot=N lets the autoplay bot play up to frame N;
// --plat-pause=N pauses at frame N, as Escape would (to look at the panel);
// --touch shows the touch buttons.
//
// Main thread only. Nothing throws.
#pragma once

#include <memory>
#include <vector>

#include "classic/scripts/hero_rig.h"
#include "engine/input_router.h"
#include "engine/node.h"
#include "platformer/run_flow.h"
#include "scripts/app_host.h"
#include "scripts/touch_controls.h"

namespace zumro {
class Control;
class Font;
}  // namespace zumro

namespace zumro::plat {

class Chunk;

class Game : public Node, public UnhandledInput {
public:
    static constexpr int SKY_LAYER = -5;
    static constexpr int UI_LAYER = 6;
    static constexpr const char* RIG_DIR = "res://classic/art/hero/parts";

    // Written before the node enters the tree.
    AppHost* app = nullptr;
    int level_g = 0;

    Game();
    ~Game() override;

    void ready() override;
    void process(double delta) override;
    void draw(Canvas& c) override;
    void input(InputEvent& e) override;
    void unhandled_input(InputEvent& e) override;
    void exit_tree() override;

    RunFlow* flow() { return _flow.get(); }
    TouchControls* touch() { return _touch; }
    const cave::HeroRig& rig() const { return _rig; }
    const std::vector<Chunk*>& chunks() const { return _chunks; }
    Control* panel() { return _panel; }
    Node* world() { return _world; }

private:
    struct Sound;
    struct Bus;
    void _leave();
    void _rebuild_chunks();
    void _sync_panel();
    void _layout_panel();
    void _resize(Vec2 vp);
    void _cull_chunks();
    std::optional<TouchView> _touch_view() const;

    std::unique_ptr<Sound> _sound;
    std::unique_ptr<Bus> _bus;
    std::unique_ptr<RunFlow> _flow;
    std::unique_ptr<InputRouter> _own_router;
    std::shared_ptr<Font> _font;
    cave::HeroRig _rig;
    Node* _sky = nullptr;
    Node* _world = nullptr;
    Node* _objects = nullptr;
    Node* _ui = nullptr;
    Node* _hud = nullptr;
    Control* _panel = nullptr;
    TouchControls* _touch = nullptr;
    std::vector<Chunk*> _chunks;
    int _built_level = -1;
    int _built_panel = -1;
    int _pause_at = -1;
    bool _sized = false;
};

}  // namespace zumro::plat
