/*
 * Reads the program's words in one pass and fills a ShellOptions from them. Plain options land
 * straight in its fields, while the four modes that carry their own start are collected separately
 * and ranked after the loop. The result therefore depends on a fixed order of modes, not on the
 * order in which the words were typed.
 */
#include "scripts/shell_options.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/cmdline.h"

namespace zumro {

namespace {

bool starts_with(std::string_view w, std::string_view prefix) {
    return w.size() >= prefix.size() && w.compare(0, prefix.size(), prefix) == 0;
}

// The word must already be known to begin with the prefix: substr() throws when the prefix is
// longer than the word.
int number_after(const std::string& w, std::string_view prefix) {
    return CmdLine::to_int(w.substr(prefix.size()));
}

// N counted from 1 as a level index from 0, without stepping past INT_MIN.
int index_from_number(int n) {
    // INT_MIN - 1 would overflow, which is undefined for a signed int.
    return n == INT_MIN ? INT_MIN : n - 1;
}

}  // namespace

bool ShellOptions::is_physics_word(std::string_view word) {
    for (std::string_view f : PHYSICS_FLAGS)
        if (word == f) return true;
    for (std::string_view p : PHYSICS_PREFIXES)
        if (starts_with(word, p)) return true;
    return false;
}

ShellOptions ShellOptions::read(const std::vector<std::string>& words) {
    ShellOptions o;
    o.any = !words.empty();
    // One candidate per mode, so that the loop can meet the words in any order: "--story-step=2
    // --race=1" still starts race index 0.
    DirectStart physics, plat, race, story;
    for (const std::string& w : words) {
        if (w == "--fresh") o.fresh = true;
        if (w == "--touch-style=stick") o.touch_style_stick = true;
        if (w == "--touch") o.touch = true;
        if (w == "--selftest-audio") o.selftest_audio = true;
        if (w == "--splash") o.splash = true;
        if (w == "--classic") o.start.kind = DirectStart::CLASSIC;
        if (starts_with(w, "--render-level="))
            o.render_levels.push_back(std::clamp(number_after(w, "--render-level="), 0, 1));

        // "--shot=" cannot swallow "--shot-frame=", because the two differ at the seventh
        // character.
        if (starts_with(w, "--shot="))
            o.shot_path = w.substr(7);
        else if (starts_with(w, "--shot-frame="))
            o.shot_frame = number_after(w, "--shot-frame=");
        else if (starts_with(w, "--group="))
            o.sound_group = std::clamp(number_after(w, "--group="), 0, SOUND_GROUPS - 1);
        else if (starts_with(w, "--section="))
            o.voice_section = std::clamp(number_after(w, "--section="), 0, VOICE_SECTIONS - 1);

        // The NONE tests let the first word of a mode win: "--plat=2 --plat=5" gives index 1. The
        // shot options above keep the last one instead.
        if (physics.kind == DirectStart::NONE && is_physics_word(w)) physics.kind = DirectStart::PHYSICS_DEV;
        if (plat.kind == DirectStart::NONE && starts_with(w, "--plat="))
            plat = {DirectStart::PLATFORMER, index_from_number(number_after(w, "--plat="))};
        if (race.kind == DirectStart::NONE && starts_with(w, "--race="))
            race = {DirectStart::RACING, index_from_number(number_after(w, "--race="))};
        // The saved step is never negative; a negative word starts at 0.
        if (story.kind == DirectStart::NONE && starts_with(w, "--story-step="))
            story = {DirectStart::STORY, std::max(0, number_after(w, "--story-step="))};

        if (starts_with(w, "--page=")) o.pages.push_back(w.substr(7));
        if (starts_with(w, "--sel=")) o.sels.push_back(number_after(w, "--sel="));
    }
    // The order of direct starts: the cave game, the dig adventure, the run
    // mode, the race mode, the story.
    if (o.start.kind != DirectStart::CLASSIC) {
        // CLASSIC was set inside the loop and outranks these four, so the search is skipped for
        // it.
        for (const DirectStart& d : {physics, plat, race, story})
            if (d.kind != DirectStart::NONE) {
                o.start = d;
                break;
            }
    }
    return o;
}

}  // namespace zumro
