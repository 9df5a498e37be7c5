/*
 * Builds two constant tables, one from take keys to a speaker key and words, one from speaker keys
 * to shown names, and answers lookups in them. The line table is merged in a fixed order: the
 * written lines here, then the voiced scene pages, the chapter rows and the lessons, and a later
 * source replaces an earlier entry with the same key. Merging turns shown names back into speaker
 * keys, so it reads the speaker table; that table must therefore never ask for the lines. The
 * words and names are views, so the tables and literals they point into have to live as long as
 * the program.
 */
#include "scripts/voice_text.h"

#include "classic/scripts/story.h"
#include "classic/scripts/tutorials.h"
#include "scripts/levels.h"
#include "scripts/story_mode.h"

namespace zumro {

namespace {

// These literals are used twice, as the speaker of a written line and as a key in speakers(). A
// speaker constant added here also needs an entry there, or its lines get an empty shown name.
constexpr std::string_view HERO = "hero";
constexpr std::string_view OLD_MINER = "old_miner";
constexpr std::string_view MERCHANT = "merchant";
constexpr std::string_view ANNOUNCER = "announcer";  // the cave game's calls
constexpr std::string_view DIG_NARRATOR = "dig_narrator";

// All three are views of string literals, which lets the table be constexpr. build_lines copies
// the key into a std::string; speaker and text stay views.
struct Written {
    std::string_view key, speaker, text;
};

// The lines whose words are ours. Hero remarks that come back often have a
// few takes with words of their own.
constexpr Written WRITTEN[] = {
    // The lessons' calls (the six lesson texts come from the lessons).
    {"les_open", OLD_MINER, "شايف؟ الباب انفتح. يلا روح عليه."},
    {"les_done", OLD_MINER, "برافو عليك، فهمت الدرس! يلا ع اللي بعده."},
    {"les_fail", OLD_MINER, "ولا يهمّك، هيك منتعلّم. جرّب كمان مرة وع مهلك."},

    // The cave game's calls.
    {"ui_complete", ANNOUNCER, "خلّصت المغارة!"},
    {"ui_quota", ANNOUNCER, "لمّيت الألماس المطلوب!"},
    {"ui_door", ANNOUNCER, "الباب انفتح، روح ع الطلعة!"},
    {"ui_hurry", ANNOUNCER, "الوقت عم يخلص، أسرع!"},
    {"ui_life", ANNOUNCER, "روح زيادة!"},
    {"ui_star1", ANNOUNCER, "نجمة وحدة."},
    {"ui_star2", ANNOUNCER, "نجمتين!"},
    {"ui_star3", ANNOUNCER, "تلات نجوم! ما في أحسن من هيك."},
    {"ui_gameover", ANNOUNCER, "خلصت الأرواح. ولا يهمّك، ارجع جرّب."},
    {"ui_win", ANNOUNCER, "خلّصت كل المغارات! إنت بطل."},

    // The hero's remarks, in the caves and in the mine.
    {"hero_dig", HERO, "حفر، حفر، حفر…"},
    {"hero_dig_2", HERO, "التراب هون طري."},
    {"hero_dig_3", HERO, "يلا، لقدّام."},
    {"hero_dig_hard", HERO, "أوف، هالصخر قاسي كتير!"},
    {"hero_dig_hard_2", HERO, "هاد بدّو ديناميت."},
    {"hero_push", HERO, "هيلا هوب!"},
    {"hero_push_2", HERO, "تقيلة هالصخرة!"},
    {"hero_land", HERO, "أوف! نزلت قوية."},
    {"hero_climb", HERO, "شوي شوي… لفوق."},
    {"hero_swim", HERO, "برررد! المي باردة."},
    {"hero_scared", HERO, "يا ويلي! يا ماما!"},
    {"hero_spotted", HERO, "أوه، الوحش شافني!"},
    {"hero_spotted_2", HERO, "لا لا، ابعد عني!"},
    {"hero_trap", HERO, "هه! الصخرة وقعت ع الوحش."},
    {"diamond", HERO, "ألماسة! يا حلوتها."},
    {"diamond_2", HERO, "كمان وحدة!"},
    {"hero_many", HERO, "ما شاء الله، ألماس كتير!"},
    {"hero_blast_1", HERO, "بووم! طنّت دينيّ."},
    {"hero_blast_2", HERO, "آخ، طيّرني الانفجار!"},
    {"hero_lava", HERO, "آخ، حرقتني الحمم!"},
    {"hero_hurt", HERO, "آخ!"},
    {"hero_idle", HERO, "شو؟ نمنا؟ يلا نحفر!"},
    {"hero_idle_2", HERO, "الألماس ما رح يجي لحاله."},
    {"death", HERO, "آخ… لازم إرجع من الأول."},
    {"bitten", HERO, "آي! عضّني!"},
    {"stomp", HERO, "هه، دعستها!"},

    // The dig adventure: its narrator, its lesson and its workshop.
    {"l1_intro", DIG_NARRATOR,
     "هاي أول نزلة إلك يا زمرو. احفر لتحت ولمّ الذهب، بس انتبه: كل ما نزلت أعمق بيقلّ الهوا، فارجع ع المخيم "
     "قبل ما يخلص."},
    {"l1_outro", DIG_NARRATOR,
     "برافو عليك! أول حمولة ذهب وصلت ع المخيم. النزلة الجاية أعمق، ومعك فيها ديناميت."},
    {"l2_intro", DIG_NARRATOR,
     "هون عروق الذهب أغنى، بس السقف مش ثابت: إذا حفرت تحت الصخر كتير بيهبط فوقك. والديناميت بيكسر الصخر "
     "القاسي."},
    {"l2_outro", DIG_NARRATOR, "شغل نضيف! ولا سقف وقع عليك. الجاية فيها مي وغاز."},
    {"l3_intro", DIG_NARRATOR,
     "بهالنزلة في جيوب غاز ومي. الغاز بيخنق، وإذا قرّبتله نار بيولّع، والمي بتعبّي الأنفاق. امشِ ع مهلك."},
    {"l3_outro", DIG_NARRATOR, "يا سلام عليك! عدّيت الغاز والمي. تحت في حمم، جهّز حالك."},
    {"l4_intro", DIG_NARRATOR,
     "وصلنا ع قلب الحمم. الحمم بتحرق كل شي بتلمسه، ولما بتلاقي المي بتصير صخر وبخار. استعمل المي لتسكّر "
     "طريقها."},
    {"l4_outro", DIG_NARRATOR, "ولا غلطة! طلعت من قلب الحمم. بقيت آخر نزلة: كنز الجبل."},
    {"l5_intro", DIG_NARRATOR,
     "هاي آخر نزلة، وفيها كل شي: سقف بيهبط، غاز، مي وحمم، ووحوش أكتر. الكنز الكبير تحت، خود وقتك وما "
     "تستعجل."},
    {"l5_outro", DIG_NARRATOR, "عملتها يا زمرو! كنز الجبل صار بالمخيم. إنت أشطر حفّار شفته بحياتي."},
    {"tut_walk", DIG_NARRATOR, "امشِ شوي يمين ويسار لتتعوّد ع رجليك."},
    {"tut_dig", DIG_NARRATOR, "هلّق احفر لتحت، تحت رجليك. الأرض بتنحفر لحالها."},
    {"tut_gold", DIG_NARRATOR, "دوّر ع الذهب، بيلمع أصفر بالتراب. اتبع السهم."},
    {"tut_back", DIG_NARRATOR, "معك ذهب! ارجع ع المخيم لتسلّمه. لتطلع لفوق، تمسّك بالحيط."},
    {"tut_done", DIG_NARRATOR, "هيك بتلعب: احفر، لمّ الذهب، وسلّمه بالمخيم. كمّل!"},
    {"shop_welcome", MERCHANT, "أهلين بالورشة! شو بدّك نركّبلك اليوم؟"},
    {"shop_buy", MERCHANT, "مبروك عليك! رح تفرق معك كتير."},
    {"shop_poor", MERCHANT, "ما معك مصاري كفاية. ارجع بعد ما تلمّ ذهب أكتر."},
    {"shop_max", MERCHANT, "هاد أحسن شي عندي، ما في أقوى منه."},
    {"bank", DIG_NARRATOR, "تسلم إيدك، الذهب صار بالمخيم."},
    {"bag_full", DIG_NARRATOR, "الشنتة تعبّت! ارجع فضّيها بالمخيم."},
    {"low_air", DIG_NARRATOR, "الهوا عم يخلص! ارجع ع المخيم هلّق."},
    {"gas", DIG_NARRATOR, "في غاز هون! ابعد عنه بسرعة."},
    {"level_done", DIG_NARRATOR, "خلّصت النزلة! الذهب المطلوب صار بالمخيم."},
    {"three_stars", DIG_NARRATOR, "تلات نجوم! شغل معلّم."},
    {"game_complete", DIG_NARRATOR, "خلّصت كل النزلات! ما ضلّ ولا كنز تحت الجبل."},
};

// Finds the name by position in the chapter table: the first row whose speaker differs from row 0,
// which speakers() takes as the old miner. With row speakers A, A, B, C the result is B, so
// reordering the chapters can change who the merchant is.
std::string_view merchant_name() {
    for (const cave::ChapterRow& row : cave::Story::CHAPTERS)
        if (row.speaker != cave::Story::CHAPTERS[0].speaker) return row.speaker;
    // Reached when every chapter has the same speaker; the merchant then has an empty shown name.
    return {};
}

// The story's pages and the chapter rows name their speaker by the shown name.
std::string_view speaker_key_of(std::string_view shown) {
    // A linear scan in key order, so if two keys shared one shown name the alphabetically first
    // would win: dig_narrator before old_miner, for instance.
    for (const auto& [key, name] : VoiceText::speakers())
        if (name == shown) return key;
    // A name that no key has gives an empty speaker key. The line is still stored with its words,
    // and speaker_name then finds no name for it.
    return {};
}

VoiceText::Lines build_lines() {
    VoiceText::Lines out;
    // Assignment through operator[] means a repeated key silently keeps the last entry written,
    // here and in the loops below.
    for (const Written& w : WRITTEN) out[std::string(w.key)] = {w.speaker, w.text};
    // The picture scenes' pages say the words the story shows with them.
    for (const auto& [scene, pages] : StoryMode::scenes())
        for (const CutscenePage& page : pages)
            if (!page.voice.empty()) out[page.voice] = {speaker_key_of(page.who), page.text};
    // Chapter keys come from Story::voice_id, so they match whatever ids the story itself asks
    // for, without spelling the pattern a second time.
    for (size_t r = 0; r < cave::Story::CHAPTERS.size(); ++r) {
        const cave::ChapterRow& row = cave::Story::CHAPTERS[r];
        // The row is passed counting from zero but the page counting from one: row 0 with k = 0
        // gives the id "ch1_intro1".
        int row_no = static_cast<int>(r);
        for (size_t k = 0; k < row.intro.size(); ++k)
            out[cave::Story::voice_id(row_no, "intro", static_cast<int>(k + 1))] = {
                speaker_key_of(row.speaker), row.intro[k]};
        for (size_t k = 0; k < row.outro.size(); ++k)
            out[cave::Story::voice_id(row_no, "outro", static_cast<int>(k + 1))] = {
                speaker_key_of(row.speaker), row.outro[k]};
    }
    // The lessons teach in the old miner's voice.
    for (size_t k = 0; k < cave::Tutorials::LESSONS.size(); ++k)
        out["les" + std::to_string(k + 1)] = {OLD_MINER, cave::Tutorials::LESSONS[k].lesson};
    return out;
}

}  // namespace

const VoiceText::Lines& VoiceText::lines() {
    // A function-local static is initialised exactly once, even if two threads arrive together.
    // The table is const afterwards, so its entries never move and the pointers from line() stay
    // valid until the program's statics are destroyed.
    static const Lines table = build_lines();
    return table;
}

const VoiceText::Speakers& VoiceText::speakers() {
    // Two names are borrowed from the chapter table and one from the dig levels, so captions
    // follow those tables when a name is changed there. This table must be complete before
    // speaker_key_of can work, which the first call from build_lines brings about.
    static const Speakers table = {
        {std::string(HERO), "زمرو"},
        {std::string(OLD_MINER), cave::Story::CHAPTERS[0].speaker},
        {std::string(MERCHANT), merchant_name()},
        {std::string(ANNOUNCER), "المذيع"},
        {std::string(DIG_NARRATOR), dig::Levels::SPEAKER},
    };
    return table;
}

// The map's transparent comparison lets find take the view directly, without building a
// std::string for each lookup. The result points into the static table and is not the caller's to
// free.
const VoiceLine* VoiceText::line(std::string_view key) {
    const Lines& t = lines();
    auto it = t.find(key);
    return it == t.end() ? nullptr : &it->second;
}

// An unknown key and a known speaker with an empty name give the same empty view, so a caller that
// must tell them apart has to search speakers() itself.
std::string_view VoiceText::speaker_name(std::string_view key) {
    const Speakers& t = speakers();
    auto it = t.find(key);
    return it == t.end() ? std::string_view() : it->second;
}

}  // namespace zumro
