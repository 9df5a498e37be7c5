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
// camera, and draws what the flow holds. Until the terrain material and the
// full drawing are wired in at their seams, it paints the cells in flat
// colours under a lamp and draws the bodies as shapes. Developer options come
// from CmdLine (see DigOptions); `--shot=PATH --shot-frame=N` saves frame N
// and quits.
//
// Main thread only. The world's step and its background generation use the
// scene's own worker pool; a generation still running when the node is freed
// is waited for.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/camera2d.h"
#include "engine/clock.h"
#include "engine/image.h"
#include "engine/input_router.h"
#include "engine/jobs.h"
#include "engine/node.h"
#include "engine/texture.h"
#include "scripts/app_host.h"
#include "scripts/dig_flow.h"

namespace zumro {
class Audio;
class Font;
class TouchControls;
}  // namespace zumro

namespace zumro::dig {

class DigBasicFx;
class DigServiceSound;

class DigScene : public Node, public UnhandledInput {
public:
    static constexpr Color CLEAR{0.02f, 0.02f, 0.03f};
    static constexpr float ZOOM = 1.5f;
    static constexpr int SKY_LAYER = -5;
    static constexpr float LAMP_RADIUS = 460;  // px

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
    zumro::Vec2 pabo_shown() const;
    // The flat colour of a cell's material, with a little grain by position.
    static void cell_rgba(int material, int x, int y, uint8_t out[4]);

private:
    struct Host;
    struct TouchLink;
    void _apply_layout();
    void _follow_camera(double delta);
    void _upload_cells();
    void _draw_world(Canvas& c, zumro::Vec2 vp);
    void _draw_digger(Canvas& c);
    void _draw_guide(Canvas& c);

    std::unique_ptr<Host> _host;
    std::unique_ptr<TouchLink> _touch_link;
    std::unique_ptr<DigServiceSound> _sound;
    std::unique_ptr<DigBasicFx> _fx;
    std::unique_ptr<WorkerPool> _pool;
    std::unique_ptr<DigFlow> _flow;
    std::unique_ptr<InputRouter> _own_router;
    std::shared_ptr<Font> _font;
    SystemClock _clock;
    uint64_t _start_us = 0;
    Audio* _audio = nullptr;
    TouchControls* _touch = nullptr;
    Camera2D _cam;
    zumro::Vec2 _view{1280, 720};
    zumro::Vec2 _mouse_screen{0, 0};
    Image _cells_img;
    Texture _cells_tex;
    Texture _lamp;
    double _fps_acc = 0.0;
    int _fps_frames = 0;
};

}  // namespace zumro::dig
