// DigFlow: the keys, touch buttons and mouse, the upgrades, the answers to
// the descent's and the creatures' events, the lesson and guide ticks, and
// the heads-up text.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "scripts/dig_flow.h"
#include "scripts/levels.h"

namespace zumro::dig {

namespace {

// Gives one decimal place, so a world step of 1500 µs, passed in as 1.5, reads "1.5". A text
// longer than the buffer is cut at 31 characters instead of running past its end.
std::string fixed1(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string num(int v) {
    return std::to_string(v);
}

// Ties an overlay button's name to the key it stands for. "gear" has no entry because
// touch_pressed answers it before the lookup, and "dig" has none because input_dict reads it as a
// held button.
struct TouchKey {
    const char* name;
    Key key;
};
constexpr TouchKey TOUCH_KEYS[] = {
    {"up", Key::UP},    {"down", Key::DOWN},   {"left", Key::LEFT},   {"right", Key::RIGHT},
    {"ok", Key::ENTER}, {"back", Key::ESCAPE}, {"tab", Key::TAB},     {"audio", Key::O},
    {"tool", Key::Q},   {"tnt", Key::E},       {"menu", Key::ESCAPE},
};

}  // namespace

// U+2066 opens a left-to-right isolate and U+2069 closes it; the two must stay paired, or the
// isolate would run on into the rest of the line.
std::string DigFlow::iso(const std::string& s) {
    return "\u2066" + s + "\u2069";
}

// Out-of-range values take the nearest name: -1 reads as 0 and 5 as 2, so after the clamp the
// default branch stands for 2 alone.
std::string DigFlow::quality_name(int q) {
    switch (std::clamp(q, 0, 2)) {
        case 0:
            return "خفيفة";
        case 1:
            return "متوسطة";
        default:
            return "كاملة";
    }
}

std::string DigFlow::clock(double seconds) {
    const int s = std::max(0, static_cast<int>(seconds));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    return buf;
}

// The result is three signs long whatever n is, so titles keep their width: 2 gives two full stars
// and one empty one.
std::string DigFlow::stars_text(int n) {
    n = std::clamp(n, 0, 3);
    std::string out;
    for (int i = 0; i < 3; ++i) out += i < n ? "★" : "☆";
    return out;
}

// Codes of 0 or less, or beyond the set's 512 bits, read as not held. key_event applies the same
// range when storing, so neither side can index outside the set.
bool DigFlow::_held(Key k) const {
    const int i = static_cast<int>(k);
    return i > 0 && i < static_cast<int>(held.size()) && held[static_cast<size_t>(i)];
}

// The held bit follows presses, repeats and releases, while the one-off command in key() fires on
// the first press only. Holding an arrow therefore moves a menu by one row, yet keeps the digger
// walking through input_dict.
void DigFlow::key_event(Key k, bool pressed, bool repeat, bool from_device) {
    const int i = static_cast<int>(k);
    if (i > 0 && i < static_cast<int>(held.size())) held[static_cast<size_t>(i)] = pressed;
    if (pressed && !repeat) key(k, from_device);
}

// Builds the digger's input from what is held now, not from events. Keys, their letter twins and
// overlay buttons are merged first; then the dig modifier, if held, takes the directions for
// itself, and otherwise they mean walking, jumping and going down, with the mouse able to add a
// dig on top.
DigInput DigFlow::input_dict() const {
    // Overlay buttons count only while the overlay itself is in play mode, which touch_upkeep
    // sets, so a button held over a menu does not move the digger.
    const bool touch_play = env.touch && env.touch->mode() == "play";
    auto pressed = [&](Key a, Key b, const char* button) {
        return _held(a) || _held(b) || (touch_play && env.touch->is_held(button));
    };
    const bool left = pressed(Key::LEFT, Key::A, "left");
    const bool right = pressed(Key::RIGHT, Key::D, "right");
    const bool up = pressed(Key::UP, Key::W, "up");
    const bool down = pressed(Key::DOWN, Key::S, "down");
    const bool dig = _held(Key::SPACE) || (touch_play && env.touch->is_held("dig"));
    DigInput in;
    in.dig = dig;
    // With the modifier held, directions aim the dig and the early return leaves move, jump and
    // down at their defaults, so the digger aims without walking. Space + Right + Up gives dx 1,
    // dy -1, as y points down; opposite keys cancel to 0.
    if (dig) {
        in.dx = (right ? 1 : 0) - (left ? 1 : 0);
        in.dy = (down ? 1 : 0) - (up ? 1 : 0);
        return in;
    }
    in.move = (right ? 1 : 0) - (left ? 1 : 0);
    in.jump = up;
    in.down = down;
    const bool overlay_hidden = !env.touch || !env.touch->visible();
    if (!state.sandbox && overlay_hidden && mouse_left && pabo) {
        const Vec2 d = mouse_world - pabo->center();
        // Within 8 px of the digger's centre, two cells, the direction would jump about with tiny
        // mouse movements, so no dig is asked for.
        if (d.length() > 8.0) {
            const Vec2 n = d.unit_or({0, 0});
            in.dig = true;
            // The 0.38 limit is close to the sine of 22.5 degrees and splits the circle into eight
            // nearly equal directions. An offset of (30, 10) has the unit vector (0.95, 0.32) and
            // digs straight right; (30, 20) gives (0.83, 0.55) and digs diagonally down and right.
            in.dx = std::abs(n.x) < 0.38 ? 0 : (n.x > 0 ? 1 : -1);
            in.dy = std::abs(n.y) < 0.38 ? 0 : (n.y > 0 ? 1 : -1);
            in.face = n.x > 0 ? 1 : -1;
        }
    }
    return in;
}

// Works in layers: the overlay's hiding, then the function keys that act in every mode, then
// menu_key for any mode but play, and last the commands of play. A key handled in an earlier layer
// never reaches a later one.
void DigFlow::key(Key k, bool from_device) {
    // A press on a real keyboard puts the overlay away, unless touch was asked for or the platform
    // is mobile. touch_pressed passes from_device as false, so the overlay's own buttons don't
    // hide it.
    if (env.touch && !opt.touch && !env.mobile && from_device && k != Key::UNKNOWN && env.touch->visible())
        env.touch->hide();
    switch (k) {
        case Key::F9:
            env.host->save_screenshot();
            return;
        case Key::F3:
            state.show_debug = !state.show_debug;
            return;
        case Key::F4: {
            // Adding 2 modulo 3 steps one level down and wraps: 2, 1, 0, then 2 again.
            const int q = (state.quality + 2) % 3;
            set_quality(q);
            ui.flash_message("جودة الإضاءة: " + quality_name(q));
            return;
        }
        case Key::F11:
            fullscreen = !fullscreen;
            env.host->toggle_fullscreen(fullscreen);
            return;
        default:
            break;
    }
    if (state.mode != "play") {
        menu_key(k);
        return;
    }
    switch (k) {
        case Key::G:
            shift_gear();
            break;
        case Key::Q:
            if (progress->has_drill() || state.dev_mode) {
                pabo->tool = pabo->tool == Pabo::TOOL_PICK ? Pabo::TOOL_DRILL : Pabo::TOOL_PICK;
                _snd().sfx("ui_click", 0.6);
            } else {
                ui.flash_message("المثقاب يُشترى من الورشة");
            }
            break;
        case Key::E:
            // Developer runs short-circuit both tests, so neither the level's permission nor its
            // stock is consulted. Otherwise permission is checked before use_tnt, which keeps "not
            // unlocked yet" apart from "none left".
            if (!state.dev_mode && !run->tnt_allowed()) {
                ui.flash_message("الديناميت يفتح بالمستوى 2");
            } else if (state.dev_mode || run->use_tnt()) {
                const double f = pabo->facing;
                // The stick starts 16 px to the facing side and 4 px up, and takes half the
                // digger's velocity: with f = 1 and a run of 100 px/s to the right it leaves at
                // 240 px/s sideways.
                env.fx->drop_tnt(pabo->center() + Vec2{f * 16, -4}, Vec2{f * 190, -170} + pabo->vel * 0.5);
            } else {
                ui.flash_message("خلص الديناميت — ارجع للمخيم");
            }
            break;
        case Key::R:
            if (state.dev_mode) ++state.seed_v;
            new_game();
            break;
        case Key::M:
            state.muted_music = !state.muted_music;
            ui.flash_message(state.muted_music ? "الموسيقى: متوقفة" : "الموسيقى: شغّالة");
            break;
        case Key::ESCAPE:
            // The order matters: a running speed test is stopped before anything else, so the same
            // key can't quit a developer run or open the pause screen in the middle of a
            // measurement.
            if (env.speed->running())
                env.speed->stop_unfinished();
            else if (state.dev_mode)
                env.host->quit();
            else
                show_pause();
            break;
        case Key::P:
            if (!state.dev_mode) show_pause();
            break;
        default:
            // The range test relies on NUM_1 to NUM_8 having consecutive, rising values in Key.
            if (state.sandbox && k >= Key::NUM_1 && k <= Key::NUM_8) env.look->sandbox_key(k);
            break;
    }
}

// Turns a button press into the matching key. In play the four direction buttons are dropped here,
// since input_dict polls them as held; in menus they act as arrow keys.
void DigFlow::touch_pressed(const std::string& name) {
    if (name == "gear") {
        if (state.mode == "play") shift_gear();
        return;
    }
    const TouchKey* hit = nullptr;
    for (const TouchKey& t : TOUCH_KEYS)
        if (name == t.name) hit = &t;
    if (!hit) return;
    if (state.mode == "play" && (name == "up" || name == "down" || name == "left" || name == "right")) return;
    key(hit->key, false);
}

void DigFlow::arranged(const TouchOffsets& offsets) {
    if (state.dev_mode) return;
    progress->set_touch_offsets(offsets);
    save();
}

// Rearranging the overlay during play pauses the game. arrange_paused records that this method
// opened the pause, so finishing an arrangement begun from an open menu doesn't start play, and
// neither does finishing after the player has moved on to another screen.
void DigFlow::arrange_changed(bool on) {
    if (on) {
        if (state.mode == "play") {
            show_pause();
            arrange_paused = true;
        }
    } else if (arrange_paused) {
        arrange_paused = false;
        if (state.mode == "pause") resume();
    }
}

// Steps the gear in the record, then passes it to the live digger, the overlay and the save.
void DigFlow::shift_gear() {
    const int g = progress->shift_gear();
    // A game speed of 85 or more gives the full scale, 68 gives 0.8, and 51 or less stays at 0.6.
    if (pabo) pabo->speed_scale = std::clamp(progress->game_speed / 85.0, 0.6, 1.0);
    if (env.touch) env.touch->set_gear(g);
    if (!state.dev_mode) save();
    const std::string text = "جير " + num(g) + ": " + std::string(progress->speed_name());
    if (env.touch && env.touch->visible())
        env.touch->show_note(text);
    else
        ui.flash_message(text);
}

// The digger and the descent hold their own copies of the values derived from the record, so this
// must run after a purchase for it to count in the level under way. It does nothing until both
// exist.
void DigFlow::apply_upgrades() {
    if (!pabo || !run) return;
    pabo->dig_bonus = progress->dig_radius_bonus();
    pabo->dig_speed = progress->dig_speed_factor();
    // Puts the pick back in hand when the record has no drill, so a tool can't outlast the right
    // to use it.
    if (!progress->has_drill() && !state.dev_mode) pabo->tool = Pabo::TOOL_PICK;
    // Only the ceiling changes here; the air left in the current descent is not touched.
    run->air_max = progress->air_seconds();
}

void DigFlow::run_tick(double dt) {
    if (state.dev_mode) return;
    // Read before the update, so that the delivery message can name what was carried in even if
    // the update empties the bag.
    const int gold = pabo->gold, diamonds = pabo->diamonds;
    run->update(dt, *pabo, pabo->pos.x / 4.0, pabo->pos.y / 4.0);
    // Looping over a copy keeps the loop valid whatever a handler does to the run's own list.
    const std::vector<Run::Event> events = run->events;
    for (Run::Event e : events) _on_run_event(e, gold, diamonds);
}

void DigFlow::_on_run_event(Run::Event e, int gold, int diamonds) {
    switch (e) {
        case Run::BANK: {
            _snd().sfx("bank", 1.0);
            _snd().say("bank", 14);
            std::string text = "تم تسليم: " + num(gold) + " ذهب";
            if (diamonds > 0) text += " و" + num(diamonds) + " ألماس";
            ui.flash_message(text);
            break;
        }
        case Run::BAG_FULL:
            _snd().sfx("ui_fail", 0.6, 1.0, 1500);
            _snd().say("bag_full", 20);
            ui.flash_message("الحقيبة ممتلئة!");
            break;
        case Run::LOW_AIR:
            _snd().sfx("air_warning", 1.0, 1.0, 500);
            _snd().say("low_air", 20, true);
            ui.flash_message("الهواء يخلص! ارجع للمخيم");
            break;
        case Run::SUFFOCATE:
            die("نفد الهواء");
            break;
        case Run::DONE:
            _snd().sfx("level_complete", 1.0);
            // settle receives the save as a callback and so decides when the record is written. It
            // has to come before show_result, which prints both result_coins and the new total.
            result_coins = run->settle([this](Progress&) { save(); });
            show_result();
            break;
    }
}

// Moves the creatures, answers their events, then resolves contacts with the digger. The bite
// cooldown runs down first, so a contact in this tick is judged by the up-to-date value.
void DigFlow::creature_tick(double dt) {
    if (!creatures) return;
    state.invuln = std::max(0.0, state.invuln - dt);
    creatures->step(dt, pabo->center(), !run->in_camp || state.dev_mode);
    for (const CreatureEvent& e : creatures->events) {
        if (e.kind == CreatureEvent::DIED) {
            _snd().sfx("creature_death", 0.8, _u(0.9, 1.2), 80);
            env.fx->spawn_dirt(e.p, 8);
            env.fx->spawn_puff(e.p, false, 9);
        } else {
            // The maximum keeps a shorter extension from cutting a longer one: a bite at second 10
            // sets 18, and a screech at 11 would give 17, so 18 stays.
            state.tension_until = std::max(state.tension_until, _now_s() + 6.0);
            _snd().sfx("bat_screech", 0.6, _u(0.9, 1.1), 300);
        }
    }
    // During the death pause creatures still move and die, but can neither bite nor be stomped.
    if (state.dead_t > 0.0) return;
    const std::vector<CreatureContact> contacts =
        creatures->check_pabo(pabo->pos, pabo->vel, Pabo::HALF_W, Pabo::HEIGHT);
    for (const CreatureContact& k : contacts) {
        // Handled before the cooldown test, so a stomp works even right after a bite. The upward
        // speed is negative because y points down.
        if (k.kind == CreatureContact::STOMP) {
            pabo->vel.y = -380;
            _snd().sfx("stomp", 0.8);
            _snd().say("stomp", 15);
            ui.flash_message("دعستها!");
            continue;
        }
        if (state.invuln > 0.0) continue;
        // Set inside the loop, so a second biter touching the digger in the same tick is skipped
        // too.
        state.invuln = 1.3;
        int lost = 0;
        if (!state.dev_mode) {
            // The loss stops at what is in the bag: with 3 gold, 3 are lost and the message says
            // 3.
            lost = std::min(pabo->gold, 4);
            pabo->gold -= lost;
            run->air = std::max(0.0, run->air - 8.0);
        }
        // The contact holds an index into the creature list, so the list must not be reordered
        // between check_pabo and this line.
        CreatureRecord& c = creatures->list[static_cast<size_t>(k.c)];
        const double away = pabo->center().x >= c.p.x ? 1.0 : -1.0;
        pabo->vel = {260 * away, -260};
        _snd().sfx("bite", 0.9);
        _snd().say("bitten", 6);
        state.tension_until = std::max(state.tension_until, _now_s() + 8.0);
        std::string text = "عضّتك!";
        if (lost > 0) text += " ضاع " + num(lost) + " ذهب";
        ui.flash_message(text);
        if (c.t == CreatureRecord::BAT) creatures->scare(c, 1.6);
    }
}

// The id is kept in the record, so a tip shows once for each record and not once for each level.
// Nothing is saved here.
void DigFlow::tip(const std::string& id, const std::string& text, double seconds) {
    if (progress->tips.count(id)) return;
    progress->tips.insert(id);
    ui.flash_message(text, seconds);
}

// Can be called on every blocked dig: for 6 seconds after a hint, further calls do nothing.
// guide_tick counts that time down, so the hint depends on it being run.
void DigFlow::hard_rock_hint() {
    if (hard_msg_t > 0.0) return;
    hard_msg_t = 6.0;
    _snd().sfx("ui_fail", 0.4);
    if (state.dev_mode || run->tnt_allowed())
        ui.flash_message("صخر صلب! ارمِ ديناميت (E) أو اشترِ المثقاب", 2.4);
    else
        ui.flash_message("صخر صلب — المعول ما بيكسره. احفر حواليه", 2.4);
}

void DigFlow::lesson_tick(double dt) {
    if (!lesson || !lesson->active) return;
    lesson->touch = env.touch && env.touch->visible();
    lesson->update(dt, *pabo, *run);
    // Speaks a step's line once, when the step changes. The remembered step starts at -1, so step
    // 0 is spoken as well.
    if (lesson->active && lesson->step != lesson_voice_step) {
        lesson_voice_step = lesson->step;
        _snd().say(std::string(lesson->voice()), 0, true);
    }
    for (Lesson::Event e : lesson->events) {
        if (e == Lesson::STEP) {
            _snd().sfx("star_earn", 0.7);
            // Praise is left out once the lesson is closing or over, so it doesn't cover the
            // ending.
            if (lesson->active && lesson->closing <= 0.0) ui.flash_message("ممتاز!", 1.2);
        } else {
            progress->lesson_done = true;
            save();
        }
    }
}

// Marks the lesson as done just as finishing it would, which also makes show_brief switch to the
// ordinary brief for the first level.
void DigFlow::skip_lesson() {
    if (lesson) lesson->stop();
    progress->lesson_done = true;
    save();
    ui.flash_message("تخطّيت الدرس — بتلاقيه بإعدادات اللعبة إذا بدك تعيده", 1.8);
}

// The hint's timer runs on every call, but the rest only every GUIDE_EVERY seconds; in between,
// the last target stays in the state for drawing.
void DigFlow::guide_tick(double dt) {
    hard_msg_t = std::max(0.0, hard_msg_t - dt);
    guide_t -= dt;
    if (guide_t > 0.0) return;
    guide_t = GUIDE_EVERY;
    // Cleared before any return, so each path that picks no target leaves no stale arrow.
    state.guide_to.reset();
    state.guide_kind.clear();
    if (state.dev_mode || !run || state.dead_t > 0.0) return;

    if (pabo->cling_t > 0.2) {
        tip("climb", "هيك بتتسلّق: ▲ جنب الجدار أو تحت السقف", 3);
        _snd().say_hero("hero_climb", 20, 0.2);
    }
    if (state.level_index == 0 && pabo->pos.y / 4.0 > Run::UNDERGROUND_Y + 3)
        tip("underground", "تحت الأرض الهواء بينقص — راقب الشريط الأزرق", 4);

    // A running lesson owns the arrow, even when it has no target at the moment.
    if (lesson && lesson->active) {
        state.guide_to = lesson->target(*world, *pabo);
        if (state.guide_to) state.guide_kind = std::string(lesson->kind());
        return;
    }
    const DigLevel& lv = run->level;
    // Gold in the bag counts along with gold delivered: for a goal of 10, 6 banked and 4 carried
    // are enough, and the arrow turns to the camp.
    const bool gold_enough = run->banked_gold + pabo->gold >= lv.gold;
    const bool enough = gold_enough && run->banked_diamonds + pabo->diamonds >= lv.diamonds;
    if (!run->in_camp && (enough || pabo->gold >= progress->bag_capacity() || run->air_fraction() < 0.3)) {
        state.guide_to = Guide::CAMP_SIGN;
        state.guide_kind = "camp";
        return;
    }
    // Only the first two levels point at ore. Diamonds are looked for once the gold suffices, and
    // they share the "gold" kind.
    if (state.level_index <= 1 && !enough) {
        const int want = gold_enough ? World::DIAMOND : World::GOLD;
        state.guide_to = Guide::nearest(*world, pabo->center(), want);
        if (state.guide_to) state.guide_kind = "gold";
    }
}

void DigFlow::touch_upkeep() {
    if (!env.touch) return;
    DigTouch& t = *env.touch;
    const bool play = state.mode == "play";
    t.set_mode(play ? "play" : "menu");
    std::vector<std::string> hidden;
    // Hides the buttons whose keys would only be refused in key(). Developer runs, where both
    // tools work, hide none.
    if (play && !state.dev_mode && run) {
        if (!run->tnt_allowed()) hidden.push_back("tnt");
        if (!progress->has_drill()) hidden.push_back("tool");
    }
    t.set_hidden(hidden);
    ui.hint_visible = !t.visible();
    // The layout is redone only when the overlay appears or disappears, not on every call.
    if (t.visible() != touch_shown) {
        touch_shown = t.visible();
        ui.touch_mode = touch_shown;
        env.host->relayout();
    }
}

// One of three sources fills the text, in this order: a running speed test, a developer run, the
// descent. With none of them the earlier text stays.
void DigFlow::update_hud() {
    const bool play = state.mode == "play";
    if (env.speed->running()) {
        ui.set_air(1, 0, false, env.now_ms());
        ui.set_goal(0, 0, 1, "", false);
        ui.set_hud(env.speed->hud_line());
    } else if (state.dev_mode) {
        ui.set_air(1, 0, false, env.now_ms());
        ui.set_goal(0, 0, 1, "", false);
        const double step_ms = world ? static_cast<double>(world->last_step_us) / 1000.0 : 0.0;
        ui.set_hud(iso("FPS: " + num(static_cast<int>(fps))) +
                   "     محاكاة: " + iso(fixed1(step_ms) + " ms") + "     العمق: " + num(depth_m()) +
                   " م     ألماس: " + num(pabo ? pabo->diamonds : 0) +
                   "     ذهب: " + num(pabo ? pabo->gold : 0));
    } else if (run && pabo) {
        const DigLevel& lv = run->level;
        std::string first = "العمق: " + num(depth_m()) + " م      الوقت: " + iso(clock(run->time)) + "      ";
        if (run->tnt_allowed()) first += "ديناميت: " + num(run->tnt) + "      ";
        first += pabo->tool == Pabo::TOOL_DRILL ? "مثقاب" : "معول";
        if (state.show_debug) {
            const double step_ms = static_cast<double>(world->last_step_us) / 1000.0;
            first += "      " + iso("FPS " + num(static_cast<int>(fps)) + "  sim " + fixed1(step_ms) + " ms");
        }
        std::string second =
            "الحقيبة: " + iso(num(pabo->gold) + "/" + num(progress->bag_capacity())) + " ذهب";
        if (pabo->diamonds > 0) second += " + " + num(pabo->diamonds) + " ألماس";
        second += "      المسلَّم: " + iso(num(run->banked_gold) + "/" + num(lv.gold)) + " ذهب";
        if (lv.diamonds > 0)
            second += " و " + iso(num(run->banked_diamonds) + "/" + num(lv.diamonds)) + " ألماس";
        ui.set_hud(first + "\n" + second);
        ui.set_air(run->air_fraction(), run->air, play, env.now_ms());
        std::string goal = "الذهب: " + iso(num(run->banked_gold) + " / " + num(lv.gold));
        if (pabo->gold > 0) goal += "  (" + iso("+" + num(pabo->gold)) + " بالحقيبة)";
        if (lv.diamonds > 0) goal += "  •  ألماس " + iso(num(run->banked_diamonds) + "/" + num(lv.diamonds));
        ui.set_goal(run->banked_gold, pabo->gold, lv.gold, goal, play);
    }
    if (lesson && lesson->active && play && !state.dev_mode)
        ui.set_lesson(lesson->counter(), std::string(lesson->text()));
    else
        ui.set_lesson("", "");
    // A one-time message: it is cleared once shown, or it would flash again on each call.
    if (!state.score_msg.empty()) {
        ui.flash_message(state.score_msg);
        state.score_msg.clear();
    }
}

}  // namespace zumro::dig
