// The five dig levels: what each asks for, how its world is made, which
// creatures live in it, and the narrator's texts around it.
//
//   const DigLevel& lv = Levels::get_level(i);   // i clamped to 0..4
//   world.generate(lv.seed, Levels::world_options(i));
//   creatures.populate(Levels::creature_counts(i), lv.seed);
//
// A constant table with static accessors; every index is clamped, so no
// lookup fails. No state, any thread.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "scripts/creatures.h"
#include "scripts/world.h"

namespace zumro::dig {

struct DigLevel {
    std::string_view name = {};
    int seed = 0;
    int gold = 0;      // to bank at the camp
    int diamonds = 0;  // to bank at the camp
    double par = 0.0;  // seconds: the "fast" mission's limit
    int water = 0;     // basins the generator aims for
    int lava = 0;
    int gas = 0;                    // pockets
    std::string_view mission = {};  // "fast" or "no_death"
    int beetle = 0;
    int bat = 0;
    int burrower = 0;
    bool tnt = true;              // dynamite on this level
    double ambient = 0.22;        // the terrain's ambient light
    std::string_view news = {};   // what is new here, for the brief
    int lava_depth = 380;         // least depth in cells below row 70 of a lava basin
    std::string_view intro = {};  // the narrator's text before the level
    std::string_view outro = {};  // and after it
};

class Levels {
public:
    static constexpr std::string_view SPEAKER = "عم سالم";
    static constexpr std::string_view MISSION_FAST = "fast";
    static constexpr std::string_view MISSION_NO_DEATH = "no_death";
    static constexpr std::array<DigLevel, 5> LEVELS = {{
        {.name = "أول نزلة",
         .seed = 7,
         .gold = 22,
         .diamonds = 0,
         .par = 200,
         .water = 4,
         .lava = 0,
         .gas = 0,
         .mission = MISSION_FAST,
         .beetle = 3,
         .bat = 0,
         .burrower = 0,
         .tnt = false,
         .ambient = 0.42,
         .intro = "أهلا يا زمرو! هاي أول نزلة إلك بالمنجم: احفر لتحت ودوّر على الذهب. بس انتبه، كل ما نزلت "
                  "أعمق الهوا بيقلّ، فارجع عالمخيم قبل ما يخلص.",
         .outro = "برافو عليك! أول نزلة خلصت على خير، والعروق الأعمق ناطرتك."},
        {.name = "عروق الذهب",
         .seed = 21,
         .gold = 30,
         .diamonds = 1,
         .par = 300,
         .water = 10,
         .lava = 0,
         .gas = 0,
         .mission = MISSION_NO_DEATH,
         .beetle = 6,
         .bat = 3,
         .burrower = 0,
         .ambient = 0.3,
         .news = "جديد: الديناميت — اضغط E (أو زر «ديناميت») ليكسر الصخر الصلب",
         .intro = "هون الصخر أقسى والذهب مخبّى بعروق طويلة. انتبه من الانهيارات: إذا حفرت تحت سقف عريض ممكن "
                  "يوقع عليك. وخود الديناميت معك للصخر اللي ما بينكسر.",
         .outro = "شغل نظيف! لقيت العروق وطلعت سالم. النزلة الجاية فيها مي وغاز، حضّر حالك."},
        {.name = "الماء والغاز",
         .seed = 33,
         .gold = 40,
         .diamonds = 1,
         .par = 360,
         .water = 12,
         .lava = 0,
         .gas = 10,
         .mission = MISSION_NO_DEATH,
         .beetle = 4,
         .bat = 5,
         .burrower = 0,
         .intro = "بهالطبقة في جيوب غاز ومي مخبّاية ورا التراب. الغاز بيخنق وبيولّع من أي شرارة، والمي بتغرّقك "
                  "إذا ضلّيت تحتها. احفر على مهلك وخلّي عينك عالهوا.",
         .outro = "عدّيت المي والغاز متل الشاطر! تحت في حرّ كتير، الحمم قريبة."},
        {.name = "قلب الحمم",
         .seed = 45,
         .gold = 50,
         .diamonds = 2,
         .par = 420,
         .water = 8,
         .lava = 10,
         .gas = 6,
         .mission = MISSION_FAST,
         .beetle = 5,
         .bat = 4,
         .burrower = 3,
         .lava_depth = 300,
         .intro = "وصلنا لقلب الجبل، والحمم بتجري بين الصخور. إذا التقت الحمم بالمي بيطلع بخار وبتصير صخر، "
                  "وإذا لمستك بتحرقك. الألماس هون، بس بدّه شطارة.",
         .outro = "يا سلام، طلعت من قلب الحمم ومعك الألماس! ضلّت آخر نزلة، وهي الأصعب."},
        {.name = "كنز الجبل",
         .seed = 58,
         .gold = 70,
         .diamonds = 3,
         .par = 600,
         .water = 14,
         .lava = 12,
         .gas = 12,
         .mission = MISSION_NO_DEATH,
         .beetle = 6,
         .bat = 6,
         .burrower = 5,
         .lava_depth = 260,
         .intro = "هاي آخر نزلة، وفيها كل شي: انهيارات وغاز ومي وحمم وحشرات جوعانة. كنز الجبل تحت بعيد، "
                  "والهوا ما بيكفي إلا للشاطر. يلّا يا زمرو، المنجم كلّه عم يتطلّع عليك.",
         .outro =
             "عملتها يا زمرو! كنز الجبل صار إلك، وصرت أشطر حفّار بالمنجم. ارجع أي وقت، الذهب دايماً ناطرك."},
    }};
    static constexpr std::string_view MISSION_TEXT_FAST = "ارجع بالمطلوب خلال %d ثانية";
    static constexpr std::string_view MISSION_TEXT_NO_DEATH = "أنهِ المستوى بدون ما تموت";

    static int count() { return static_cast<int>(LEVELS.size()); }
    static int clamp_index(int i);
    static const DigLevel& get_level(int i);
    static bool tnt_allowed(int i) { return get_level(i).tnt; }
    static double ambient(int i) { return get_level(i).ambient; }
    static std::string_view news(int i) { return get_level(i).news; }
    // "fast" names its limit in whole seconds.
    static std::string mission_text(int i);
    static CreatureCounts creature_counts(int i);
    static WorldOptions world_options(int i);
};

}  // namespace zumro::dig
