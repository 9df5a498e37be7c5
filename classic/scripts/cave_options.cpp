/*
 * Turns the command-line words into option fields in one pass, where a repeated number or path
 * takes its last value. World numbers are tested twice: read drops negative ones at once, and
 * check, run when the cave list is known, drops those without caves. Both leave -1 and a note, so
 * later code need only test for a value of 0 or more.
 */
#include "classic/scripts/cave_options.h"

#include <algorithm>
#include <string_view>

#include "classic/scripts/modes.h"
#include "engine/cmdline.h"

namespace zumro::cave {

namespace {

// A world number of --world=, --story= or --result=; a negative one names
// no world and is dropped with a note.
int world_value(const std::string& text, const char* option, std::vector<std::string>& notes) {
    // World 0 is valid, and a word that is not a number also reads as 0, so only negative values
    // are turned away here.
    const int n = CmdLine::to_int(text);
    if (n >= 0) return n;
    notes.push_back(std::string(option) + text + ": names no cave world; ignored");
    return -1;
}

// The text after `prefix` when `word` begins with it.
std::optional<std::string> after(const std::string& word, std::string_view prefix) {
    // An empty rest still counts as a match: "--shot=" gives an empty string, not nullopt, and the
    // branches below test only for a match.
    if (word.size() < prefix.size() || word.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    return word.substr(prefix.size());
}

}  // namespace

CaveOptions CaveOptions::read(const std::vector<std::string>& words) {
    CaveOptions o;
    for (const std::string& w : words) {
        // Must come before the word is kept, or a plain start by the shell would count as a
        // developer run.
        if (w == "--classic" || w == "--app" || w == "--fresh") continue;
        o.dev_args.push_back(w);
        if (w == "--no-rig") {
            o.no_rig = true;
        } else if (w == "--touch") {
            o.touch_wanted = true;
        } else if (w == "--demo") {
            o.demo = true;
        } else if (w == "--menu") {
            o.show_menu_first = true;
        } else if (w == "--unlock") {
            o.dev_unlock = o.dev_no_save = true;
        } else if (w == "--face-left") {
            o.dev_face_left = true;
        } else if (w == "--replay") {
            o.dev_replay = true;
        } else if (auto v = after(w, "--rig-dir=")) {
            o.rig_dev_dir = *v;
        } else if (auto v = after(w, "--level=")) {
            o.level = CmdLine::to_int(*v);
        } else if (auto v = after(w, "--dev-original=")) {
            o.dev_original = CmdLine::to_int(*v);
        } else if (auto v = after(w, "--cam=")) {
            // "--cam=3,4" gives the cell (3, 4). Without a comma the cell keeps its default and
            // only a note is added.
            const size_t comma = v->find(',');
            if (comma == std::string::npos) {
                o.notes.push_back("--cam=" + *v + ": wants X,Y; ignored");
            } else {
                o.cam_cell = {CmdLine::to_int(v->substr(0, comma)), CmdLine::to_int(v->substr(comma + 1))};
            }
        } else if (auto v = after(w, "--shot-frame=")) {
            o.shot_frame = CmdLine::to_int(*v);
        } else if (auto v = after(w, "--shot=")) {
            o.shot_path = *v;
        } else if (auto v = after(w, "--world=")) {
            o.dev_world = world_value(*v, "--world=", o.notes);
            o.show_menu_first = true;
        } else if (auto v = after(w, "--story=")) {
            o.dev_story = world_value(*v, "--story=", o.notes);
            // Stays set even if the world itself is dropped, here or later by check.
            o.dev_no_save = true;
        } else if (auto v = after(w, "--result=")) {
            o.dev_result = world_value(*v, "--result=", o.notes);
            o.dev_no_save = true;
        } else if (auto v = after(w, "--mode=")) {
            if (std::find(Modes::IDS.begin(), Modes::IDS.end(), *v) != Modes::IDS.end())
                o.dev_mode = *v;
            else
                o.notes.push_back("--mode=" + *v + ": no such play mode; ignored");
        }
    }
    return o;
}

void CaveOptions::check(const CaveList& caves) {
    // Takes the field by reference to reset it. An option not given is already -1 and passes
    // without a note.
    const auto drop = [&](int& n, const char* option) {
        if (n >= 0 && !Worlds::has_caves(caves, n)) {
            notes.push_back(std::string(option) + std::to_string(n) + ": no cave of that world; ignored");
            n = -1;
        }
    };
    drop(dev_world, "--world=");
    drop(dev_story, "--story=");
    drop(dev_result, "--result=");
}

int CaveOptions::level_no(int count) const {
    if (!level || count <= 0) return 0;
    // Turns the 1-based number into an index: of 10 caves, level 12 gives 9 and level 0 gives 0.
    // The test above keeps an empty list away from clamp, whose upper bound would fall below its
    // lower one.
    return std::clamp(*level - 1, 0, count - 1);
}

}  // namespace zumro::cave
