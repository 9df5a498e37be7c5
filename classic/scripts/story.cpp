/*
 * Holds the text and pictures that frame each world, and builds the names under which card
 * pictures and voice lines are found. The chapter table only points at the page arrays above it,
 * which are constants that live as long as the program, so its views and spans stay valid. A
 * caller takes a row from chapter_of, then passes its mission key to mission_line and its card
 * name to card_path.
 */
#include "classic/scripts/story.h"

#include <algorithm>

namespace zumro::cave {

namespace {

constexpr std::string_view OLD_MINER = "العمّ صابر";
constexpr std::string_view MERCHANT = "أبو راشد التاجر";

// Page order matters beyond display: voice_id numbers pages from 1, so moving a page here pairs it
// with another voice line.
constexpr std::string_view INTRO_0[] = {
    "أهلا يا زمرو! أنا العمّ صابر، صرلي خمسين سنة عم بحفر بهالجبال.",
    "في مدينة منسية تحت الأرض، بتوصلّها من نفق قديم. خريطتها مقسومة خمس قطع، قطعة بكل عالم.",
    "لمّ الألماس المطلوب لحتى ينفتح الباب، وانتبه من الصخور: إذا حفرت من تحتها بتوقع عليك.",
    "والوحوش بتنتبهلك إذا قرّبت منها، بيطلع فوقها (!) وبتلحقك. ضلّك بعيد عنها، أو جرّها لتحت صخرة معلّقة.",
};
constexpr std::string_view OUTRO_0[] = {
    "برافو يا زمرو! أول قطعة من الخريطة صارت معك. يلا ع مغارة الجليد!",
};

constexpr std::string_view INTRO_1[] = {
    "هون كل شي جليد يا زمرو، والأرض بتزحلق.",
    "الصخرة اللي بتدفعها ع الجليد بتضل تزحلق لقدّام، وفيك تسكّر فيها الطريق ع الوحوش.",
};
constexpr std::string_view OUTRO_1[] = {
    "عفارم! القطعة التانية معك. الشوب ناطرك بالبركان.",
};

constexpr std::string_view INTRO_2[] = {
    "أنا أبو راشد التاجر. بالبركان الحمم بتمشي أبطأ من المي، بس إذا لمستها بتموت.",
    "ووين ما الحمم بتلمس المي بتصير صخر. استعمل هالشي لمصلحتك.",
};
constexpr std::string_view OUTRO_2[] = {
    "شاطر! هي القطعة التالتة. كهوف الكريستال ناطرتك.",
};

constexpr std::string_view INTRO_3[] = {
    "الكريستال هون بيضوّي لحاله، ما رح تحتاج ضو كتير.",
    "وشوف الأنابيب الزجاج: بتنقلك من مطرح لمطرح بلمحة عين.",
};
constexpr std::string_view OUTRO_3[] = {
    "يا سلام! القطعة الرابعة معك. ما بقي غير البترا.",
};

constexpr std::string_view INTRO_4[] = {
    "وصلنا ع مدينة الصخر الوردي، البترا.",
    "هون مخبّاية آخر قطعة من الخريطة. ركّز يا زمرو، هون الأصعب.",
};
constexpr std::string_view OUTRO_4[] = {
    "صارت الخريطة كاملة! لقيت المدينة المنسية يا بطل.",
    "شكرا إنك لعبت معنا يا زمرو. في مغامرات أكتر جاية، خليك قريب!",
};

constexpr std::string_view INTRO_5[] = {
    "هاي مغارات اللعبة القديمة، من الملف تبعك انت.",
    "بقواعدها الأصلية: لا مي ولا حمم ولا جليد. ألماس وصخور ووحوش وبس.",
};
constexpr std::string_view OUTRO_5[] = {
    "مبروك! خلّصت المية مغارة. ما في حفّار متلك.",
};

}  // namespace

// The position of a row is its world number. The mission text must equal a key of MISSIONS, or
// mission_line returns an empty line, and the card name also decides the folder that card_path
// builds.
const std::array<ChapterRow, 6> Story::CHAPTERS = {{
    {"الفصل الأول: منجم الذهب", OLD_MINER, "ui_title_bg.jpg", "fast", INTRO_0, OUTRO_0},
    {"الفصل الثاني: مغارة الجليد", OLD_MINER, "ice_card.jpg", "no_death", INTRO_1, OUTRO_1},
    {"الفصل الثالث: البركان", MERCHANT, "volcano_card.jpg", "fast", INTRO_2, OUTRO_2},
    {"الفصل الرابع: كهوف الكريستال", MERCHANT, "crystal_card.jpg", "no_death", INTRO_3, OUTRO_3},
    {"الفصل الخامس: البترا", OLD_MINER, "petra_card.jpg", "fast", INTRO_4, OUTRO_4},
    {"مغارات اللعبة الأصلية", OLD_MINER, "ui_title_bg.jpg", "fast", INTRO_5, OUTRO_5},
}};

const ChapterRow& Story::chapter_of(int world) {
    // World 9 gives row 5 and world -1 row 0, so the index below stays inside the table.
    int row = std::clamp(world, 0, static_cast<int>(CHAPTERS.size()) - 1);
    return CHAPTERS[static_cast<size_t>(row)];
}

std::string_view Story::mission_line(std::string_view key) {
    for (const MissionRow& m : MISSIONS) {
        if (m.key == key) return m.line;
    }
    return {};
}

std::string Story::stars_text(int n) {
    n = std::clamp(n, 0, 3);
    std::string out;
    // For n = 2, k = 0 and 1 add filled stars and k = 2 an empty one. The stars are not ASCII, so
    // the text is longer than three bytes.
    for (int k = 0; k < 3; ++k) out += k < n ? "★" : "☆";
    return out;
}

// "ice_card.jpg" has its first underscore at 3, which gives classic/art/ice/ice_card.jpg. A name
// without an underscore is taken whole as the folder.
std::string Story::card_path(std::string_view card) {
    std::string_view folder =
        card.starts_with("ui_") ? std::string_view("ui") : card.substr(0, card.find('_'));
    std::string out = "classic/art/";
    out += folder;
    out += '/';
    out += card;
    return out;
}

// The row counts from 0 but the id from 1, while k is used as given: row 2, "outro" and 1 give
// "ch3_outro1". Neither number is checked against the table.
std::string Story::voice_id(int row, std::string_view part, int k) {
    std::string out = "ch" + std::to_string(row + 1) + "_";
    out += part;
    out += std::to_string(k);
    return out;
}

}  // namespace zumro::cave
