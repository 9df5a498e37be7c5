// Text in the face the game draws with: the interface font at weight 600
// (its bold stand-in, with DejaVu Sans behind it for signs and symbols).
// The faults these catch hide at regular weight, where both faces look alike.
//
// To accept a new picture after looking at it:
//   ZUMRO_UPDATE_GOLDEN=1 ctest --test-dir build -R HudText
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/canvas.h"
#include "engine/font.h"
#include "engine/gl_backend.h"
#include "engine/window.h"
#include "scripts/assets.h"
#include "tests/engine/golden.h"

using namespace zumro;

namespace {

constexpr int MAIN = 0, FALLBACK = 1;
constexpr int INVISIBLE = -1;  // no face of its own: the face of the character before it

class HudText : public ::testing::Test {
protected:
    void SetUp() override {
        font = Assets::arabic_font(600, ResourceRoots{ZUMRO_SOURCE_DIR_FOR_TESTS, ZUMRO_TEST_BUILD_DIR});
        ASSERT_TRUE(font);
        ASSERT_EQ(font->face_count(), 2u);
        ASSERT_NE(font->face_path(1).find("DejaVuSans"), std::string::npos) << font->face_path(1);
    }
    std::shared_ptr<Font> font;
    TextStyle st{.size = 40, .direction = TextDirection::RTL};
};

// Glyph ids with the paragraph index of their cluster, in logical order.
using Glyphs = std::vector<std::pair<size_t, uint32_t>>;

Glyphs logical(const TextLine& line, size_t offset, bool drop_ellipsis = false) {
    Glyphs out;
    for (const PlacedGlyph& g : line.glyphs)
        if (!(drop_ellipsis && line.ellipsized && g.cluster + 1 == line.text.size()))
            out.push_back({offset + g.cluster, g.glyph});
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST_F(HudText, EveryGlyphComesFromItsFace) {
    // Each text is a list of pieces and the face every character of a piece
    // must be drawn from: the main face whenever it has the character.
    struct Piece {
        const char* text;
        int face;
    };
    const std::vector<std::vector<Piece>> cases = {
        {{"النقاط", MAIN}, {":", FALLBACK}, {" 4500", MAIN}},
        {{"الوقت 1", MAIN}, {":", FALLBACK}, {"05", MAIN}},
        {{"السعر 1", MAIN}, {",", FALLBACK}, {"250", MAIN}},
        {{"12", MAIN}, {".", FALLBACK}, {"5", MAIN}},
        {{"-", FALLBACK}, {"5", MAIN}},
        {{"+", FALLBACK}, {"20", MAIN}, {"%", FALLBACK}},
        {{"(", FALLBACK}, {"3", MAIN}, {"/", FALLBACK}, {"5", MAIN}, {")", FALLBACK}},
        {{"اضغط ", MAIN}, {"F", FALLBACK}, {"11", MAIN}},
        {{"Zumro", FALLBACK}, {" 2026", MAIN}},
        {{"النجوم ", MAIN}, {"★", FALLBACK}, {" 3", MAIN}},
        // The main face's own signs, and marks on their letters.
        {{"الربح ٪50، حفّار", MAIN}},
        // Isolates keep "-5" whole in right-to-left text; the marks and
        // joiners draw nothing and join the run they sit in.
        {{"الرصيد ", MAIN}, {"\u2066", INVISIBLE}, {"-", FALLBACK}, {"5", MAIN}, {"\u2069", INVISIBLE}},
        {{"\u2067", INVISIBLE}, {"المرحلة 7", MAIN}, {"\u2069", INVISIBLE}},
        {{"\u200F", INVISIBLE}, {"3", MAIN}, {"\u200E", INVISIBLE}, {"-", FALLBACK}, {"\u061C", INVISIBLE}},
        {{"ب", MAIN},
         {"\u200D", INVISIBLE},
         {" ", MAIN},
         {"★", FALLBACK},
         {"\uFE0F", INVISIBLE},
         {"\u200C", INVISIBLE},
         {"2", MAIN}},
        {{"\u202B", INVISIBLE},
         {"النقاط ", MAIN},
         {"\u202A", INVISIBLE},
         {"+", FALLBACK},
         {"7", MAIN},
         {"\u202C", INVISIBLE},
         {"\u202C", INVISIBLE}},
    };
    for (const auto& pieces : cases) {
        std::string text;
        std::vector<int> want;  // per character
        for (const Piece& p : pieces) {
            text += p.text;
            for (size_t i = 0; i < Font::utf8_to_u32(p.text).size(); ++i) want.push_back(p.face);
        }
        // An invisible character rides with the one before it, or after it at the start.
        for (size_t i = 0; i < want.size(); ++i)
            if (want[i] == INVISIBLE && i > 0) want[i] = want[i - 1];
        for (size_t i = want.size(); i-- > 0;)
            if (want[i] == INVISIBLE) want[i] = i + 1 < want.size() ? want[i + 1] : MAIN;

        const TextLayout& L = font->layout(text, st);
        ASSERT_EQ(L.lines.size(), 1u) << text;
        const TextLine& line = L.lines[0];
        ASSERT_EQ(line.text.size(), want.size()) << text;
        ASSERT_FALSE(line.glyphs.empty()) << text;
        for (const PlacedGlyph& g : line.glyphs) {
            ASSERT_LT(g.cluster, want.size()) << text;
            EXPECT_EQ(g.face, want[g.cluster]) << text << ": character " << g.cluster;
            EXPECT_NE(g.glyph, 0u) << text << ": character " << g.cluster << " has no glyph";
        }
        // No system face was pulled in for an invisible character.
        EXPECT_EQ(font->face_count(), 2u) << text;
    }
}

TEST_F(HudText, IsolatedNumberReadsLeftToRightBesideTheArabic) {
    const TextLine& line = font->layout("الرصيد \u2066-5\u2069", st).lines.at(0);
    float minus = -1, five = -1, arabic = 1e9f;
    for (const PlacedGlyph& g : line.glyphs) {
        char32_t c = line.text[g.cluster];
        if (c == U'-') minus = g.x;
        if (c == U'5') five = g.x;
        if (c >= 0x0600 && c <= 0x06FF) arabic = std::min(arabic, g.x);
    }
    ASSERT_GE(minus, 0);
    EXPECT_LT(minus, five);
    EXPECT_LT(five, arabic);
}

TEST_F(HudText, PiecesOfACutWordKeepTheirJoinedForms) {
    // The same glyphs as in the whole line, cut between clusters: a piece
    // shaped on its own would end in a final or isolated form instead.
    const char* word = "بالمستكشفين";
    const char* sentence = "هذه الجملة أطول بكثير من أن تتسع هنا";
    float word_w = font->measure(word, st).x;

    TextStyle wrap = st;
    wrap.max_width = word_w * 0.4f;
    wrap.wrap = true;
    const TextLayout& cut = font->layout(word, wrap);
    ASSERT_GE(cut.lines.size(), 3u);
    Glyphs pieces;
    size_t offset = 0;
    for (const TextLine& line : cut.lines) {
        EXPECT_LE(line.width, wrap.max_width + 0.5f);
        Glyphs g = logical(line, offset);
        pieces.insert(pieces.end(), g.begin(), g.end());
        offset += line.text.size();
    }
    EXPECT_EQ(offset, Font::utf8_to_u32(word).size());
    EXPECT_EQ(pieces, logical(font->layout(word, st).lines.at(0), 0));

    TextStyle ell = st;
    ell.max_width = font->measure(sentence, st).x * 0.6f;
    ell.ellipsis = true;
    const TextLine& shortened = font->layout(sentence, ell).lines.at(0);
    ASSERT_TRUE(shortened.ellipsized);
    Glyphs kept = logical(shortened, 0, true);
    Glyphs whole = logical(font->layout(sentence, st).lines.at(0), 0);
    ASSERT_LT(kept.size(), whole.size());
    whole.resize(kept.size());
    EXPECT_EQ(kept, whole);
    // The cut falls inside a word here, so the test shows the joined form.
    EXPECT_NE(shortened.text[shortened.text.size() - 2], U' ');
}

TEST_F(HudText, HeadsUpLinesMatchTheGolden) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    constexpr int W = 1280, H = 260;
    std::string why;
    auto win = Window::open({.title = "hud text", .width = W, .height = H, .vsync = false}, &why);
    ASSERT_TRUE(win) << why;
    GlBackend gl;
    ImageResult r = gl.init();
    ASSERT_TRUE(r.ok) << r.reason;

    Canvas c;
    c.begin_frame({W, H}, 1);
    c.draw_rect({{0, 0}, {W, H}}, Color::from_hex("2b1d14"));
    c.draw_rounded_rect({{16, 14}, {W - 32, 70}}, Color(0, 0, 0, 0.55f), CornerRadii::all(16));
    // A heads-up bar as a scene draws it: one label per item, right to left.
    TextStyle hud{.size = 40,
                  .color = Color(1, 0.95f, 0.78f),
                  .outline_size = 8,
                  .outline_color = Color(0, 0, 0, 0.85f),
                  .direction = TextDirection::RTL,
                  .align = TextAlign::RIGHT,
                  .box_width = 290};
    const char* bar[] = {"النقاط: 4500", "الوقت 1:05", "السعر 1,250", "المرحلة 12"};
    for (int i = 0; i < 4; ++i) c.draw_text(*font, {W - 40 - 300.0f * (i + 1) + 10, 64}, bar[i], hud);
    TextStyle small = hud;
    small.size = 32;
    small.outline_size = 6;
    const char* row[] = {"الرصيد \u2066-5\u2069", "الربح \u2066+12.5%\u2069", "اضغط F11", "النجوم ★ 3"};
    for (int i = 0; i < 4; ++i) c.draw_text(*font, {W - 40 - 300.0f * (i + 1) + 10, 140}, row[i], small);
    // A word cut over three lines of a narrow box, and a line cut short.
    TextStyle narrow = small;
    narrow.box_width = 0;
    narrow.max_width = 120;
    narrow.wrap = true;
    narrow.line_spacing = 0.75f;
    c.draw_rect_outline({{W - 180, 160}, {120, 96}}, Color(1, 1, 1, 0.4f), 1);
    c.draw_text(*font, {W - 180, 188}, "بالمستكشفين", narrow);
    TextStyle shortened = small;
    shortened.box_width = 0;
    shortened.max_width = 420;
    shortened.ellipsis = true;
    c.draw_rect_outline({{W - 640, 178}, {420, 52}}, Color(1, 1, 1, 0.4f), 1);
    c.draw_text(*font, {W - 640, 216}, "هذه الجملة أطول بكثير من أن تتسع هنا", shortened);

    gl.draw(c, {W, H}, Color(0, 0, 0, 1));
    Image got = gl.read_pixels(W, H);
    std::string out = std::string(ZUMRO_TEST_OUTPUT_DIR) + "/hud_text_actual.png";
    ASSERT_TRUE(got.save_png(out).ok);
    test::expect_matches_golden(out, "hud_text.png");
}
