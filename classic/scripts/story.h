// Story: the chapter that frames each cave world (title, speaker, card,
// mission, opening and closing pages), the two mission lines, and a star
// count written as text.
//
//   const ChapterRow& ch = Story::chapter_of(world);   // row min(world, 5)
//   std::string_view line = Story::mission_line(ch.mission);
//   std::string title_end = Story::stars_text(2);      // "★★☆"
//
// Constant tables and static helpers; no state, safe on any thread.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace zumro::cave {

struct ChapterRow {
    std::string_view title;
    std::string_view speaker;
    std::string_view card;     // file name of the chapter card picture
    std::string_view mission;  // a key of MISSIONS
    std::span<const std::string_view> intro;
    std::span<const std::string_view> outro;
};

struct MissionRow {
    std::string_view key;
    std::string_view line;
};

class Story {
public:
    // Row r frames cave world r; row 5 the originals world and any beyond.
    static const std::array<ChapterRow, 6> CHAPTERS;
    static constexpr std::array<MissionRow, 2> MISSIONS = {{
        {"fast", "خلّص المرحلة والوقت المتبقي أكتر من النص"},
        {"no_death", "خلّص المرحلة بدون ما تخسر أي روح"},
    }};

    // CHAPTERS row min(world, 5); a negative world reads row 0.
    static const ChapterRow& chapter_of(int world);
    // The result-page line of a mission key; "" for an unknown key.
    static std::string_view mission_line(std::string_view key);
    // n filled stars then 3 - n empty ones, n held to 0..3.
    static std::string stars_text(int n);
    // The resource path of a card: in classic/art/ui for a name beginning
    // "ui_", else in the folder of classic/art named by the card name up to
    // its first "_" ("volcano_card.jpg" in classic/art/volcano).
    static std::string card_path(std::string_view card);
    // Voice line id of page k (from 1) of chapter row r: part is "intro" or
    // "outro", as in "ch1_intro4".
    static std::string voice_id(int row, std::string_view part, int k);
};

}  // namespace zumro::cave
