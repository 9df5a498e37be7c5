/*
 * Brings the shell up, ticks it once a frame, and passes the screen between the menu and a play
 * mode. ready() reads the options and the save first, because the sound volumes, the menu and a
 * direct start depend on them. Modes come in through _enter_game, which hangs the node under
 * `stage` and hides the menu; the back_* calls undo this with _release_game, then _return_common,
 * then a menu page. `game` is null whenever the menu is in charge, and process and unhandled_input
 * branch on it. `menu` and `stage` stay null in an audio self-test, hence the null checks.
 */
#include "scripts/app.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "classic/scripts/game_caves.h"
#include "engine/cmdline.h"
#include "engine/font.h"
#include "engine/scene_tree.h"
#include "platformer/names.h"
#include "scripts/assets.h"
#include "scripts/audio.h"
#include "scripts/audio_selftest.h"
#include "scripts/cutscene.h"
#include "scripts/menu.h"
#include "scripts/menu_pages.h"
#include "scripts/menu_themes.h"
#include "scripts/mixer_backend.h"
#include "scripts/touch_controls.h"

namespace zumro {

namespace {

// The clamp keeps the result a valid world for any level number, since back_from_platformer turns
// it into a menu row.
int plat_world_of(int g) {
    return std::clamp(plat::Names::world_of(g), 0, plat::Names::WORLDS - 1);
}

}  // namespace

App::App(AppDeps deps) : _deps(std::move(deps)) {
    name = "app";
}

App::~App() = default;

// Under frame_clock the total is rounded, not each frame, so rounding errors do not add up: three
// frames of 1/60 s give 50 ms, where rounding each one would give 51.
int64_t App::now_ms() const {
    if (_deps.frame_clock) return static_cast<int64_t>(std::llround(_frame_time_s * 1000.0));
    const Clock& c = _deps.clock ? *_deps.clock : static_cast<const Clock&>(_system_clock);
    return static_cast<int64_t>(c.ticks_msec());
}

void App::ready() {
    AppPlatform& platform = *_deps.platform;
    if (SceneTree* tree = get_tree()) {
        // F11 is the shell's before any node sees it, also while a game runs.
        _router = std::make_unique<InputRouter>(*tree);
        tree->input_router = [this](InputEvent& e) {
            // Key repeats are left out, so holding F11 switches once instead of flickering; a
            // repeat goes on to the router like any other key.
            if (e.type == InputEvent::Type::KEY && e.pressed && !e.repeat && e.key == Key::F11) {
                toggle_fullscreen();
                e.handled = true;
                return;
            }
            _router->route(e);
        };
    }

    platform.set_clear_color(CLEAR);
    font_ptr = Assets::arabic_font(700);
    options = ShellOptions::read(CmdLine::words());

    _progress = Progress(Progress::path_in(_deps.data_dir, Progress::FILE_NAME));
    if (!options.fresh) _progress.load_from();
    apply_touch_options();
    // Runs after apply_touch_options so that these levels override the saved one. With several in
    // the list the last one stays in force.
    for (int level : options.render_levels) {
        _progress.render_level = level;
        apply_render_level();
    }
    if (options.touch_style_stick) TouchControls::settings().style = "stick";  // this run only
    shot_path = options.shot_path;
    shot_frame = options.shot_frame;
    if (!shot_path.empty() && shot_frame < 1)
        std::fprintf(stderr, "zumro: --shot= saves nothing without --shot-frame= of 1 or more\n");
    sound_group = options.sound_group;
    voice_section = options.voice_section;

    if (options.fullscreen_at_start(platform.is_mobile_build(), _progress.fullscreen))
        platform.set_fullscreen(true);
    _touch_ui = platform.is_mobile_build() || platform.has_touch_screen() || options.touch;

    auto backend = _deps.sound_backend ? _deps.sound_backend() : std::make_unique<MixerBackend>();
    // The sound manager gets its time from now_ms, so it follows frame time too when frame_clock
    // is set.
    _audio = add_child(std::make_unique<Audio>(std::move(backend), [this] { return now_ms(); }));
    _audio->start();
    // Only a bus with a saved volume is overwritten; the others keep the value the sound manager
    // already has.
    for (const char* bus : Audio::BUS_NAMES)
        if (auto v = _progress.audio_volumes.find(bus); v != _progress.audio_volumes.end())
            _audio->volumes[bus] = v->second;
    _audio->apply_volumes();

    updater = add_child(_deps.make_updater ? _deps.make_updater() : std::make_unique<Updater>());
    updater->start();
    // The menu does not exist yet at this point, so the callback looks the pointer up each time it
    // runs. Only the main and settings pages are redrawn.
    updater->changed = [this] {
        if (menu && (menu->page == "main" || menu->page == "settings")) menu->show_page(menu->page);
    };

    if (options.selftest_audio) {
        _selftest_audio();
        return;
    }

    stage = add_child(std::make_unique<Node>());
    stage->name = "stage";
    menu = add_child(std::make_unique<Menu>(*this));
    _build_pages();
    menu->build_ui();
    _laid_out_vp = platform.viewport();
    menu->layout(_laid_out_vp, platform.right_safe_inset());

    // A direct start returns before the main page, the update check and the splash. The menu is
    // already built by then, so the mode can still hand control back to it.
    const DirectStart& start = options.start;
    switch (start.kind) {
        case DirectStart::CLASSIC:
            start_classic("");
            return;
        case DirectStart::PHYSICS_DEV:
            start_physics(true);
            return;
        case DirectStart::PLATFORMER:
            // A developer run starts from the player's save and writes only its own file.
            _progress.save_path = Progress::path_in(_deps.data_dir, Progress::DEV_PLAT_FILE);
            start_platformer(start.value);
            return;
        case DirectStart::RACING:
            _progress.save_path = Progress::path_in(_deps.data_dir, Progress::DEV_RACE_FILE);
            start_racing(start.value);
            return;
        case DirectStart::STORY:
            _progress.save_path = Progress::path_in(_deps.data_dir, Progress::DEV_STORY_FILE);
            _progress.story_step = start.value;
            start_story(false);
            return;
        case DirectStart::NONE:
            break;
    }

    menu->show_page("main");
    updater->check();
    // A headless display that is asked for a picture shows the splash too.
    if (options.wants_splash(platform.is_headless() && shot_path.empty()) && _deps.make_splash) {
        if (auto splash = _deps.make_splash(_audio)) add_child(std::move(splash));
    }
    for (const std::string& p : options.pages) menu->show_page(p);
    for (int s : options.sels) menu->select(s);
    _menu_music();
}

void App::_selftest_audio() {
    std::vector<std::string> lines = AudioSelftest::report(*_audio);
    AudioSelftest::write(_deps.data_dir + AudioSelftest::FILE_NAME, lines);  // an unwritable folder: no file
    for (const std::string& l : lines) std::printf("%s\n", l.c_str());
    std::fflush(stdout);
    // A value above 0 switches process into a countdown that ends the run: at 1/60 s a frame,
    // about 18 frames later.
    _selftest_left = 0.3;
}

void App::process(double delta) {
    ++frame;
    _frame_time_s += delta;
    if (_selftest_left > 0) {
        _selftest_left -= delta;
        if (_selftest_left <= 0 && get_tree()) get_tree()->quit();
        return;
    }
    if (menu) {
        Vec2 vp = _deps.platform->viewport();
        // The size is polled each frame, and the menu is laid out again only when it differs from
        // the last one used.
        if (vp != _laid_out_vp) {
            _laid_out_vp = vp;
            menu->layout(vp, _deps.platform->right_safe_inset());
        }
    }
    // The order of the tests matters: the watchdog is fed frame times only while a game runs on a
    // mobile build, so time spent in the menu never counts.
    if (game && _deps.platform->is_mobile_build() && watchdog.frame(delta, _progress.render_level)) {
        _progress.save_to();
        apply_render_level();
    }
    // A save moved an unreadable file aside: tell the player once, where the
    // menu shows it (a running game hides the menu layer, so it waits).
    if (menu && !game && !_progress.notes.set_aside.empty()) {
        toast(std::string(Progress::SET_ASIDE_TOAST), 4.0);
        _progress.notes.set_aside.clear();
    }
    if (menu) menu->frame(delta, frame);
    // `frame` is already 1 on the first call, so the unset shot_frame of -1, raised to 0, never
    // matches. The match is exact: if a game is running on that frame, no picture is taken here.
    if (!shot_path.empty() && !game && frame == static_cast<uint64_t>(std::max(0, shot_frame)) && get_tree())
        get_tree()->capture_frame(shot_path, true);
}

void App::unhandled_input(InputEvent& e) {
    if (!menu) return;
    if (e.type == InputEvent::Type::BACK) {
        if (game) return;  // a running mode answers the back request itself
        e.handled = true;
        int64_t now = now_ms();
        // The event is marked handled above, so a refused press is swallowed. After a press
        // accepted at 1000 ms, one at 1250 is refused and one at 1300 passes. A refused press
        // leaves last_back_ms alone, so quick tapping does not prolong the wait.
        if (now - last_back_ms < 300 || now < ignore_input_until) return;
        last_back_ms = now;
        menu->back();
        return;
    }
    if (menu->visible && menu->key(e)) e.handled = true;
}

// ---- starting and ending a play mode ----

void App::start_classic(const std::string& mode) {
    _enter_game(_deps.games.classic({.app = this, .game_mode = mode}), "classic");
}

void App::start_platformer(int g) {
    plat_world = plat_world_of(g);
    _enter_game(_deps.games.platformer({.app = this, .level_g = g}), "platformer");
}

void App::start_racing(int g) {
    _enter_game(_deps.games.racing({.app = this, .level_g = g}), "racing");
}

void App::start_physics(bool dev) {
    // A developer run gets no host, so the mode must manage without the shell, though its node
    // still lives under `stage`.
    _enter_game(_deps.games.physics({.app = dev ? nullptr : this}), "physics");
}

void App::start_story(bool restart) {
    story.start(restart);
}

// ---- what the story driver asks of the shell ----

cave::CaveList App::story_cave_list() {
    return cave::GameCaves::all();
}

void App::hide_menu() {
    if (menu) menu->visible = false;
}

void App::story_music(const std::string& key) {
    if (_audio) _audio->play_music(key);
}

// The callbacks and pages are set before the node joins the tree, and the layout before start. The
// tree owns the cutscene; the returned pointer is only borrowed and is given back through
// release_cutscene.
Node* App::show_cutscene(std::vector<CutscenePage> pages, std::function<void()> finished,
                         std::function<void()> cancelled) {
    auto made = std::make_unique<Cutscene>();
    made->touch_ui = _touch_ui;
    made->setup(std::move(pages), _audio, font_ptr);
    made->on_finished = std::move(finished);
    made->on_cancelled = std::move(cancelled);
    Cutscene* cut = add_child(std::move(made));  // over the menu layer, not under the stage
    cut->layout(_deps.platform->viewport());
    cut->start();
    return cut;
}

void App::release_cutscene(Node* cut) {
    if (cut) cut->queue_free();
}

void App::start_story_game(const std::string& kind, const GameOrders& orders) {
    // Any kind other than "classic" selects the physics maker. An empty maker starts nothing and
    // leaves the menu as it was.
    const GameFactory::Maker& make = kind == "classic" ? _deps.games.classic : _deps.games.physics;
    if (make) _enter_game(make(orders), kind);
}

// Unlike the back_* calls this leaves the menu hidden, so the story driver can go on to its next
// step.
void App::release_story_game() {
    _release_game();
    game_kind.clear();
}

// Expects the earlier game to be released, since `game` is overwritten. Without a node or a stage
// nothing changes. The raw pointer is taken before the move, which empties made.node, and is set
// before add_child so that game_running() is already true when the node enters the tree.
void App::_enter_game(GameNode made, const std::string& kind) {
    if (!made.node || !stage) return;
    watchdog.restart();
    game = made.node.get();
    game_kind = kind;
    _game_level = std::move(made.level_g);
    if (menu) menu->visible = false;
    if (_audio) _audio->play_music("");
    stage->add_child(std::move(made.node));
}

// Returns the level the mode was on, or 0 when there is no game or it reports none. The level is
// asked for before the node is queued for freeing, and the function is then dropped so that
// nothing calls into a freed node.
int App::_release_game() {
    int g = game && _game_level ? _game_level() : 0;
    if (game) game->queue_free();
    game = nullptr;
    _game_level = {};
    return g;
}

void App::_return_common() {
    game_kind.clear();
    _deps.platform->set_clear_color(CLEAR);
    if (menu) menu->visible = true;
    // Keeps the press that left the mode from also acting on the menu: a return at 5000 ms refuses
    // back presses until 5250.
    ignore_input_until = now_ms() + RETURN_INPUT_PAUSE_MS;
}

void App::back_to_menu() {
    story.left();  // a story game left by its own way out: no advance
    _release_game();
    if (_audio) {
        _audio->stop_voice();
        _audio->set_ambience(false, false, {});
    }
    _return_common();
    if (menu) {
        menu->show_page("main");
        menu->select(last_game_row);
    }
    _menu_music();
    // The note waits until the menu is visible again, and clearing it makes it appear once.
    if (!watchdog.note.empty()) {
        toast(watchdog.note, 5.0);
        watchdog.note.clear();
    }
}

void App::back_from_platformer() {
    int g = _release_game();
    _return_common();
    // Uses the level reached, not the one started, and is set before the page is shown because the
    // menu can ask for it. World 2 selects row 5.
    plat_world = plat_world_of(g);
    if (menu) {
        menu->show_page("plat");
        menu->select(plat_world * 2 + 1);
    }
    _menu_music();
}

void App::back_from_racing() {
    int g = _release_game();
    _return_common();
    if (menu) {
        menu->show_page("race");
        int rows = static_cast<int>(menu->items.size());
        // Five levels share a group and each group takes two rows: level 7 gives 7 / 5 = 1, so row
        // 3. A negative level selects the third row from the end, or row 0 on a shorter page.
        menu->select(g >= 0 ? (g / 5) * 2 + 1 : std::max(0, rows - 3));
    }
    _menu_music();
}

void App::_menu_music() {
    if (!_audio) return;
    _audio->play_music(std::string(MenuThemes::get(menu ? menu->cur_theme : "default").music));
}

void App::toast(const std::string& text, double seconds) {
    if (menu) menu->toast(text, seconds);
}

// ---- render level and fullscreen ----

void App::apply_touch_options() {
    TouchControls::apply_saved(_progress);
    apply_render_level();
}

void App::apply_render_level() {
    _deps.platform->set_sharp(_progress.render_level >= 1);
}

bool App::is_mobile_build() const {
    return _deps.platform->is_mobile_build();
}

bool App::is_fullscreen() const {
    // set_fullscreen changes nothing on a headless display, so the saved flag stands in for the
    // window's state and toggling still alternates.
    if (_deps.platform->is_headless()) return _progress.fullscreen;
    return _deps.platform->is_fullscreen();
}

void App::toggle_fullscreen() {
    if (_deps.platform->is_mobile_build()) return;
    bool on = !is_fullscreen();
    _deps.platform->set_fullscreen(on);
    _progress.fullscreen = on;
    _progress.save_to();
    // An open settings page is redrawn to show the new state; anywhere else a toast reports it.
    if (!game && menu && menu->visible && menu->page == "settings") {
        menu->show_page_again();
    } else {
        toast(std::string("ملء الشاشة: ") + (on ? "مفعّل" : "متوقف"), 1.5);
    }
}

// ---- pages ----

std::string App::_story_sub() const {
    return StoryMode::sub_text(_progress.story_step, STORY_STEPS);
}

// Both page sets keep working with the menu, so it must exist first, as must the sound manager and
// the two start values taken from the options.
void App::_build_pages() {
    sound_test = std::make_unique<SoundTestPages>(*menu, _audio, sound_group, voice_section);
    sound_test->install();
    pages = std::make_unique<MenuPages>(*menu, *this);
    pages->install();
}

}  // namespace zumro
