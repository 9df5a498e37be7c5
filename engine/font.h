// Fonts and text: shaping, bidirectional layout, wrapping, ellipsis, drawing.
//
//   auto font = Font::load({arabic_path, dejavu_path});   // first = main face, rest = fallbacks
//   TextStyle st{.size = 36, .color = Color(1, 0.97f, 0.85f), .outline_size = 8,
//                .outline_color = Color(0, 0, 0, 0.85f), .direction = TextDirection::RTL};
//   canvas.draw_text(*font, {x, baseline_y}, "مرحبا 12 ★", st);
//   Vec2 size = font->measure("...", st);
//
// How a paragraph becomes glyphs: FriBiDi resolves the embedding levels with
// the style's base direction (RTL for Arabic labels, or AUTO from the first
// strong letter); each character takes the first face of the chain that has
// it, except that spaces, digits and signs take the main face whenever it has
// them (so a number beside Arabic is one face and one weight) and otherwise
// stay with the face before them; invisible controls (bidi marks and
// isolates, ZWJ, ZWNJ, variation selectors) take the face of their neighbour
// and never one of their own; a character no face has is looked up through
// fontconfig. HarfBuzz shapes each run of one level and one face of the whole
// paragraph once; lines are then cut from that glyph run, at spaces, or
// anywhere between two clusters for a word wider than the line, so each piece
// of a cut word keeps its joined forms. Runs of a line are reordered visually
// by their levels. So Arabic comes out joined and right to left, digits and
// Latin words left to right inside it.
//
// Ellipsis: with `max_width` and `ellipsis`, a line that does not fit (or the
// last allowed line when `max_lines` cuts the text) is cut between two
// clusters, keeps the forms it has in the whole line, and ends in "…" at its
// logical end (the left in right-to-left text).
//
// Layouts are cached per text and the style's size and layout fields (not
// its colours or outline): a frame of unchanged labels shapes nothing
// (`shape_count()` tells), and text that changes every frame pushes out only
// layouts that have not been used for a while. Glyphs are rasterised at the canvas's
// device scale into the canvas's atlas; outlines are the glyph's FreeType
// stroke of radius outline_size / 2, drawn under the fill.
//
// Units: canvas units (pixels of the design canvas or world). Main thread
// only. Missing files give a null font and a reason; nothing throws.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/color.h"
#include "engine/xform2d.h"

namespace zumro {

class Canvas;

enum class TextDirection : uint8_t { AUTO, LTR, RTL };
// START/END follow the paragraph's resolved direction.
enum class TextAlign : uint8_t { START, END, LEFT, CENTER, RIGHT };

struct TextStyle {
    float size = 32;
    Color color{1, 1, 1, 1};
    float outline_size = 0;
    Color outline_color{0, 0, 0, 1};
    TextDirection direction = TextDirection::AUTO;
    TextAlign align = TextAlign::START;
    // Alignment box from the baseline point: the line is placed in
    // [x, x + box_width]; 0 takes max_width, and with both 0 the point is the
    // line's left edge (LEFT/START in LTR), right edge (RIGHT/START in RTL)
    // or centre (CENTER).
    float box_width = 0;
    float max_width = 0;  // 0: one line per paragraph, never cut
    bool wrap = false;
    bool ellipsis = false;
    int max_lines = 0;  // 0: no limit
    float line_spacing = 1;
};

struct PlacedGlyph {
    uint16_t face = 0;
    uint32_t glyph = 0;
    uint32_t cluster = 0;  // the first character it draws, as an index into TextLine::text
    float x = 0, y = 0;    // pen position from the line's left end on the baseline
};

struct TextLine {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;
    bool rtl = false;  // the paragraph's direction
    bool ellipsized = false;
    std::u32string text;  // the line's characters in logical order (with "…")
};

struct GlyphSlot;

struct TextLayout {
    std::vector<TextLine> lines;
    float width = 0;  // widest line
    float ascent = 0, descent = 0, line_height = 0;
    bool truncated = false;  // lines were dropped or cut
    Vec2 size() const { return {width, lines.empty() ? 0 : line_height * lines.size()}; }

    // Kept by Font::draw: where each glyph lies in the atlas it was last drawn
    // into, at that raster size and outline (1/64 px).
    struct Placed {
        uint64_t atlas_epoch = 0;
        int64_t size_q = -1, outline_q = -1;
        std::vector<const GlyphSlot*> outline, fill;
    };
    mutable Placed placed;
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Loads each file that opens as a font; the first becomes the main face.
    // weight > 0 sets the "wght" axis of variable faces. Null when none loads.
    static std::shared_ptr<Font> load(const std::vector<std::string>& paths, float weight = 0,
                                      std::string* reason = nullptr);
    // A font from installed families (fontconfig), first match first.
    static std::shared_ptr<Font> load_system(const std::vector<std::string>& families,
                                             std::string* reason = nullptr);

    bool add_fallback_file(const std::string& path, float weight = 0);
    bool add_system_fallback(const std::string& family);
    // Look up characters that no face has through fontconfig (on by default).
    void set_system_lookup(bool on) { _system_lookup = on; }

    // The reference stays valid until the next layout() or draw() call.
    const TextLayout& layout(std::string_view text, const TextStyle& style);
    Vec2 measure(std::string_view text, const TextStyle& style) { return layout(text, style).size(); }
    void draw(Canvas& canvas, Vec2 baseline, std::string_view text, const TextStyle& style);

    float ascent(float size) const;
    float descent(float size) const;  // positive, below the baseline
    size_t face_count() const { return _faces.size(); }
    std::string face_path(size_t i) const;
    // Whether any face of the chain (not the system lookup) has c.
    bool has_char(char32_t c) const;

    uint64_t shape_count() const { return _shape_count; }
    size_t cached_layouts() const { return _cache.size() + _old_cache.size(); }

    static std::u32string utf8_to_u32(std::string_view s);
    static std::string u32_to_utf8(std::u32string_view s);

    struct Face;
    struct Shaping;  // a paragraph shaped once, and the line being cut from it

private:
    Font();
    bool _add_face(const std::string& path, float weight);
    int _face_for(char32_t c, int prev);
    void _assign_faces(const std::u32string& para, std::vector<int>& faces);
    void _layout_paragraph(const std::u32string& para, const TextStyle& st, TextLayout& out, int& lines_left);
    void _shape_paragraph(const std::u32string& para, float size, Shaping& sh);
    void _cut_line(const std::u32string& para, size_t a, size_t b, bool ellipsis, int8_t base_level,
                   float size, Shaping& sh, TextLine& out);

    void* _ft = nullptr;      // FT_Library
    void* _hb_buf = nullptr;  // hb_buffer_t, reused by every shaping call
    std::unique_ptr<Shaping> _shaping;
    std::vector<std::unique_ptr<Face>> _faces;
    std::unordered_map<char32_t, int> _system_faces;  // codepoint -> face, -1 = none found
    std::unordered_map<std::string, TextLayout> _cache, _old_cache;
    std::string _key;
    bool _system_lookup = true;
    uint64_t _shape_count = 0;
};

}  // namespace zumro
