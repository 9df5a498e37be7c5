// DigScene: the dig adventure's scene node. The shell makes it (or a
// developer start runs it with no shell), writes its fields, adds it under
// its stage and frees it once it hands control back.
//
//   auto scene = std::make_unique<dig::DigScene>();
//   scene->app = shell;                 // or nullptr: stand-alone
//   scene->story_level = 2;             // a story step's level; -1 for normal play
//   scene->story_done = [] { ... };     // called after that level's result
//   stage->add_child(std::move(scene));
//
// The node holds no rule: DigFlow decides; the node feeds it the fixed
// ticks, the frames, the keys, the mouse and the touch buttons, keeps the
// camera, and draws what the flow holds: the terrain material over the
// world's cells (Terrain) and the camp, bodies, creatures, digger, guide and
// particles over it (DigDraw). The effects, sound direction, speed test and
// terrain side stand at the flow's seams (scripts/dig_look_seams.h).
// Developer options come from CmdLine (see DigOptions); `--shot=PATH
// --shot-frame=N` saves frame N and quits.
//
// Main thread only. The world's step and its background generation use the
// scene's own worker pool; a generation still running when the node is freed
// is waited for.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/clock.h"
#include "engine/input_router.h"
#include "engine/jobs.h"
#include "engine/node.h"
#include "scripts/app_host.h"
#include "scripts/dig_flow.h"

namespace zumro {
class Audio;
class Font;
class TouchControls;
}  // namespace zumro

namespace zumro::dig {

class DigCamera;
class DigDraw;
class LookFx;
class LookSound;
class LookSpeed;
class LookTerrain;
class Terrain;

class DigScene : public Node, public UnhandledInput {
public:
    static constexpr Color CLEAR{0.02f, 0.02f, 0.03f};

    // Written before the node enters the tree.
    AppHost* app = nullptr;
    int story_level = -1;
    std::function<void()> story_done;
    // Stand-alone: where the own record lives; empty: the per-user data folder.
    std::string save_path;

    DigScene();
    ~DigScene() override;

    void ready() override;
    void process(double delta) override;
    void physics_process(double dt) override;
    void draw(Canvas& c) override;
    void input(InputEvent& e) override;
    void unhandled_input(InputEvent& e) override;
    void exit_tree() override;

    DigFlow* flow() { return _flow.get(); }
    TouchControls* touch() { return _touch; }

    // The digger's feet as shown this frame: between the last two ticks.
    dig::Vec2 pabo_shown() const;
    Terrain* terrain() { return _terrain.get(); }
    DigDraw* look() { return _draw.get(); }

private:
    struct Host;
    struct TouchLink;
    void _apply_layout();
    void _follow_camera(double delta);
    void _feed_terrain();

    std::unique_ptr<Host> _host;
    std::unique_ptr<TouchLink> _touch_link;
    std::unique_ptr<LookSound> _sound;
    std::unique_ptr<LookFx> _fx;
    std::unique_ptr<LookSpeed> _speed;
    std::unique_ptr<LookTerrain> _look;
    std::unique_ptr<Terrain> _terrain;
    std::unique_ptr<DigCamera> _cam;
    std::unique_ptr<DigDraw> _draw;
    std::unique_ptr<WorkerPool> _pool;
    std::unique_ptr<DigFlow> _flow;
    std::unique_ptr<InputRouter> _own_router;
    std::shared_ptr<Font> _font;
    SystemClock _clock;
    uint64_t _start_us = 0;
    Audio* _audio = nullptr;
    TouchControls* _touch = nullptr;
    zumro::Vec2 _view{1280, 720};
    zumro::Vec2 _mouse_screen{0, 0};
    const World* _shown_world = nullptr;  // the world the camera was last put on
    dig::Vec2 _feet;                      // the digger's shown feet this frame
    double _delta = 1.0 / 60;             // this frame's time
    double _fps_acc = 0.0;
    int _fps_frames = 0;
};

}  // namespace zumro::dig
