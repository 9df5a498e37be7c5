/*
 * Holds the level table to the rules its readers count on, then has the bot play each level from
 * its rows. The first test compares stored numbers, worlds, titles, gem counts and digests with
 * values worked out afresh; the second wants each level finished without a death.
 */
#include "platformer/levels_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>

#include "platformer/bot.h"
#include "platformer/names.h"

using namespace zumro::plat;

TEST(RunLevels, TableRulesTheReadersRelyOn) {
    ASSERT_EQ(LEVELS.size(), 200u);
    // Fatal on a mismatch, because the loop below indexes the seeds by the level's g.
    ASSERT_EQ(LevelsData::seeds().size(), LEVELS.size());
    const std::set<std::string> themes = {"day", "dawn", "dusk", "night"};
    std::set<std::string> names;
    int world = 0;
    for (size_t g = 0; g < LEVELS.size(); ++g) {
        const PlatLevel& lv = LEVELS[g];
        SCOPED_TRACE(testing::Message() << "g " << g);
        EXPECT_EQ(lv.n, static_cast<int>(g) + 1);
        EXPECT_EQ(lv.world, Names::world_of(static_cast<int>(g)));
        EXPECT_TRUE(lv.world == world || lv.world == world + 1);  // worlds together, in order
        world = lv.world;
        EXPECT_EQ(lv.name, Names::title(static_cast<int>(g)));
        EXPECT_TRUE(names.insert(lv.name).second);
        EXPECT_TRUE(themes.count(lv.theme));
        ASSERT_EQ(lv.rows.size(), 12u);
        int gems = 0;
        for (const std::string& r : lv.rows) gems += static_cast<int>(std::count(r.begin(), r.end(), 'o'));
        EXPECT_EQ(lv.gems, gems);
        EXPECT_EQ(LevelsData::digest(lv.rows), LevelsData::seeds()[g].digest) << "rebuild the table";
    }
    // The world starts at 0 and may rise by at most one per level, so ending at 24 means none from
    // 1 to 24 was skipped.
    EXPECT_EQ(world, 24);
}

TEST(RunLevels, TheBotFinishesEveryLevelWithoutDying) {
    auto t0 = std::chrono::steady_clock::now();
    const auto& levels = LevelsData::levels();
    long steps = 0;
    for (const PlatLevel& lv : levels) {
        BotRun run = Bot::play_through(lv.rows, 36000);
        EXPECT_TRUE(run.ok) << "level " << lv.n << ": " << run.reason;
        EXPECT_EQ(run.deaths, 0) << "level " << lv.n;
        steps += run.steps;
    }
    // The time is printed but not checked, so a slow machine cannot fail the test.
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("bot finished %zu run levels, %ld steps, in %.2f s\n", levels.size(), steps, secs);
}
