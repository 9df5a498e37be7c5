/*
 * Supplies the journey's content: the scene texts, the ordered list of steps and the caves, ending
 * pages and menu line that go with them. steps() names scenes by key and worlds by number, and
 * scene_pages() and ending_pages() turn those into pages when a step is shown. Nothing here keeps
 * progress; the caller passes the saved step in.
 */
#include "scripts/story_mode.h"

#include "classic/scripts/story.h"

namespace zumro {

namespace {

constexpr const char* HERO = "زمرو";

// The old miner and the merchant are the chapters' own speakers.
std::string old_miner() {
    // The speakers are picked by position, so reordering CHAPTERS would change who talks in the
    // scenes.
    return std::string(cave::Story::CHAPTERS[0].speaker);
}
std::string merchant() {
    return std::string(cave::Story::CHAPTERS[2].speaker);
}

// One id names both the picture and the voice of a page.
CutscenePage page(const char* id, std::string who, const char* text) {
    return {.img = id, .who = std::move(who), .text = text, .voice = id};
}

}  // namespace

// Built at the first call and kept until the program ends, so the returned reference stays valid.
const std::map<std::string, std::vector<CutscenePage>>& StoryMode::scenes() {
    static const std::map<std::string, std::vector<CutscenePage>> table = {
        {"prologue",
         {page("st_p1", HERO,
               "من سنين نزل أبوي تحت الجبل يدوّر ع مدينة منسية، ومن يومها ما رجع. أنا زمرو، ورح لاقيه "
               "مهما صار."),
          page("st_p2", old_miner(),
               "أبوك كان رفيقي يا زمرو. قبل ما يختفي قسم خريطة المدينة خمس قطع، وخبّى كل قطعة بعالم من "
               "عوالم تحت الأرض."),
          page("st_p3", HERO,
               "خمس قطع بخمس عوالم... والعمّ صابر وعدني يعلّمني كل أسرار الحفر. يلا، أول شي منجم "
               "الذهب!")}},
        {"t1",
         {page("st_t1", HERO, "أول قطعة من الخريطة صارت بإيدي! بس الطريق لسّا طويل، ومغارة الجليد ناطرتني.")}},
        {"t2",
         {page("st_t2", merchant(),
               "أهلين يا زمرو! قطعتين بإيدك؟ ما شاء الله عليك. بس دير بالك، قدّامك بركان والأرض هونيك "
               "نار.")}},
        {"t3",
         {page("st_t3", HERO, "هربت من البركان بأعجوبة! والقطعة التالتة معي، والخريطة عم تكمل شوي شوي.")}},
        {"t4",
         {page("st_t4", old_miner(),
               "المدينة المنسية صارت قريبة يا زمرو. آخر قطعة مخبّاية هونيك، بين صخور البترا.")}},
        {"finale",
         {page("st_f1", HERO,
               "لقيت كنز أبوي! وهاد دفتره... كاتب فيه كل نفق مشي فيه، وكل شي لاقاه تحت الجبل."),
          page("st_f2", HERO,
               "هون خلصت الطريق، بس دفتر أبوي مليان خرايط لأماكن ما حدا وصلها. رحلة جديدة عم تبلّش!")}},
    };
    return table;
}

// An unknown key gives an empty list. The pages are copied, leaving the caller free to move them
// on.
std::vector<CutscenePage> StoryMode::scene_pages(const std::string& key) {
    auto it = scenes().find(key);
    return it == scenes().end() ? std::vector<CutscenePage>{} : it->second;
}

// Gives 4 N + 1 steps for N worlds, so five worlds make 21. The progress record stores an index
// into this list, so inserting or moving a step changes where existing saves resume.
std::vector<StoryStep> StoryMode::steps(const cave::CaveList& caves) {
    std::vector<StoryStep> out;
    out.push_back({.kind = "scene", .scene = "prologue"});
    for (int w = 0; w < STORY_WORLDS; ++w) {
        // The first world follows the prologue directly; each later one needs a scene keyed "t"
        // plus its number in the table above.
        if (w >= 1) out.push_back({.kind = "scene", .scene = "t" + std::to_string(w)});
        out.push_back({.kind = "classic", .caves = chapter_caves(caves, w), .world = w});
        out.push_back({.kind = "adventure", .level = w});
        out.push_back({.kind = "ending", .world = w});
    }
    out.push_back({.kind = "scene", .scene = "finale"});
    return out;
}

// Lessons and ordinary caves are capped separately, in the order of_world() gives them. With caps
// of 1 lesson and 2 caves, a world of lesson, lesson, A, B, C would yield lesson, A, B. A world
// with fewer caves gives a shorter list. The results are indexes, meaningful just for a cave list
// in the same order as `caves`.
std::vector<int> StoryMode::chapter_caves(const cave::CaveList& caves, int w) {
    const int cave_cap = w == 0 ? CAVES_PER_CHAPTER - 1 : CAVES_PER_CHAPTER;
    int lessons = 0, taken = 0;
    std::vector<int> out;
    for (int i : cave::Worlds::of_world(caves, w)) {
        if (caves[static_cast<size_t>(i)].tutorial) {
            if (lessons < LESSONS_IN_STORY) {
                ++lessons;
                out.push_back(i);
            }
        } else if (taken < cave_cap) {
            ++taken;
            out.push_back(i);
        }
    }
    return out;
}

std::vector<CutscenePage> StoryMode::ending_pages(int w) {
    const cave::ChapterRow& row = cave::Story::chapter_of(w);
    std::vector<CutscenePage> out;
    int k = 0;
    for (std::string_view text : row.outro) {
        // Raised before use, so voice ids count the outro's texts from 1.
        ++k;
        out.push_back({.img = "",
                       .card = std::string(row.card),
                       .who = std::string(row.speaker),
                       .text = std::string(text),
                       .voice = cave::Story::voice_id(w, "outro", k)});
    }
    return out;
}

std::string StoryMode::sub_text(int saved_step, int total) {
    // A step of 0 or one outside the list counts as a journey not begun. Otherwise the index is
    // shown from 1: saved step 4 of 21 reads as 5 of 21.
    if (saved_step <= 0 || saved_step >= total) return "رحلة زمرو ليلاقي خريطة أبوه: مغارات ومغامرات ومشاهد";
    return "متابعة الرحلة (الخطوة " + std::to_string(saved_step + 1) + " من " + std::to_string(total) + ")";
}

}  // namespace zumro
