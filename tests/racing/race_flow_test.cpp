// The race scene's rules, headless: stepping, input, events, the end of an
// attempt with its payments and panels, keys, touch buttons, arranging and
// the autopilot option.
#include "racing/race_flow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "racing/levels_data.h"
#include "tests/racing/race_flow_fixture.h"

namespace zumro::race::test {
namespace {

// Left-to-right isolate and its closing mark: they keep a number and its sign in order inside the
// right-to-left Arabic text.
const std::string LRI = "\u2066", PDI = "\u2069";

TEST_F(RaceFlowTest, TheIntroLastsOnePointFourSecondsThenFramesStepEverySixtieth) {
    make();
    flow->frame(1.0);
    flow->frame(0.4);
    EXPECT_EQ(flow->mode, Mode::intro) << "1.4 s is not past the intro";
    EXPECT_EQ(flow->steps, 0);
    flow->frame(0.05);
    EXPECT_EQ(flow->mode, Mode::play);
    EXPECT_NEAR(flow->mode_t, 1.45, 1e-9) << "the clock runs on from the intro into play";
    // 0.05 s is three sixtieths: the frame that leaves the intro already runs the simulation.
    EXPECT_EQ(flow->steps, 3);

    struct Case {
        double delta;
        int steps;
    };
    // A frame of 1 s runs 15 steps and drops the rest; half steps add up.
    for (const Case c :
         {Case{1.0, 15}, Case{FRAME, 1}, Case{FRAME / 2, 0}, Case{FRAME / 2, 1}, Case{0.1, 6}}) {
        // The cases share one flow and depend on their order: the first half step stays in acc and
        // the second completes it.
        const int64_t before = flow->steps;
        flow->frame(c.delta);
        EXPECT_EQ(flow->steps - before, c.steps) << "frame of " << c.delta << " s";
        // Whatever the frame was, less than one step is left over; the 45 steps dropped from the
        // one-second frame do not come back later.
        EXPECT_LT(flow->acc, FRAME);
    }
}

TEST_F(RaceFlowTest, TheStepThatEndsTheAttemptIsTheLastOfItsFrame) {
    make();
    to_play();
    flip_at(2000);
    // Long enough for 15 steps, yet the crash in the first one stops the rest.
    flow->frame(0.25);
    EXPECT_EQ(flow->steps, 1);
    EXPECT_EQ(flow->sim.state, State::crashed);
    EXPECT_EQ(flow->mode, Mode::fail);
    ASSERT_TRUE(flow->panel);
    EXPECT_EQ(flow->panel->kind, PanelKind::fail);
    const int64_t serial = flow->panel_serial;
    flow->frame(0.25);
    EXPECT_EQ(flow->steps, 1) << "nothing steps on a result panel";
    EXPECT_EQ(flow->panel_serial, serial);
}

TEST_F(RaceFlowTest, AWonRacePaysItsCoinsAndTwentyAStarAndKeepsTheBestStars) {
    struct Case {
        int taken, saved_stars, stars, earned, kept;
        const char* sign;
    };
    // With 20 coins on the track, 17 earn three stars, 10 two and 9 one; the pay is the coins plus
    // 20 a star, so 17 + 60 = 77.
    for (const Case c : {Case{17, 0, 3, 77, 3, "★★★"}, Case{10, 0, 2, 50, 2, "★★☆"},
                         Case{9, 0, 1, 29, 1, "★☆☆"}, Case{9, 3, 1, 29, 3, "★☆☆"}}) {
        // The record, host and sound outlive each flow, so every case resets them before its own.
        record = Progress{};
        record.race_coins = 100;
        if (c.saved_stars) record.race_stars["r1"] = c.saved_stars;
        host = FakeHost{};
        sound.calls.clear();
        make(0);
        to_play();
        // All 20 lie out of reach, so the winning step cannot add to the coins_taken set below.
        coins_on_track(20);
        flow->sim.coins_taken = c.taken;
        place(flow->track->length + 1);
        step();
        ASSERT_EQ(flow->mode, Mode::done) << c.taken;
        EXPECT_EQ(flow->stars_got, c.stars);
        EXPECT_EQ(flow->earned, c.earned);
        EXPECT_EQ(record.race_coins, 100 + c.earned);
        EXPECT_EQ(record.race_stars["r1"], c.kept) << "stars are raised, never lowered";
        EXPECT_EQ(host.saves, 1) << "coins and stars are saved together, once";
        ASSERT_TRUE(flow->panel);
        EXPECT_EQ(flow->panel->title, std::string("وصلت! ") + c.sign);
        ASSERT_EQ(sound.of("music").size(), 2u);
        EXPECT_EQ(sound.of("music")[1].key, "m_victory");
        EXPECT_EQ(sound.of("music")[1].a, 0.4);
        EXPECT_EQ(flow->particles.size(), 6u * (20 + 12)) << "six fireworks of a ring and 12 sparks";
    }
}

TEST_F(RaceFlowTest, ADonePanelCountsCoinsFuelAndPayWithNumbersKeptWhole) {
    make(4);
    to_play();
    coins_on_track(20);
    flow->sim.coins_taken = 17;
    // The share is cut to a whole number, so 50.7 less one step's use is shown as 50, not 51.
    flow->sim.fuel = 50.7;
    place(flow->track->length + 1);
    step();
    ASSERT_TRUE(flow->panel);
    const Panel& p = *flow->panel;
    EXPECT_EQ(p.line, "العملات: " + LRI + "17" + PDI + " من " + LRI + "20" + PDI + "      بنزين باقي: " +
                          LRI + "50٪" + PDI + "      " + LRI + "+77" + PDI + " للورشة");
    ASSERT_EQ(p.entries.size(), 3u);
    EXPECT_EQ(p.entries[0].text, "السباق التالي");
    EXPECT_EQ(p.entries[1].text, "إعادة السباق");
    EXPECT_EQ(p.entries[2].text, "قائمة السباقات");
    EXPECT_EQ(record.race_stars.count("r5"), 1u) << "stars go under the race's number";

    // Pressing puts the panel away, so p must not be used after this line.
    flow->press(p.entries[0]);
    EXPECT_EQ(flow->level_g, 5);
    EXPECT_EQ(flow->mode, Mode::intro);
    EXPECT_FALSE(flow->panel);
    EXPECT_EQ(sound.sfx_keys().back(), "ui_click");
}

TEST_F(RaceFlowTest, TheLastRaceEndsTheJourneyWithoutANextRace) {
    make(static_cast<int>(LevelsData::LEVELS.size()) - 1);
    to_play();
    coins_on_track(20);
    flow->sim.coins_taken = 20;
    place(flow->track->length + 1);
    step();
    ASSERT_TRUE(flow->panel);
    EXPECT_EQ(flow->panel->title, "مبروك! خلّصت كل السباقات ★★★");
    // With no race to follow, the entry for the next one is left out and restarting moves to the
    // top.
    ASSERT_EQ(flow->panel->entries.size(), 2u);
    EXPECT_EQ(flow->panel->entries[0].act, PanelAct::restart);
    EXPECT_EQ(sound.of("music").back().key, "m_victory_ending");
}

TEST_F(RaceFlowTest, ALostRacePaysHalfItsCoinsAndSaysHowFarItGot) {
    make(0);
    to_play();
    flow->sim.coins_taken = 7;
    flip_at(2005);
    step();
    ASSERT_EQ(flow->mode, Mode::fail);
    // Half of 7 is rounded down to 3.
    EXPECT_EQ(flow->earned, 3);
    EXPECT_EQ(record.race_coins, 3);
    EXPECT_EQ(record.race_stars.count("r1"), 0u);
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(sound.of("music").size(), 1u) << "the race music plays on";
    ASSERT_TRUE(flow->panel);
    EXPECT_EQ(flow->panel->title, "انقلبت السيارة!");
    // Ten pixels make a metre and a race counts from the track's origin: 2005 px is 200 m of the
    // 650 m that 6500 px make.
    EXPECT_EQ(flow->panel->line, "وصلت لحد " + LRI + "200" + PDI + " من " + LRI + "650" + PDI + " متر      " +
                                     LRI + "+3" + PDI + " للورشة");
    ASSERT_EQ(flow->panel->entries.size(), 2u);
    EXPECT_EQ(flow->panel->entries[0].text, "جرّب مرة تانية");
    EXPECT_EQ(flow->panel->entries[1].act, PanelAct::leave);

    // An empty tank names itself; a car that went back past the origin came no way.
    make(0);
    to_play();
    flow->sim.fuel = 0;
    flow->sim.pos.x = -150;
    // Allows up to ten seconds of steps, as the attempt need not end on the step that finds the
    // tank empty.
    for (int i = 0; i < 600 && flow->mode == Mode::play; ++i) step();
    ASSERT_EQ(flow->sim.state, State::out_of_fuel);
    EXPECT_EQ(flow->panel->title, "خلص البنزين!");
    // rfind from position 0 asks whether the line starts with this text; -150 px is shown as 0 and
    // not as a negative distance.
    EXPECT_EQ(flow->panel->line.rfind("وصلت لحد " + LRI + "0" + PDI, 0), 0u) << flow->panel->line;
}

TEST_F(RaceFlowTest, AnEndlessRunPaysItsMetresAndKeepsTheRecord) {
    struct Case {
        int best;
        bool record;
        int best_after;
    };
    for (const Case c : {Case{100, true, 125}, Case{200, false, 200}}) {
        record = Progress{};
        record.race_best = c.best;
        host = FakeHost{};
        make(-1);
        to_play();
        flow->sim.coins_taken = 4;
        // Metres count from the start line at 260 px: (1515 - 260) / 10 is 125.5, cut to 125.
        flip_at(1515);
        step();
        ASSERT_EQ(flow->mode, Mode::fail);
        EXPECT_EQ(flow->endless_metres(), 125);
        // An endless run keeps all 4 coins, unlike the half of a lost race, and gets 5 more for
        // its 125 metres.
        EXPECT_EQ(flow->earned, 4 + 5);
        EXPECT_EQ(record.race_coins, 9);
        EXPECT_EQ(record.race_best, c.best_after);
        EXPECT_EQ(flow->record, c.record);
        EXPECT_EQ(host.saves, 1);
        ASSERT_TRUE(flow->panel);
        EXPECT_EQ(flow->panel->kind, PanelKind::endless);
        EXPECT_EQ(flow->panel->title,
                  std::string(c.record ? "رقم قياسي جديد! " : "") + LRI + "125" + PDI + " متر");
        EXPECT_EQ(flow->panel->line, "انقلبت السيارة!      الرقم القياسي: " + LRI +
                                         std::to_string(c.best_after) + PDI + " متر      " + LRI + "+9" +
                                         PDI + " للورشة");
    }
    flow->sim.pos.x = 1510;
    EXPECT_EQ(flow->endless_metres(), 125);
    flow->sim.pos.x = 200;
    EXPECT_EQ(flow->endless_metres(), 0) << "counted from the start line, never below 0";
}

TEST_F(RaceFlowTest, AnEndlessRunStandAloneShowsItsOwnMetresAsTheRecordAndSavesNothing) {
    make(-1, false);
    to_play();
    flip_at(3015);
    step();
    ASSERT_TRUE(flow->panel);
    EXPECT_EQ(flow->panel->title, LRI + "275" + PDI + " متر");
    EXPECT_NE(flow->panel->line.find("الرقم القياسي: " + LRI + "275" + PDI), std::string::npos);
    EXPECT_EQ(host.saves, 0);
    EXPECT_TRUE(sound.calls.empty());
}

TEST_F(RaceFlowTest, AnEndlessRunThatReachesItsFinishSaysSo) {
    make(-1);
    to_play();
    place(flow->track->length + 1);
    step();
    ASSERT_EQ(flow->sim.state, State::won);
    // Even a won endless run ends in fail mode; the opening of its line tells it from a crash.
    EXPECT_EQ(flow->mode, Mode::fail);
    EXPECT_EQ(flow->panel->line.rfind("وصلت لآخر الطريق!", 0), 0u);
}

TEST_F(RaceFlowTest, TheRaceIndexIsClampedAndANegativeOneStartsTheEndlessRun) {
    struct Case {
        int g, played;
        bool endless;
    };
    for (const Case c : {Case{250, 99, false}, Case{-5, -1, true}, Case{0, 0, false}, Case{42, 42, false}}) {
        make(c.g);
        EXPECT_EQ(flow->level_g, c.played);
        EXPECT_EQ(flow->endless, c.endless);
        EXPECT_EQ(flow->mode, Mode::intro);
        ASSERT_TRUE(flow->env) << "every place has its row";
        // Place ids have three digits: 9 becomes e009 and 20 becomes e020.
        EXPECT_EQ(flow->env->id,
                  "e" + std::string(flow->lv.env < 10 ? "00" : "0") + std::to_string(flow->lv.env));
        EXPECT_EQ(flow->track->recipe, flow->lv);
    }
    make(42);
    EXPECT_EQ(flow->lv, LevelsData::LEVELS[42]);
    EXPECT_EQ(flow->intro_line(), "سباق " + LRI + "43" + PDI);

    // Each endless run draws a seed of its own, and R on its panel starts another.
    make(-1);
    // Seeds are drawn from the fixed seed given to make, so the comparison with the second draw
    // gives the same result on every run.
    const int64_t first = flow->lv.seed;
    EXPECT_LT(first, Recipes::ENDLESS_SEEDS);
    EXPECT_EQ(flow->lv.length, 150000);
    to_play();
    flip_at(2000);
    step();
    flow->key(Key::R, true, false);
    EXPECT_EQ(flow->level_g, -1);
    EXPECT_NE(flow->lv.seed, first);
}

TEST_F(RaceFlowTest, TheEndlessIntroShowsTheRecordOnceThereIsOne) {
    make(-1);
    EXPECT_EQ(flow->intro_line(), "سوق لأبعد ما بتقدر");
    // The record changes after loading, and the line follows, so it is read when asked for and not
    // stored with the race.
    record.race_best = 321;
    EXPECT_EQ(flow->intro_line(), "الرقم القياسي: " + LRI + "321" + PDI + " متر");
}

TEST_F(RaceFlowTest, LoadingTakesTheSavedCarAndItsUpgradesAndStartsTheRaceSound) {
    record.race_car = "fortress";
    // Upgrades are saved under the car id, a colon and the upgrade id.
    record.race_up["fortress:tank"] = 2;
    make(3);
    EXPECT_EQ(flow->car_id, "fortress");
    // The fortress's tank of 1.5 raised by two levels is 1.86, which times the base 100 gives 186.
    EXPECT_NEAR(flow->sim.fuel_max, 186, 1e-9);
    EXPECT_EQ(flow->sim.wheel_r, 26);
    ASSERT_EQ(sound.calls.size(), 3u);
    EXPECT_EQ(sound.calls[0].what, "music");
    EXPECT_EQ(sound.calls[0].key, "m_race");
    EXPECT_EQ(sound.calls[1].key, "a_birds");
    EXPECT_EQ(sound.calls[1].a, 0.18);
    EXPECT_EQ(sound.calls[2].key, "a_wind");
    EXPECT_EQ(sound.calls[2].a, 0);
    // The camera starts 200 px ahead of the car and 40 px above it, y growing downwards, instead
    // of travelling there from elsewhere.
    EXPECT_EQ(flow->cam.x, flow->sim.pos.x + 200.0);
    EXPECT_EQ(flow->cam.y, flow->sim.pos.y - 40.0);

    sound.calls.clear();
    flow->leave_tree();
    ASSERT_EQ(sound.calls.size(), 2u);
    for (const auto& c : sound.calls) EXPECT_EQ(c.a, 0) << c.key;

    // Stand-alone: the base car, silent.
    sound.calls.clear();
    make(3, false);
    // The record still names the fortress, but a flow made without the shell has no record to
    // read.
    EXPECT_EQ(flow->car_id, "mine");
    EXPECT_EQ(flow->sim.fuel_max, 100);
    flow->leave_tree();
    EXPECT_TRUE(sound.calls.empty());
}

TEST_F(RaceFlowTest, KeysAndTouchButtonsMakeThePedals) {
    make();
    struct Case {
        Key key;
        bool gas, brake;
    };
    for (const Case c :
         {Case{Key::RIGHT, true, false}, Case{Key::D, true, false}, Case{Key::UP, true, false},
          Case{Key::W, true, false}, Case{Key::SPACE, true, false}, Case{Key::LEFT, false, true},
          Case{Key::A, false, true}, Case{Key::DOWN, false, true}, Case{Key::S, false, true}}) {
        EXPECT_TRUE(flow->key(c.key, true, false));
        EXPECT_EQ(flow->player_input().gas, c.gas);
        EXPECT_EQ(flow->player_input().brake, c.brake);
        // Let go before the next case, or the held pedal would carry over.
        flow->key(c.key, false, false);
        EXPECT_FALSE(flow->player_input().gas || flow->player_input().brake);
    }
    // Held touch buttons count while the overlay is in play and not being arranged.
    flow->touch = {.exists = true, .visible = true, .play = true, .gas = true, .brake = true};
    EXPECT_TRUE(flow->player_input().gas && flow->player_input().brake);
    flow->touch.arranging = true;
    EXPECT_FALSE(flow->player_input().gas || flow->player_input().brake);
    flow->touch = {.exists = true, .visible = true, .play = false, .gas = true};
    EXPECT_FALSE(flow->player_input().gas);

    flow->focus_lost();
    flow->touch = {};
    flow->key(Key::RIGHT, true, false);
    // The release may never arrive once the focus is lost, so a key left held would keep the car
    // driving.
    flow->focus_lost();
    EXPECT_FALSE(flow->player_input().gas) << "keys held when the focus went are let go";
}

TEST_F(RaceFlowTest, ATouchTapDuringThePauseDrivesTheFirstStepAfterResuming) {
    make();
    flow->touch = {.exists = true, .visible = true};
    to_play();
    flow->touch_pressed("menu");
    ASSERT_EQ(flow->mode, Mode::pause);
    flow->touch_pressed("gas");
    flow->frame(0.5);
    EXPECT_EQ(flow->steps, 0) << "nothing steps in the pause";
    flow->touch_pressed("menu");
    ASSERT_EQ(flow->mode, Mode::play);
    // Read only after resuming, so the two steps below are the whole difference.
    const double full = flow->sim.fuel;
    step();
    // A step with gas costs FUEL_RATE / 60 alone; the next one, without pedals, costs FUEL_IDLE /
    // 60, which shows the tap was used up.
    EXPECT_NEAR(flow->sim.fuel, full - Sim::FUEL_RATE / 60, 1e-12) << "the tap drove one step";
    EXPECT_EQ(flow->gas_t, 1);
    step();
    EXPECT_NEAR(flow->sim.fuel, full - (Sim::FUEL_RATE + Sim::FUEL_IDLE) / 60, 1e-12) << "and no more";
    // gas_t falls by 3 a second once the gas is off, from 1 to 0.95 in one step.
    EXPECT_NEAR(flow->gas_t, 1 - 3.0 / 60, 1e-12);

    // The menu button does nothing in the intro.
    make();
    flow->touch_pressed("menu");
    EXPECT_EQ(flow->mode, Mode::intro);
    EXPECT_FALSE(flow->panel);
}

TEST_F(RaceFlowTest, EscapeAndRActByMode) {
    // Escape in the intro is taken and changes nothing; R waits for the race to begin.
    make();
    // Kept to tell by its address whether the race was loaded again; it owns nothing and is never
    // read through.
    const Track* track = flow->track.get();
    EXPECT_TRUE(flow->key(Key::ESCAPE, true, false));
    EXPECT_TRUE(flow->key(Key::R, true, false));
    EXPECT_EQ(flow->mode, Mode::intro);
    EXPECT_EQ(flow->track.get(), track);
    EXPECT_FALSE(flow->panel);

    to_play();
    // Without this a held key would flip between pause and play.
    EXPECT_TRUE(flow->key(Key::ESCAPE, true, true)) << "a repeat is taken but ignored";
    EXPECT_EQ(flow->mode, Mode::play);
    flow->key(Key::ESCAPE, true, false);
    EXPECT_EQ(flow->mode, Mode::pause);
    ASSERT_TRUE(flow->panel);
    EXPECT_EQ(flow->panel->title, "متوقف مؤقتاً");
    EXPECT_EQ(flow->panel->line, flow->lv.name);
    flow->key(Key::ESCAPE, true, false);
    EXPECT_EQ(flow->mode, Mode::play);
    EXPECT_FALSE(flow->panel);

    // The back request is Escape.
    flow->back_request();
    EXPECT_EQ(flow->mode, Mode::pause);
    flow->key(Key::R, true, false);
    EXPECT_EQ(flow->mode, Mode::intro) << "R restarts from the pause";
    EXPECT_NE(flow->track.get(), track);
    EXPECT_EQ(flow->level_g, 0);

    to_play();
    flip_at(2000);
    step();
    ASSERT_EQ(flow->mode, Mode::fail);
    flow->key(Key::ESCAPE, true, false);
    // The fake host only counts the request, so the flow stays on its panel and R can be tried
    // next.
    EXPECT_EQ(host.leaves, 1);
    flow->key(Key::R, true, false);
    EXPECT_EQ(flow->mode, Mode::intro) << "R on a result panel restarts the race";
    EXPECT_FALSE(flow->panel);
    EXPECT_FALSE(flow->key(Key::Q, true, false));
}

TEST_F(RaceFlowTest, PanelButtonsClickThenAct) {
    make();
    to_play();
    flow->key(Key::ESCAPE, true, false);
    ASSERT_EQ(flow->panel->entries.size(), 3u) << "no arranging without touch buttons on screen";
    EXPECT_EQ(flow->panel->entries[0].text, "متابعة");
    EXPECT_EQ(flow->panel->entries[1].text, "إعادة السباق");
    EXPECT_EQ(flow->panel->entries[2].text, "قائمة السباقات");
    sound.calls.clear();
    flow->press(flow->panel->entries[0]);
    ASSERT_EQ(sound.calls.size(), 1u);
    EXPECT_EQ(sound.calls[0].key, "ui_click");
    EXPECT_EQ(sound.calls[0].a, 0.6);
    EXPECT_EQ(flow->mode, Mode::play);

    flow->key(Key::ESCAPE, true, false);
    flow->press(PanelAct::leave);
    EXPECT_EQ(host.leaves, 1);
    flow->press(PanelAct::restart);
    EXPECT_EQ(flow->mode, Mode::intro);
}

TEST_F(RaceFlowTest, ArrangingTheButtonsPausesAndComesBackWhereItBegan) {
    make();
    // A touch overlay on screen is what adds the arranging entry to the pause panel.
    flow->touch = {.exists = true, .visible = true};
    to_play();

    // From play: paused without a panel, then playing on.
    flow->arrange_changed(true);
    EXPECT_EQ(flow->mode, Mode::pause);
    EXPECT_FALSE(flow->panel);
    flow->arrange_changed(false);
    EXPECT_EQ(flow->mode, Mode::play);
    EXPECT_FALSE(flow->panel);

    // From the pause panel's button: the panel comes back.
    flow->key(Key::ESCAPE, true, false);
    ASSERT_EQ(flow->panel->entries.size(), 4u);
    ASSERT_EQ(flow->panel->entries[1].text, "ترتيب الأزرار");
    flow->press(flow->panel->entries[1]);
    EXPECT_EQ(host.arranges, 1);
    // The fake host does not start arranging itself, so the test reports the change in its place.
    flow->arrange_changed(true);
    EXPECT_FALSE(flow->panel);
    flow->arrange_changed(false);
    EXPECT_EQ(flow->mode, Mode::pause);
    ASSERT_TRUE(flow->panel);
    EXPECT_EQ(flow->panel->kind, PanelKind::pause);

    // A result panel put away while arranging comes back with it.
    flow->press(PanelAct::resume);
    flip_at(2000);
    step();
    ASSERT_EQ(flow->mode, Mode::fail);
    // Arranging over a result hides the panel but must not lose it: the same kind has to return
    // along with the mode.
    flow->arrange_changed(true);
    EXPECT_FALSE(flow->panel);
    flow->arrange_changed(false);
    ASSERT_TRUE(flow->panel);
    EXPECT_EQ(flow->panel->kind, PanelKind::fail);
    EXPECT_EQ(flow->mode, Mode::fail);

    // A finished arrangement is stored with the shell, not stand-alone.
    flow->arranged();
    EXPECT_EQ(host.stores, 1);
    make(0, false);
    flow->arranged();
    EXPECT_EQ(host.stores, 1);
}

TEST_F(RaceFlowTest, StepEventsBecomeSoundVibrationAndEffects) {
    make();
    to_play();
    place(3000);
    const Vec2f at = flow->sim.pos;
    // Seven coins in one step: the series rises to its sixth pitch and stays.
    flow->track->coins.assign(7, TrackPickup{at.x, at.y, false});
    // No can may add its own sound, buzz and ring to the coins' count.
    flow->track->cans.clear();
    step();
    const auto coin = sound.of("sfx");
    ASSERT_EQ(coin.size(), 7u);
    const double want[7] = {1.0, 1.125, 1.25, 1.5, 1.667, 2.0, 2.0};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(coin[i].key, "diamond_pick");
        EXPECT_EQ(coin[i].a, 0.6);
        EXPECT_EQ(coin[i].b, want[i]) << i;
        EXPECT_EQ(coin[i].gap, 40);
    }
    EXPECT_EQ(host.buzzes, std::vector<int>(7, 10));
    EXPECT_EQ(flow->particles.size(), 7u * 6);
    // The chain stops at 6, the number of different pitches, so a seventh coin repeats 2.0.
    EXPECT_EQ(flow->coin_chain, 6);
    flow->frame(0.6);
    flow->frame(0.6);
    EXPECT_EQ(flow->coin_chain, 0) << "the series breaks after 1.2 s";
    EXPECT_TRUE(flow->particles.empty()) << "sparks live 0.6 s";

    // A can: a ring of 20 that flies out at 230 px/s.
    sound.calls.clear();
    host.buzzes.clear();
    place(3500);
    flow->track->cans.assign(1, TrackPickup{flow->sim.pos.x, flow->sim.pos.y, false});
    step();
    ASSERT_EQ(sound.sfx_keys(), std::vector<std::string>{"plat_heart"});
    EXPECT_EQ(sound.of("sfx")[0].a, 0.8);
    EXPECT_EQ(host.buzzes, std::vector<int>{25});
    ASSERT_EQ(flow->particles.size(), 20u);
    for (const Particle& q : flow->particles) {
        EXPECT_NEAR(std::hypot(q.v.x, q.v.y), 230, 1e-9);
        EXPECT_EQ(q.m, 0.4);
    }

    // A landing after a long fall: a puff of 8 and a small shake.
    sound.calls.clear();
    host.buzzes.clear();
    flow->particles.clear();
    place(4200);
    // Up by 400 px, since y grows downwards, to fall far enough for the heavy landing.
    flow->sim.pos.y -= 400;
    // Stops at the first sound, so the particles and the shake are read in the very step of the
    // landing.
    for (int i = 0; i < 120 && sound.of("sfx").empty(); ++i) step();
    ASSERT_EQ(sound.sfx_keys(), std::vector<std::string>{"plat_land_heavy"});
    EXPECT_EQ(host.buzzes, std::vector<int>{30});
    EXPECT_EQ(flow->particles.size(), 8u);
    // Shake begins to fade in the frame that sets it: 4 loses 40 / 60, leaving 3.33, and is then
    // damped by exp(-4 / 60) to about 3.12.
    EXPECT_NEAR(flow->shake, (4 - 40 * FRAME) * std::exp(-4 * FRAME), 1e-9);

    // A crash: a red flash and a hard shake.
    sound.calls.clear();
    host.buzzes.clear();
    flip_at(5000);
    step();
    ASSERT_EQ(sound.sfx_keys().front(), "plat_hurt");
    EXPECT_EQ(host.buzzes, std::vector<int>{120});
    EXPECT_NEAR(flow->flash, 1 - 2.2 * FRAME, 1e-12);
    // The crash's 16 replaces the 3.1 left from the landing and does not add to it; after one
    // frame it is about 14.3.
    EXPECT_NEAR(flow->shake, (16 - 40 * FRAME) * std::exp(-4 * FRAME), 1e-9);

    // Shake and flash fade in every mode, the panel's too.
    flow->frame(0.1);
    // 1 - 2.2 * 0.1167 is about 0.743: the fade is linear and runs in the frame of the crash as
    // well as in this one.
    EXPECT_NEAR(flow->flash, 1 - 2.2 * (FRAME + 0.1), 1e-12);
}

TEST_F(RaceFlowTest, AWinSoundsStandAloneOnlyThroughVibration) {
    make(0, false);
    to_play();
    place(flow->track->length + 1);
    step();
    EXPECT_EQ(flow->mode, Mode::done);
    EXPECT_TRUE(sound.calls.empty());
    // Vibration goes to the host, which a stand-alone flow still has; sound and saving need the
    // shell.
    EXPECT_EQ(host.buzzes, std::vector<int>{60});
    EXPECT_EQ(host.saves, 0);

    make(0);
    to_play();
    place(flow->track->length + 1);
    step();
    EXPECT_EQ(sound.of("sfx").back().key, "star_earn");
}

TEST_F(RaceFlowTest, DrivingOnTheGroundPuffsEveryFourthFrame) {
    make();
    to_play();
    flow->key(Key::RIGHT, true, false);
    for (int i = 0; i < 8; ++i) step();
    flow->particles.clear();
    for (int i = 0; i < 24; ++i) {
        step();
        ASSERT_TRUE(flow->sim.on_ground()) << i;
    }
    // Any 24 frames in a row hold six multiples of 4, wherever the count began; they last 0.4 s,
    // so the oldest puff has to be still alive.
    ASSERT_EQ(flow->particles.size(), 6u) << "one in each of 24 frames divisible by 4";
    for (const Particle& q : flow->particles) {
        EXPECT_EQ(q.g, -20) << "puffs rise";
        EXPECT_LT(q.p.x, flow->sim.pos.x - Sim::WHEEL_X) << "behind the rear wheel";
    }
}

TEST_F(RaceFlowTest, TheCameraLeadsTheCarWhenFastAndLooksUpWhenItClimbs) {
    make();
    to_play();
    flow->key(Key::ESCAPE, true, false);  // paused: the car stands where it is
    flow->sim.vel = {1000, -1000};
    flow->cam = {0, 0};
    flow->frame(0.1);
    const double tx = flow->sim.pos.x + 260 + 130, ty = flow->sim.pos.y - 70 - 60;
    // From 0 the camera covers half the way sideways and 0.3 of it up and down in 0.1 s, so it
    // follows height more gently.
    EXPECT_NEAR(flow->cam.x, tx * 0.5, 1e-3);
    EXPECT_NEAR(flow->cam.y, ty * 0.3, 1e-3);
    flow->frame(1.0);
    // The share of the way is limited to 1; at the same rate a full second would carry the camera
    // five times as far as the target.
    EXPECT_NEAR(flow->cam.x, tx, 1e-3) << "a long frame puts it on its target";
}

TEST_F(RaceFlowTest, TheDrawnPoseBlendsBetweenStepsOnlyInPlay) {
    make();
    to_play();
    flow->prev_pos = {100, 200};
    flow->sim.pos = {110, 220};
    flow->prev_angle = 3.1;
    flow->sim.angle = -3.1;
    // Half a step left in acc puts the drawn pose halfway between the last two steps.
    flow->acc = 0.5 / 60;
    const CarPose half = flow->drawn_pose();
    EXPECT_NEAR(half.pos.x, 105, 1e-6);
    EXPECT_NEAR(half.pos.y, 210, 1e-6);
    // From 3.1 to -3.1 the short way is forward by 2 * pi - 6.2, about 0.083, across pi; a plain
    // average would give 0 and show an upside-down car upright.
    EXPECT_NEAR(half.angle, 3.1 + (2 * std::numbers::pi - 6.2) / 2, 1e-9) << "turned the shorter way";
    flow->key(Key::ESCAPE, true, false);
    // Outside play the pose is that of the last step, whatever is left in acc.
    const CarPose paused = flow->drawn_pose();
    EXPECT_EQ(paused.pos.x, 110);
    EXPECT_EQ(paused.angle, -3.1);
}

TEST_F(RaceFlowTest, TheAutopilotDrivesUntilTheFirstPlayFramePastItsNumber) {
    make(0, true, 100);
    ASSERT_TRUE(flow->bot);
    for (int i = 0; i < 100; ++i) flow->frame(FRAME);
    EXPECT_EQ(flow->autoplay, 100);
    // The start line is at 260 px; the 16 frames from the 85th to the 100th are played and carry
    // the car past it.
    EXPECT_GT(flow->sim.pos.x, 270) << "driven by the autopilot";
    flow->frame(FRAME);
    EXPECT_EQ(flow->autoplay, 0) << "the player drives from frame 101 on";
    const double gas_t = flow->gas_t;
    flow->frame(FRAME);
    EXPECT_LT(flow->gas_t, gas_t) << "no keys, no gas";

    // A number within the intro hands over at the first frame of play.
    make(0, true, 10);
    // 84 sixtieths are exactly the 1.4 s of the intro, so the 85th frame is the first to play.
    for (int i = 0; i < 84; ++i) flow->frame(FRAME);
    EXPECT_EQ(flow->mode, Mode::intro);
    // The number 10 is long past, but the handover waits for play.
    EXPECT_EQ(flow->autoplay, 10);
    flow->frame(FRAME);
    EXPECT_EQ(flow->mode, Mode::play);
    EXPECT_EQ(flow->autoplay, 0);
    EXPECT_EQ(flow->steps, 1);
    EXPECT_EQ(flow->gas_t, 1) << "its first step was the autopilot's";
}

TEST_F(RaceFlowTest, ParticlesFallByTheirGravityAndDieWithTheirLife) {
    make();
    Particle q;
    q.p = {0, 0};
    q.v = {10, 0};
    q.l = q.m = 0.5;
    q.g = 100;
    flow->particles = {q};
    // No to_play before this: particles move in the intro too.
    flow->frame(0.1);
    ASSERT_EQ(flow->particles.size(), 1u);
    EXPECT_NEAR(flow->particles[0].v.y, 10, 1e-12);
    EXPECT_NEAR(flow->particles[0].p.x, 1, 1e-12);
    // 1 and not 0: gravity raises the speed to 10 first, and the position then moves with the new
    // speed for 0.1 s.
    EXPECT_NEAR(flow->particles[0].p.y, 1, 1e-12);
    EXPECT_NEAR(flow->particles[0].l, 0.4, 1e-12);
    // 0.1 + 0.4 uses up the 0.5 exactly, and a particle with nothing left is removed.
    flow->frame(0.4);
    EXPECT_TRUE(flow->particles.empty());
}

}  // namespace
}  // namespace zumro::race::test
