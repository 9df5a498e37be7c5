// DigFlow: the screens between descents and during a pause (brief, result,
// workshop, pause, sound levels) and the keys that work on them.
#include <algorithm>
#include <cmath>

#include "scripts/dig_flow.h"
#include "scripts/levels.h"

namespace zumro::dig {

namespace {

std::string num(int v) {
    return std::to_string(v);
}

// The keypad's Enter and Space confirm as well, so no menu can use Space for something else.
bool is_accept(Key k) {
    return k == Key::ENTER || k == Key::KP_ENTER || k == Key::SPACE;
}

struct PauseTitle {
    const char* id;
    const char* title;
};
// The table's order is the order of the rows. The id is what pause_key acts on and the title is
// only shown, so a new row needs an entry here and a branch there.
constexpr PauseTitle PAUSE_TITLES[] = {
    {"resume", "متابعة"},
    {"skip", "تخطّي الدرس"},
    {"shop", "الورشة (من المخيم فقط)"},
    {"audio", "الصوت"},
    {"quality", "جودة الإضاءة"},
    {"speed", "اختبار السرعة (حوالي دقيقة)"},
    {"restart", "إعادة المستوى من أوله"},
    {"exit", "خروج من اللعبة"},
};

// One and a half times the goal, rounded up: 10 gives 15 and 7 gives 11. It only feeds the texts
// of the brief and the result; run->bonus_done decides the star, so the two rules have to agree.
int treasure_goal(const DigLevel& lv) {
    return static_cast<int>(std::ceil(1.5 * lv.gold));
}

}  // namespace

std::string DigFlow::_brief_body() const {
    return std::string(Levels::SPEAKER) + ": " + std::string(Levels::get_level(state.level_index).intro);
}

// Shows the level's goal before a descent. voice is false on the way back from the sound screen,
// so the introduction isn't spoken twice.
void DigFlow::show_brief(bool voice) {
    state.mode = "brief";
    // Voice ids count levels from 1, so level_index 0 asks for "l1_intro".
    if (voice) _snd().say("l" + num(state.level_index + 1) + "_intro", 0, true);
    const int i = state.level_index;
    const DigLevel& lv = Levels::get_level(i);
    const std::string title =
        "المستوى " + num(i + 1) + ": " + std::string(lv.name) + "   " + stars_text(progress->level_stars(i));
    std::vector<std::string> rows;
    // Until the lesson is done, the first level lists three steps and the gold to deliver in place
    // of the stars and the kit.
    if (i == 0 && !progress->lesson_done) {
        const bool touch = env.touch && env.touch->visible();
        rows.push_back(std::string("١ -  احفر: ") +
                       (touch ? "اضغط ▼ أو ادفع نحو الأرض" : "ادفع نحو الأرض أو اضغط ▼"));
        rows.push_back("٢ -  اجمع الذهب: لمعة صفراء بالتراب (السهم يدلّك)");
        rows.push_back("٣ -  ارجع للمخيم لتسلّم الذهب وتعبّي هواءك");
        rows.push_back("المطلوب: سلّم " + num(lv.gold) + " ذهب");
    } else {
        if (!lv.news.empty()) rows.push_back("★ " + std::string(lv.news));
        std::string goal = "المطلوب تسليمه للمخيم: " + num(lv.gold) + " ذهب";
        if (lv.diamonds > 0) goal += " و " + num(lv.diamonds) + " ألماس";
        rows.push_back(goal);
        rows.push_back("نجمة المهمة: " + Levels::mission_text(i));
        rows.push_back("نجمة الكنز: سلّم " + num(treasure_goal(lv)) + " ذهب أو أكثر");
        std::string kit = "هواؤك " + num(static_cast<int>(progress->air_seconds())) +
                          " ثانية • حقيبتك تتسع " + num(progress->bag_capacity());
        if (lv.tnt) kit += " • ديناميت " + num(progress->tnt_stock());
        rows.push_back(kit);
    }
    // The -1 stands where the workshop and the pause screen pass their selected row: this panel
    // has nothing to select.
    ui.show_panel(title, _brief_body(), rows, -1, "Enter: ابدأ   •   Tab: الورشة   •   O: الصوت");
}

// Needs a finished, settled run. The workshop's Escape can open it again, which is why the coins
// earned are read from the result_coins member and not worked out here.
void DigFlow::show_result() {
    state.mode = "result";
    const int i = state.level_index;
    const std::string outro = "l" + num(i + 1) + "_outro";
    // Falls back to the general line when this level has no recorded ending of its own.
    _snd().say(_snd().has_voice(outro) ? outro : "level_done", 0, true);
    // Without the goal met no stars are shown, whatever stars() would count.
    const int stars = run->goal_met() ? run->stars() : 0;
    if (stars == 3) _snd().say_queue("three_stars");
    if (i == Levels::count() - 1) _snd().say_queue("game_complete");
    const DigLevel& lv = run->level;
    std::vector<std::string> rows;
    rows.push_back("الذهب المسلَّم: " + num(run->banked_gold) + " من " + num(lv.gold));
    if (lv.diamonds > 0)
        rows.push_back("الألماس المسلَّم: " + num(run->banked_diamonds) + " من " + num(lv.diamonds));
    rows.push_back("الوقت: " + iso(clock(run->time)) + "      عدد مرات الموت: " + num(run->deaths));
    rows.push_back(std::string(run->mission_done() ? "✔" : "✘") + " نجمة المهمة: " + Levels::mission_text(i));
    rows.push_back(std::string(run->bonus_done() ? "✔" : "✘") + " نجمة الكنز: سلّم " + num(treasure_goal(lv)) +
                   " ذهب أو أكثر");
    rows.push_back("العملات: " + iso("+" + num(result_coins)) + "   (المجموع " +
                   num(static_cast<int>(progress->coins)) + ")");
    ui.show_panel("اكتمل المستوى " + num(i + 1) + "!   " + stars_text(stars),
                  std::string(Levels::SPEAKER) + ": " + std::string(lv.outro), rows, -1, "Enter: الورشة");
}

// from_play is remembered because it decides where Escape leads: back to the pause screen, or to
// the result or brief.
void DigFlow::show_shop(bool from_play) {
    state.mode = "shop";
    _snd().say("shop_welcome", 45, true);
    shop_from_play = from_play;
    shop_level = state.level_index;
    // After a finished level the next one is offered, held at the last: with 10 levels, index 9
    // stays 9.
    if (!from_play && run && run->finished) shop_level = std::min(state.level_index + 1, Levels::count() - 1);
    // If the offered level is still locked, the current one is offered instead.
    if (!progress->is_unlocked(shop_level)) shop_level = state.level_index;
    refresh_shop();
}

// Rebuilds the whole panel from the record and the two selections, so it can be called after any
// change. The upgrades come first and the level row last, at index ORDER.size().
void DigFlow::refresh_shop() {
    std::vector<std::string> rows;
    for (std::string_view id : Progress::ORDER) {
        // The result of find is used unchecked, so each id in ORDER must have a row in UPGRADES.
        const DigUpgradeRow& row = Progress::UPGRADES.find(id)->second;
        // An upgrade never bought has no entry in the record and counts as level 0.
        const auto it = progress->upgrades.find(std::string(id));
        const int level = it == progress->upgrades.end() ? 0 : it->second;
        const int cost = progress->next_cost(id);
        // A negative next cost means there is nothing left to buy, so the row says so instead of
        // giving a price.
        rows.push_back(std::string(row.name) + " — مستوى " + num(level) + " من " +
                       num(static_cast<int>(row.costs.size())) + " — " +
                       (cost >= 0 ? "السعر " + num(cost) : std::string("أعلى مستوى")));
    }
    const DigLevel& lv = Levels::get_level(shop_level);
    rows.push_back("المستوى " + num(shop_level + 1) + ": " + std::string(lv.name) + "   " +
                   stars_text(progress->level_stars(shop_level)) +
                   (progress->is_unlocked(shop_level) ? "" : "   (مقفل)"));
    std::string body = "عملاتك: " + num(static_cast<int>(progress->coins)) +
                       "      نجومك: " + num(progress->total_stars()) + "\n\n";
    if (shop_sel < static_cast<int>(Progress::ORDER.size()))
        body +=
            std::string(Progress::UPGRADES.find(Progress::ORDER[static_cast<size_t>(shop_sel)])->second.desc);
    else
        body += "اختر المستوى بالأسهم يمين ويسار، ثم «موافق» للنزول";
    ui.show_panel("الورشة", body, rows, shop_sel,
                  "↑↓ اختيار   •   Enter: شراء / ابدأ   •   ←→ تغيير المستوى   •   O: الصوت   •   Esc: رجوع");
}

// The skip row exists only while a lesson is active, so a row's number isn't fixed: row 1 is
// "skip" during a lesson and "shop" otherwise. Code that acts on a row must go through its id.
std::vector<std::string> DigFlow::pause_ids() const {
    std::vector<std::string> ids;
    for (const PauseTitle& t : PAUSE_TITLES) {
        if (std::string_view(t.id) == "skip" && !(lesson && lesson->active)) continue;
        ids.emplace_back(t.id);
    }
    return ids;
}

std::string DigFlow::pause_row_text(int i) const {
    const std::vector<std::string> ids = pause_ids();
    if (i < 0 || i >= static_cast<int>(ids.size())) return {};
    const std::string& id = ids[static_cast<size_t>(i)];
    // With a shell, leaving leads to its main menu, so the row has another title than in a
    // stand-alone run.
    if (id == "exit" && has_shell()) return "القائمة الرئيسية";
    for (const PauseTitle& t : PAUSE_TITLES) {
        if (id != t.id) continue;
        std::string text = t.title;
        if (id == "quality") text += ": " + quality_name(state.quality) + "   (◀ ▶)";
        return text;
    }
    return {};
}

// Both opens the screen and redraws it. The selection goes back to the top only when coming from
// play, so a redraw or a return from the sound screen keeps the row.
void DigFlow::show_pause() {
    if (state.mode == "play") pause_sel = 0;
    state.mode = "pause";
    const int n = static_cast<int>(pause_ids().size());
    // The list may have become shorter since the selection was made, as when a lesson has ended.
    pause_sel = std::clamp(pause_sel, 0, n - 1);
    std::vector<std::string> rows;
    for (int i = 0; i < n; ++i) rows.push_back(pause_row_text(i));
    std::string body = "اللعبة متوقفة.";
    if (!state.dev_mode && run && pabo) {
        body += "\nالهواء: " + num(static_cast<int>(run->air)) +
                " ثانية   •   في الحقيبة: " + num(pabo->gold) + " ذهب";
        body += run->in_camp ? "\nالورشة متاحة لأنك في المخيم." : "\nارجع للمخيم لتفتح الورشة.";
    }
    ui.show_panel("متوقف مؤقتاً", body, rows, pause_sel, "↑↓ اختيار   •   Enter   •   Esc أو رجوع: متابعة");
}

void DigFlow::resume() {
    state.mode = "play";
    ui.hide_panel();
}

void DigFlow::_audio_rows() {
    std::vector<std::string> rows;
    for (size_t b = 0; b < BUSES.size(); ++b) {
        // Rounded, not truncated: steps of 0.1 are not exact in binary, and a volume of 0.6999
        // should still fill seven of the ten blocks.
        const int n = std::clamp(static_cast<int>(std::lround(_snd().volume(BUSES[b]) * 10)), 0, 10);
        std::string bar;
        for (int i = 0; i < 10; ++i) bar += i < n ? "█" : "░";
        rows.push_back(std::string(BUS_TITLES[b]) + "   " + bar + "  " + iso(num(n) + "/10"));
    }
    ui.show_panel("الصوت", "اضبط مستوى كل صوت بالأسهم يمين ويسار.", rows, audio_sel,
                  "↑↓ اختيار   •   ←→ مستوى الصوت   •   Enter أو Esc: رجوع");
}

// from names the screen to go back to; menu_key knows "shop" and "pause" and takes anything else
// as the brief.
void DigFlow::show_audio(const std::string& from) {
    audio_from = from;
    state.mode = "audio";
    _audio_rows();
}

// Each way of choosing the quality by hand ends here, so each one sets the lock, updates the
// record and asks for a save. The clamp lets callers pass one step too far.
void DigFlow::set_quality(int q) {
    state.quality = std::clamp(q, 0, 2);
    state.quality_locked = true;
    progress->quality = state.quality;
    save();
}

// Branches that leave the screen return at once; the others fall through to the redraw at the end,
// which shows the new selection or quality.
void DigFlow::pause_key(Key k, bool accept) {
    const std::vector<std::string> ids = pause_ids();
    const int n = static_cast<int>(ids.size());
    pause_sel = std::clamp(pause_sel, 0, n - 1);
    const std::string id = ids[static_cast<size_t>(pause_sel)];
    if (k == Key::ESCAPE || k == Key::P) {
        resume();
        return;
    }
    if (k == Key::UP || k == Key::DOWN) {
        // Going up adds n - 1 instead of subtracting 1, so the remainder can't be negative: with 7
        // rows, up from row 0 gives 6.
        pause_sel = (pause_sel + (k == Key::UP ? n - 1 : 1)) % n;
    } else if ((k == Key::LEFT || k == Key::RIGHT) && id == "quality") {
        // The arrows stop at both ends, while Enter below wraps from the highest quality to the
        // lowest.
        set_quality(state.quality + (k == Key::LEFT ? -1 : 1));
    } else if (accept) {
        if (id == "resume") {
            resume();
            return;
        }
        if (id == "skip") {
            skip_lesson();
            resume();
            return;
        }
        if (id == "shop") {
            // Buying needs the camp, except in developer runs. A refusal keeps the pause screen
            // open with a message.
            if ((run && run->in_camp) || state.dev_mode) {
                show_shop(true);
                return;
            }
            ui.flash_message("ارجع للمخيم أولاً");
        } else if (id == "audio") {
            show_audio("pause");
            return;
        } else if (id == "quality") {
            set_quality((state.quality + 1) % 3);
        } else if (id == "speed") {
            _snd().stop_voice();
            env.speed->start();
            // Starting the test may change the mode; redrawing the pause screen then would cover
            // what the test has put up.
            if (state.mode != "pause") return;
        } else if (id == "restart") {
            _snd().stop_voice();
            ui.hide_panel();
            // Set before new_game, so the request is already in the state when the level is made
            // again.
            state.restart_to_play = true;
            new_game();
            return;
        } else if (id == "exit") {
            exit_game();
            return;
        }
    }
    if (state.mode == "pause") show_pause();
}

// Buys the selected upgrade or, on the last row, starts the chosen level. It draws nothing itself:
// menu_key refreshes the panel if the mode is still "shop".
void DigFlow::_shop_accept() {
    const int rows = static_cast<int>(Progress::ORDER.size());
    if (shop_sel < rows) {
        const std::string_view id = Progress::ORDER[static_cast<size_t>(shop_sel)];
        if (progress->buy(id)) {
            _snd().sfx("buy", 1.0);
            _snd().say("shop_buy", 0, true);
            // The purchase is saved, then handed to the live digger, so one made in the middle of
            // a descent works at once.
            save();
            apply_upgrades();
        } else {
            // Tells the two refusals apart: a price still exists, so coins are short, or the top
            // level is reached.
            const bool price_left = progress->next_cost(id) >= 0;
            _snd().sfx("ui_fail", 0.5);
            _snd().say(price_left ? "shop_poor" : "shop_max", 4, true);
            ui.flash_message(price_left ? "ما تكفي العملات" : "هذا أعلى مستوى");
        }
        return;
    }
    if (progress->is_unlocked(shop_level)) {
        // The scene's level and the record's are set together and saved before new_game, so the
        // choice is stored ahead of the generation.
        state.level_index = shop_level;
        progress->level = shop_level;
        save();
        ui.hide_panel();
        new_game();
    } else {
        _snd().sfx("ui_fail", 0.5);
        ui.flash_message("خلّص المستوى السابق أولاً (نجمة واحدة)");
    }
}

void DigFlow::menu_key(Key k) {
    const bool accept = is_accept(k);
    // A reference, not a copy: it changes as soon as a handler changes the mode. The else-if chain
    // has picked its branch by then, but a separate test of m further down would see the new mode.
    const std::string& m = state.mode;
    // Every key is dropped while a world is being generated, which keeps the player from leaving
    // the scene under the running task.
    if (m == "loading") return;
    if (m == "brief") {
        if (accept) {
            state.mode = "play";
            _snd().stop_voice();
            ui.hide_panel();
        } else if (k == Key::O) {
            show_audio("brief");
        } else if (k == Key::TAB) {
            show_shop(false);
        } else if (k == Key::ESCAPE) {
            arm_exit();
        }
    } else if (m == "result") {
        if (accept || k == Key::ESCAPE) {
            // A story level hands control back to its caller; any other goes on to the workshop.
            if (env.story_done) {
                _snd().stop_voice();
                env.story_done();
            } else {
                show_shop(false);
            }
        }
    } else if (m == "pause") {
        pause_key(k, accept);
    } else if (m == "speed") {
        if (accept || k == Key::ESCAPE) show_brief();
    } else if (m == "audio") {
        const int n = static_cast<int>(BUSES.size());
        if (k == Key::UP || k == Key::DOWN) {
            audio_sel = (audio_sel + (k == Key::UP ? n - 1 : 1)) % n;
        } else if (k == Key::LEFT || k == Key::RIGHT) {
            const char* bus = BUSES[static_cast<size_t>(std::clamp(audio_sel, 0, n - 1))];
            // The new level is set at once and the click played after it, so the player hears the
            // change. The clamp holds it between 0 and 1.
            const double v = std::clamp(_snd().volume(bus) + (k == Key::LEFT ? -0.1 : 0.1), 0.0, 1.0);
            _snd().set_volume(bus, v);
            _snd().sfx("ui_click", 0.6);
        } else if (accept || k == Key::ESCAPE) {
            // The record takes the volumes only when the screen is left, so stepping through
            // levels doesn't write the save each time.
            for (const char* bus : BUSES) progress->audio_volumes[bus] = _snd().volume(bus);
            save();
            if (audio_from == "shop") {
                // Doesn't go through show_shop, which would greet the player again and reset the
                // chosen level.
                state.mode = "shop";
                refresh_shop();
            } else if (audio_from == "pause") {
                show_pause();
            } else {
                // Back to the brief without its voice line again.
                show_brief(false);
            }
            return;
        }
        _audio_rows();
    } else if (m == "shop") {
        // One row more than the upgrades, for the level row at the end; left and right work only
        // there.
        const int n = static_cast<int>(Progress::ORDER.size()) + 1;
        const bool level_row = shop_sel == n - 1;
        if (k == Key::UP || k == Key::DOWN) {
            shop_sel = (shop_sel + (k == Key::UP ? n - 1 : 1)) % n;
        } else if ((k == Key::LEFT || k == Key::RIGHT) && level_row) {
            // Browsing may land on a locked level; the row marks it as locked and _shop_accept
            // refuses to start it.
            shop_level = std::clamp(shop_level + (k == Key::LEFT ? -1 : 1), 0, Levels::count() - 1);
        } else if (accept) {
            _shop_accept();
        } else if (k == Key::O) {
            show_audio("shop");
            return;
        } else if (k == Key::ESCAPE) {
            // Escape goes back to where the workshop was opened: the pause screen during a
            // descent, the result after a finished one, otherwise the brief.
            if (shop_from_play) {
                apply_upgrades();
                show_pause();
            } else if (run && run->finished) {
                show_result();
            } else {
                show_brief();
            }
            return;
        }
        // Accepting may have started a level, and redrawing the workshop then would cover the new
        // screen.
        if (state.mode == "shop") refresh_shop();
    }
}

// With a shell one press is enough. Stand-alone, a second press must follow within 2 seconds:
// after one at second 10, a press at 11.5 leaves, while one at 12 only arms it again.
void DigFlow::arm_exit() {
    if (has_shell()) {
        exit_game();
        return;
    }
    const double now = _now_s();
    if (now < exit_armed_until) {
        exit_game();
        return;
    }
    exit_armed_until = now + 2.0;
    ui.flash_message("اضغط رجوع مرة ثانية للخروج");
}

}  // namespace zumro::dig
