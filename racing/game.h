// Game: the race mode's scene node. One node serves one visit to the race
// mode: the shell makes it, writes `app` and `level_g`, adds it under its
// stage and frees it once the node calls back_from_racing(); with no shell
// (app == nullptr) it runs stand-alone and leaving quits the program.
//
//   auto game = std::make_unique<race::Game>();
//   game->app = shell;        // or nullptr
//   game->level_g = 12;       // race 13; any negative value: the endless run
//   stage->add_child(std::move(game));
//   ...
//   int g = game->level_g;    // the race played last (-1 after an endless run)
//
// The node holds no rule: the flow (RaceFlow) decides and the view
// (RaceView) draws. The node feeds the flow the frame time, the keys, the
// touch buttons ("racing" kind, on the heads-up layer) and the panel
// presses, builds the panel's widgets from the flow's panel record, and
// hands sound to the shell's sound manager. Developer options from CmdLine:
// --race-bot=N (the autopilot drives until the first frame past N),
// --shot=PATH with --shot-frame=N (frame N saved as a PNG, then quit),
// --touch (the touch buttons shown).
//
// The endless run's seed and the effects draw unseeded numbers, except under
// a fixed frame step (ZUMRO_FIXED_STEP=1), where a shot repeats exactly.
//
// Main thread only. Leaving the tree silences the birds and the wind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/input_router.h"
#include "engine/node.h"
#include "racing/race_flow.h"
#include "racing/race_view.h"
#include "scripts/app_host.h"

namespace zumro {
class Font;
class TouchControls;
}  // namespace zumro

namespace zumro::race {

// The developer options the scene reads.
struct RaceOptions {
    int race_bot = 0;
    std::string shot_path;
    int shot_frame = -1;  // no shot without it
    bool touch = false;

    static RaceOptions read();  // from CmdLine
};

class Game : public Node, public UnhandledInput {
public:
    // The flow's seed under ZUMRO_FIXED_STEP=1.
    static constexpr uint64_t FIXED_SEED = 1;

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

    RaceFlow* flow() { return _flow.get(); }
    const RaceView& view() const { return _view; }
    // The "racing" touch buttons, when wanted; null otherwise.
    TouchControls* touch() { return _touch; }
    // The panel's widgets while one shows (its buttons in entry order), else null.
    Node* panel_node() { return _panel; }

private:
    struct Sound;
    struct Host;
    void _make_touch(bool shown);
    void _sync_touch();
    void _sync_panel(bool force);

    RaceOptions _opt;
    std::unique_ptr<Sound> _sound;
    std::unique_ptr<Host> _host;
    std::unique_ptr<RaceFlow> _flow;
    std::unique_ptr<InputRouter> _own_router;
    std::shared_ptr<Font> _font;
    RaceView _view;
    zumro::Vec2 _vp{1280, 720};
    Node* _ui = nullptr;      // the heads-up layer's widgets: the panel, then the touch buttons
    Node* _panels = nullptr;  // holds the panel
    Node* _panel = nullptr;   // while a panel shows
    uint64_t _panel_serial = 0;
    bool _panel_stale = false;  // the viewport changed under it
    TouchControls* _touch = nullptr;
};

}  // namespace zumro::race
