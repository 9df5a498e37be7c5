// Game: the cave game's scene node. One node serves one visit to the cave
// game: the shell makes it, writes its fields, adds it under its stage and
// frees it once the node hands control back; with no shell (app == nullptr)
// it runs stand-alone and leaving quits the program.
//
//   auto game = std::make_unique<cave::Game>();
//   game->app = shell;              // or nullptr
//   game->game_mode = "time";       // "", "time", "dark", "endless", "daily"
//   game->story_caves = {12, 13};   // a story chapter; story_done is called after its last cave
//   stage->add_child(std::move(game));
//
// The node holds no rule: the flow (CaveFlow) decides, the node feeds it the
// frame time and the keys and draws what it holds: the cave through the
// renderer under the camera, ambient light and lamp with the event effects
// over it (CaveEffects), then the heads-up line, banner, lesson caption,
// story screen (over its chapter card), loading mark, the cave menu's screen
// (CaveMenuView over the title background and logo), pause panel and the
// touch controls on screen layer 10. A missing picture is drawn by
// CaveScreenArt. Developer options come from CmdLine (see CaveOptions);
// `--shot=PATH --shot-frame=N` saves frame N and quits.
//
// Sound goes through the shell's sound manager, or the game's own files
// when stand-alone (CaveAudio).
//
// Main thread only. When the node leaves the tree a background cave builder
// that is still running is cancelled and joined.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "classic/scripts/cave_audio.h"
#include "classic/scripts/cave_camera.h"
#include "classic/scripts/cave_effects.h"
#include "classic/scripts/cave_flow.h"
#include "classic/scripts/cave_hero.h"
#include "classic/scripts/cave_menu.h"
#include "classic/scripts/cave_menu_view.h"
#include "classic/scripts/cave_renderer.h"
#include "engine/input_router.h"
#include "engine/node.h"
#include "engine/texture.h"
#include "scripts/app_host.h"
#include "scripts/touch_controls.h"

namespace zumro {
class Font;
}

namespace zumro::cave {

class Game : public Node, public UnhandledInput {
public:
    static constexpr int UI_LAYER = 10;
    static constexpr Color CLEAR{0.02f, 0.015f, 0.015f};

    // Written before the node enters the tree.
    AppHost* app = nullptr;
    std::string game_mode;
    std::vector<int> story_caves;
    std::function<void()> story_done;
    // Where the cave progress file lives; empty: "progress.json" in the
    // per-user data folder. Tests point it elsewhere.
    std::string save_path;
    // The cave list; empty: GameCaves::all(). Tests hand in their own.
    CaveList caves;
    // Replaces the background builder of the special modes (tests).
    std::function<std::unique_ptr<CaveBuilder>()> make_builder;

    Game();
    ~Game() override;

    void ready() override;
    void process(double delta) override;
    void draw(Canvas& c) override;
    void input(InputEvent& e) override;
    void unhandled_input(InputEvent& e) override;
    void exit_tree() override;

    CaveFlow* flow() { return _flow.get(); }
    // The "classic" touch controls, when wanted (--touch, a mobile build, a
    // touch screen); null otherwise.
    TouchControls* touch() { return _touch; }
    CaveCamera& camera() { return _cam; }
    CaveAudio& sound() { return *_sound; }
    CaveEffects& effects() { return *_fx; }
    const CaveRenderer& renderer() const { return _renderer; }
    CaveMenu& menu() { return *_menu; }
    CaveMenuView* menu_view() { return _menu_view; }

    // A picture of classic/art/ui, or null when it is missing or unreadable.
    const Texture* _ui_tex(const std::string& file);
    // The card of chapter row n, or null.
    const Texture* _chapter_card(int n);
    // Where the menu's 1280 x 720 content lies across the view: centred,
    // or pushed left to leave room for the touch buttons.
    float _menu_x() const;

private:
    struct Host;
    struct HeroLink;
    CaveHeroView _hero_view() const;
    void _refit();
    void _sync_pause_panel();
    void _make_touch(bool shown);
    void _sync_touch();
    void _draw_screen(Canvas& c, Vec2 vp);
    void _draw_story(Canvas& c, Vec2 vp);
    void _draw_menu_screen(Canvas& c, Vec2 vp);
    void _draw_loading(Canvas& c, Vec2 vp, float banner_bottom);
    // A resource picture, loaded once; misses are remembered too.
    const Texture* _picture(const std::string& res_path);

    std::unique_ptr<Host> _host;
    std::unique_ptr<HeroLink> _hero_link;
    CaveHero _hero;
    std::unique_ptr<CaveAudio> _sound;
    std::unique_ptr<CaveEffects> _fx;
    std::unique_ptr<CaveMenu> _menu;
    CaveMenuView* _menu_view = nullptr;
    std::map<std::string, std::unique_ptr<Texture>> _pictures;
    std::unique_ptr<CaveFlow> _flow;
    std::unique_ptr<InputRouter> _own_router;
    std::shared_ptr<Font> _font;
    Texture _lamp;
    CaveCamera _cam;
    CaveRenderer _renderer;
    Vec2 _view{1280, 720};
    Node* _ui = nullptr;           // screen-layer holder of the widgets
    Node* _pause_panel = nullptr;  // while it shows
    TouchControls* _touch = nullptr;
};

}  // namespace zumro::cave
