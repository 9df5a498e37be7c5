// The shell's developer options as the decisions they drive: which mode
// starts at once and with which level, the values the shell keeps (clamped),
// and what counts as the player's run.
#include "scripts/shell_options.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/cmdline.h"

using namespace zumro;

namespace {

using K = DirectStart::Kind;

struct StartCase {
    std::vector<std::string> words;
    DirectStart want;
};

}  // namespace

// The order of direct starts: the cave game, then the dig adventure's words
// (exact flags or prefixes), then the first --plat=, --race=, --story-step=;
// a number that is not one reads 0, and N counts from 1.
TEST(ShellOptions, DirectStartsInTheirOrder) {
    const std::vector<StartCase> cases = {
        {{}, {K::NONE, 0}},
        {{"--touch"}, {K::NONE, 0}},
        {{"--classic"}, {K::CLASSIC, 0}},
        {{"--classic", "--level=3"}, {K::CLASSIC, 0}},
        {{"--level=3"}, {K::PHYSICS_DEV, 0}},
        {{"--level="}, {K::PHYSICS_DEV, 0}},
        {{"--result"}, {K::PHYSICS_DEV, 0}},
        {{"--result=5"}, {K::NONE, 0}},
        {{"--physics"}, {K::PHYSICS_DEV, 0}},
        {{"--bench"}, {K::PHYSICS_DEV, 0}},
        {{"--lesson-step=2"}, {K::PHYSICS_DEV, 0}},
        {{"--pabo=x"}, {K::PHYSICS_DEV, 0}},
        {{"--physicsx"}, {K::NONE, 0}},
        {{"--plat=1"}, {K::PLATFORMER, 0}},
        {{"--plat=7"}, {K::PLATFORMER, 6}},
        {{"--plat=0"}, {K::PLATFORMER, -1}},
        {{"--plat=abc"}, {K::PLATFORMER, -1}},
        {{"--plat=2", "--plat=5"}, {K::PLATFORMER, 1}},
        {{"--race=7"}, {K::RACING, 6}},
        {{"--race=0"}, {K::RACING, -1}},
        {{"--race=x"}, {K::RACING, -1}},
        {{"--race=-2147483648"}, {K::RACING, INT_MIN}},
        {{"--story-step=5"}, {K::STORY, 5}},
        {{"--story-step=-3"}, {K::STORY, 0}},
        {{"--story-step=x"}, {K::STORY, 0}},
        {{"--plat=2", "--classic"}, {K::CLASSIC, 0}},
        {{"--plat=2", "--physics"}, {K::PHYSICS_DEV, 0}},
        {{"--race=2", "--plat=3"}, {K::PLATFORMER, 2}},
        {{"--story-step=1", "--race=4"}, {K::RACING, 3}},
        {{"--selftest-audio", "--story-step=1"}, {K::STORY, 1}},
    };
    for (const StartCase& c : cases) {
        std::string said;
        for (const auto& w : c.words) said += w + " ";
        ShellOptions o = ShellOptions::read(c.words);
        EXPECT_EQ(o.start.kind, c.want.kind) << said;
        EXPECT_EQ(o.start.value, c.want.value) << said;
    }
}

TEST(ShellOptions, ValuesAreClampedAndTheLastOneWins) {
    ShellOptions o =
        ShellOptions::read({"--group=9", "--section=-2", "--render-level=7", "--render-level=-1",
                            "--render-level=x", "--shot=a.png", "--shot=b.png", "--shot-frame=12",
                            "--page=settings", "--page=plat", "--sel=-4", "--sel=99"});
    EXPECT_EQ(o.sound_group, 4);
    EXPECT_EQ(o.voice_section, 0);
    EXPECT_EQ(o.render_levels, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(o.shot_path, "b.png");
    EXPECT_EQ(o.shot_frame, 12);
    EXPECT_EQ(o.pages, (std::vector<std::string>{"settings", "plat"}));
    EXPECT_EQ(o.sels, (std::vector<int>{-4, 99}));  // clamped to the shown page's rows by the shell

    ShellOptions g = ShellOptions::read({"--group=-1", "--section=7", "--shot-frame=x"});
    EXPECT_EQ(g.sound_group, 0);
    EXPECT_EQ(g.voice_section, 3);
    EXPECT_EQ(g.shot_frame, 0);
    EXPECT_TRUE(g.shot_path.empty());
}

TEST(ShellOptions, SwitchesAreExactWords) {
    ShellOptions o =
        ShellOptions::read({"--fresh", "--touch-style=stick", "--touch", "--splash", "--selftest-audio"});
    EXPECT_TRUE(o.fresh && o.touch_style_stick && o.touch && o.splash && o.selftest_audio);
    ShellOptions n = ShellOptions::read({"--fresh=1", "--touch-style=dpad", "--touchy", "--splashes"});
    EXPECT_FALSE(n.fresh || n.touch_style_stick || n.touch || n.splash || n.selftest_audio);
}

// Only the player's run (no words at all) goes fullscreen by the saved
// setting, and only on a desktop; --splash brings the splash back.
TEST(ShellOptions, OnlyThePlayersRunGoesFullscreenAndShowsTheSplash) {
    ShellOptions none = ShellOptions::read({});
    EXPECT_TRUE(none.fullscreen_at_start(false, true));
    EXPECT_FALSE(none.fullscreen_at_start(false, false));
    EXPECT_FALSE(none.fullscreen_at_start(true, true));
    EXPECT_TRUE(none.wants_splash(false));
    EXPECT_FALSE(none.wants_splash(true));  // a headless display shows none

    ShellOptions touch = ShellOptions::read({"--touch"});
    EXPECT_FALSE(touch.fullscreen_at_start(false, true));
    EXPECT_FALSE(touch.wants_splash(false));

    ShellOptions splash = ShellOptions::read({"--splash"});
    EXPECT_FALSE(splash.fullscreen_at_start(false, true));
    EXPECT_TRUE(splash.wants_splash(false));
    EXPECT_FALSE(splash.wants_splash(true));
}

// A single leading "--" (put there by some launchers) is not a word, so such
// a run is still the player's run.
TEST(ShellOptions, LeadingSeparatorIsDropped) {
    char prog[] = "zumro", sep[] = "--", classic[] = "--classic";
    char* only_sep[] = {prog, sep};
    CmdLine::set(2, only_sep);
    EXPECT_FALSE(ShellOptions::read(CmdLine::words()).any);
    char* with_word[] = {prog, sep, classic};
    CmdLine::set(3, with_word);
    EXPECT_EQ(ShellOptions::read(CmdLine::words()).start.kind, K::CLASSIC);
    CmdLine::set(std::vector<std::string>{});
}
