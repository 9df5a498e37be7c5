/*
 * Drives a dig level from its options to play and back to the menus. start() settles the record,
 * quality and level, then new_game() generates a world in place or on the pool, and
 * new_game_finish() installs it with a new digger, rocks and creatures. tick() advances the
 * simulation only in "play" mode; frame() polls the generation job and does the per-frame upkeep.
 * start() comes first, since it sets the progress pointer and attaches the helpers that the rest
 * calls.
 */
#include "scripts/dig_flow.h"

#include <algorithm>
#include <cmath>

#include "scripts/levels.h"

namespace zumro::dig {

namespace {

// Hazards in the order they are tested after the digger's step, with the
// message of each death.
struct HazardRow {
    Pabo::Hazard h;
    const char* message;
};
constexpr HazardRow HAZARDS[] = {
    {Pabo::LAVA, "احترقت بالحمم"}, {Pabo::CRUSH, "سحقك الانهيار"}, {Pabo::BURIED, "دفنك الرمل"},
    {Pabo::FIRE, "احترقت بالغاز"}, {Pabo::DROWNED, "غرقت"},        {Pabo::GAS, "اختنقت بالغاز"},
};

// The ground row of a column: the first solid cell from the top, or the
// last row searched.
int ground_row(const World& w, int column) {
    // The last row itself is not tested, so a column open all the way down still returns
    // SPAWN_LAST_ROW.
    int y = 0;
    while (y < DigFlow::SPAWN_LAST_ROW && !World::is_solid(w.get_cell(column, y))) ++y;
    return y;
}

}  // namespace

// Each missing helper is replaced by a default object the flow owns, so later code calls sound,
// fx, speed, look and host without null tests. The pool, the generator and the shell's progress
// stay optional and are tested where they are used.
DigFlow::DigFlow(Env e) : env(std::move(e)) {
    if (!env.sound) env.sound = (_no_sound = std::make_unique<DigSound>()).get();
    if (!env.fx) env.fx = (_no_fx = std::make_unique<DigFx>()).get();
    if (!env.speed) env.speed = (_no_speed = std::make_unique<DigSpeed>()).get();
    if (!env.look) env.look = (_no_look = std::make_unique<DigLook>()).get();
    if (!env.host) env.host = (_no_host = std::make_unique<DigHost>()).get();
    if (!env.now_ms) env.now_ms = [] { return int64_t{0}; };
}

DigFlow::~DigFlow() {
    // A generation still running owns its world until it ends.
    if (env.pool && !gen_task.is_empty()) env.pool->wait(gen_task);
}

double DigFlow::_now_s() const {
    return static_cast<double>(env.now_ms()) / 1000.0;
}

void DigFlow::start(DigOptions options) {
    opt = std::move(options);
    state.dev_mode = opt.dev();
    state.sandbox = opt.sandbox;
    state.autostart = opt.autostart;
    creatures_on = opt.creatures;

    // A shell's record is used as it stands and is not loaded here. A fresh or dev start skips the
    // load and leaves record_from_save alone; without that flag save() writes nothing.
    if (env.shell_progress) {
        progress = env.shell_progress;
        record_from_save = true;
    } else {
        own_progress = Progress(env.save_path);
        progress = &own_progress;
        if (!opt.fresh && !state.dev_mode) {
            own_progress.load_from();
            record_from_save = true;
        }
    }

    // Later sources win: the saved quality, then 1 on a mobile device with no save, then the
    // explicit option, which also sets the lock.
    state.quality = std::clamp(progress->quality, 0, 2);
    if (env.mobile && !progress->has_save) state.quality = 1;
    if (opt.quality) {
        state.quality = *opt.quality;
        state.quality_locked = true;
    }

    state.level_index = opt.level_index() ? *opt.level_index() : std::clamp(progress->level, 0, 4);
    // A story level of 0 or more overrides both the option and the saved level.
    if (env.story_level >= 0) state.level_index = std::clamp(env.story_level, 0, 4);

    ui.set_hint(HELP_LINE);
    for (const char* bus : BUSES) {
        auto it = progress->audio_volumes.find(bus);
        if (it != progress->audio_volumes.end()) _snd().set_volume(bus, it->second);
    }
    // The helpers attach before new_game() because an instant generation installs the world inside
    // that call, and the install already uses look and speed.
    env.sound->attach(*this);
    env.fx->attach(*this);
    env.speed->attach(*this);
    env.look->attach(*this);
    new_game();
}

bool DigFlow::instant() const {
    return (state.dev_mode && !env.speed->running()) || env.headless || !env.pool;
}

void DigFlow::generate_job(World& w, int64_t seed, const std::optional<WorldOptions>& options) {
    if (options)
        w.generate(seed, *options);
    else
        w.generate(seed);
}

void DigFlow::new_game() {
    // A running job writes into pending_world, so a second request is dropped rather than
    // replacing that world under it.
    if (state.loading) return;
    auto w = std::make_unique<World>();
    w->setup(DigSceneState::GW, DigSceneState::GH);
    // Dev mode keeps the state's seed and passes no options; otherwise both come from the level.
    int64_t seed = state.seed_v;
    std::optional<WorldOptions> options;
    if (!state.dev_mode) {
        seed = Levels::get_level(state.level_index).seed;
        options = Levels::world_options(state.level_index);
    }
    auto make = env.generate ? env.generate : generate_job;
    if (instant()) {
        make(*w, seed, options);
        new_game_finish(std::move(w));
        return;
    }
    state.loading = true;
    state.mode = "loading";
    pending_world = std::move(w);
    ui.show_panel(LOADING_TITLE, LOADING_BODY, {}, -1, "");
    // The job gets a bare pointer while pending_world keeps ownership; frame() moves the world out
    // only after waiting for the task.
    World* target = pending_world.get();
    gen_task = env.pool->add_task([make, target, seed, options] { make(*target, seed, options); });
}

void DigFlow::new_game_finish(std::unique_ptr<World> w) {
    ui.hide_panel();
    world = std::move(w);
    world->set_pool(env.pool);

    run = std::make_unique<Run>();
    run->start(*progress, state.level_index);

    // The digger holds a pointer to the rocks' bodies, so the old one goes before the old rocks
    // and the new one is built after the new rocks.
    pabo.reset();
    rocks = std::make_unique<Rocks>(world.get(), env.body_seed++);
    pabo = std::make_unique<Pabo>(world.get(), &rocks->bodies);
    // A game speed of 85 or more gives full scale; 68 gives 0.8, and 42.5 would give 0.5 but is
    // raised to 0.6.
    pabo->speed_scale = std::clamp(progress->game_speed / 85.0, 0.6, 1.0);
    if (opt.face_left) pabo->facing = -1;

    creatures = std::make_unique<Creatures>(world.get());
    creatures->camp_rect = {0, 0, 328, 304};
    state.invuln = 0.0;
    if (!state.dev_mode || creatures_on)
        creatures->populate(Levels::creature_counts(state.level_index),
                            Levels::get_level(state.level_index).seed);

    const int sy = ground_row(*world, SPAWN_COLUMN);
    // A cell is 4 px, so the feet start 1 px above the ground row: row 76 gives y = 303.
    state.spawn_pos = {160.0, 4.0 * sy - 1.0};
    pabo->pos = state.spawn_pos;
    pabo->vel = {};
    state.pabo_prev = {};

    for (int column : {100, 128, 160}) {
        const int gy = ground_row(*world, column);
        rocks->add_rock({4.0 * column, 4.0 * (gy - 10)}, 22);
    }
    env.look->scatter_rocks(14);

    state.particles.clear();
    state.dead_t = 0.0;
    state.score_msg.clear();

    apply_upgrades();
    state.ambient = state.dev_mode ? 0.09 : Levels::ambient(state.level_index);

    lesson.reset();
    lesson_voice_step = -1;
    state.guide_to.reset();
    state.guide_kind.clear();
    guide_t = 0.0;
    hard_msg_t = 0.0;
    if (!state.dev_mode && state.level_index == 0 && !progress->lesson_done) {
        lesson.emplace();
        lesson->begin(*pabo);
        // The option counts steps from 1: 3 selects step 2, anything above 4 stops at step 3, and
        // 1 or less keeps the step begin() left.
        if (opt.lesson_step > 1) lesson->step = std::min(opt.lesson_step - 1, 3);
    }

    // The pocket is centred 4 cells above the requested cell, and the digger is moved there after
    // the normal placement; spawn_pos keeps the camp point.
    if (opt.at) {
        world->carve(opt.at->x, opt.at->y - 4, 7, World::DIG_PICK);
        pabo->pos = {4.0 * opt.at->x, 4.0 * opt.at->y};
    }
    _apply_first_screen();
    env.speed->installed();
}

// The first matching case wins: dev mode, autostart, a waiting speed result, a restart, then the
// brief. The restart flag is used up here, so it skips the brief once.
void DigFlow::_apply_first_screen() {
    if (state.dev_mode) {
        state.mode = "play";
        ui.hide_panel();
        if (opt.shop) {
            show_shop(false);
        } else if (opt.result) {
            run->banked_gold = 24;
            run->banked_diamonds = 1;
            run->time = 190;
            result_coins = 300;
            show_result();
        }
    } else if (state.autostart) {
        state.mode = "play";
    } else if (env.speed->take_result()) {
        env.speed->show_result();
    } else if (state.restart_to_play) {
        state.restart_to_play = false;
        state.mode = "play";
    } else {
        show_brief();
    }
}

// Stages are keyed to the tick count t, not to seconds, and t advances only in play. The gas case
// carves at 2, moves the digger at 4, fills at 30 and adds the charge at 130, each step needing
// the one before.
void DigFlow::_scenario(int64_t t) {
    World& w = *world;
    if (opt.rain && t < 600 && t % 2 == 0) {
        for (int x = 60; x <= 99; ++x) w.set_cell(x, 3, World::SAND);
        for (int x = 120; x <= 149; ++x) w.set_cell(x, 3, World::WATER);
    }
    if (opt.collapse && t == 40)
        for (int x = 90; x <= 135; x += 5) w.carve(x, 104, 8, World::DIG_BLAST);
    if (opt.blast && t == 20) {
        rocks->add_rock({4.0 * 135, 4.0 * 2}, 28);
        rocks->add_tnt({4.0 * 100, 4.0 * 55}, {}, 1.0);
        rocks->add_tnt({4.0 * 106, 4.0 * 55}, {}, 4.0);
        rocks->add_rock({4.0 * 112, 4.0 * 56}, 12);
    }
    if (opt.gas) {
        if (t == 2)
            for (int x = 102; x <= 114; x += 3) w.carve(x, 132, 5, World::DIG_PICK);
        if (t == 4) pabo->pos = {416, 547};
        if (t == 30)
            for (int y = 122; y <= 128; ++y)
                for (int x = 96; x <= 121; ++x)
                    if (w.get_cell(x, y) == World::AIR) w.set_cell(x, y, World::GAS);
        if (t == 130) rocks->add_tnt({4.0 * 116, 4.0 * 133}, {}, 0.3);
    }
    // Bedrock is left in place while the room is cleared. In the ore block a cell is gold when x +
    // y divides by 3, so one in three is gold and the others are diamond.
    if (opt.pabo && t == 3) {
        const int X = opt.pabo->x, Y = opt.pabo->y;
        for (int y = Y - 8; y <= Y; ++y)
            for (int x = X - 6; x <= X + 6; ++x)
                if (w.get_cell(x, y) != World::BEDROCK) w.set_cell(x, y, World::AIR);
        for (int y = Y - 6; y <= Y - 2; ++y)
            for (int x = X + 8; x <= X + 19; ++x)
                w.set_cell(x, y, (x + y) % 3 == 0 ? World::GOLD : World::DIAMOND);
        pabo->pos = {4.0 * X, 4.0 * Y};
    }
}

void DigFlow::die(const std::string& message) {
    env.fx->die(message);
}

void DigFlow::tick(double dt) {
    if (!world || state.mode != "play") return;
    state.anim += dt;
    const DigInput in = env.speed->bench() ? env.speed->bench_input() : input_dict();
    if (env.speed->bench()) env.speed->bench_upkeep();
    _scenario(state.scenario_tick);
    ++state.scenario_tick;
    if (state.sandbox) env.look->sandbox(mouse_world, mouse_left, mouse_right);

    // While the digger is dead, the run, creatures, lesson and guide stand still, but the world,
    // boulders and particles below keep moving until the countdown ends in a respawn.
    if (state.dead_t > 0.0) {
        state.dead_t -= dt;
        if (state.dead_t <= 0.0) {
            state.dead_t = 0.0;
            env.fx->respawn();
        }
    } else {
        state.pabo_prev = pabo->pos;
        pabo->step(dt, in);
        for (Pabo::Event e : pabo->events) env.fx->on_pabo_event(e);
        state.dig_held = pabo->digging_t > 0.0;
        for (const HazardRow& r : HAZARDS) {
            if (pabo->hazard == r.h) {
                die(r.message);
                break;
            }
        }
        // dead_t is read again after the hazards and after the creatures, so a death within this
        // tick ends the digger's part of it at once.
        if (state.dead_t <= 0.0) {
            run_tick(dt);
            creature_tick(dt);
            if (state.dead_t <= 0.0) {
                env.sound->footsteps(dt);
                lesson_tick(dt);
                guide_tick(dt);
            }
        }
    }
    world->step();
    env.fx->world_reactions();
    env.fx->step_boulders(dt);
    // The burns are cleared only after the reactions and the boulders have had their turn with
    // them.
    world->burns.clear();
    env.fx->step_particles(dt);
    // Both fade linearly and stop at 0: a shake of 1.2 lasts half a second, a flash of 1 a
    // quarter.
    state.shake = std::max(0.0, state.shake - 2.4 * dt);
    state.flash = std::max(0.0, state.flash - 4.0 * dt);
}

void DigFlow::frame(double delta) {
    if (state.loading) {
        if (gen_task.is_done()) {
            env.pool->wait(gen_task);
            // An emptied task keeps the destructor from waiting on it again, and with loading off
            // new_game() is accepted once more.
            gen_task = {};
            state.loading = false;
            new_game_finish(std::move(pending_world));
        }
        return;
    }
    if (!world) return;
    ++state.frame;
    // A true result means the benchmark took the frame, so the sound, touch, HUD and screenshot
    // work below is skipped.
    if (env.speed->bench_frame(delta)) return;
    env.sound->frame(delta);
    touch_upkeep();
    env.speed->watch_quality(delta);
    ui.update(delta);
    update_hud();
    // Loading frames return before the counter moves, so shot_frame counts from the installed
    // world and matches a single frame.
    if (!opt.shot_path.empty() && state.frame == opt.shot_frame) env.host->capture_shot(opt.shot_path);
}

bool DigFlow::save() {
    if (!record_from_save) return false;
    return progress->save_to().ok;
}

void DigFlow::back_request() {
    if (!world) return;
    const double now = static_cast<double>(env.now_ms());
    // Only an accepted press moves last_back_ms, so repeats inside the gap do not extend it.
    if (now - last_back_ms < BACK_GAP_MS) return;
    last_back_ms = now;
    if (env.speed->running()) {
        env.speed->stop_unfinished();
        return;
    }
    if (state.mode == "loading") return;
    if (state.mode == "play")
        show_pause();
    else if (state.mode == "brief")
        arm_exit();
    else
        menu_key(Key::ESCAPE);
}

void DigFlow::focus_lost() {
    if (!world) return;
    // Dev, benchmark and screenshot runs carry on without focus.
    if (state.mode == "play" && !state.dev_mode && !env.speed->bench() && opt.shot_path.empty()) {
        show_pause();
        save();
    }
}

void DigFlow::close_requested() {
    if (!world) return;
    if (!state.dev_mode) save();
}

void DigFlow::exit_game() {
    if (!state.dev_mode) save();
    // Held input is dropped so that no key or button stays down after leaving.
    held.reset();
    mouse_left = mouse_right = false;
    if (has_shell()) {
        env.sound->stop_voice();
        env.sound->ambience_off();
    }
    env.host->leave();
}

int DigFlow::depth_m() const {
    if (!pabo) return 0;
    const int row = cell_of(pabo->pos.y);
    // Four rows make a metre and fractions are cut: 10 rows below the surface gives 2, and above
    // it gives 0.
    return std::max(0, row - SURFACE_ROW) / 4;
}

}  // namespace zumro::dig
