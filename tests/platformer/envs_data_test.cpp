/*
 * Checks the environment table that both run worlds and race places draw on: picture names derived
 * from each row's id, lookup by a decimal text key, and the fallback for a missing surface height.
 * Three tests read the shared table and the last builds a row of its own, so they can run in any
 * order.
 */
#include "platformer/envs_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace zumro::plat;

TEST(RunEnvs, EveryRowNamesItsPicturesAfterItsId) {
    const double surf[20] = {0.1,  0.4,  0.32, 0.55, 0.41, 0.13, 0.39, 0.45, 0.34, 0.22,
                             0.49, 0.13, 0.07, 0.11, 0.17, 0.05, 0.27, 0.19, 0.05, 0.08};
    ASSERT_EQ(ENVS.size(), 20u);
    for (size_t i = 0; i < ENVS.size(); ++i) {
        char id[8];
        // Ids count from 1 but keys from 0: row 0 is e001 under key "0", row 19 is e020 under
        // "19".
        std::snprintf(id, sizeof id, "e%03zu", i + 1);
        const PlatEnv& e = ENVS[i];
        SCOPED_TRACE(id);
        EXPECT_EQ(e.id, id);
        EXPECT_EQ(e.bg, e.id + "_bg");
        EXPECT_EQ(e.ground, e.id + "_ground");
        ASSERT_EQ(e.props.size(), 3u);
        for (size_t k = 0; k < 3; ++k) EXPECT_EQ(e.props[k], e.id + "_prop" + std::to_string(k + 1));
        EXPECT_EQ(e.enemy, e.id + "_enemy");
        ASSERT_TRUE(e.surf.has_value());
        EXPECT_DOUBLE_EQ(e.surf_or_default(), surf[i]);
        // Both modes reach a row by its number in decimal.
        EXPECT_EQ(ENVS.find(std::to_string(i)), &e);
    }
}

TEST(RunEnvs, RunWorldFiveAndRacePlaceOneShareTheFirstRow) {
    const int world = 5, place = 1;
    const PlatEnv* run = ENVS.find(std::to_string(world - 5));
    const PlatEnv* race = ENVS.find(std::to_string(place - 1));
    ASSERT_TRUE(run && race);
    EXPECT_EQ(run, race);
    EXPECT_EQ(run->bg, "e001_bg");
    EXPECT_EQ(run->ground, "e001_ground");
}

TEST(RunEnvs, KeysOutsideZeroToNineteenFindNothing) {
    // Just the plain decimal spelling matches, so signs, leading zeros and spaces miss. 4294967297
    // is 2^32 + 1, which would wrap to 1 if cut to 32 bits.
    for (const char* key :
         {"20", "-1", "-0", "+1", "00", "07", "", " 1", "1 ", "1a", "x", "100", "4294967297"})
        EXPECT_EQ(ENVS.find(key), nullptr) << '"' << key << '"';
}

TEST(RunEnvs, SurfaceBandDefaultsWhenARowLacksIt) {
    PlatEnv bare;
    EXPECT_DOUBLE_EQ(bare.surf_or_default(), 0.3);
    bare.surf = 0.0;
    EXPECT_DOUBLE_EQ(bare.surf_or_default(), 0.0);  // a real zero is kept
}
