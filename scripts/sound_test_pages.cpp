/*
 * Builds the menu pages for listening to effects, music and voice lines, and plays the takes
 * chosen there. install() hands the menu one builder per page. A group page stores the chosen
 * index in a field lent by the shell, and the builder of the next page reads it back. A press on
 * an effect or voice row fetches the sorted takes, moves the stored position through _step(),
 * plays the take reached and shows the page again so that its text follows. Music rows play their
 * take directly and keep no position.
 */
#include "scripts/sound_test_pages.h"

#include <algorithm>
#include <cstdio>

#include "classic/scripts/story.h"
#include "engine/font.h"
#include "scripts/audio.h"
#include "scripts/menu.h"
#include "scripts/voice_text.h"

namespace zumro {

namespace {

using Family = SoundTestPages::Family;

// SOUND_TEST holds spans over this table and the four below, not copies, so they need to live as
// long as the program. Their names lack the "s_" that takes_of() puts in front.
constexpr Family DIGGING[] = {{"dig_dirt", "حفر التراب"},
                              {"dig_sand", "حفر الرمل"},
                              {"dig_rock", "حفر الصخر"},
                              {"dig_snow", "حفر الثلج"}};
constexpr Family STEPS[] = {
    {"step", "خطوات على التراب"}, {"step_snow", "خطوات على الثلج"}, {"boulder_push", "دفع صخرة"}};
constexpr Family ROCKS[] = {
    {"rock_land", "صخرة تقع"}, {"rock_land_big", "صخرة تقع من بعيد"}, {"rock_split", "صخرة تتكسّر"}};
constexpr Family BLASTS[] = {{"explosion", "انفجار كبير"},
                             {"explosion_small", "انفجار صغير"},
                             {"splash", "رذاذ ماء"},
                             {"steam_hiss", "بخار"}};
constexpr Family GEMS[] = {{"diamond_pick", "التقاط ألماسة"},
                           {"diamond_tink", "ألماسة تقع"},
                           {"ice_shatter", "جليد يتكسّر"},
                           {"monster_alert", "وحش لمحك"}};

const char* const BACK = "رجوع";

// printf into a std::string; our own formats only.
template <typename... Args>
std::string fmt(const char* f, Args... args) {
    // The first call writes nothing and only measures the text; the second fills the string.
    // Arguments go through C varargs, so strings have to be passed as c_str().
    int n = std::snprintf(nullptr, 0, f, args...);
    // snprintf returns a negative number on a failed format, which here becomes an empty string.
    std::string out(static_cast<size_t>(std::max(n, 0)), '\0');
    // The extra 1 is room for the terminating zero, which std::string already keeps after its last
    // character.
    std::snprintf(out.data(), out.size() + 1, f, args...);
    return out;
}

bool is_whole_number(std::string_view s) {
    // A leading sign is stepped over; the next test then rejects both an empty text and a sign
    // with no digits.
    size_t i = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// The stored position of `name` (0: none yet), never beyond the takes there are now.
int position(const std::map<std::string, int>& positions, const std::string& name, size_t takes) {
    auto it = positions.find(name);
    if (it == positions.end()) return 0;
    // Positions count from 1 and callers index the takes with position - 1, so a stored 5 with
    // three takes left must come back as 3.
    return std::clamp(it->second, 0, static_cast<int>(takes));
}

// Sorting by number puts take 10 after take 2, which sorting by text would not. The sort is
// stable, so keys with equal numbers keep the order they came in.
std::vector<std::string> sorted_by_take(std::vector<std::string> keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        return SoundTestPages::take_no(a) < SoundTestPages::take_no(b);
    });
    return keys;
}

}  // namespace

const std::array<SoundTestPages::SoundGroup, 5> SoundTestPages::SOUND_TEST = {{
    {"الحفر", DIGGING},
    {"الخطوات والدفع", STEPS},
    {"الصخور", ROCKS},
    {"الانفجارات والماء", BLASTS},
    {"الألماس والجليد والوحش", GEMS},
}};

const std::array<SoundTestPages::MusicPlace, 21> SoundTestPages::MUSIC_PLACES = {{
    {"m_menu_main", "القائمة الرئيسية"},
    {"m_menu_story", "قائمة رحلة زمرو"},
    {"m_menu_caves", "قائمة كنوز المغارات"},
    {"m_menu_dig", "قائمة حفّار المنجم"},
    {"m_menu_run", "قائمة زمرو فوق الأرض"},
    {"m_plat0", "فوق الأرض: المرج"},
    {"m_plat1", "فوق الأرض: الغابة"},
    {"m_plat2", "فوق الأرض: الصحرا"},
    {"m_plat3", "فوق الأرض: الثلج"},
    {"m_plat4", "فوق الأرض: السماء والغيم"},
    {"m_plat_sea", "البحر (لسا ما اتربط)"},
    {"m_plat_cave", "الكهف (لسا ما اتربط)"},
    {"m_plat_volcano", "البركان (لسا ما اتربط)"},
    {"m_plat_ruins", "الأطلال (لسا ما اتربط)"},
    {"m_plat_strange", "العالم الغريب (لسا ما اتربط)"},
    {"m_plat_night", "فوق الأرض: مراحل الليل"},
    {"m_race", "سباق التلال"},
    {"m_boss", "معركة الزعيم (لسا ما اتربط)"},
    {"m_victory", "نصر المرحلة"},
    {"m_victory_ending", "نهاية اللعبة"},
    {"m_defeat", "الخسارة (لسا ما اتربط)"},
}};

const std::vector<SoundTestPages::VoiceSection>& SoundTestPages::voice_test() {
    // Built on the first call and shared by later ones, so the returned reference stays valid for
    // the rest of the program.
    static const std::vector<VoiceSection> table = [] {
        // The chapter pages' lines, in chapter order, are the story's section.
        VoiceSection story{"القصة: " + std::string(VoiceText::speaker_name("old_miner")) + " و" +
                               std::string(VoiceText::speaker_name("merchant")),
                           {}};
        for (size_t r = 0; r < cave::Story::CHAPTERS.size(); ++r) {
            const cave::ChapterRow& row = cave::Story::CHAPTERS[r];
            // Voice ids number the lines from 1, hence k starts at 1 and runs up to size()
            // inclusive. A chapter without intro lines adds none.
            for (size_t k = 1; k <= row.intro.size(); ++k)
                story.ids.push_back(cave::Story::voice_id(static_cast<int>(r), "intro", static_cast<int>(k)));
            for (size_t k = 1; k <= row.outro.size(); ++k)
                story.ids.push_back(cave::Story::voice_id(static_cast<int>(r), "outro", static_cast<int>(k)));
        }
        return std::vector<VoiceSection>{
            std::move(story),
            {"الدروس والمذيع",
             {"les1", "les2", "les3", "les4", "les5", "les6", "les_open", "les_done", "les_fail",
              "ui_complete", "ui_quota", "ui_door", "ui_hurry", "ui_life", "ui_star1", "ui_star2", "ui_star3",
              "ui_gameover", "ui_win"}},
            {"زمرو",
             {"hero_dig", "hero_dig_hard", "hero_push", "hero_land", "hero_climb", "hero_swim", "hero_scared",
              "hero_spotted", "hero_trap", "diamond", "hero_many", "hero_blast_1", "hero_blast_2",
              "hero_lava", "hero_hurt", "hero_idle", "death", "bitten", "stomp"}},
            {"مغامرة المنجم",
             {"l1_intro", "l1_outro",     "l2_intro",   "l2_outro",    "l3_intro",     "l3_outro", "l4_intro",
              "l4_outro", "l5_intro",     "l5_outro",   "tut_walk",    "tut_dig",      "tut_gold", "tut_back",
              "tut_done", "shop_welcome", "shop_buy",   "shop_poor",   "shop_max",     "bank",     "bag_full",
              "low_air",  "gas",          "level_done", "three_stars", "game_complete"}},
        };
    }();
    return table;
}

SoundTestPages::SoundTestPages(Menu& menu, Audio* audio, int& sound_group, int& voice_section)
    : _menu(menu), _audio(audio), _sound_group(sound_group), _voice_section(voice_section) {}

// The builders capture this object's address, so it must neither move nor be destroyed while the
// menu can still call them.
void SoundTestPages::install() {
    _menu.builders["sounds"] = [this] { return sound_groups_items(); };
    _menu.builders["sounds_group"] = [this] { return sound_items(); };
    _menu.builders["music_test"] = [this] { return music_test_items(); };
    _menu.builders["voices"] = [this] { return voice_sections_items(); };
    _menu.builders["voices_group"] = [this] { return voice_items(); };
}

// ---- takes and captions ----

int SoundTestPages::take_no(const std::string& key) {
    // For example "s_dig_dirt_2" gives 2, while "s_dig_dirt" has "dirt" after its last "_" and
    // gives 0.
    size_t at = key.rfind('_');
    if (at == std::string::npos) return 0;
    std::string_view rest = std::string_view(key).substr(at + 1);
    // At most nine characters reach stoi(), which throws on a value too big for int; 999999999
    // still fits.
    if (!is_whole_number(rest) || rest.size() > 9) return 0;
    return std::stoi(std::string(rest));
}

std::vector<std::string> SoundTestPages::takes_of(const std::string& fam) {
    // Without a sound manager the list is empty. _step() then returns 0, and sound_play() leaves
    // before it would use the null pointer.
    if (!_audio) return {};
    return sorted_by_take(_audio->variants("s_" + fam));
}

std::vector<std::string> SoundTestPages::voice_takes(const std::string& line) {
    if (!_audio) return {};
    return sorted_by_take(_audio->variants("vo_" + line));
}

std::string SoundTestPages::cut_caption(std::string_view text) {
    // The limit counts characters, not bytes: Arabic letters take two bytes in UTF-8, and a cut
    // between them would leave broken text. A text of exactly 44 characters is returned whole; one
    // of 45 becomes 44 plus the ellipsis.
    std::u32string chars = Font::utf8_to_u32(text);
    if (chars.size() <= CAPTION_CHARS) return std::string(text);
    return Font::u32_to_utf8(std::u32string_view(chars).substr(0, CAPTION_CHARS)) + "…";
}

std::string SoundTestPages::voice_caption(const std::string& take_key) {
    std::string_view key = take_key;
    if (key.starts_with("vo_")) key.remove_prefix(3);
    const VoiceLine* l = VoiceText::line(key);
    // A take without a known line shows its full key, "vo_" included, so the row can still be told
    // apart.
    if (!l) return take_key;
    return std::string(VoiceText::speaker_name(l->speaker)) + ": " + cut_caption(l->text);
}

// ---- the pages ----

MenuPage SoundTestPages::sound_groups_items() {
    MenuPage p{"اختبار الأصوات", {}};
    for (size_t g = 0; g < SOUND_TEST.size(); ++g) {
        int index = static_cast<int>(g);
        p.items.push_back({.title = std::string(SOUND_TEST[g].title), .act = [this, index] {
                               // sound_items() chooses its group from this field, so it has to be
                               // set before the page is shown.
                               _sound_group = index;
                               _menu.show_page("sounds_group");
                           }});
    }
    p.items.push_back({.title = BACK, .act = [this] { _menu.back(); }});
    return p;
}

MenuPage SoundTestPages::sound_items() {
    // The field belongs to the shell and may hold any int; the clamp keeps the index within the
    // five groups.
    const SoundGroup& group = SOUND_TEST[static_cast<size_t>(std::clamp(_sound_group, 0, 4))];
    MenuPage p{std::string(group.title), {}};
    for (const Family& f : group.families) {
        std::string name(f.name);
        std::vector<std::string> takes = takes_of(name);
        int n = static_cast<int>(takes.size());
        MenuItem it{.title = std::string(f.label)};
        // A family with no takes keeps its row, greyed out by the enabled flag, so a missing sound
        // is visible in the list.
        if (takes.empty()) {
            it.sub = "ما في أصوات بهالنوع";
            it.enabled = false;
        } else if (int at = position(sound_take, name, takes.size()); at == 0) {
            it.sub = fmt("%d أصوات: اضغط لسماعها بالترتيب", n);
        } else {
            // at counts from 1, hence the - 1. The number shown comes from the key of the take,
            // not from its position in the list.
            it.sub = fmt("سمعت الصوت رقم %d من %d", take_no(takes[static_cast<size_t>(at - 1)]), n);
        }
        // A press moves one take on and wraps to the first after the last; the step handler below
        // moves either way and stops at the ends. Both copy the name, because the local string is
        // gone by the time they run.
        it.act = [this, name] { sound_play(name, 1, true); };
        it.step = [this, name](int d) { sound_play(name, d, false); };
        p.items.push_back(std::move(it));
    }
    p.items.push_back({.title = BACK, .act = [this] { _menu.back(); }});
    return p;
}

MenuPage SoundTestPages::music_test_items() {
    MenuPage p{"اختبار الموسيقى", {}};
    // With no sound manager the page holds just the back row; a place without takes adds no row.
    if (_audio) {
        for (const MusicPlace& place : MUSIC_PLACES)
            for (const std::string& take : _audio->variants(std::string(place.key))) {
                std::string shown = take.substr(2);  // without "m_"
                // The temporary string behind c_str() lives until the end of this full expression,
                // long enough for fmt() to copy its text.
                p.items.push_back(
                    {.title = fmt("%s   —   %s", std::string(place.place).c_str(), shown.c_str()),
                     .act = [this, take] {
                         // Cleared first, so the same row starts its piece again.
                         _audio->music_current = "";
                         _audio->play_music_take(take, 0.3);
                     }});
            }
    }
    p.items.push_back({.title = BACK, .act = [this] { _menu.back(); }});
    return p;
}

MenuPage SoundTestPages::voice_sections_items() {
    MenuPage p{"اختبار التعليق الصوتي", {}};
    const std::vector<VoiceSection>& sections = voice_test();
    for (size_t s = 0; s < sections.size(); ++s) {
        int index = static_cast<int>(s);
        p.items.push_back({.title = sections[s].title,
                           .sub = fmt("%d جملة", static_cast<int>(sections[s].ids.size())),
                           .act = [this, index] {
                               // Set before the page is shown, since voice_items() takes its
                               // section from this field.
                               _voice_section = index;
                               _menu.show_page("voices_group");
                           }});
    }
    p.items.push_back({.title = BACK, .act = [this] { _menu.back(); }});
    return p;
}

MenuPage SoundTestPages::voice_items() {
    const std::vector<VoiceSection>& sections = voice_test();
    // The upper bound follows the size of the table, so a stored index beyond the last section
    // opens the last one.
    const VoiceSection& section =
        sections[static_cast<size_t>(std::clamp(_voice_section, 0, static_cast<int>(sections.size()) - 1))];
    MenuPage p{section.title, {}};
    for (const std::string& id : section.ids) {
        std::vector<std::string> takes = voice_takes(id);
        int n = static_cast<int>(takes.size());
        MenuItem it;
        if (takes.empty()) {
            // With no take there is no caption to look up, so the bare id names the line.
            it.title = id;
            it.sub = "ما في تسجيل بهالاسم";
            it.enabled = false;
        } else {
            int at = position(voice_take, id, takes.size());
            // Positions 0 and 1 both give the first take, so a line never played is titled by the
            // take a press would play first; position 3 gives takes[2].
            it.title = voice_caption(takes[static_cast<size_t>(std::max(at, 1) - 1)]);
            if (at > 0)
                it.sub = fmt("سمعت الجملة %d من %d   (%s)", at, n, id.c_str());
            else if (n > 1)
                it.sub = fmt("%d جمل، اضغط لسماعها بالترتيب   (%s)", n, id.c_str());
            else
                it.sub = fmt("اضغط لسماعها   (%s)", id.c_str());
        }
        it.act = [this, id] { voice_play(id, 1, true); };
        it.step = [this, id](int d) { voice_play(id, d, false); };
        p.items.push_back(std::move(it));
    }
    p.items.push_back({.title = BACK, .act = [this] { _menu.back(); }});
    return p;
}

// ---- moving through the takes ----

int SoundTestPages::_step(std::map<std::string, int>& positions, const std::string& name, size_t takes, int d,
                          bool wrap) {
    int n = static_cast<int>(takes);
    // Nothing is stored for a name without takes, and the 0 tells the caller to play nothing.
    if (n == 0) return 0;
    int p = position(positions, name, takes);
    // With three takes and nothing played, a step of -1 starts from 4 and lands on 3, while a step
    // of +1 starts from 0 and lands on 1.
    if (p == 0 && d < 0) p = n + 1;  // going back first lands on the last take
    p += d;
    // Past the end, three takes go from 3 to 1 when wrapping and stay on 3 otherwise. Staying
    // still returns a position, so the same take plays again.
    if (p > n) p = wrap ? 1 : n;
    if (p < 1) p = 1;
    positions[name] = p;
    return p;
}

void SoundTestPages::sound_play(const std::string& fam, int d, bool wrap) {
    // The takes are fetched anew on each press, and _step() fits the stored position to the list
    // as it is now.
    std::vector<std::string> takes = takes_of(fam);
    int p = _step(sound_take, fam, takes.size(), d, wrap);
    if (p == 0) return;
    _audio->play_exact(takes[static_cast<size_t>(p - 1)], 1.0);
    _show_again();
}

void SoundTestPages::voice_play(const std::string& line, int d, bool wrap) {
    std::vector<std::string> takes = voice_takes(line);
    int p = _step(voice_take, line, takes.size(), d, wrap);
    if (p == 0) return;
    _audio->say_exact(takes[static_cast<size_t>(p - 1)]);
    _show_again();
}

void SoundTestPages::_show_again() {
    // The selection is read before the page is shown again and put back afterwards, so repeated
    // presses act on the same row.
    int keep = _menu.sel;
    _menu.show_page(_menu.page);
    _menu.select(keep);
}

}  // namespace zumro
