/*
 * Runs the cave game as a state machine over menu, story pages, attempts and results. start()
 * picks the first screen; key() and the touch calls change state or fill the input for the next
 * tick. frame() polls a cave being built, fades the feedback, runs due ticks and passes their
 * events to sound and effects, then acts on the outcome. Attempts all begin in _start_level(),
 * with score and lives handed over in carry. Special modes replace the cave list with a single
 * built cave.
 */
#include "classic/scripts/cave_flow.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <random>

#include "classic/scripts/cave_camera.h"
#include "classic/scripts/game_caves.h"
#include "classic/scripts/replay.h"
#include "scripts/progress.h"

namespace zumro::cave {

namespace {

// printf into a std::string; the game's texts are UTF-8 and short.
[[gnu::format(printf, 1, 2)]] std::string fmt(const char* f, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, f);
    const int n = std::vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    // vsnprintf returns the length the full text would have had, so it is capped at the 1023 bytes
    // that fit; longer text is cut there, and an encoding error gives an empty string.
    return n < 0 ? std::string() : std::string(buf, std::min(static_cast<size_t>(n), sizeof buf - 1));
}

// The search resumes after the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty, or the loop would find a match without end.
std::string replace_all(std::string s, std::string_view from, std::string_view to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

std::vector<std::string> texts(std::span<const std::string_view> pages) {
    return {pages.begin(), pages.end()};
}

// Voice ids of chapter pages: one per page, counted from 1.
std::vector<std::string> chapter_voices(int world, std::string_view part, size_t pages) {
    std::vector<std::string> v;
    // A world number past the table uses the last chapter's voices and a negative one the first,
    // so the id is built from an existing row.
    const int row = std::clamp(world, 0, static_cast<int>(Story::CHAPTERS.size()) - 1);
    for (size_t k = 1; k <= pages; ++k) v.push_back(Story::voice_id(row, part, static_cast<int>(k)));
    return v;
}

std::string world_name(int w) {
    const int row = std::clamp(w, 0, static_cast<int>(Worlds::WORLDS.size()) - 1);
    return std::string(Worlds::WORLDS[static_cast<size_t>(row)].name);
}

// Gives the simulator's direction numbers, 0 right, 1 up, 2 left, 3 down; -1 tells _play_keys() to
// treat the key as something else.
int key_dir(Key k) {
    switch (k) {
        case Key::RIGHT:
        case Key::D:
            return 0;
        case Key::UP:
        case Key::W:
            return 1;
        case Key::LEFT:
        case Key::A:
            return 2;
        case Key::DOWN:
        case Key::S:
            return 3;
        default:
            return -1;
    }
}

// Touch buttons become keyboard keys, so both kinds of input follow the same path through key().
Key touch_key(std::string_view name) {
    if (name == "up") return Key::UP;
    if (name == "down") return Key::DOWN;
    if (name == "left") return Key::LEFT;
    if (name == "right") return Key::RIGHT;
    if (name == "grab") return Key::SPACE;
    if (name == "restart") return Key::TAB;
    if (name == "ok") return Key::ENTER;
    if (name == "back") return Key::ESCAPE;
    return Key::UNKNOWN;
}

constexpr const char* DOOR_OPEN_CAPTION = "الباب انفتح! روح عليه (الباب عند الخروج).";

}  // namespace

const char* state_word(CaveState s) {
    // Indexed by the enum's value, so the order of the words must follow CaveState.
    static constexpr const char* WORDS[] = {"menu", "story",    "intro",    "play",   "paused",
                                            "dead", "gameover", "complete", "loading"};
    const size_t i = static_cast<size_t>(s);
    return i < std::size(WORDS) ? WORDS[i] : "";
}

CaveFlow::CaveFlow(Env e) : env(std::move(e)) {
    // Absent sound, effects and host ports get these default objects, so the code below calls them
    // without null tests. They are static and therefore shared by every flow built without its
    // own. The menu and app_progress may stay null and are tested where they are used.
    static CaveSound silent_sound;
    static CaveFx no_fx;
    static CaveHost no_host;
    if (!env.sound) env.sound = &silent_sound;
    if (!env.fx) env.fx = &no_fx;
    if (!env.host) env.host = &no_host;
    if (!env.make_builder) env.make_builder = [] { return std::make_unique<ModeCaveBuilder>(); };
    if (!env.now_ms) {
        env.now_ms = [] {
            using namespace std::chrono;
            return static_cast<int64_t>(
                duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
        };
    }
    if (!env.fresh_seed) env.fresh_seed = [] { return static_cast<uint32_t>(std::random_device{}()); };
    if (!env.today) env.today = [] { return Modes::today(); };
    if (!env.catalogue) env.catalogue = [] { return GameCaves::all(); };
    env.sound->attach(*this);
    env.fx->attach(*this);
    if (env.menu) {
        // Both callbacks capture this, so the menu must not call them once the flow is gone, and
        // the flow must stay at its address.
        env.menu->on_chosen = [this](int i) {
            // A second press that reached the menu before it was hidden.
            if (state != CaveState::menu) return;
            menu_visible = false;
            hud_visible = true;
            _begin_cave(i, true);
        };
        env.menu->on_closed = [this] { _exit_game(); };
    }
}

CaveFlow::~CaveFlow() {
    finish();
}

void CaveFlow::finish() {
    // The reset makes a second call harmless, so the destructor may follow an explicit finish().
    if (builder) builder->finish();
    builder.reset();
}

// ---------------------------------------------------------------- start-up

void CaveFlow::start(CaveOptions o, CaveList caves) {
    opt = std::move(o);
    levels = std::move(caves);
    opt.check(levels);
    if (opt.developer_run())
        for (const std::string& line : opt.notes) std::printf("cave game: %s\n", line.c_str());
    if (levels.empty()) {
        _exit_game();
        return;
    }
    level_no = opt.level_no(static_cast<int>(levels.size()));
    if (env.menu) env.menu->setup(levels);
    // The developer's mode is only a default: a mode already set or a story run wins over it.
    if (!opt.dev_mode.empty() && game_mode.empty() && !is_story_run()) game_mode = opt.dev_mode;

    const CaveProgressResult loaded = progress.load_from(env.save_path);
    // A failed load does not stop the start; only a developer run prints the reason.
    if (!loaded.ok && opt.developer_run()) std::printf("cave game: %s\n", loaded.reason.c_str());
    // Done after the load, so the unlock is applied to the loaded stars.
    if (opt.dev_unlock)
        for (const CaveDef& c : levels) CaveProgress::raise(progress.stars, c.id, 1);

    // The first match decides the opening screen, so a story run wins over a special mode, and
    // both win over the developer options.
    if (is_story_run()) {
        _story_begin();
    } else if (is_special()) {
        _start_special();
    } else if (opt.dev_story >= 0) {
        level_no = Worlds::resume_cave(levels, opt.dev_story, {});
        // Sets up the cave behind the pages; _show_story() then replaces the intro state, and the
        // callback starts the level afresh when the last page is passed.
        _start_level();
        const ChapterRow& ch = Story::chapter_of(opt.dev_story);
        _show_story(
            std::string(ch.title), std::string(ch.speaker), texts(ch.intro), std::string(ch.card),
            [this] { _start_level(); }, chapter_voices(opt.dev_story, "intro", ch.intro.size()));
    } else if (opt.dev_result >= 0) {
        level_no = Worlds::resume_cave(levels, opt.dev_result, {});
        _start_level();
        // Fills in a sample result by hand, since _compute_result() is not run on this path: two
        // flags beyond the finish, one of them true, make 2 stars.
        sim.collected = 5;
        res_stars = 2;
        res_flags = {true, true, false};
        _on_level_done();
    } else if (opt.developer_run() && !opt.show_menu_first) {
        _start_level();
    } else if (opt.dev_world >= 0) {
        _show_menu(Worlds::resume_cave(levels, opt.dev_world, progress.stars), -1);
    } else {
        _show_menu(-1, -1);
    }
}

// ---------------------------------------------------------------- attempts

void CaveFlow::_begin_cave(int i, bool from_menu) {
    if (i < 0 || static_cast<size_t>(i) >= levels.size()) return;
    level_no = i;
    progress.last = cave().id;
    // From the menu everything starts anew. Going on to the next cave keeps the score but refills
    // the lives: 1200 points and 1 life become 1200 points and 3 lives.
    carry = from_menu ? CarryOver{} : CarryOver{carry.score, 3, carry.next_life};
    const int w = cave().world;
    if (progress.has_seen(w)) {
        _start_level();
        return;
    }
    // Marked as seen and saved before the pages show, so leaving them halfway does not bring them
    // back next time.
    progress.add_seen(w);
    _save_progress();
    const ChapterRow& ch = _chapter();
    _show_story(
        std::string(ch.title), std::string(ch.speaker), texts(ch.intro), std::string(ch.card),
        [this] { _start_level(); }, chapter_voices(w, "intro", ch.intro.size()));
}

void CaveFlow::_start_level() {
    if (!has_cave()) return;
    const CaveDef& base = cave();
    skin_name = base.skin;
    enemy_face.clear();
    env.sound->play_music("play");
    env.sound->set_ambience(true);
    // A retry after a death keeps the lives of the first attempt, so the "no_death" mission
    // compares a second try with 2 lives against the original 3. It has to run before state is set
    // to intro below.
    if (state != CaveState::dead) attempt_lives = carry.lives;
    const CaveDef played = Modes::cave_for(game_mode, base);
    // Taken from the mode's variant of the cave, not the base, so the "fast" mission and the
    // tension music are measured against the time really given.
    level_start_time = played.time;
    ambient = CaveCamera::ambient(skin_name, base.tutorial, game_mode == "dark");
    lamp_scale = CaveCamera::lamp_scale(game_mode == "dark");
    sim.setup(played, carry);
    replay_moves = opt.dev_replay ? Replay::parse(played.solution) : std::vector<MoveStep>{};
    if (opt.dev_face_left) sim.facing_right = false;
    // Counted on the fresh board, after setup() and before the first tick takes any gem.
    total_gems = static_cast<int>(std::count(sim.cell.begin(), sim.cell.end(), DIAMOND));
    state = CaveState::intro;
    state_t = 0;
    // Drops time left over from the previous attempt, which would otherwise run ticks early in
    // this one.
    clock.acc = 0;
    input.clear();
    demo_tick = 0;
    env.fx->attempt_started();
    env.host->attempt_started();
    // The banner shows the quota held by sim, so it can only be made after sim.setup().
    banner = attempt_banner();
    env.sound->attempt_started();
    if (base.tutorial) env.sound->say(fmt("les%d", base.n + 1), 0.0, true);
}

void CaveFlow::_on_enter() {
    if (state == CaveState::dead) {
        // An early press is ignored, so a key hit at the moment of death does not skip the scene.
        if (state_t <= RETRY_WAIT_S) return;
        carry = sim.carry();
        // The life is taken here, not at the death: with 1 left the count reaches 0 and the game
        // is over, with 2 the cave starts again.
        carry.lives -= 1;
        if (carry.lives > 0) {
            _start_level();
            return;
        }
        env.sound->sfx("gameover", 1.0);
        env.sound->say("ui_gameover", 0.0, true);
        state = CaveState::gameover;
        state_t = 0;
        banner = fmt("انتهت اللعبة\nالنقاط: %d\nاضغط %s لتبدأ من جديد", carry.score, _ok_word().c_str());
    } else if (state == CaveState::gameover) {
        if (is_story_run())
            _story_retry();
        else if (is_special())
            _finish_special();
        else
            _show_menu(level_no);
    }
}

void CaveFlow::_on_level_done() {
    // Endless play shows no result pages and stores no stars; it goes straight to the next cave.
    if (game_mode == "endless") {
        _endless_next();
        return;
    }
    _store_stars(cave().id, res_stars);
    _save_progress();
    // Called after the time bonus has run out in frame(), so the carried score includes it.
    carry = sim.carry();
    std::vector<std::string> voice;
    std::vector<std::string> pages = result_pages(&voice);
    _show_story(
        result_title(), std::string(_chapter().speaker), std::move(pages), "", [this] { _after_cave(); },
        std::move(voice));
}

void CaveFlow::_after_cave() {
    // A story run follows its own list of caves, not the order of the world, and reports to the
    // host after the last one.
    if (is_story_run()) {
        ++story_pos;
        if (static_cast<size_t>(story_pos) < story_caves.size()) {
            _begin_cave(story_caves[static_cast<size_t>(story_pos)], false);
        } else {
            env.sound->stop_voice();
            env.host->story_done();
        }
        return;
    }
    if (game_mode == "daily") {
        _finish_special();
        return;
    }
    const int w = cave().world;
    // A negative result means there is no next cave. The branches below then choose the menu:
    // finished lessons return to the same world, the last own world shows the win page first, and
    // an earlier one moves the cursor to the next world.
    if (const int next = Worlds::next_of(levels, level_no); next >= 0) {
        _begin_cave(next, false);
    } else if (cave().tutorial) {
        _show_menu(Worlds::resume_cave(levels, w, progress.stars), -1);
    } else if (w + 1 == Worlds::OWN_WORLDS) {
        env.sound->say("ui_win", 0.0, true);
        _show_story("مبروك، فزت!", "", {fmt("النقاط: %d", carry.score)}, "",
                    [this, w] { _show_menu(-1, w); });
    } else if (w >= Worlds::OWN_WORLDS) {
        _show_menu(-1, w);
    } else {
        _show_menu(-1, w + 1);
    }
}

void CaveFlow::_exit_game() {
    env.sound->stop_voice();
    _save_progress();
    env.host->leave();
}

// ---------------------------------------------------------------- screens

void CaveFlow::_show_menu(int select_cave, int world_cursor) {
    // The special modes never open the menu: that road leaves the game.
    if (is_special()) {
        _exit_game();
        return;
    }
    env.sound->stop_voice();
    env.sound->play_music("menu");
    env.sound->set_ambience(false);
    state = CaveState::menu;
    menu_visible = true;
    story.visible = false;
    hud_visible = false;
    pause_panel = false;
    banner.clear();
    if (!env.menu) return;
    env.menu->set_stars(progress.stars, _touch_ui());
    // A valid cave index opens that world's caves with it selected. Otherwise the worlds are
    // listed, with the cursor on world_cursor or, when that is -1, on the current cave's world.
    if (select_cave >= 0 && static_cast<size_t>(select_cave) < levels.size()) {
        env.menu->show_caves(levels[static_cast<size_t>(select_cave)].world, select_cave);
    } else {
        env.menu->show_worlds(world_cursor >= 0 ? world_cursor : (has_cave() ? cave().world : 0));
    }
}

void CaveFlow::_show_story(std::string title, std::string speaker, std::vector<std::string> pages,
                           std::string card, std::function<void()> next, std::vector<std::string> voice) {
    // At least one page must exist, since idx starts at 0 and the last page is the one whose Enter
    // calls next.
    if (pages.empty()) pages.emplace_back();
    state = CaveState::story;
    story = StoryScreen{
        true, std::move(title), std::move(speaker), std::move(card), std::move(pages), std::move(voice),
        0,    std::move(next)};
    menu_visible = false;
    hud_visible = false;
    pause_panel = false;
    banner.clear();
    _show_page();
}

void CaveFlow::_show_page() {
    const size_t i = static_cast<size_t>(story.idx);
    // The voice list may be shorter than the pages, and an empty id leaves a page silent.
    if (i < story.voice.size() && !story.voice[i].empty()) env.sound->say(story.voice[i], 0.0, true);
}

void CaveFlow::_story_input(Key k) {
    if (k == Key::ENTER || k == Key::KP_ENTER || k == Key::SPACE) {
        if (static_cast<size_t>(story.idx) + 1 < story.pages.size()) {
            ++story.idx;
            _show_page();
            return;
        }
        env.sound->stop_voice();
        story.visible = false;
        hud_visible = true;
        // Moved out before the call because next() may open another story, as _after_cave() can,
        // and assigning story would destroy the function while it runs.
        std::function<void()> next = std::move(story.next);
        story.next = nullptr;
        if (next) next();
    } else if (k == Key::ESCAPE) {
        // Escape leaves without calling next, so whatever was to follow the pages does not happen.
        env.sound->stop_voice();
        story.visible = false;
        _menu_or_leave();
    }
}

std::string CaveFlow::story_hint() const {
    return fmt("%s ◂ %d / %d", _ok_word().c_str(), story.idx + 1, static_cast<int>(story.pages.size()));
}

// ---------------------------------------------------------------- results

const ChapterRow& CaveFlow::_chapter() const {
    return Story::chapter_of(has_cave() ? cave().world : 0);
}

void CaveFlow::_compute_result() {
    const bool all = sim.collected >= total_gems;
    // A chapter without a mission is judged as "fast"; result_pages() makes the same choice, so
    // the printed line and the star agree.
    const std::string_view m = _chapter().mission.empty() ? std::string_view("fast") : _chapter().mission;
    bool mission = false;
    // Half the time or more must be left: from 150 seconds, 75 passes and 74 fails. An unknown
    // mission name leaves the star unearned.
    if (m == "fast")
        mission = sim.time_left * 2 >= level_start_time;
    else if (m == "no_death")
        mission = sim.lives >= attempt_lives;
    res_flags = {true, all, mission};
    // Finishing gives one star, all gems and the mission one each, so the result lies in 1..3.
    res_stars = 1 + (all ? 1 : 0) + (mission ? 1 : 0);
}

std::string CaveFlow::result_title() const {
    const std::string label = replace_all(_cave_label(level_no), " من ", " / ");
    return fmt("نتيجة %s      %s", label.c_str(), Story::stars_text(res_stars).c_str());
}

std::vector<std::string> CaveFlow::result_pages(std::vector<std::string>* voice) const {
    const auto mark = [](bool b) { return b ? "✔" : "✘"; };
    const ChapterRow& ch = _chapter();
    const std::string mission(
        Story::mission_line(ch.mission.empty() ? std::string_view("fast") : ch.mission));
    std::vector<std::string> pages = {fmt("%s  خلّصت المرحلة\n%s  جمعت كل الألماس\n%s  %s", mark(res_flags[0]),
                                          mark(res_flags[1]), mark(res_flags[2]), mission.c_str())};
    // The result page has no voice. Its empty entry keeps the ids in step with the pages, so the
    // first outro id belongs to page 1.
    std::vector<std::string> v = {""};
    // The chapter's outro follows only when no next cave exists and this one is not a lesson.
    if (Worlds::next_of(levels, level_no) < 0 && !cave().tutorial) {
        for (std::string_view p : ch.outro) pages.emplace_back(p);
        for (std::string& id : chapter_voices(cave().world, "outro", ch.outro.size()))
            v.push_back(std::move(id));
    }
    if (voice) *voice = std::move(v);
    return pages;
}

void CaveFlow::_store_stars(const std::string& id, int stars) {
    // Ordinary stars are keyed by cave id alone. The listed modes go to a separate map under
    // "mode:id", such as "dark:" and the id, so they leave the ordinary stars as they are. Other
    // modes store nothing.
    if (game_mode.empty()) {
        CaveProgress::raise(progress.stars, id, stars);
    } else if (game_mode == "time" || game_mode == "dark" || game_mode == "daily") {
        if (!progress.mode_stars) progress.mode_stars.emplace();
        CaveProgress::raise(*progress.mode_stars, game_mode + ":" + id, stars);
    }
}

void CaveFlow::_save_progress() {
    if (saves_nothing() || env.save_path.empty()) return;
    progress.save_to(env.save_path);
}

ModeBests& CaveFlow::_mode_best() {
    // The record is created on first use, so callers get a reference without testing the optional.
    if (!progress.modes) progress.modes.emplace();
    return *progress.modes;
}

// ---------------------------------------------------------------- story runs

void CaveFlow::_story_begin() {
    // The shell computed the indexes on its own list; one outside ours would
    // mean the two lists differ, and playing nothing is better than a crash.
    std::erase_if(story_caves, [&](int i) { return i < 0 || static_cast<size_t>(i) >= levels.size(); });
    if (story_caves.empty()) {
        std::fprintf(stderr, "cave game: the story chapter names no cave of the list\n");
        _exit_game();
        return;
    }
    menu_visible = false;
    hud_visible = true;
    story_pos = 0;
    // Forgetting the first cave's world makes _begin_cave() show its chapter intro, even to a
    // player who has seen it.
    progress.remove_seen(levels[static_cast<size_t>(story_caves[0])].world);
    _begin_cave(story_caves[0], true);
}

void CaveFlow::_story_retry() {
    // The chapter resumes at the cave where the lives ran out, with a fresh score and lives, not
    // at its first cave.
    _begin_cave(story_caves[static_cast<size_t>(story_pos)], true);
}

// ---------------------------------------------------------------- special modes

void CaveFlow::_start_builder(int world, int n, int64_t seed) {
    // An unfinished builder is told to finish before the new one takes its place. The factory may
    // return null, and _poll_next_cave() then uses a stored cave.
    if (builder) builder->finish();
    builder = env.make_builder();
    if (builder) builder->start(world, n, seed);
}

void CaveFlow::_start_special() {
    carry = CarryOver{};
    menu_visible = false;
    hud_visible = true;
    Modes::Params p;
    int64_t seed = 0;
    if (game_mode == "daily") {
        // The date is read once, so the key that files the score and the seed that makes the cave
        // belong to the same day even around midnight.
        const Modes::Date date = env.today();
        daily_key = Modes::daily_key(date);
        seed = Modes::daily_seed(date);
        p = Modes::daily_params(seed);
    } else {
        depth = 1;
        p = Modes::endless_params(1);
        seed = env.fresh_seed();
    }
    banner = "جاري تجهيز المغارة…";
    _start_builder(p.world, p.n, seed);
    waiting_cave = true;
    state = CaveState::loading;
}

void CaveFlow::_poll_next_cave() {
    // Asked again on each frame until the builder is done; with no builder the wait ends at once.
    if (builder && !builder->done()) return;
    waiting_cave = false;
    std::optional<CaveDef> built = builder ? builder->take() : std::nullopt;
    builder.reset();
    // A builder that gives no cave is not an error for the player: a stored one takes its place.
    _play_special_cave(built ? std::move(*built) : _stored_cave(depth));
}

CaveDef CaveFlow::_stored_cave(int d) const {
    const Modes::Params p = Modes::endless_params(std::max(d, 1));
    const CaveList all = env.catalogue();
    // Prefers a playable cave with the same world and number as the depth asks for. After that any
    // cave will do: the seventh of the list, the first, or an empty definition when the catalogue
    // is empty.
    for (const CaveDef& c : all)
        if (!c.tutorial && !c.tiles.empty() && c.world == p.world && c.n == p.n) return c;
    if (all.size() > 6) return all[6];
    return all.empty() ? CaveDef{} : all.front();
}

void CaveFlow::_play_special_cave(CaveDef c) {
    // The list now holds this cave alone, so level_no must be 0 for cave() to find it.
    levels = {std::move(c)};
    level_no = 0;
    _start_level();
    // The next endless cave is built while this one is played, so the wait after it is short or
    // none.
    if (game_mode == "endless") {
        const Modes::Params p = Modes::endless_params(depth + 1);
        _start_builder(p.world, p.n, env.fresh_seed());
    }
}

void CaveFlow::_endless_next() {
    // The lives go on as they are, unlike _begin_cave(), which refills them to 3.
    carry = sim.carry();
    ModeBests& m = _mode_best();
    // The cave just finished is number depth, so this comes before the increment: finishing cave 3
    // records 3 and moves on to 4. The file is written only for a new best.
    if (!m.endless || depth > *m.endless) {
        m.endless = depth;
        _save_progress();
    }
    ++depth;
    env.sound->sfx("complete", 1.0);
    env.sound->say("ui_complete", 0.0, true);
    banner = fmt("المغارة %d جاهزة… جاري تجهيز اللي بعدها", depth - 1);
    // State and flag are set before the poll, because a cave that is ready starts inside it and
    // puts the state at intro; setting them later would undo that.
    waiting_cave = true;
    state = CaveState::loading;
    _poll_next_cave();
}

void CaveFlow::_finish_special() {
    std::string page;
    if (game_mode == "endless") {
        // depth is the cave that was being played when the game ended, so one fewer was finished:
        // dying in cave 5 counts 4.
        const int done = std::max(depth - 1, 0);
        const ModeBests& m = _mode_best();
        const int best = std::max(m.endless.value_or(0), done);
        page = fmt("خلّصت %d مغارة\nالنقاط: %d\nأفضل نتيجة لك: %d مغارة", done, carry.score, best);
    } else {
        const int score = carry.score;
        ModeBests& m = _mode_best();
        // A best stored under another day's key counts as 0, so the first score above 0 today
        // replaces it.
        int best = (m.daily && m.daily->key == daily_key) ? m.daily->score : 0;
        if (score > best) {
            m.daily = DailyBest{daily_key, score};
            best = score;
            _save_progress();
        }
        page = fmt("مغارة اليوم (%s)\nنقاطك: %d\nأفضل نتيجة لك اليوم: %d\nبكرا بتجي مغارة جديدة",
                   daily_key.c_str(), score, best);
    }
    _show_story(std::string(Modes::name(game_mode)), "", {page}, "", [this] { _exit_game(); });
}

// ---------------------------------------------------------------- the frame

double CaveFlow::_clock_scale() const {
    // The speed is a percentage: 150 makes the clock run 1.5 times as fast. Without app_progress
    // it stays at 1.
    return env.app_progress ? env.app_progress->game_speed / 100.0 : 1.0;
}

double CaveFlow::_near(int x, int y) const {
    const CellXY p = sim.player_xy();
    if (p.x < 0) return 0.5;
    const double d = std::hypot(x - p.x, y - p.y);
    // Loudness of an event by distance, falling by 1/14 per cell: 7 cells away gives 0.5, and from
    // about 12.3 cells on it stays at 0.12. With no hero the middle value is used.
    return std::clamp(1.0 - d / 14.0, 0.12, 1.0);
}

bool CaveFlow::_falling_above() const {
    const CellXY p = sim.player_xy();
    // The top row has nothing above it, and the index below would be negative there.
    if (p.x < 0 || p.y == 0) return false;
    // Cells are stored row by row: on a board 20 wide, the cell above (5, 3) is 2 * 20 + 5 = 45.
    const size_t above = static_cast<size_t>((p.y - 1) * sim.w + p.x);
    const int t = sim.cell[above];
    return (t == BOULDER || t == DIAMOND) && sim.dirv[above] == 3;
}

void CaveFlow::frame(double delta) {
    ++frame_no;
    if (state != CaveState::paused) pause_panel = false;
    // Polled before the state is handled, so a cave that has just been built begins its intro in
    // this frame.
    if (waiting_cave) _poll_next_cave();
    anim += delta;
    fb.decay(delta);
    // The slowed time drives only ticks and effects; the state timers, voices and feedback fade
    // run on real time, so slow motion ends by the real clock.
    const double ts = CaveClock::time_scale(fb.slow_t);
    const bool moving = sim.player_idx >= 0 && static_cast<size_t>(sim.player_idx) < sim.dirv.size() &&
                        sim.dirv[static_cast<size_t>(sim.player_idx)] != -1;
    // Reset on the frame the hero stops and then counted up, so stop_t is the time since his last
    // move.
    if (was_moving && !moving) stop_t = 0;
    stop_t += delta;
    was_moving = moving;
    env.host->frame_rig(delta, moving);
    env.fx->update(delta * ts);

    switch (state) {
        case CaveState::intro:
            state_t += delta;
            if (state_t > INTRO_S) {
                state = CaveState::play;
                banner.clear();
            }
            break;
        case CaveState::play:
            _run_ticks(delta * ts);
            env.sound->voice_tick(delta);
            if (!sim.level_complete) {
                // A fifth of the cave's time, but at least 10 seconds: 150 seconds turns tense at
                // 30, and 40 seconds at 10.
                const int tension_at = std::max(10, level_start_time / 5);
                env.sound->play_music(sim.time_left <= tension_at ? "tension" : "play");
            }
            _enter_play_state();
            break;
        case CaveState::dead:
            state_t += delta;
            // The cave keeps running after a death, so boulders and blasts play out while the game
            // waits for Enter.
            _run_ticks(delta * ts);
            env.sound->voice_tick(delta);
            break;
        case CaveState::complete: {
            state_t += delta;
            const bool more = sim.bonus_step();
            // Both must hold: the bonus, one step per frame, has run out and the minimum time has
            // passed. A short bonus therefore does not cut the scene off.
            if (!more && state_t > COMPLETE_S) _on_level_done();
            break;
        }
        default:
            break;
    }
}

// What the ticks of a "play" frame led to: the cave complete, or the hero dead.
void CaveFlow::_enter_play_state() {
    // Completion is tested first, so a frame whose ticks both finish the cave and kill the hero
    // counts as finished.
    if (sim.level_complete) {
        // The result is judged now, before the time bonus drains the clock.
        _compute_result();
        env.sound->sfx("complete", 1.0);
        env.sound->voice_complete(res_stars);
        env.sound->play_music("victory");
        state = CaveState::complete;
        state_t = 0;
        banner = "خلصت المرحلة!";
    } else if (sim.player_dead_tick >= 0) {
        env.sound->sfx("death", 1.0);
        env.sound->voice_death();
        state = CaveState::dead;
        state_t = 0;
        banner = "اضغط " + _ok_word();
    }
}

void CaveFlow::_run_ticks(double delta) {
    if (!clock.add(delta, _clock_scale(), fb.freeze)) return;
    const std::vector<MoveStep>* replay = replay_moves.empty() ? nullptr : &replay_moves;
    // A long frame may run several ticks. Each one's events are handed on before the next tick,
    // and begin_tick() comes first so that pushed cells are those of one tick only.
    while (clock.take_tick()) {
        env.fx->begin_tick();
        const std::optional<int> demo =
            opt.demo ? std::optional<int>(CaveInput::demo_dir(demo_tick)) : std::nullopt;
        sim.tick(input.next(sim.ticks, replay, demo));
        _update_enemy_faces();
        ++demo_tick;
        for (const SimEvent& e : sim.events) {
            env.sound->on_event(e);
            env.fx->on_event(e, fb);
        }
    }
}

void CaveFlow::_update_enemy_faces() {
    const size_t n = sim.cell.size();
    // False after _start_level() has emptied the list: with no earlier face, enemies look right
    // until they move left.
    const bool had = enemy_face.size() == n;
    _face_scratch.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        if (!Sim::is_enemy(sim.cell[i])) continue;
        const int d = sim.dirv[i];
        int64_t from = static_cast<int64_t>(i);
        // Steps back to the cell the enemy came from, where its face was stored last tick. On a
        // board 20 wide, one that moved right into cell 45 is looked up at 44, and one that moved
        // down at 25.
        if (d >= 0 && d <= 3) from -= DX[static_cast<size_t>(d)] + DY[static_cast<size_t>(d)] * sim.w;
        uint8_t face = 0;
        if (had) {
            if (from >= 0 && static_cast<size_t>(from) < n) face = enemy_face[static_cast<size_t>(from)];
            if (!face) face = enemy_face[i];
        }
        // 2 is left, 1 right and 0 no enemy. A vertical move or a rest keeps the old face; only
        // sideways moves change it.
        bool left = face == 2;
        if (d == 0) left = false;
        if (d == 2) left = true;
        _face_scratch[i] = left ? 2 : 1;
    }
    // Swapping keeps both buffers allocated for the next tick.
    enemy_face.swap(_face_scratch);
}

// ---------------------------------------------------------------- texts

std::string CaveFlow::_cave_label(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= levels.size()) return "";
    const CaveDef& c = levels[static_cast<size_t>(i)];
    const int lessons = static_cast<int>(std::count_if(
        levels.begin(), levels.end(), [&](const CaveDef& o) { return o.tutorial && o.world == c.world; }));
    if (c.tutorial) return fmt("درس %d من %d", c.n + 1, lessons);
    // n counts from 0 with the world's lessons ahead of its caves: with 3 lessons, n = 3 is cave
    // 1.
    return fmt("المغارة %d", c.n + 1 - lessons);
}

std::string CaveFlow::attempt_banner() const {
    if (!has_cave()) return "";
    std::string head = _cave_label(level_no);
    if (!cave().tutorial) head = world_name(cave().world) + " — " + head;
    // The special modes replace the name, since their cave has no place of its own in a world; the
    // time and dark modes wrap it.
    if (game_mode == "endless")
        head = fmt("مغارة لا تنتهي — المغارة %d", depth);
    else if (game_mode == "daily")
        head = "مغارة اليوم — " + daily_key;
    else if (game_mode == "time")
        head = fmt("تحدّي الوقت — %s (%d ثانية)", head.c_str(), level_start_time);
    else if (game_mode == "dark")
        head = "الظلام — " + head;
    return fmt("%s\nاجمع %d ألماسة", head.c_str(), sim.quota);
}

std::string CaveFlow::hud_text() const {
    return fmt("الألماس: %d/%d      الوقت: %d      الأرواح: %d      النقاط: %d", sim.collected, sim.quota,
               sim.time_left, sim.lives, sim.score);
}

std::string CaveFlow::caption_text() const {
    if (!has_cave() || !cave().tutorial) return "";
    if (state != CaveState::intro && state != CaveState::play && state != CaveState::paused &&
        state != CaveState::dead)
        return "";
    // Once the door opens, the hint to go there takes the place of the lesson text.
    std::string t = (sim.unlocked && !sim.level_complete) ? std::string(DOOR_OPEN_CAPTION) : cave().lesson;
    if (_touch_ui()) t = replace_all(std::move(t), "Space + اتجاه", "زر التقاط + سهم");
    return t;
}

// ---------------------------------------------------------------- input

bool CaveFlow::key(Key k, bool pressed, bool repeat) {
    if (state == CaveState::menu) {
        if (!pressed || repeat || !env.menu) return false;
        return env.menu->handle_key(k);
    }
    if (state == CaveState::story) {
        if (!pressed || repeat) return false;
        // Returning false for other keys tells the caller that the press was not used.
        if (k != Key::ENTER && k != Key::KP_ENTER && k != Key::SPACE && k != Key::ESCAPE) return false;
        _story_input(k);
        return true;
    }
    return _play_keys(k, pressed, repeat);
}

bool CaveFlow::_play_keys(Key k, bool pressed, bool repeat) {
    if (const int d = key_dir(k); d >= 0) {
        // Directions pass on releases and repeats as well, which the input needs to know what is
        // held. Below, the grab key follows press and release, and the rest act on the first press
        // only.
        input.direction(d, pressed, repeat);
        return true;
    }
    if (k == Key::SPACE) {
        input.grab = pressed;
        return true;
    }
    if (!pressed || repeat) return false;
    switch (k) {
        case Key::TAB:
            input.suicide = true;
            break;
        case Key::M:
            env.sound->toggle_music_mute();
            break;
        case Key::Z:
            env.host->zoom_step();
            break;
        case Key::P:
            _toggle_pause();
            break;
        case Key::G:
            _shift_gear();
            break;
        case Key::ENTER:
        case Key::KP_ENTER:
            _on_enter();
            break;
        case Key::F4:
            env.host->toggle_fullscreen();
            break;
        case Key::F9:
            env.host->save_screenshot();
            break;
        case Key::ESCAPE:
            _escape();
            break;
        default:
            return false;
    }
    return true;
}

void CaveFlow::_escape() {
    // These runs did not begin at the cave menu, so Escape leaves the game instead of opening it.
    const bool leaves = is_special() || is_story_run() || (opt.developer_run() && !opt.show_menu_first);
    if (leaves)
        _exit_game();
    else
        _show_menu(level_no);
}

void CaveFlow::_menu_or_leave() {
    if (is_special())
        _exit_game();
    else
        _show_menu(level_no);
}

void CaveFlow::touch_pressed(std::string_view name) {
    if (name == "menu") {
        if (state == CaveState::play || state == CaveState::paused) _toggle_pause();
    } else if (name == "gear") {
        _shift_gear();
    } else if (const Key k = touch_key(name); k != Key::UNKNOWN) {
        key(k, true, false);
    }
}

void CaveFlow::touch_released(std::string_view name) {
    const Key k = touch_key(name);
    // Only keys that can be held need a release; the other buttons are done once pressed.
    if (k == Key::UP || k == Key::DOWN || k == Key::LEFT || k == Key::RIGHT || k == Key::SPACE)
        key(k, false, false);
}

void CaveFlow::_toggle_pause() {
    if (state == CaveState::paused) {
        state = paused_from;
        banner.clear();
        pause_panel = false;
    } else if (state == CaveState::play) {
        paused_from = CaveState::play;
        state = CaveState::paused;
        banner = "إيقاف مؤقت";
        pause_panel = true;
    }
}

void CaveFlow::_shift_gear() {
    if (!env.app_progress) return;
    const int gear = env.app_progress->shift_gear();
    // Saved at once, so the chosen speed does not depend on how the game is left.
    env.app_progress->save_to();
    env.host->gear_shifted(gear, env.app_progress->speed_name());
}

std::vector<PauseRow> CaveFlow::pause_rows() const {
    std::vector<PauseRow> rows = {PauseRow::resume};
    if (touch_visible) rows.push_back(PauseRow::arrange);
    rows.push_back(PauseRow::cave_menu);
    if (env.app_progress) rows.push_back(PauseRow::main_menu);
    return rows;
}

void CaveFlow::pause_action(PauseRow row) {
    switch (row) {
        case PauseRow::resume:
            _toggle_pause();
            break;
        case PauseRow::arrange:
            env.host->begin_arrange();
            break;
        case PauseRow::cave_menu:
            // Leaves the pause first, which clears its banner and panel, then sends Escape through
            // key(), so this row follows the same choice as the keyboard.
            _toggle_pause();
            key(Key::ESCAPE, true, false);
            break;
        case PauseRow::main_menu:
            _toggle_pause();
            _exit_game();
            break;
    }
}

void CaveFlow::arrange_changed(bool on) {
    if (on) {
        // Remembers whether the arranging began in a pause: closing it then brings the panel back,
        // while a pause made only for arranging is lifted again.
        arrange_from_pause = state == CaveState::paused;
        if (state == CaveState::play) {
            _toggle_pause();
            arrange_paused = true;
        }
        pause_panel = false;
    } else if (arrange_paused) {
        arrange_paused = false;
        // The state may have changed while arranging, so it is tested; toggling from play would
        // start a pause instead of ending one.
        if (state == CaveState::paused) _toggle_pause();
    } else if (arrange_from_pause && state == CaveState::paused) {
        pause_panel = true;
    }
}

std::string CaveFlow::touch_mode() const {
    const bool play = state == CaveState::play || state == CaveState::paused || state == CaveState::intro ||
                      state == CaveState::complete;
    return play ? "play" : "menu";
}

std::vector<std::string> CaveFlow::touch_hidden() const {
    if (touch_mode() == "play") return {};
    // The menu keeps the arrow buttons; story pages, loading, death and game over hide them too.
    if (state == CaveState::menu) return {"tab", "audio"};
    return {"tab", "audio", "up", "down", "left", "right"};
}

void CaveFlow::back_request() {
    const int64_t now = env.now_ms();
    // A second request within the gap is dropped, so one gesture reported twice does not pause and
    // then leave.
    if (now - last_back_ms < BACK_GAP_MS) return;
    switch (state) {
        // Ignored while a cave is loading, and last_back_ms is left alone, so a request right
        // after loading still counts.
        case CaveState::loading:
            return;
        case CaveState::play:
            last_back_ms = now;
            _toggle_pause();
            return;
        case CaveState::menu:
            last_back_ms = now;
            if (env.menu) env.menu->handle_key(Key::ESCAPE);
            return;
        default:
            last_back_ms = now;
            story.visible = false;
            _menu_or_leave();
            return;
    }
}

void CaveFlow::focus_lost() {
    // The test matters because _toggle_pause() would resume a game that is already paused.
    if (state == CaveState::play) _toggle_pause();
    _save_progress();
}

void CaveFlow::close_requested() {
    _save_progress();
}

}  // namespace zumro::cave
