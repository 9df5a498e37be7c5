// ShellOptions: the developer options the shell itself reads, taken from the
// program's words once at start-up and turned into the decisions they drive.
//
//   ShellOptions o = ShellOptions::read(CmdLine::words());
//   if (o.fresh) ...;  for (int lvl : o.render_levels) ...;
//   switch (o.start.kind) { case DirectStart::CLASSIC: ... }
//
// A word without "=" is matched exactly, an option ending in "=" as a prefix
// whose value is the text after it, read as a whole number where a number
// is meant (no digits: 0). Options meant for a play mode (the cave game's
// --level=, the dig adventure's words, a mode's --shot=) are read by that
// mode itself from the same words; here they only decide which mode starts.
// A run with no words at all is the player's run: only it goes fullscreen by
// the saved setting and shows the title splash. Plain data; any thread.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zumro {

// A mode that an option starts at once, instead of the main page.
struct DirectStart {
    enum Kind { NONE, CLASSIC, PHYSICS_DEV, PLATFORMER, RACING, STORY };
    Kind kind = NONE;
    // PLATFORMER, RACING: the level index from 0 (-1: the endless race; a
    // run level the node clamps). STORY: the step, at least 0.
    int value = 0;
    bool operator==(const DirectStart&) const = default;
};

struct ShellOptions {
    // Words that start the dig adventure stand-alone, exactly or as prefixes.
    static constexpr std::array<std::string_view, 13> PHYSICS_FLAGS = {
        "--bench",     "--rain", "--collapse", "--blast",  "--gas",       "--sandbox", "--creatures",
        "--autostart", "--play", "--shop",     "--result", "--speedtest", "--physics"};
    static constexpr std::array<std::string_view, 6> PHYSICS_PREFIXES = {
        "--pabo=", "--level=", "--quality=", "--cam=", "--at=", "--lesson-step="};
    static constexpr int SOUND_GROUPS = 5;    // groups of the sound test page
    static constexpr int VOICE_SECTIONS = 4;  // sections of the voice test page

    bool any = false;                // there is at least one word
    bool fresh = false;              // --fresh: the save is not loaded
    std::vector<int> render_levels;  // --render-level= in order, each clamped to 0..1
    bool touch_style_stick = false;  // --touch-style=stick
    bool touch = false;              // --touch
    std::string shot_path;           // --shot= (the last one)
    int shot_frame = -1;             // --shot-frame= (the last one)
    int sound_group = 0;             // --group=, clamped to 0..4
    int voice_section = 0;           // --section=, clamped to 0..3
    bool selftest_audio = false;     // --selftest-audio
    DirectStart start;               // the first that applies, in the shell's order
    bool splash = false;             // --splash
    std::vector<std::string> pages;  // --page= in order (the last one stays shown)
    std::vector<int> sels;           // --sel= in order, unclamped

    static ShellOptions read(const std::vector<std::string>& words);

    // The saved fullscreen applies only to the player's run on a desktop.
    bool fullscreen_at_start(bool mobile_build, bool saved_fullscreen) const {
        return !any && !mobile_build && saved_fullscreen;
    }
    bool wants_splash(bool headless) const { return (!any || splash) && !headless; }

    static bool is_physics_word(std::string_view word);
};

}  // namespace zumro
