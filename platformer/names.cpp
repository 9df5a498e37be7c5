#include "platformer/names.h"

#include <algorithm>

namespace zumro::plat {

// Hand-laid tables of Arabic titles: the formatter misjudges their widths.
// clang-format off
const std::array<std::string_view, Names::WORLDS> Names::LANDS = {
    "مرج الشمس",
    "الغابة الدافئة",
    "صحراء الغروب",
    "جبال الثلج",
    "جزر الغيم",
    "المروج ١ · مرج الشمس",
    "المروج ٢ · سهل القمح",
    "المروج ٣ · وادي النرجس",
    "المروج ٤ · تلال الزعفران",
    "المروج ٥ · مرج الياسمين",
    "المروج ٦ · بيادر الضيعة",
    "المروج ٧ · سهل الأقحوان",
    "المروج ٨ · كروم العنب",
    "المروج ٩ · مرج الغزلان",
    "المروج ١٠ · حقول الخزامى",
    "الغابات ١ · الغابة الدافئة",
    "الغابات ٢ · حرش السنديان",
    "الغابات ٣ · غابة الأرز",
    "الغابات ٤ · وادي الصنوبر",
    "الغابات ٥ · أحراش البلّوط",
    "الغابات ٦ · غابة الزيزفون",
    "الغابات ٧ · حرش الغار",
    "الغابات ٨ · غابة الشوح",
    "الغابات ٩ · وادي الجوز",
    "الغابات ١٠ · غابة الضباب",
};

const std::array<std::string_view, Names::ENV_LEVELS> Names::ENV_PARTS = {
    "صبح", "نهار", "غسق", "ليل", "القمّة",
};

// Titles follow the land's sky row below: the night levels are named for the
// night, the dusk ones for the evening.
const std::array<std::array<std::string_view, 20>, 5> Names::TITLES = {{
    // meadow: day day dusk night day
    {"صباح المرج", "تلّة الزعتر", "مغيب البيادر", "ليل الكروم", "نبع الضيعة",
     "ضهرية الحقول", "درب الفراشات", "غروب التلال", "سهرة الحصاد", "كرم الزيتون",
     "حاكورة التين", "ساقية الطاحون", "عصرية المرج", "نجوم السهل", "بستان اللوز",
     "وادي الحنّون", "عين الغزلان", "مغرب الرعيان", "ضو القمر", "راس التلّة"},
    // forest: day dusk night day night
    {"مدخل الغابة", "عصرية السنديان", "ليل البلّوط", "درب الصنوبر", "عتمة الأحراش",
     "ظلّ الأرز", "غروب الصفصاف", "ليلة البوم", "جسر الحطّابين", "مغارة الخفافيش",
     "حرش الزعرور", "مسا الغابة", "وادي الذياب", "طاحونة الوادي", "عرزال الناطور",
     "شلّال الغابة", "عصرية الجوز", "دغل العتمة", "كوخ الحطّاب", "قمّة الأرز"},
    // desert: day dusk day night dusk
    {"باب الصحرا", "غروب الكثبان", "واحة النخيل", "ليل البدو", "مغيب القافلة",
     "ضهرية الرمل", "عصرية الواحة", "بير المي", "نجوم البادية", "تلّ الغروب",
     "درب الجمال", "مسا الخيام", "وادي العقارب", "سهرة الربابة", "قلعة الرمل",
     "شمس القايلة", "سراب البادية", "صخرة النسر", "قمر الصحرا", "بوابة الغروب"},
    // snow mountains: day night dusk day night
    {"سفح الجبل", "ليل الصقيع", "غروب القمم", "درب الثلج", "عتمة الوادي",
     "بحيرة الجليد", "سهرة الوجاق", "مغيب الشير", "جسر الحبال", "ليل العواصف",
     "مغارة الجليد", "قمر الثلج", "عصرية الضباب", "ممرّ الوعول", "دير الجبل",
     "عين البرد", "كهف الدبّ", "شفق الجبال", "ضيعة الثلج", "قمّة الثلج"},
    // cloud islands: day dusk night day dusk
    {"شطّ الغيم", "غروب الجزر", "ليل النجوم", "جزيرة الريح", "عصرية النسمة",
     "درب السحاب", "مسا الغيوم", "سهرة القمر", "جزيرة الطيور", "مرفأ السحاب",
     "صبحية الريح", "غبشة المسا", "درب التبّانة", "عشّ النسور", "عصرية السحاب",
     "تلّة النسيم", "منارة الغيم", "سما الليل", "جزيرة الشمس", "باب السما"},
}};

const std::array<std::array<std::string_view, 5>, 5> Names::THEMES = {{
    {"day", "day", "dusk", "night", "day"},
    {"day", "dusk", "night", "day", "night"},
    {"day", "dusk", "day", "night", "dusk"},
    {"day", "night", "dusk", "day", "night"},
    {"day", "dusk", "night", "day", "dusk"},
}};
// clang-format on

namespace {

// g mod m, never negative, so a stray negative index cannot reach outside a table.
int wrap(int g, int m) {
    return ((g % m) + m) % m;
}

int land_row(int g) {
    return std::clamp(g / 20, 0, 4);
}

}  // namespace

int Names::world_of(int g) {
    return g < ENV_FIRST ? g / 20 : 5 + (g - ENV_FIRST) / ENV_LEVELS;
}

int Names::index_in_world(int g) {
    return g < ENV_FIRST ? g % 20 : (g - ENV_FIRST) % ENV_LEVELS;
}

std::string Names::title(int g) {
    if (g < ENV_FIRST) return std::string(TITLES[land_row(g)][wrap(g, 20)]);
    int w = world_of(g);
    if (w >= WORLDS) return {};
    std::string_view world = LANDS[w];
    constexpr std::string_view SEP = " · ";
    size_t at = world.find(SEP);
    std::string_view place = at == std::string_view::npos ? world : world.substr(at + SEP.size());
    std::string out(place);
    out += SEP;
    out += ENV_PARTS[(g - ENV_FIRST) % ENV_LEVELS];
    return out;
}

std::string Names::theme(int g) {
    static constexpr std::array<std::string_view, ENV_LEVELS> ENV_THEMES = {"dawn", "day", "dusk", "night",
                                                                            "day"};
    if (g >= ENV_FIRST) return std::string(ENV_THEMES[(g - ENV_FIRST) % ENV_LEVELS]);
    return std::string(THEMES[land_row(g)][wrap(g, 5)]);
}

}  // namespace zumro::plat
