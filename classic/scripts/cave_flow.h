// CaveFlow: the rules of one visit to the cave game, without a screen. The
// cave game node (classic/scripts/game) makes one, feeds it frames, keys and
// the platform's notifications, and draws what it holds; everything a test
// would want to check lives here.
//
//   CaveFlow flow(env);                 // seams: sound, effects, menu, host, builder, clocks
//   flow.game_mode = "";                // the node's fields, before start
//   flow.start(options, GameCaves::all());
//   every frame:  flow.frame(delta);    // real seconds
//   every key:    e.handled = flow.key(e.key, e.pressed, e.repeat);
//
// What it holds: the state machine (menu, story, intro, play, paused, dead,
// gameover, complete, loading) with its timed transitions; the simulator
// and the attempt on it; the carry of score, lives and next-life threshold
// from attempt to attempt and cave to cave (a new cave of a run starts with
// three lives and keeps score and threshold; only the endless mode keeps
// lives; a retry keeps the failed attempt's score with one life less); the
// result and its stars, computed the moment the cave is complete, before
// the time bonus drains the clock, then stored and saved; what follows a
// cave; the story chapters and the special modes with their background
// builder; the cave progress file; the tick clock under the speed gear and
// slow motion; the keys, the pause and the back request; and the texts of
// the banner, the heads-up line and the lesson caption.
//
// Game time (ticks) follows the gear and slow motion; the state timers
// (intro, dead, complete) run in real time. A builder still running when the
// flow is finished (finish(), or its destruction) is cancelled and joined.
// Main thread only. Nothing throws.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "classic/scripts/cave_clock.h"
#include "classic/scripts/cave_input.h"
#include "classic/scripts/cave_options.h"
#include "classic/scripts/cave_ports.h"
#include "classic/scripts/cave_progress.h"
#include "classic/scripts/modes.h"
#include "classic/scripts/sim.h"
#include "classic/scripts/story.h"
#include "engine/color.h"
#include "engine/input.h"

namespace zumro {
class Progress;
}

namespace zumro::cave {

enum class CaveState : uint8_t { menu, story, intro, play, paused, dead, gameover, complete, loading };
const char* state_word(CaveState s);

// The paged text screen: chapter intros and outros, results, the win
// screen, the summaries of the special modes.
struct StoryScreen {
    bool visible = false;
    std::string title;
    std::string speaker;
    std::string card;  // picture file name, "" for none
    std::vector<std::string> pages;
    std::vector<std::string> voice;  // voice line per page, "" for none
    int idx = 0;
    std::function<void()> next;  // after the last page
};

enum class PauseRow : uint8_t { resume, arrange, cave_menu, main_menu };

class CaveFlow {
public:
    static constexpr double INTRO_S = 1.2;
    static constexpr double RETRY_WAIT_S = 0.625;
    static constexpr double COMPLETE_S = 1.0;
    static constexpr int64_t BACK_GAP_MS = 300;

    struct Env {
        Progress* app_progress = nullptr;  // the shell's record; null when stand-alone
        CaveSound* sound = nullptr;
        CaveFx* fx = nullptr;
        CaveMenuPort* menu = nullptr;
        CaveHost* host = nullptr;
        std::string save_path;  // the cave progress file
        std::function<std::unique_ptr<CaveBuilder>()> make_builder;
        std::function<int64_t()> now_ms;       // a steady clock
        std::function<uint32_t()> fresh_seed;  // seeds of endless caves
        std::function<Modes::Date()> today;    // the local date
        std::function<CaveList()> catalogue;   // a fresh catalogue list, for the fallback cave
    };

    explicit CaveFlow(Env env);
    ~CaveFlow();
    CaveFlow(const CaveFlow&) = delete;
    CaveFlow& operator=(const CaveFlow&) = delete;

    // Written before start().
    std::string game_mode;
    std::vector<int> story_caves;

    // Loads the progress file and begins what the fields and options ask.
    void start(CaveOptions opt, CaveList caves);
    void frame(double delta);
    // A key event; true when the flow used it (the node marks it handled).
    bool key(Key k, bool pressed, bool repeat);
    // A touch button of the "classic" controls, as its key.
    void touch_pressed(std::string_view name);
    void touch_released(std::string_view name);
    void back_request();
    void focus_lost();
    void close_requested();
    // The touch controls' arrange mode began (true) or ended.
    void arrange_changed(bool on);
    // The node leaves the tree: a running builder is cancelled and joined.
    void finish();

    std::vector<PauseRow> pause_rows() const;
    void pause_action(PauseRow row);
    // The touch buttons to hide in the current state.
    std::vector<std::string> touch_hidden() const;
    std::string touch_mode() const;

    // Operations of the flow (the names the rest of the game knows them by).
    void _begin_cave(int i, bool from_menu);
    void _start_level();
    void _on_enter();
    void _on_level_done();
    void _after_cave();
    void _show_menu(int select_cave = -1, int world_cursor = -1);
    void _exit_game();
    void _toggle_pause();
    void _shift_gear();
    void _show_story(std::string title, std::string speaker, std::vector<std::string> pages, std::string card,
                     std::function<void()> next, std::vector<std::string> voice = {});
    void _story_input(Key k);
    void _compute_result();
    void _store_stars(const std::string& id, int stars);
    void _save_progress();
    void _story_begin();
    void _story_retry();
    void _start_special();
    void _poll_next_cave();
    CaveDef _stored_cave(int d) const;
    void _play_special_cave(CaveDef cave);
    void _endless_next();
    void _finish_special();
    ModeBests& _mode_best();
    void _run_ticks(double delta);
    void _update_enemy_faces();

    // Texts.
    std::string _cave_label(int i) const;
    std::string attempt_banner() const;
    std::string hud_text() const;
    std::string caption_text() const;
    std::vector<std::string> result_pages(std::vector<std::string>* voice) const;
    std::string result_title() const;
    std::string story_hint() const;
    std::string _ok_word() const { return _touch_ui() ? "موافق" : "Enter"; }
    bool _touch_ui() const { return touch_visible; }

    double _clock_scale() const;
    // How near cell (x, y) is to the hero: 1 - d / 14 held to 0.12..1, d the
    // distance in cells; 0.5 without a hero on the grid.
    double _near(int x, int y) const;
    // A boulder or diamond falling onto the hero's cell from straight above.
    bool _falling_above() const;
    bool is_special() const { return Modes::is_special(game_mode); }
    bool is_story_run() const { return !story_caves.empty(); }
    bool saves_nothing() const { return opt.dev_no_save; }
    const CaveDef& cave() const { return levels[static_cast<size_t>(level_no)]; }
    bool has_cave() const { return level_no >= 0 && static_cast<size_t>(level_no) < levels.size(); }

    // State, read by the node and the tests.
    Env env;
    CaveOptions opt;
    Sim sim;
    CaveList levels;
    int level_no = 0;
    CaveState state = CaveState::intro;
    CaveState paused_from = CaveState::play;
    double state_t = 0;
    CarryOver carry;
    int attempt_lives = 3;
    int level_start_time = 100;
    int total_gems = 0;
    int res_stars = 0;
    std::array<bool, 3> res_flags = {true, false, false};
    CaveProgress progress;
    int story_pos = 0;
    int depth = 0;
    std::unique_ptr<CaveBuilder> builder;
    bool waiting_cave = false;
    std::string daily_key;
    StoryScreen story;
    CaveInput input;
    std::vector<MoveStep> replay_moves;
    int demo_tick = 0;
    CaveClock clock;
    CaveFeedback fb;
    double anim = 0;
    int64_t frame_no = 0;
    int64_t last_back_ms = -1000;
    bool was_moving = false;
    double stop_t = 0;
    bool pause_panel = false;
    bool arrange_from_pause = false;
    bool arrange_paused = false;
    bool touch_visible = false;  // touch controls exist and are shown
    std::string skin_name;
    Color ambient = {0.2f, 0.19f, 0.25f};
    float lamp_scale = 1.55f;
    std::string banner;
    bool hud_visible = true;
    bool menu_visible = false;
    // Per cell: 0 no enemy, 1 faces right, 2 faces left.
    std::vector<uint8_t> enemy_face;

private:
    bool _play_keys(Key k, bool pressed, bool repeat);
    void _escape();
    void _menu_or_leave();
    void _enter_play_state();
    void _show_page();
    const ChapterRow& _chapter() const;
    void _start_builder(int world, int n, int64_t seed);
    std::vector<uint8_t> _face_scratch;
};

}  // namespace zumro::cave
