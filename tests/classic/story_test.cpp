/*
 * Pins the fixed story table and the small text helpers around it: mission lines, star rows, card
 * paths and voice ids. The chapter rows are compared with a second, hand-written copy, so a change
 * to a title, card, mission or page count must be made in both places. The helpers are static
 * calls checked by exact result, including inputs outside their normal range. No test depends on
 * another.
 */
#include "classic/scripts/story.h"

#include <gtest/gtest.h>

namespace zumro::cave {
namespace {

TEST(Chapters, TitlesCardsMissionsAndPageCounts) {
    struct Row {
        const char* title;
        const char* card;
        const char* mission;
        size_t intro;
        size_t outro;
    };
    const Row rows[] = {
        {"الفصل الأول: منجم الذهب", "ui_title_bg.jpg", "fast", 4, 1},
        {"الفصل الثاني: مغارة الجليد", "ice_card.jpg", "no_death", 2, 1},
        {"الفصل الثالث: البركان", "volcano_card.jpg", "fast", 2, 1},
        {"الفصل الرابع: كهوف الكريستال", "crystal_card.jpg", "no_death", 2, 1},
        {"الفصل الخامس: البترا", "petra_card.jpg", "fast", 2, 2},
        {"مغارات اللعبة الأصلية", "ui_title_bg.jpg", "fast", 2, 1},
    };
    // An ASSERT, because the loop below indexes six rows: a shorter table must end the test here.
    ASSERT_EQ(Story::CHAPTERS.size(), 6u);
    for (size_t r = 0; r < 6; ++r) {
        SCOPED_TRACE(r);
        const ChapterRow& ch = Story::CHAPTERS[r];
        EXPECT_EQ(ch.title, rows[r].title);
        EXPECT_EQ(ch.card, rows[r].card);
        EXPECT_EQ(ch.mission, rows[r].mission);
        EXPECT_EQ(ch.intro.size(), rows[r].intro);
        EXPECT_EQ(ch.outro.size(), rows[r].outro);
        // An unknown mission key gives an empty line, so this catches a chapter whose key has no
        // text.
        EXPECT_FALSE(Story::mission_line(ch.mission).empty());
        for (std::string_view page : ch.intro) EXPECT_FALSE(page.empty());
        for (std::string_view page : ch.outro) EXPECT_FALSE(page.empty());
    }
    // The old miner speaks rows 0, 1, 4 and 5; the merchant rows 2 and 3.
    const ChapterRow* c = Story::CHAPTERS.data();
    // With rows 0 and 2 known to be non-empty, the equalities below prove the same for the other
    // four.
    EXPECT_FALSE(c[0].speaker.empty());
    EXPECT_FALSE(c[2].speaker.empty());
    EXPECT_NE(c[0].speaker, c[2].speaker);
    EXPECT_EQ(c[1].speaker, c[0].speaker);
    EXPECT_EQ(c[4].speaker, c[0].speaker);
    EXPECT_EQ(c[5].speaker, c[0].speaker);
    EXPECT_EQ(c[3].speaker, c[2].speaker);
    // The first chapter tells of the "(!)" mark over a monster that noticed
    // the hero.
    bool mark = false;
    for (std::string_view page : c[0].intro) mark |= page.find("(!)") != std::string_view::npos;
    EXPECT_TRUE(mark);
}

TEST(Chapters, WorldsBeyondTheTableReadTheLastRow) {
    // Addresses are compared, so the lookup must return a reference into the table itself; an
    // equal copy would fail. Indexes are clamped at both ends: 6 and 1000 give row 5, -3 gives row
    // 0.
    EXPECT_EQ(&Story::chapter_of(0), &Story::CHAPTERS[0]);
    EXPECT_EQ(&Story::chapter_of(4), &Story::CHAPTERS[4]);
    EXPECT_EQ(&Story::chapter_of(5), &Story::CHAPTERS[5]);
    EXPECT_EQ(&Story::chapter_of(6), &Story::CHAPTERS[5]);
    EXPECT_EQ(&Story::chapter_of(1000), &Story::CHAPTERS[5]);
    EXPECT_EQ(&Story::chapter_of(-3), &Story::CHAPTERS[0]);
}

TEST(Missions, LinesAsTheGameShowsThem) {
    EXPECT_EQ(Story::mission_line("fast"), "خلّص المرحلة والوقت المتبقي أكتر من النص");
    EXPECT_EQ(Story::mission_line("no_death"), "خلّص المرحلة بدون ما تخسر أي روح");
    EXPECT_EQ(Story::mission_line("slow"), "");
    ASSERT_EQ(Story::MISSIONS.size(), 2u);
}

TEST(StarsText, FilledThenEmptyAlwaysThree) {
    // Counts are clamped to 0..3 before drawing: -1 reads as 0 and 7 as 3.
    const std::pair<int, const char*> cases[] = {
        {0, "☆☆☆"}, {1, "★☆☆"}, {2, "★★☆"}, {3, "★★★"}, {-1, "☆☆☆"}, {7, "★★★"},
    };
    for (auto [n, text] : cases) EXPECT_EQ(Story::stars_text(n), text) << n;
}

TEST(Cards, UiCardsInUiOthersInTheirWorldsFolder) {
    // In these cases the folder is the part of the file name before its first underscore.
    EXPECT_EQ(Story::card_path("ui_title_bg.jpg"), "classic/art/ui/ui_title_bg.jpg");
    EXPECT_EQ(Story::card_path("volcano_card.jpg"), "classic/art/volcano/volcano_card.jpg");
    EXPECT_EQ(Story::card_path("ice_card.jpg"), "classic/art/ice/ice_card.jpg");
}

TEST(VoiceIds, RowNumberFromOnePartAndPage) {
    // The row counts from 0 but the id from 1, while the page is already 1-based: row 4, page 2
    // gives "ch5_outro2".
    EXPECT_EQ(Story::voice_id(0, "intro", 4), "ch1_intro4");
    EXPECT_EQ(Story::voice_id(4, "outro", 2), "ch5_outro2");
    EXPECT_EQ(Story::voice_id(5, "intro", 1), "ch6_intro1");
}

}  // namespace
}  // namespace zumro::cave
