// Shaping, bidirectional order, wrapping and ellipsis decisions, the shaped
// layout cache and the fallback chain; no GPU needed.
#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "engine/font.h"
#include "tests/engine/test_fonts.h"

using namespace zumro;

namespace {

class Text : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        font = Font::load(test::font_chain(), 0, &why);
        ASSERT_TRUE(font) << why;
    }
    std::shared_ptr<Font> font;
};

std::u32string u(const char* s) {
    return Font::utf8_to_u32(s);
}

}  // namespace

TEST_F(Text, MissingFilesGiveNoFontAndAReason) {
    std::string why;
    EXPECT_FALSE(Font::load({"/nonexistent/font.ttf"}, 0, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(Font::load({}, 0, &why));
    // A broken file in the chain is skipped, not fatal.
    auto f = Font::load({"/etc/hostname", test::LATIN_FONT});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->face_count(), 1u);
}

TEST_F(Text, Utf8RoundTripAndBadBytes) {
    EXPECT_EQ(Font::u32_to_utf8(u("زمرو ★ a")), "زمرو ★ a");
    std::u32string bad = Font::utf8_to_u32("a\xff\xc3");
    EXPECT_EQ(bad, (std::u32string{U'a', 0xFFFD, 0xFFFD}));
}

TEST_F(Text, ArabicJoinsAndRunsRightToLeftWithLatinInside) {
    TextStyle st{.size = 32, .direction = TextDirection::RTL};
    // Joining: a letter inside a word takes another form than alone.
    const TextLayout& alone = font->layout("س", st);
    ASSERT_EQ(alone.lines.size(), 1u);
    uint32_t isolated = alone.lines[0].glyphs.at(0).glyph;
    const TextLayout& word = font->layout("سلام", st);
    const auto& g = word.lines[0].glyphs;
    ASSERT_GE(g.size(), 3u);
    // visual order: the first letter is the rightmost glyph
    const PlacedGlyph* rightmost = &g[0];
    for (const auto& p : g)
        if (p.x > rightmost->x) rightmost = &p;
    EXPECT_NE(rightmost->glyph, isolated);

    // Mixed: "سلام abc 12" right to left: the Latin word and the digits lie
    // left of the Arabic; inside them letters go left to right.
    const TextLayout& mix = font->layout("سلام abc 12", st);
    const auto& m = mix.lines[0].glyphs;
    float arabic_min_x = 1e9f, latin_max_x = -1e9f;
    std::vector<const PlacedGlyph*> latin;
    for (const auto& p : m) {
        if (p.face == 0)
            arabic_min_x = std::min(arabic_min_x, p.x);
        else {
            latin_max_x = std::max(latin_max_x, p.x);
            latin.push_back(&p);
        }
    }
    EXPECT_LT(latin_max_x, arabic_min_x);
    ASSERT_GE(latin.size(), 3u);
    // DejaVu numbers its glyphs in alphabet order; visually they must increase.
    bool increasing = true;
    for (size_t i = 1; i < 3; ++i)
        increasing &= latin[i]->glyph > latin[i - 1]->glyph && latin[i]->x > latin[i - 1]->x;
    EXPECT_TRUE(increasing);
    EXPECT_TRUE(mix.lines[0].rtl);
}

TEST_F(Text, DigitsStayLeftToRightInArabic) {
    TextStyle st{.size = 32, .direction = TextDirection::RTL};
    const TextLayout& a = font->layout("المرحلة 12", st);
    const TextLayout& one = font->layout("1", st);
    const TextLayout& two = font->layout("2", st);
    uint32_t g1 = one.lines[0].glyphs[0].glyph, g2 = two.lines[0].glyphs[0].glyph;
    float x1 = -1, x2 = -1;
    for (const auto& p : a.lines[0].glyphs) {
        if (p.glyph == g1) x1 = p.x;
        if (p.glyph == g2) x2 = p.x;
    }
    ASSERT_GE(x1, 0);
    EXPECT_LT(x1, x2);  // "12" reads 1 then 2 from the left
}

TEST_F(Text, SymbolsFallBackToTheNextFace) {
    EXPECT_TRUE(font->has_char(U'★'));
    TextStyle st{.size = 32, .direction = TextDirection::RTL};
    for (const char* s : {"★", "☆", "◀", "▶", "✓"}) {
        const TextLayout& L = font->layout(s, st);
        ASSERT_EQ(L.lines[0].glyphs.size(), 1u) << s;
        EXPECT_EQ(L.lines[0].glyphs[0].face, 1) << s;  // DejaVu Sans
        EXPECT_NE(L.lines[0].glyphs[0].glyph, 0u) << s;
    }
}

TEST_F(Text, WrapsAtSpacesWithinTheWidth) {
    const char* text = "اجمع الألماس كله ثم اركض إلى الباب قبل أن ينتهي الوقت";
    TextStyle st{.size = 24, .direction = TextDirection::RTL, .max_width = 200, .wrap = true};
    const TextLayout& L = font->layout(text, st);
    ASSERT_GT(L.lines.size(), 1u);
    std::u32string joined;
    for (const TextLine& line : L.lines) {
        EXPECT_LE(line.width, 200.5f);
        EXPECT_FALSE(line.ellipsized);
        EXPECT_NE(line.text.front(), U' ');
        EXPECT_NE(line.text.back(), U' ');
        if (!joined.empty()) joined += U' ';
        joined += line.text;
    }
    EXPECT_EQ(joined, u(text));  // nothing lost, nothing split inside a word
    EXPECT_FALSE(L.truncated);
    EXPECT_FLOAT_EQ(L.size().y, L.line_height * L.lines.size());
    // Hard breaks start new lines even without a width.
    EXPECT_EQ(font->layout("أ\nب\n", {.size = 20}).lines.size(), 3u);
}

TEST_F(Text, AWordWiderThanTheLineIsBroken) {
    TextStyle st{.size = 24, .max_width = 60, .wrap = true};
    const TextLayout& L = font->layout("abcdefghijklmnop", st);
    ASSERT_GT(L.lines.size(), 1u);
    std::u32string joined;
    for (const TextLine& line : L.lines) {
        EXPECT_LE(line.width, 60.5f);
        EXPECT_FALSE(line.text.empty());
        joined += line.text;
    }
    EXPECT_EQ(joined, u("abcdefghijklmnop"));
}

TEST_F(Text, EllipsisDecisions) {
    struct Case {
        const char* text;
        TextStyle st;
        size_t lines;
        bool cut;
    };
    const Case cases[] = {
        {"قصير", {.size = 24, .direction = TextDirection::RTL, .max_width = 300, .ellipsis = true}, 1, false},
        {"هذه الجملة أطول بكثير من أن تتسع هنا",
         {.size = 24, .direction = TextDirection::RTL, .max_width = 150, .ellipsis = true},
         1,
         true},
        {"A long Latin line that will not fit", {.size = 24, .max_width = 150, .ellipsis = true}, 1, true},
        {"one two three four five six seven",
         {.size = 24, .max_width = 120, .wrap = true, .ellipsis = true, .max_lines = 2},
         2,
         true},
    };
    for (const Case& k : cases) {
        const TextLayout& L = font->layout(k.text, k.st);
        ASSERT_EQ(L.lines.size(), k.lines) << k.text;
        const TextLine& last = L.lines.back();
        EXPECT_EQ(last.ellipsized, k.cut) << k.text;
        EXPECT_EQ(L.truncated, k.cut) << k.text;
        EXPECT_LE(last.width, k.st.max_width + 0.5f) << k.text;
        if (k.cut) {
            EXPECT_EQ(last.text.back(), U'…') << k.text;  // logical end: the left in Arabic
            EXPECT_NE(last.text[last.text.size() - 2], U' ') << k.text;
        }
    }
    // In right-to-left text the ellipsis is the leftmost glyph.
    TextStyle rtl{.size = 24, .direction = TextDirection::RTL, .max_width = 150, .ellipsis = true};
    const TextLine& line = font->layout("هذه الجملة أطول بكثير من أن تتسع هنا", rtl).lines[0];
    const PlacedGlyph* leftmost = &line.glyphs[0];
    for (const auto& p : line.glyphs)
        if (p.x < leftmost->x) leftmost = &p;
    EXPECT_EQ(leftmost->face, font->layout("…", rtl).lines[0].glyphs[0].face);
    EXPECT_EQ(leftmost->glyph, font->layout("…", rtl).lines[0].glyphs[0].glyph);
}

TEST_F(Text, UnchangedLabelsShapeNothing) {
    TextStyle st{.size = 30, .outline_size = 6, .direction = TextDirection::RTL};
    Canvas c;
    c.begin_frame({1280, 720});
    for (int i = 0; i < 100; ++i) c.draw_text(*font, {10, 10.0f * i}, "النقاط " + std::to_string(i), st);
    uint64_t after_first = font->shape_count();
    size_t verts_first = c.vertex_count();
    c.begin_frame({1280, 720});
    for (int i = 0; i < 100; ++i) c.draw_text(*font, {10, 10.0f * i}, "النقاط " + std::to_string(i), st);
    EXPECT_EQ(font->shape_count(), after_first);
    EXPECT_EQ(c.vertex_count(), verts_first);
    // Outline quads come first, then the fill, all on the atlas: one command.
    EXPECT_EQ(c.layers().at(0).commands.size(), 1u);
    // Another size is another layout.
    font->layout("النقاط 1", {.size = 31, .direction = TextDirection::RTL});
    EXPECT_GT(font->shape_count(), after_first);
}

TEST_F(Text, AlignmentInABox) {
    TextStyle st{.size = 24, .align = TextAlign::RIGHT, .box_width = 300};
    Canvas c;
    c.begin_frame({1280, 720});
    c.draw_text(*font, {100, 50}, "Zumro", st);
    float w = font->measure("Zumro", st).x;
    float maxx = -1e9f;
    for (const Vertex& v : c.layers().at(0).vertices) maxx = std::max(maxx, v.x);
    EXPECT_NEAR(maxx, 100 + 300, 3.0f);  // the last glyph's ink ends near the box's right edge
    EXPECT_GT(w, 40);
    EXPECT_LT(w, 100);
}

TEST_F(Text, CharactersNoFaceHasComeFromTheSystem) {
    // Devanagari is in neither face of the chain; fontconfig finds a font.
    EXPECT_FALSE(font->has_char(U'क'));
    size_t before = font->face_count();
    const TextLayout& L = font->layout("क", {.size = 24});
    ASSERT_EQ(L.lines[0].glyphs.size(), 1u);
    EXPECT_EQ(font->face_count(), before + 1);
    EXPECT_NE(L.lines[0].glyphs[0].glyph, 0u);
    // Switched off, the main face's missing glyph is drawn instead.
    auto plain = Font::load(test::font_chain());
    plain->set_system_lookup(false);
    EXPECT_EQ(plain->layout("क", {.size = 24}).lines[0].glyphs[0].glyph, 0u);
    EXPECT_EQ(plain->face_count(), 2u);
}

TEST_F(Text, TextChangingEveryFrameNeverPushesOutTheLabelsThatStay) {
    // A clock and a score change every frame for longer than the cache holds
    // layouts; the labels that stay are never shaped again.
    TextStyle st{.size = 30, .direction = TextDirection::RTL};
    const char* fixed[] = {"النقاط", "الوقت", "الذهب", "المرحلة 3", "★ 12"};
    for (const char* t : fixed) font->layout(t, st);
    for (int frame = 0; frame < 5000; ++frame) {
        uint64_t before = font->shape_count();
        for (const char* t : fixed) font->layout(t, st);
        ASSERT_EQ(font->shape_count(), before) << "frame " << frame;
        font->layout("الوقت " + std::to_string(frame / 60) + ":" + std::to_string(frame % 60), st);
        font->layout("النقاط: " + std::to_string(frame * 37), st);
    }
    EXPECT_LT(font->cached_layouts(), 5000u);  // the changing ones do not pile up
}

TEST_F(Text, EveryCanvasGetsItsOwnGlyphs) {
    // A layout keeps where its glyphs lie in the atlas it was drawn into; a
    // new canvas (a new atlas) must rasterise them again, never reuse places
    // from one that is gone.
    TextStyle st{.size = 30, .outline_size = 4, .direction = TextDirection::RTL};
    uint64_t first_epoch = 0;
    {
        Canvas a;
        a.begin_frame({1280, 720});
        a.draw_text(*font, {10, 40}, "الوقت 1:05", st);
        first_epoch = a.atlas().epoch();
        ASSERT_GT(a.atlas().glyph_count(), 0u);
    }
    Canvas b;
    b.begin_frame({1280, 720});
    EXPECT_NE(b.atlas().epoch(), first_epoch);
    b.draw_text(*font, {10, 40}, "الوقت 1:05", st);
    EXPECT_GT(b.atlas().glyph_count(), 0u);
    EXPECT_GT(b.vertex_count(), 0u);
}
