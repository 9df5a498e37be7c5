// StoryMode: the story journey's fixed sequence. Twenty-one steps alternate
// picture scenes with a chapter of cave-game caves, a dig level and the
// chapter's ending pages for each of the five own worlds:
//
//   step  0            scene "prologue"
//   steps 1 5 9 13 17  classic, worlds 0..4 (the chapter's cave indexes)
//   steps 2 6 10 14 18 adventure, dig levels 0..4
//   steps 3 7 11 15 19 ending, worlds 0..4
//   steps 4 8 12 16    scenes "t1".."t4"
//   step  20           scene "finale"
//
//   CaveList caves = GameCaves::all();            // built afresh at every start
//   std::vector<StoryStep> s = StoryMode::steps(caves);
//   s[1].caves;                                    // {0, 1, 2, 6, 7} with the shipped tables
//   StoryMode::ending_pages(4);                    // two pages, voices ch5_outro1, ch5_outro2
//
// A chapter's caves are indexes into the given list; the cave game builds
// its own list in the same order and plays them by index. Only the caves
// arrays depend on the list, never the number of steps. The originals
// world (5) is never part of the story.
//
// Constant tables and static functions; no state, any thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "classic/scripts/worlds.h"
#include "scripts/cutscene_page.h"

namespace zumro {

struct StoryStep {
    std::string kind;          // "scene", "classic", "adventure" or "ending"
    std::string scene{};       // scene: a key of scenes()
    std::vector<int> caves{};  // classic: indexes into the cave list, in play order
    int world = 0;             // classic, ending: the cave world 0..4
    int level = 0;             // adventure: the dig level 0..4
    bool operator==(const StoryStep&) const = default;
};

class StoryMode {
public:
    static constexpr int CAVES_PER_CHAPTER = 3;  // entries that are not lessons; world 0 takes one fewer
    static constexpr int LESSONS_IN_STORY = 3;   // lessons taken into world 0's chapter
    static constexpr int STEP_COUNT = 21;        // steps(caves).size() for every list
    static constexpr int STORY_WORLDS = 5;

    // The music the journey starts with, and the toast after the finale.
    static constexpr const char* MUSIC = "m_camp";
    static constexpr const char* FINISHED_TOAST = "خلّصت القصة! مبروك يا بطل";
    static constexpr double FINISHED_TOAST_S = 3.0;

    // The picture scenes by key ("prologue", "t1".."t4", "finale"); in every
    // page img and voice carry the same id.
    static const std::map<std::string, std::vector<CutscenePage>>& scenes();
    // The pages of one scene; empty for an unknown key.
    static std::vector<CutscenePage> scene_pages(const std::string& key);

    static std::vector<StoryStep> steps(const cave::CaveList& caves);
    static std::vector<int> chapter_caves(const cave::CaveList& caves, int w);
    // The closing pages of world w's chapter: no img (the player shows the
    // card), the chapter's card and speaker, voices "ch<w+1>_outro<k>".
    static std::vector<CutscenePage> ending_pages(int w);
    static int total_steps(const cave::CaveList& caves) { return static_cast<int>(steps(caves).size()); }

    // The second line of the main page's story row for a saved step.
    static std::string sub_text(int saved_step, int total = STEP_COUNT);
};

}  // namespace zumro
