// The dig screen layer: bars, message, panel and layout, and a number kept
// in reading order inside a right-to-left line.
#include <gtest/gtest.h>

#include "engine/font.h"
#include "scripts/assets.h"
#include "scripts/dig_flow.h"
#include "scripts/ui_layer.h"

namespace zumro::dig {
namespace {

// Checks UiLayer without drawing: each test sets up its own layer with a null argument, calls a
// setter, then reads the layer's public fields. Bar widths and opacity follow from the numbers
// passed in, so the expected values can be worked out by hand. The last test leaves UiLayer aside
// and compares glyph positions from a real font layout.
TEST(DigUiLayer, AirColourAndLabel) {
    struct Case {
        double fraction;
        int64_t now_ms;
        Color want;
    };
    // Half full is still blue and 0.49 is already amber. At 0.24 the colour swaps at 250 ms and is
    // back at 500 ms.
    const Case cases[] = {
        {0.49, 0, UiLayer::AIR_AMBER},     {0.5, 0, UiLayer::AIR_BLUE},       {0.24, 0, UiLayer::AIR_BLINK_A},
        {0.24, 250, UiLayer::AIR_BLINK_B}, {0.24, 500, UiLayer::AIR_BLINK_A},
    };
    for (const Case& c : cases) {
        const Color got = UiLayer::air_color(c.fraction, c.now_ms);
        EXPECT_EQ(got.r, c.want.r) << c.fraction << " at " << c.now_ms;
        EXPECT_EQ(got.g, c.want.g) << c.fraction << " at " << c.now_ms;
    }
    UiLayer ui;
    ui.setup(nullptr);
    ui.set_air(0.5, 0.3, true, 0);
    // Neither 0.5 nor 0.3 reaches 1, yet the label must show a whole 1.
    EXPECT_EQ(ui.air.label, "الهواء 1 ث");
    EXPECT_FLOAT_EQ(ui.air.fill.size.x, 122);
}

TEST(DigUiLayer, GoalBarTreatsNoQuotaAsOneAndCapsTheCarriedPart) {
    UiLayer ui;
    ui.setup(nullptr);
    // A quota of 0 counts as 1, so carrying 1 fills the whole 244.
    ui.set_goal(0, 1, 0, "x", true);
    EXPECT_FLOAT_EQ(ui.goal.carried.size.x, 244);
    ui.set_goal(10, 30, 22, "x", true);
    // 10 of 22 gives about 110.9, while the 30 carried would overrun the bar and stops at 244.
    EXPECT_FLOAT_EQ(ui.goal.fill.size.x, 244 * 10 / 22.0f);
    EXPECT_FLOAT_EQ(ui.goal.carried.size.x, 244);
}

TEST(DigUiLayer, MessageStaysOpaqueThenFadesOverItsLastHalfSecond) {
    UiLayer ui;
    ui.setup(nullptr);
    ui.flash_message("ذهب!");
    // 1.3 s pass at full opacity; 0.25 s more is halfway through the fade, and the last 0.3 s goes
    // past its end at 1.8 s.
    for (int i = 0; i < 13; ++i) ui.update(0.1);
    EXPECT_FLOAT_EQ(ui.msg_opacity, 1.0f);
    ui.update(0.25);
    EXPECT_NEAR(ui.msg_opacity, 0.5f, 1e-4);
    ui.update(0.3);
    EXPECT_TRUE(ui.msg.empty());
}

TEST(DigUiLayer, PanelShowsEightRowsMarksTheSelectedAndNarrowsInTouchMode) {
    UiLayer ui;
    ui.setup(nullptr);
    std::vector<std::string> rows;
    for (int i = 0; i < 10; ++i) rows.push_back("صف " + std::to_string(i));
    ui.show_panel("t", "b", rows, 1, "f");
    ASSERT_EQ(ui.panel.rows.size(), 8u);
    EXPECT_EQ(ui.panel.rows[1], "◀  صف 1");
    EXPECT_EQ(ui.panel.rows[0], "     صف 0");
    EXPECT_FLOAT_EQ(ui.panel.box.size.x, 980);
    ui.touch_mode = true;
    ui.relayout({1280, 720}, 0, 0);
    ui.show_panel("t", "b", rows, 1, "f");
    EXPECT_FLOAT_EQ(ui.panel.box.size.x, 640);
    ui.relayout({1600, 720}, 50, 30);
    EXPECT_FLOAT_EQ(ui.hud_box.pos.x, 70);
    // The insets 50 and 30 come off the width along with a margin of 20 on each side, which leaves
    // 1480 starting at 50 + 20.
    EXPECT_FLOAT_EQ(ui.hud_box.size.x, 1600 - 40 - 80);
    EXPECT_FLOAT_EQ(ui.lesson_box.size.x, 880);
}

// "0 / 22" between isolates keeps the 0 at the left of the 22 in the laid
// out line, where without them a right-to-left line would turn it round.
TEST(DigUiLayer, IsolatedNumbersKeepTheirOrderInARightToLeftLine) {
    std::shared_ptr<Font> font = Assets::arabic_font(600);
    ASSERT_TRUE(font);
    TextStyle st;
    st.size = 20;
    st.direction = TextDirection::RTL;
    // Gives the x of the first glyph whose cluster points at ch, or -1 if there is none. Clusters
    // index the line's UTF-32 text, so the Arabic letters before the number count one each.
    auto x_of = [&](const std::string& text, char32_t ch) {
        const TextLayout& l = font->layout(text, st);
        const std::u32string u = l.lines.at(0).text;
        for (const PlacedGlyph& g : l.lines.at(0).glyphs)
            if (g.cluster < u.size() && u[g.cluster] == ch) return g.x;
        return -1.0f;
    };
    const std::string with = "الذهب: " + DigFlow::iso("0 / 22");
    EXPECT_LT(x_of(with, U'0'), x_of(with, U'2'));
    const std::string without = "الذهب: 0 / 22";
    EXPECT_GT(x_of(without, U'0'), x_of(without, U'2'));
}

}  // namespace
}  // namespace zumro::dig
