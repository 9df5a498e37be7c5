// The cave game's sound and voice: which key each event plays at what
// volume, pitch and gap, skin variants, the own files as fallback and
// without the shell, music and tension, and the rules of the hero's and
// the narrator's lines.
#include <gtest/gtest.h>

#include <cmath>

#include "scripts/assets.h"
#include "scripts/audio.h"
#include "tests/classic/cave_sound_fx_fixture.h"

namespace zumro::cave::test {
namespace {

// Each event happens in the hero's row, with the hero at x 1, so x 3 is two cells away. The
// expected values fit a nearness of 1 - cells / 14: x 8 is 7 cells off and gives 0.5, while x 18
// is 17 cells off and its blast is held up at 0.35. In a product the last factor is the key's
// gain, such as 0.45 in a step's 0.9 * 0.45.
TEST(CaveAudio, EachEventPlaysItsKeyAtItsVolumePitchAndGap) {
    SoundFxRig r;
    r.play(hero_cave(20, 5, 1, 2));
    // For a boulder the first extra is the number of cells fallen, and the volumes fit 0.45 + 0.12
    // per cell, held at 1: 0.57 after one cell, 0.81 after three, 0.93 after four, and 1.05 cut to
    // 1 after five. From four cells on the key is rock_land_big, which has no 0.9 gain.
    struct Case {
        const char* what;
        EventKind kind;
        int x;
        std::vector<int> extra;
        const char* key;  // "" for no call to the manager
        double vol;
        double p0, p1;
        int gap;
    } cases[] = {
        {"a diamond lands", EventKind::land, 3, {1, DIAMOND}, "diamond_tink", NEAR2 * 0.8, 0.95, 1.1, 50},
        {"loose ground lands", EventKind::land, 3, {2, LOOSE}, "jump_land", NEAR2 * 0.45, 0.95, 1.1, 50},
        {"a boulder falls one cell",
         EventKind::land,
         3,
         {1, BOULDER},
         "rock_land",
         NEAR2 * 0.57 * 0.9,
         0.92,
         1.05,
         50},
        {"a boulder falls three",
         EventKind::land,
         3,
         {3, BOULDER},
         "rock_land",
         NEAR2 * 0.81 * 0.9,
         0.92,
         1.05,
         50},
        {"a boulder falls four",
         EventKind::land,
         3,
         {4, BOULDER},
         "rock_land_big",
         NEAR2 * 0.93,
         0.92,
         1.05,
         50},
        {"a boulder falls five", EventKind::land, 3, {5, BOULDER}, "rock_land_big", NEAR2, 0.92, 1.05, 50},
        {"a step", EventKind::step, 2, {0}, "step", 0.9 * 0.45, 0.94, 1.08, 190},
        {"a dig", EventKind::dig, 2, {}, "dig_dirt", 0.7 * 0.55, 0.9, 1.15, 70},
        {"a pick-up", EventKind::collect, 2, {}, "diamond_pick", 1.0, 0.97, 1.08, 60},
        {"a near blast", EventKind::explode, 3, {}, "explosion", NEAR2, 0.92, 1.05, 80},
        {"a blast at nearness 0.5", EventKind::explode, 8, {}, "explosion_small", 0.5, 0.92, 1.05, 80},
        {"a far blast", EventKind::explode, 18, {}, "explosion_small", 0.35, 0.92, 1.05, 80},
        {"a burn", EventKind::burn, 1, {}, "explosion", 1.0, 0.92, 1.05, 80},
        {"a push", EventKind::push, 2, {0}, "boulder_push", 0.8 * 0.85, 1, 1, 250},
        {"a splash", EventKind::splash, 2, {}, "splash", 0.8 * 0.8, 1, 1, 120},
        {"steam", EventKind::steam, 3, {}, "steam_hiss", NEAR2, 1, 1, 150},
        {"a crush", EventKind::crush, 3, {}, "rock_split", NEAR2, 1, 1, 100},
        {"an enemy eats", EventKind::eat, 3, {}, "bite", NEAR2, 1, 1, 120},
        {"a detonator", EventKind::detonator, 3, {}, "tnt_throw", 1.0, 1, 1, 50},
        {"an extra life", EventKind::life, 0, {}, "star_earn", 1.0, 1, 1, 50},
        {"an enemy spots the hero", EventKind::alert, 3, {}, "monster_alert", NEAR2 * 0.6, 0.9, 1.05, 600},
        // Names with no key of the manager's: only the own files sound them.
        {"an ice slide", EventKind::slide, 3, {0}, "", 0, 0, 0, 0},
        {"a tube", EventKind::tube, 3, {}, "", 0, 0, 0, 0},
        {"the magic wall", EventKind::magic_zap, 3, {}, "", 0, 0, 0, 0},
        {"a growing wall", EventKind::wall_grow, 3, {}, "", 0, 0, 0, 0},
        {"amoeba", EventKind::amoeba_grow, 3, {}, "", 0, 0, 0, 0},
        // Silent kinds.
        {"an enemy down", EventKind::monster_down, 3, {}, "", 0, 0, 0, 0},
        {"the wall wakes", EventKind::magic_on, 3, {}, "", 0, 0, 0, 0},
        {"the wall dies", EventKind::magic_off, 3, {}, "", 0, 0, 0, 0},
        {"amoeba done", EventKind::amoeba_done, 3, {BOULDER}, "", 0, 0, 0, 0},
        {"plasma", EventKind::plasma, 3, {}, "", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r.manager.sfxs.clear();
        // Pitch draws at both ends of the range.
        for (double u : {0.0, 0.999}) {
            // u is the raw random draw, and the last check maps it onto the pitch range: a step
            // plays at 0.94 for 0 and at 0.94 + 0.14 * 0.999 = 1.07986 for 0.999. Where both ends
            // are 1 the draw must not matter.
            r.rnd = u;
            r.manager.sfxs.clear();
            // The clock stands still between the two draws, yet both calls must arrive: the gap is
            // handed to the manager with the call and is not applied before it.
            r.event(c.kind, c.x, 2, c.extra);
            if (!*c.key) {
                // gtest builds the message only when the check fails, so front() is not called on
                // an empty list.
                EXPECT_TRUE(r.manager.sfxs.empty()) << r.manager.sfxs.front().key;
                continue;
            }
            ASSERT_EQ(r.manager.sfxs.size(), 1u);
            const SfxCall& s = r.manager.sfxs[0];
            EXPECT_EQ(s.key, c.key);
            EXPECT_NEAR(s.vol, c.vol, 1e-9);
            EXPECT_EQ(s.gap_ms, c.gap);
            EXPECT_NEAR(s.pitch, c.p0 + (c.p1 - c.p0) * u, 1e-9);
        }
    }
}

// With the hero alive one cell away this blast would have a nearness of about 0.93 and play as the
// big explosion. Without a hero there is no distance to measure, so 0.5 is used for both the
// choice of key and the volume.
TEST(CaveAudio, AnExplosionThatKilledTheHeroIsJudgedAtHalfNearness) {
    SoundFxRig r;
    r.play(hero_cave(20, 5, 1, 2));
    r.flow->sim.player_idx = -1;  // the blast took the hero before the events are handled
    r.event(EventKind::explode, 2, 2);
    ASSERT_NE(r.last_sfx(), nullptr);
    EXPECT_EQ(r.last_sfx()->key, "explosion_small");
    EXPECT_NEAR(r.last_sfx()->vol, 0.5, 1e-9);
}

// Takes are listed with an s_ prefix, while calls use the bare key. A replacement needs both the
// right skin and a take: ice without one keeps step, and volcano keeps rock_split although
// s_ice_shatter is there. The events happen on the hero's own cell, so distance takes nothing off
// the volumes; 0.405 is 0.9 * 0.45.
TEST(CaveAudio, TheSkinsKeyReplacesTheTablesOnlyWhenItHasTakes) {
    struct Case {
        const char* skin;
        EventKind kind;
        const char* extra_key;  // a take the manager has, "" for none
        const char* key;
        double vol;
    } cases[] = {
        {"ice", EventKind::step, "s_step_snow", "step_snow", 0.405},
        {"ice", EventKind::step, "", "step", 0.405},
        {"ice", EventKind::dig, "s_dig_snow", "dig_snow", 0.7 * 0.55},  // the gain goes by the game's name
        {"ice", EventKind::crush, "s_ice_shatter", "ice_shatter", 1.0},
        {"petra", EventKind::dig, "s_dig_sand", "dig_sand", 0.7 * 0.55},
        {"volcano", EventKind::dig, "s_dig_sand", "dig_sand", 0.7 * 0.55},
        {"volcano", EventKind::crush, "s_ice_shatter", "rock_split", 1.0},
        {"mine", EventKind::step, "s_step_snow", "step", 0.405},
        {"ice", EventKind::explode, "s_step_snow", "explosion", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.skin) + " " + c.key);
        // A new rig for each case, so a take added for one cannot decide the next.
        SoundFxRig r;
        if (*c.extra_key) r.manager.takes.insert(c.extra_key);
        r.play(hero_cave(20, 5, 1, 2, c.skin));
        r.event(c.kind, 1, 2, {0});
        ASSERT_NE(r.last_sfx(), nullptr);
        EXPECT_EQ(r.last_sfx()->key, c.key);
        EXPECT_NEAR(r.last_sfx()->vol, c.vol, 1e-9);
    }
}

TEST(CaveAudio, WithThePuppetOnStepsAndDigsSoundOnlyFromItsFootfallsAndScoops) {
    SoundFxRig r;
    r.play(hero_cave(20, 5, 1, 2));
    r.audio->hero_puppet = true;
    r.event(EventKind::step, 2, 2, {0});
    r.event(EventKind::dig, 2, 2);
    EXPECT_TRUE(r.manager.sfxs.empty());
    // A direct call passes where the two events did not. It still gets the gain of step, 0.9 *
    // 0.45 = 0.405, but keeps the caller's gap of 120 instead of the event's 190.
    r.audio->sfx("step", 0.9, 1.02, 120);  // a footfall of the puppet
    ASSERT_EQ(r.manager.sfxs.size(), 1u);
    EXPECT_EQ(r.manager.sfxs[0].key, "step");
    EXPECT_NEAR(r.manager.sfxs[0].vol, 0.405, 1e-9);
    EXPECT_EQ(r.manager.sfxs[0].gap_ms, 120);
}

TEST(CaveAudio, EffectsWithoutATakeFallBackToTheOwnFiles) {
    // The rig has a shell, and the list names its own files. The fallback is reached in two ways:
    // the manager has no take of the key, or the event has no key of the manager's. The own file
    // goes by the game's name, so a missing explosion_small becomes explode.
    SoundFxRig r(true, {"dig", "slide", "explode"});
    r.manager.no_takes = {"s_dig_dirt", "s_explosion_small"};
    r.play(hero_cave(20, 5, 1, 2));
    r.rnd = 0.5;
    r.event(EventKind::dig, 2, 2);         // no take of its key: the own "dig"
    r.event(EventKind::slide, 3, 2, {0});  // no key at all: the own "slide"
    r.event(EventKind::explode, 18, 2);    // "explosion_small" lacks a take
    EXPECT_TRUE(r.manager.sfxs.empty());
    EXPECT_EQ(r.local_playing(), (std::vector<std::string>{"dig.ogg", "slide.ogg", "explode.ogg"}));
    // The gain table is the manager's: the own file plays at the volume asked.
    const SoundBackend::PlayerId first = r.local->pool()[0];
    // 0.7 is the dig's volume before the 0.55 gain: about -3.1 dB, and 3 dB less gives about -6.1.
    // Had the gain been applied too, the result would be some 5.2 dB lower.
    EXPECT_NEAR(r.backend.at(first).volume_db, 20 * std::log10(0.7) - 3, 1e-4);
    // The draw of 0.5 lands in the middle of the range: 0.9 + 0.25 * 0.5.
    EXPECT_NEAR(r.backend.at(first).pitch, 1.025, 1e-6);
    // A name the own files lack is silence.
    r.manager.no_takes.insert("s_rock_land_big");
    // Six cells select rock_land_big, and the rig's own files hold nothing for a landing, so the
    // three sounds above stay the only ones.
    r.event(EventKind::land, 3, 2, {6, BOULDER});
    EXPECT_EQ(r.local_playing().size(), 3u);
}

TEST(CaveAudio, WithoutTheShellTheOwnFilesPlayWithTheirGapsAndPool) {
    SoundFxRig r(false, {"dig", "collect", "land"});
    r.play(hero_cave(20, 5, 1, 2));
    CaveAudio& a = *r.audio;
    a.sfx("dig", 0.7, 1.1, 70);
    EXPECT_EQ(r.local_playing(), std::vector<std::string>{"dig.ogg"});
    EXPECT_NEAR(r.backend.at(r.local->pool()[0]).volume_db, 20 * std::log10(0.7) - 3, 1e-4);
    EXPECT_NEAR(r.backend.at(r.local->pool()[0]).pitch, 1.1, 1e-6);
    a.sfx("dig", 0.7, 1.0, 70);  // within its gap
    EXPECT_EQ(r.local_playing().size(), 1u);
    // The end of the gap is inclusive: exactly 70 ms after the first dig the next one plays.
    r.now += 70;
    a.sfx("dig", 0.7, 1.0, 70);
    EXPECT_EQ(r.local_playing().size(), 2u);
    // Only one of these three calls sounds. 3.0 is cut to 1, which is 0 dB, and the fixed 3 dB
    // less gives the -3 found on the third player.
    a.sfx("collect", 0.02, 1.0, 0);  // too quiet
    a.sfx("land_big", 1.0, 1.0, 0);  // no own file
    a.sfx("collect", 3.0, 1.0, 0);   // held at full level
    EXPECT_EQ(r.local_playing().size(), 3u);
    EXPECT_NEAR(r.backend.at(r.local->pool()[2]).volume_db, -3, 1e-6);

    // Ten players: the eleventh sound is dropped, and its time still counts.
    for (int i = 0; i < 7; ++i) a.sfx("land", 1.0, 1.0, 0);
    // Three sounds and seven landings fill the pool. The landings can share one instant because
    // their gap is 0.
    EXPECT_EQ(r.local_playing().size(), 10u);
    a.sfx("dig", 1.0, 1.0, 0);
    EXPECT_EQ(r.local_playing().size(), 10u);
    r.backend.finish(r.local->pool()[0]);
    // A player is free again, so only the gap can stop this call: the dropped dig was stamped at
    // the same r.now, and 0 ms is less than 10.
    a.sfx("dig", 1.0, 1.0, 10);  // the dropped one started the gap
    EXPECT_EQ(r.local_playing().size(), 9u);
    r.now += 10;
    a.sfx("dig", 1.0, 1.0, 10);
    EXPECT_EQ(r.local_playing().size(), 10u);

    // No voice and no ambience without the shell.
    EXPECT_FALSE(a.say("ui_door", 0, true));
    EXPECT_TRUE(r.manager.says.empty());
    EXPECT_TRUE(r.manager.ambience.empty());
}

TEST(CaveAudio, TracksBecomeTheManagersKeysAndTheMuteHoldsThroughTension) {
    SoundFxRig r;
    CaveDef cave = hero_cave(20, 5, 1, 2);
    struct World {
        int world;
        const char* key;
    } worlds[] = {{0, "m_mine_shallow"}, {1, "m_mine_deep"},    {4, "m_mine_deep"},
                  {5, "m_mine_shallow"}, {9, "m_mine_shallow"}, {-3, "m_mine_shallow"}};
    // Worlds 1 and 4 give the deep track; 0, 5, 9 and even -3 give the shallow one, so a world
    // outside the range still has music. The cave is put into the flow directly, since only the
    // current level matters to shared_track().
    for (const World& w : worlds) {
        cave.world = w.world;
        r.flow->levels = {cave};
        r.flow->level_no = 0;
        EXPECT_EQ(r.audio->shared_track("play"), w.key) << w.world;
    }
    EXPECT_EQ(r.audio->shared_track("menu"), "m_camp");
    EXPECT_EQ(r.audio->shared_track("tension"), "m_tension");
    EXPECT_EQ(r.audio->shared_track("victory"), "m_victory");
    // crystal is one of the own tracks and has no key of the manager's, hence the empty string.
    EXPECT_EQ(r.audio->shared_track("crystal"), "");

    cave.world = 1;
    r.play(cave);
    r.flow->level_start_time = 100;
    r.flow->sim.time_left = 21;
    r.flow->frame(0.001);
    EXPECT_TRUE(r.manager.music.empty());  // "play" asked again: nothing
    r.flow->sim.time_left = 20;            // max(10, 100 / 5)
    r.flow->frame(0.001);
    EXPECT_EQ(r.manager.music, std::vector<std::string>{"m_tension"});
    // The wanted track is already the current one, so a further frame must not ask the manager
    // again.
    r.flow->frame(0.001);
    EXPECT_EQ(r.manager.music.size(), 1u);

    // M mutes; the switch back to "play" and on to "tension" stays silent;
    // unmuting plays the track of the moment.
    r.manager.music.clear();
    // While muted the node goes on following the track it wants without telling the manager: 50 s
    // left brings back play, 12 s brings tension, and the only call recorded is the mute's empty
    // key. Unmuting then asks for m_tension once.
    r.flow->key(Key::M, true, false);
    r.flow->sim.time_left = 50;
    r.flow->frame(0.001);
    r.flow->sim.time_left = 12;
    r.flow->frame(0.001);
    EXPECT_EQ(r.manager.music, std::vector<std::string>{""});
    r.flow->key(Key::M, true, false);
    EXPECT_EQ(r.manager.music, (std::vector<std::string>{"", "m_tension"}));
    EXPECT_EQ(r.audio->music_cur(), "tension");

    // A short cave turns tense at ten seconds.
    cave.time = 30;
    // A fifth of 30 s is 6, below the floor of 10, so 11 s left is still play and 10 is tension.
    r.play(cave);
    r.flow->sim.time_left = 11;
    r.flow->frame(0.001);
    EXPECT_EQ(r.audio->music_cur(), "play");
    r.flow->sim.time_left = 10;
    r.flow->frame(0.001);
    EXPECT_EQ(r.audio->music_cur(), "tension");
}

TEST(CaveAudio, WithoutTheShellTheOwnMusicWaitsForTheMKey) {
    // No shell and no own effects, only two own music files. The skin picks the track, crystal for
    // ice and mine for volcano. It is loaded at once at -9 dB, but its player stays stopped until
    // M turns the music on.
    SoundFxRig r(false, {}, {"mine", "crystal"});
    r.play(hero_cave(20, 5, 1, 2, "ice"));
    const SoundBackend::PlayerId music = r.local->music_player();
    EXPECT_EQ(r.audio->music_cur(), "crystal");
    EXPECT_EQ(r.backend.file_of(music), "music_crystal.ogg");
    EXPECT_NEAR(r.backend.at(music).volume_db, -9, 1e-6);
    EXPECT_FALSE(r.backend.is_playing(music));

    // The last seconds and the win have no own track: the current one goes on.
    r.audio->play_music("tension");
    r.audio->play_music("victory");
    r.audio->play_music("menu");  // its file is missing
    // A request that cannot be met leaves the name alone, so music_cur() keeps matching the file
    // in the player and M has something to start.
    EXPECT_EQ(r.audio->music_cur(), "crystal");

    r.flow->key(Key::M, true, false);
    EXPECT_TRUE(r.audio->music_on());
    EXPECT_TRUE(r.backend.is_playing(music));
    // With the music on, a cave of another skin changes the file and goes on playing without a
    // second press of M.
    r.play(hero_cave(20, 5, 1, 2, "volcano"));
    EXPECT_EQ(r.backend.file_of(music), "music_mine.ogg");
    EXPECT_TRUE(r.backend.is_playing(music));
    r.flow->key(Key::M, true, false);
    EXPECT_FALSE(r.backend.is_playing(music));
    EXPECT_TRUE(r.manager.music.empty());
}

// ---------------------------------------------------------------- voice

TEST(CaveAudio, HeroRemarksGoByChanceOnlyInPlayAndEightSecondsApart) {
    SoundFxRig r;
    r.play(hero_cave(20, 5, 1, 2));
    r.rnd = 0.3;
    // A remark goes ahead when the draw is below its chance: 0.3 fails the dig's 0.2 and passes
    // the push's 0.5. A failed draw does not start the spacing, so the push can be said at the
    // same instant.
    r.event(EventKind::dig, 2, 2);  // chance 0.2: skipped
    EXPECT_TRUE(r.manager.says.empty());
    r.event(EventKind::push, 2, 2, {0});  // chance 0.5: said
    ASSERT_EQ(r.manager.says.size(), 1u);
    EXPECT_EQ(r.manager.says[0].id, "hero_push");
    EXPECT_EQ(r.manager.says[0].gap, 20);
    EXPECT_FALSE(r.manager.says[0].interrupt);
    EXPECT_EQ(r.audio->last_hero_voice_ms, r.now);

    // One millisecond short of 8 s after the push, the alert is not even offered to the manager;
    // at exactly 8 s it is.
    r.now += 7999;
    r.event(EventKind::alert, 3, 2);
    EXPECT_EQ(r.manager.says.size(), 1u);
    r.now += 1;
    r.manager.refuse = {"hero_spotted"};  // the manager holds it back: no time is taken
    r.event(EventKind::alert, 3, 2);
    // says holds the refused offer too, so it grows to 2, while the time of the last remark is
    // still the push's. That is why the splash below can speak at the same moment.
    EXPECT_EQ(r.manager.says.size(), 2u);
    EXPECT_EQ(r.audio->last_hero_voice_ms, r.now - 8000);
    r.manager.refuse.clear();
    r.event(EventKind::splash, 2, 2);
    EXPECT_EQ(r.manager.said().back(), "hero_swim");
    EXPECT_EQ(r.manager.says.back().gap, 15);

    // Outside play the hero says nothing, however sure the chance.
    r.now += 60000;
    // The minute added above rules out the spacing, so only the state can silence this splash.
    r.flow->state = CaveState::dead;
    r.event(EventKind::splash, 2, 2);
    EXPECT_EQ(r.manager.says.size(), 3u);
}

// The hero is at x 1 again, in a cave 30 wide so that x 20 lies inside it. The trap line depends
// on nearness: x 10 (0.357) speaks even at a draw of 0.99, x 11 stays silent even at 0. For the
// blast 0.643 at x 6 is near enough and 0.571 at x 7 is not, and the draws 0.79 and 0.81 enclose
// its chance of 0.8. A spotting is said even 19 cells away.
TEST(CaveAudio, LinesOfEvents) {
    struct Case {
        const char* what;
        EventKind kind;
        int x;
        bool hero;
        double rnd;
        const char* id;  // "" for nothing said
        double gap;
    } cases[] = {
        {"a trap sprung near", EventKind::monster_down, 10, true, 0.99, "hero_trap", 10},
        {"a trap sprung far", EventKind::monster_down, 11, true, 0.0, "", 0},  // near 0.286
        {"a near blast", EventKind::explode, 6, true, 0.79, "hero_blast_1", 12},
        {"a near blast, unlucky", EventKind::explode, 6, true, 0.81, "", 0},
        {"a blast at 0.571", EventKind::explode, 7, true, 0.0, "", 0},
        {"a spotting", EventKind::alert, 20, true, 0.99, "hero_spotted", 6},
        {"a dig, lucky", EventKind::dig, 2, true, 0.19, "hero_dig", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundFxRig r;
        r.play(hero_cave(30, 5, 1, 2));
        r.rnd = c.rnd;
        r.event(c.kind, c.x, 2);
        if (!*c.id) {
            EXPECT_TRUE(r.manager.says.empty());
            continue;
        }
        ASSERT_EQ(r.manager.says.size(), 1u);
        EXPECT_EQ(r.manager.says[0].id, c.id);
        EXPECT_EQ(r.manager.says[0].gap, c.gap);
    }
    // An extra life is the narrator's, queued after whatever is said.
    SoundFxRig r;
    r.play(hero_cave(30, 5, 1, 2));
    r.event(EventKind::life, 0, 0);
    EXPECT_EQ(r.manager.queued, std::vector<std::string>{"ui_life"});
    EXPECT_TRUE(r.manager.says.empty());
}

TEST(CaveAudio, ThreePickUpsWithinSixSecondsAreMany) {
    SoundFxRig r;
    r.play(hero_cave(20, 5, 1, 2));
    r.rnd = 0.9;  // "diamond" (chance 0.4) never goes ahead
    r.event(EventKind::collect, 2, 2);
    r.now += 3000;
    r.event(EventKind::collect, 2, 2);
    // At the third pick-up the first is 6001 ms old, one past the window, so its time is dropped
    // and two remain.
    r.now += 3001;  // the first is now older than 6 s
    r.event(EventKind::collect, 2, 2);
    EXPECT_TRUE(r.manager.says.empty());
    EXPECT_EQ(r.audio->collect_times.size(), 2u);

    // The third within 6 s: "hero_many", not a hero remark (no chance, no
    // 8 s spacing), and the count starts again once it is said.
    r.audio->last_hero_voice_ms = r.now;
    // The last remark has just been set to now, which blocks ordinary remarks for 8 s, and the
    // draw is still 0.9. A line that gets through here is therefore bound by neither rule.
    r.manager.refuse = {"hero_many"};
    r.now += 1000;
    // Pick-ups 4001 and 1000 ms old and this one make three. The refusal leaves their times in
    // place, so the next pick-up can try again.
    r.event(EventKind::collect, 2, 2);  // cannot start: nothing is said for it
    ASSERT_EQ(r.manager.says.size(), 1u);
    EXPECT_EQ(r.audio->collect_times.size(), 3u);
    r.manager.refuse.clear();
    r.event(EventKind::collect, 2, 2);
    ASSERT_EQ(r.manager.says.size(), 2u);
    EXPECT_EQ(r.manager.says[1].id, "hero_many");
    EXPECT_EQ(r.manager.says[1].gap, 25);
    EXPECT_FALSE(r.manager.says[1].interrupt);
    EXPECT_TRUE(r.audio->collect_times.empty());

    // A lone pick-up may say "diamond".
    r.rnd = 0.1;
    // Twenty seconds are past the 8 s spacing, and the draw of 0.1 is below the chance of 0.4. The
    // count was emptied above, so this pick-up stands alone.
    r.now += 20000;
    r.event(EventKind::collect, 2, 2);
    EXPECT_EQ(r.manager.said().back(), "diamond");
    EXPECT_EQ(r.manager.says.back().gap, 40);
}

TEST(CaveAudio, FrightAndIdleRemarksOfTheRunningCave) {
    SoundFxRig r;
    r.play(hero_cave(20, 5, 3, 3));
    CaveAudio& a = *r.audio;
    Sim& sim = r.flow->sim;
    // Cells are stored row by row, so this is x 3, y 2, right above the hero at x 3, y 3.
    const size_t above = static_cast<size_t>(2 * sim.w + 3);
    // Writes the falling boulder straight into the cell and its direction, or clears both. The
    // simulation is not run, so voice_tick() meets just the state set here.
    auto fall_above = [&](bool on) {
        sim.cell[above] = on ? BOULDER : EMPTY;
        sim.dirv[above] = on ? 3 : -1;
    };
    fall_above(true);
    a.voice_tick(0.016);
    a.voice_tick(0.016);  // still falling: said once
    EXPECT_EQ(r.manager.said(), std::vector<std::string>{"hero_scared"});
    EXPECT_EQ(r.manager.says[0].gap, 6);
    r.now += 9000;
    // A tick with nothing overhead ends the first fright before the next fall begins. The 9 s
    // added are past the 8 s spacing, so that rule does not hold back the second remark.
    fall_above(false);
    a.voice_tick(0.016);
    fall_above(true);
    a.voice_tick(0.016);
    EXPECT_EQ(r.manager.says.size(), 2u);
    fall_above(false);

    // Twenty seconds without a key held or a move.
    r.now += 9000;
    r.manager.clear();
    // 79 ticks of 0.25 s make 19.75 s, so the held key has to wipe out a wait that was nearly
    // over.
    for (int i = 0; i < 79; ++i) a.voice_tick(0.25);
    r.flow->key(Key::SPACE, true, false);  // grab held: the wait starts again
    a.voice_tick(0.25);
    r.flow->key(Key::SPACE, false, false);
    EXPECT_EQ(a.idle_t, 0);
    // 0.25 is exact in binary, so 80 ticks add up to exactly 20 and show that the wait must exceed
    // 20 s. The 81st tick speaks and sets idle_t back to 0.
    for (int i = 0; i < 80; ++i) a.voice_tick(0.25);  // 20 s: not yet over
    EXPECT_TRUE(r.manager.says.empty());
    a.voice_tick(0.25);
    EXPECT_EQ(r.manager.said(), std::vector<std::string>{"hero_idle"});
    EXPECT_EQ(r.manager.says[0].gap, 25);
    EXPECT_EQ(a.idle_t, 0);

    // Outside play the wait is forgotten.
    a.voice_tick(5);
    // Five seconds are on the counter when play stops. The next tick outside play clears them, so
    // they cannot shorten a later wait.
    r.flow->state = CaveState::dead;
    a.voice_tick(0.1);
    EXPECT_EQ(a.idle_t, 0);
}

TEST(CaveAudio, HurryOncePerAttemptAndOnlyInCavesOfFortySecondsOrMore) {
    struct Case {
        int start_time, time_left;
        bool said;
    } cases[] = {{40, 10, true}, {100, 1, true}, {39, 10, false}, {40, 11, false}, {40, 0, false}};
    // The line needs at least 40 s at the start and from 10 down to 1 s left: a start of 39 is too
    // short, 11 left is too early and 0 too late. The second tick of each case shows that it is
    // not repeated.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start_time) + " " + std::to_string(c.time_left));
        SoundFxRig r;
        r.play(hero_cave(20, 5, 1, 2, "", c.start_time));
        r.flow->sim.time_left = c.time_left;
        r.audio->voice_tick(0.016);
        r.audio->voice_tick(0.016);
        if (!c.said) {
            EXPECT_TRUE(r.manager.says.empty());
            continue;
        }
        ASSERT_EQ(r.manager.says.size(), 1u);
        EXPECT_EQ(r.manager.says[0].id, "ui_hurry");
        EXPECT_EQ(r.manager.says[0].gap, 0);
        EXPECT_TRUE(r.manager.says[0].interrupt);
    }
    // A refused line is not tried again in the same attempt; the next one may.
    SoundFxRig r;
    r.manager.refuse = {"ui_hurry"};
    r.play(hero_cave(20, 5, 1, 2));
    r.flow->sim.time_left = 5;
    r.audio->voice_tick(0.016);
    r.audio->voice_tick(0.016);
    EXPECT_EQ(r.manager.says.size(), 1u);
    // play() starts a new attempt on the same node, which makes the line available again.
    r.play(hero_cave(20, 5, 1, 2));
    r.flow->sim.time_left = 5;
    r.audio->voice_tick(0.016);
    EXPECT_EQ(r.manager.said(), std::vector<std::string>{"ui_hurry"});
}

TEST(CaveAudio, TheFirstOpenDoorOfTheNodesLifeAnnouncesTheQuota) {
    SoundFxRig r;
    r.play(hero_cave(20, 5, 1, 2));
    r.flow->sim.unlocked = true;
    // The first tick sees the open door and gives two lines, ui_quota at once and ui_door queued
    // behind it. The second tick sees the same open door and must add nothing.
    r.audio->voice_tick(0.016);
    r.audio->voice_tick(0.016);
    EXPECT_EQ(r.manager.said(), std::vector<std::string>{"ui_quota"});
    EXPECT_TRUE(r.manager.says[0].interrupt);
    EXPECT_EQ(r.manager.queued, std::vector<std::string>{"ui_door"});

    // The next attempt, and the next cave: only the door.
    r.play(hero_cave(20, 5, 1, 2));
    // The same node lives on across play() and remembers that the quota has been announced.
    // ui_door is now said directly, so the queue stays empty.
    r.flow->sim.unlocked = true;
    r.audio->voice_tick(0.016);
    EXPECT_EQ(r.manager.said(), std::vector<std::string>{"ui_door"});
    EXPECT_TRUE(r.manager.queued.empty());

    // Not once the cave is complete; a lesson has its own line.
    CaveDef lesson = hero_cave(20, 5, 1, 2);
    lesson.tutorial = true;
    r.play(lesson);
    r.manager.clear();
    r.flow->sim.unlocked = true;
    r.flow->sim.level_complete = true;
    r.audio->voice_tick(0.016);
    EXPECT_TRUE(r.manager.says.empty());
    // The tick during completion did not use up the announcement: once the flag is down, the next
    // tick still says les_open.
    r.flow->sim.level_complete = false;
    r.audio->voice_tick(0.016);
    EXPECT_EQ(r.manager.said(), std::vector<std::string>{"les_open"});
}

TEST(CaveAudio, ResultAndDeathLines) {
    SoundFxRig r;
    r.play(hero_cave(20, 5, 1, 2));
    // The star line is queued behind ui_complete and named by the count, ui_star1 to ui_star3.
    // Zero stars queue nothing.
    for (int stars : {0, 1, 2, 3}) {
        r.manager.clear();
        r.audio->voice_complete(stars);
        EXPECT_EQ(r.manager.said(), std::vector<std::string>{"ui_complete"});
        EXPECT_TRUE(r.manager.says[0].interrupt);
        const std::vector<std::string> star =
            stars ? std::vector<std::string>{"ui_star" + std::to_string(stars)} : std::vector<std::string>{};
        EXPECT_EQ(r.manager.queued, star);
    }
    r.manager.clear();
    r.audio->voice_death();
    EXPECT_EQ(r.manager.said(), std::vector<std::string>{"death"});

    CaveDef lesson = hero_cave(20, 5, 1, 2);
    lesson.tutorial = true;
    r.play(lesson);
    r.manager.clear();
    // Three stars would queue ui_star3 in an ordinary cave; in a lesson nothing may follow
    // les_done.
    r.audio->voice_complete(3);
    r.audio->voice_death();
    EXPECT_EQ(r.manager.said(), (std::vector<std::string>{"les_done", "les_fail"}));
    EXPECT_TRUE(r.manager.queued.empty());
    for (const SayCall& s : r.manager.says) EXPECT_EQ(s.gap, 0);
}

// The real sound manager behind the node's arrangement: events, music,
// voice and the cave bed reach its players by the manager's keys.
TEST(CaveAudio, TheNodesArrangementPlaysThroughTheShellsManager) {
    const std::string dir = temp_dir("shell_audio");
    // Only these six files exist in the temporary tree, so the result also depends on which keys
    // have a take: ui_door has one, ui_quota has none.
    for (const char* f : {"sfx/s_diamond_pick.ogg", "sfx/s_rock_land.ogg", "music/m_camp.ogg",
                          "music/m_mine_deep.ogg", "vo/vo_ui_door.ogg", "ambience/a_cave.ogg"}) {
        const std::filesystem::path p = dir + "res/audio/" + f;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << "2.0";
    }
    const ResourceRoots roots{dir + "res", dir + "exe"};
    zumro::test::FakeSoundBackend backend;
    int64_t now = 50000;
    // The clock is captured by reference, so the shell and the flow below read the same now. roots
    // is copied into the resolver, which looks up the manager's paths in the temporary tree.
    Audio shell(
        backend, [&] { return now; }, 3, [roots](const std::string& p) { return Assets::fs_path(p, roots); });
    shell.start();
    std::unique_ptr<CaveAudio> sound = CaveAudio::make(&shell);
    ASSERT_TRUE(sound->shell_route());

    FakeHost host;
    FakeMenu menu;
    // Env takes plain pointers to the sound, host and menu. They are declared before the flow, so
    // they are destroyed after it and stay valid for as long as it exists.
    CaveFlow::Env env;
    env.sound = sound.get();
    env.host = &host;
    env.menu = &menu;
    env.save_path = dir + "progress.json";
    env.now_ms = [&] { return now; };
    CaveFlow flow(std::move(env));
    flow.start(CaveOptions::read({"--menu"}), {hero_cave(20, 5, 1, 2)});
    EXPECT_EQ(backend.file_of(shell.music_front()), "m_camp.ogg");
    menu.on_chosen(0);  // the world's chapter opens first
    while (flow.state == CaveState::story) flow.key(Key::ENTER, true, false);
    EXPECT_EQ(backend.file_of(shell.music_front()), "m_mine_deep.ogg");
    EXPECT_EQ(shell.amb_target["a_cave"], 0.9);

    // Set by hand, so the checks below do not depend on how the flow passes from the story into
    // play.
    flow.state = CaveState::play;
    sound->on_event(SimEvent{EventKind::collect, 2, 2, 0, {0, 0}});
    // One cell fallen selects rock_land; rock_land_big has no file here.
    sound->on_event(SimEvent{EventKind::land, 3, 2, 2, {1, BOULDER}});
    std::vector<std::string> playing;
    for (SoundBackend::PlayerId p : shell.sfx_pool())
        if (backend.is_playing(p)) playing.push_back(backend.file_of(p));
    EXPECT_EQ(playing, (std::vector<std::string>{"s_diamond_pick.ogg", "s_rock_land.ogg"}));

    flow.sim.unlocked = true;
    // This one call offers ui_quota and queues ui_door. As the first cannot start, the queued line
    // reaches the voice player at once, with no further step of the shell.
    sound->voice_tick(0.016);
    EXPECT_EQ(backend.file_of(shell.voice_player()), "vo_ui_door.ogg");  // "ui_quota" has no take
    EXPECT_TRUE(backend.is_playing(shell.voice_player()));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zumro::cave::test
