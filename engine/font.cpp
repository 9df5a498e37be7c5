/*
 * Turns UTF-8 text into positioned glyphs and draws them through a canvas. layout() looks the text
 * up in a two-generation cache; on a miss it splits at newlines, and each paragraph gets bidi
 * levels from FriBidi, a face per character, and one HarfBuzz shaping whose glyphs are then cut
 * into lines. draw() takes that layout, rasterises missing glyphs with FreeType into the canvas's
 * atlas and emits quads. Both change the size set on the shared faces, and layouts reuse one
 * buffer, key and scratch object, so a Font must not be used from two threads at once.
 */
#include "engine/font.h"

#include <fontconfig/fontconfig.h>
#include <fribidi.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_MULTIPLE_MASTERS_H
#include FT_STROKER_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/canvas.h"

namespace zumro {

namespace {
// Counts up across all Font objects and goes into the GlyphKey, so two fonts drawing into one
// atlas do not find each other's glyphs.
uint32_t g_face_serial = 1;
constexpr char32_t ELLIPSIS = U'\u2026';
// Layouts kept: the recent ones in a young map, the ones before in an old
// map that is dropped when the young one fills; a layout used again moves
// back to the young map. Text that changes every frame (a clock) thus never
// pushes out the labels that stay.
constexpr size_t CACHE_GENERATION = 2048;

// FreeType sizes are 26.6 fixed point, in 64ths of a unit: 12.5 becomes 800.
FT_F26Dot6 to26(float v) {
    return static_cast<FT_F26Dot6>(std::lround(v * 64.0f));
}

// _layout_paragraph separates words at these characters, and at a line's end they take no width.
// Newline is absent because layout() has already split the text at it.
bool is_space(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x00A0 || c == 0x3000;
}

// Characters that draw nothing (the default-ignorable ones): bidi marks,
// embeddings and isolates, ZWJ, ZWNJ, variation selectors, soft hyphen and
// the like. They take no face of their own: a face found for them alone would
// split the run they sit in and pull the characters after them into it.
bool is_invisible(char32_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 || c == 0x17B4 ||
           c == 0x17B5 || (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) ||
           (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

bool is_mark(char32_t c) {
    hb_unicode_general_category_t g = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return g == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           g == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK || g == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}
}  // namespace

// One font file opened for both libraries. The HarfBuzz font wraps the same FT_Face, so they share
// one current size, and it alone keeps the face alive once _add_face has released its own
// reference.
struct Font::Face {
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;
    uint32_t serial = 0;
    std::string path;
    FT_F26Dot6 size_q = -1;  // the size FreeType is set to now

    void set_size(FT_F26Dot6 q) {
        // Layout wants the text size and draw() the raster size, so each sets the size before
        // using the face; this check makes repeats cheap.
        if (q == size_q) return;
        // At 72 dpi a point is a pixel, so q is the size in 64ths of a pixel. HarfBuzz must then
        // be told, or it would go on shaping with values from the old size.
        FT_Set_Char_Size(ft, 0, q, 72, 72);
        hb_ft_font_changed(hb);
        size_q = q;
    }
    ~Face() {
        if (hb)
            hb_font_destroy(hb);  // releases the FT_Face it references
        else if (ft)
            FT_Done_Face(ft);
    }
};

namespace {

// One run of one embedding level and one face; its glyphs lie in [g0, g1) of
// the glyph list beside it, in visual order (HarfBuzz gives right-to-left
// runs reversed already).
struct Run {
    size_t start, end;  // [start, end) in the logical text
    // Odd levels run right to left, even ones left to right.
    int8_t level;
    int face;
    size_t g0 = 0, g1 = 0;
};

struct Glyph {
    uint32_t id;
    uint32_t cluster;  // index of the cluster's first character
    // In canvas units, as shaping is done at the text size; dy grows downwards.
    float advance, dx, dy;
};

// A run ends where the level or the face changes, because HarfBuzz shapes one direction and one
// font at a time. Levels 0 0 1 1 with faces 0 0 0 1 give [0, 2), [2, 3) and [3, 4).
void split_runs(const std::vector<int8_t>& levels, const std::vector<int>& faces, std::vector<Run>& runs) {
    runs.clear();
    size_t n = levels.size();
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        while (j < n && levels[j] == levels[i] && faces[j] == faces[i]) ++j;
        runs.push_back({i, j, levels[i], faces[i]});
        i = j;
    }
}

// Visual order of runs by the reordering rule: from the highest level down to
// the lowest odd one, reverse every maximal sequence at that level or above.
void reorder_runs(std::vector<Run>& runs) {
    if (runs.empty()) return;
    // With no odd level lo_odd stays 127 and the loop below does not run: purely left-to-right
    // text is already in visual order.
    int8_t hi = 0, lo_odd = 127;
    for (const Run& r : runs) {
        hi = std::max(hi, r.level);
        if (r.level & 1) lo_odd = std::min(lo_odd, r.level);
    }
    // Runs A B C D at levels 0 1 2 1: level 2 reverses C alone, level 1 reverses B C D, giving A D
    // C B. Lower levels come last because they turn over what the higher ones have arranged.
    for (int lvl = hi; lvl >= lo_odd && lvl > 0; --lvl) {
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level >= lvl) {
                size_t j = i;
                while (j < runs.size() && runs[j].level >= lvl) ++j;
                std::reverse(runs.begin() + static_cast<ptrdiff_t>(i),
                             runs.begin() + static_cast<ptrdiff_t>(j));
                i = j;
            } else {
                ++i;
            }
        }
    }
}

// Shapes text[r.start, r.end) with the run's face and direction, the rest of
// the text as context (so letters join across run edges), and appends the
// glyphs to `out`.
void shape_run(hb_buffer_t* buf, Font::Face& f, std::u32string_view text, Run& r, float size,
               std::vector<Glyph>& out) {
    f.set_size(to26(size));
    hb_buffer_clear_contents(buf);
    // The whole text goes in with the run as the item, so clusters come back as indices into the
    // whole text, not into the run.
    hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(r.start), static_cast<int>(r.end - r.start));
    // Set before guessing, which then fills in only the properties still missing, such as the
    // script.
    hb_buffer_set_direction(buf, (r.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buf);
    hb_shape(f.hb, buf, nullptr, 0);
    unsigned n = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    r.g0 = out.size();
    // HarfBuzz reports 26.6 values here with y upwards; dividing by 64 undoes the fixed point, and
    // the minus turns y downwards as on the canvas.
    for (unsigned i = 0; i < n; ++i)
        out.push_back({info[i].codepoint, info[i].cluster, pos[i].x_advance / 64.0f, pos[i].x_offset / 64.0f,
                       -pos[i].y_offset / 64.0f});
    r.g1 = out.size();
}

}  // namespace

// A paragraph shaped once, and the scratch of the line being cut from it.
struct Font::Shaping {
    std::vector<int8_t> levels;
    std::vector<int> faces;
    std::vector<Run> runs;
    std::vector<Glyph> glyphs;
    std::vector<float> advance;   // per character: its cluster's advance when it starts one, else 0
    std::vector<uint8_t> starts;  // per character and one past the end: a cluster starts here
    std::vector<Run> line_runs;
    std::vector<Glyph> line_glyphs;
};

Font::Font() : _shaping(std::make_unique<Shaping>()) {
    FT_Library lib = nullptr;
    FT_Init_FreeType(&lib);
    _ft = lib;
    _hb_buf = hb_buffer_create();
}

Font::~Font() {
    hb_buffer_destroy(static_cast<hb_buffer_t*>(_hb_buf));
    // Faces must go before the library, since FT_Done_FreeType destroys the faces still open in it
    // and ~Face would then release them again.
    _faces.clear();
    if (_ft) FT_Done_FreeType(static_cast<FT_Library>(_ft));
}

std::string Font::face_path(size_t i) const {
    return i < _faces.size() ? _faces[i]->path : std::string();
}

// Appends one face, or returns false and leaves the list as it was. Order matters: index 0 is the
// main face, which sets the line metrics, and the others are tried in turn. New faces go at the
// end, so indices already handed out stay valid.
bool Font::_add_face(const std::string& path, float weight) {
    if (!_ft || path.empty()) return false;
    FT_Face f = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(_ft), path.c_str(), 0, &f) != 0 || !f) return false;
    // Fonts with bitmaps only are refused, since text may have any size and draw() loads glyphs
    // without embedded bitmaps.
    if (!FT_IS_SCALABLE(f)) {
        FT_Done_Face(f);
        return false;
    }
    if (weight > 0 && FT_HAS_MULTIPLE_MASTERS(f)) {
        FT_MM_Var* mm = nullptr;
        if (FT_Get_MM_Var(f, &mm) == 0 && mm) {
            std::vector<FT_Fixed> coords(mm->num_axis);
            for (FT_UInt i = 0; i < mm->num_axis; ++i) {
                // Each axis keeps its default except weight, which is 16.16 fixed point and held
                // to the font's own range: 700 becomes 45875200, and a font that stops at 600 gets
                // 600.
                coords[i] = mm->axis[i].def;
                if (mm->axis[i].tag == FT_MAKE_TAG('w', 'g', 'h', 't')) {
                    FT_Fixed w = static_cast<FT_Fixed>(weight * 65536.0f);
                    coords[i] = std::clamp(w, mm->axis[i].minimum, mm->axis[i].maximum);
                }
            }
            FT_Set_Var_Design_Coordinates(f, mm->num_axis, coords.data());
            FT_Done_MM_Var(static_cast<FT_Library>(_ft), mm);
        }
    }
    auto face = std::make_unique<Face>();
    face->ft = f;
    // Made after the variation is set, so that HarfBuzz starts from the face at its chosen weight.
    face->hb = hb_ft_font_create_referenced(f);
    FT_Done_Face(f);  // the hb font holds its own reference now
    hb_ft_font_set_load_flags(face->hb, FT_LOAD_NO_HINTING);
    face->serial = g_face_serial++;
    face->path = path;
    _faces.push_back(std::move(face));
    // A new face can change which face a character takes, so earlier layouts are dropped.
    // References returned by layout() end here too.
    _cache.clear();
    _old_cache.clear();
    return true;
}

// Files that cannot be used are skipped, so one good file is enough, and the first good one
// becomes face 0. On failure the result is null and `reason`, if given, names only the first path.
std::shared_ptr<Font> Font::load(const std::vector<std::string>& paths, float weight, std::string* reason) {
    std::shared_ptr<Font> f(new Font());
    for (const std::string& p : paths) f->_add_face(p, weight);
    if (f->_faces.empty()) {
        if (reason) *reason = paths.empty() ? "no font file given" : "no font could be loaded: " + paths[0];
        return nullptr;
    }
    return f;
}

// Fontconfig answers with its closest match, so an unknown family usually gives some other font's
// path and not an empty string. The file name belongs to the matched pattern and must be copied
// before that is destroyed.
static std::string fc_match_family(const std::string& family) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pat) return {};
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* m = FcFontMatch(nullptr, pat, &res);
    std::string path;
    FcChar8* file = nullptr;
    if (m && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<const char*>(file);
    if (m) FcPatternDestroy(m);
    FcPatternDestroy(pat);
    return path;
}

static std::string fc_match_char(char32_t c) {
    FcPattern* pat = FcPatternCreate();
    FcCharSet* cs = FcCharSetCreate();
    FcCharSetAddChar(cs, static_cast<FcChar32>(c));
    FcPatternAddCharSet(pat, FC_CHARSET, cs);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* m = FcFontMatch(nullptr, pat, &res);
    std::string path;
    FcChar8* file = nullptr;
    FcCharSet* got = nullptr;
    // A match is only the nearest font and may lack the character, so its character set is
    // checked; a character no match covers gives an empty path.
    if (m && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file &&
        FcPatternGetCharSet(m, FC_CHARSET, 0, &got) == FcResultMatch && got &&
        FcCharSetHasChar(got, static_cast<FcChar32>(c)))
        path = reinterpret_cast<const char*>(file);
    if (m) FcPatternDestroy(m);
    FcCharSetDestroy(cs);
    FcPatternDestroy(pat);
    return path;
}

std::shared_ptr<Font> Font::load_system(const std::vector<std::string>& families, std::string* reason) {
    std::vector<std::string> paths;
    for (const std::string& fam : families) {
        std::string p = fc_match_family(fam);
        if (!p.empty()) paths.push_back(p);
    }
    // Weight 0 leaves variable fonts at their default. If no family resolved, load() receives an
    // empty list and fails.
    return load(paths, 0, reason);
}

bool Font::add_fallback_file(const std::string& path, float weight) {
    return _add_face(path, weight);
}

bool Font::add_system_fallback(const std::string& family) {
    std::string p = fc_match_family(family);
    return !p.empty() && _add_face(p, 0);
}

bool Font::has_char(char32_t c) const {
    // Looks at loaded faces only; a character that the system lookup could supply gives false
    // until such a face has been added.
    for (const auto& f : _faces)
        if (FT_Get_Char_Index(f->ft, c) != 0) return true;
    return false;
}

// Picks a face index for c, given the previous character's face or -1. Letters try the loaded
// faces in turn, then the system lookup. At least one face must be loaded; when nothing has c the
// result is 0, and the main face's missing-glyph shape stands in. The call may append a face,
// which clears the layout caches.
int Font::_face_for(char32_t c, int prev) {
    auto has = [&](int i) { return FT_Get_Char_Index(_faces[static_cast<size_t>(i)]->ft, c) != 0; };
    hb_script_t sc = hb_unicode_script(hb_unicode_funcs_get_default(), c);
    if (sc == HB_SCRIPT_COMMON || sc == HB_SCRIPT_INHERITED) {
        // A mark stays with its letter. Digits, spaces and signs take the main
        // face when it has them, whatever came before: after a Latin letter or
        // a sign from a fallback, a number would otherwise change weight.
        if (prev >= 0 && is_mark(c) && has(prev)) return prev;
        if (has(0)) return 0;
        if (prev >= 0 && has(prev)) return prev;
    }
    for (size_t i = 0; i < _faces.size(); ++i)
        if (has(static_cast<int>(i))) return static_cast<int>(i);
    if (!_system_lookup || c < 0x20) return 0;
    // Results are kept per character, failures as -1, so the costly Fontconfig search is not
    // repeated for a character it could not find.
    auto it = _system_faces.find(c);
    if (it != _system_faces.end()) return it->second < 0 ? 0 : it->second;
    int found = -1;
    std::string p = fc_match_char(c);
    if (!p.empty()) {
        for (size_t i = 0; i < _faces.size(); ++i)
            if (_faces[i]->path == p) found = static_cast<int>(i);
        if (found < 0 && _add_face(p, 0)) found = static_cast<int>(_faces.size()) - 1;
    }
    _system_faces[c] = found;
    return found < 0 ? 0 : found;
}

// Taken from the main face alone, so a line keeps its height when a fallback supplies some glyphs.
// An ascender of 1600 in a 2000-unit em at size 20 gives 16.
float Font::ascent(float size) const {
    if (_faces.empty()) return size * 0.8f;
    FT_Face f = _faces[0]->ft;
    return static_cast<float>(f->ascender) / f->units_per_EM * size;
}

float Font::descent(float size) const {
    if (_faces.empty()) return size * 0.2f;
    FT_Face f = _faces[0]->ft;
    // FreeType's descender is negative below the baseline, while descent is positive: -400 in a
    // 2000-unit em at size 20 gives 4.
    return -static_cast<float>(f->descender) / f->units_per_EM * size;
}

// A malformed byte becomes U+FFFD and decoding resumes at the next byte, so E2 41 42 gives U+FFFD,
// A, B. In the valid pair C3 A9 the lead byte supplies 3 and the second 0x29: (3 << 6) | 0x29 =
// U+00E9.
std::u32string Font::utf8_to_u32(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int len;
        if (c < 0x80)
            cp = c, len = 1;
        else if ((c >> 5) == 6)
            cp = c & 0x1f, len = 2;
        else if ((c >> 4) == 14)
            cp = c & 0x0f, len = 3;
        else if ((c >> 3) == 30)
            cp = c & 0x07, len = 4;
        else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text gives one U+FFFD for all that is left.
        if (i + static_cast<size_t>(len) > n) {
            out.push_back(0xFFFD);
            break;
        }
        bool bad = false;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc >> 6) != 2) bad = true;
            cp = (cp << 6) | (cc & 0x3f);
        }
        if (bad || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

// U+2026, for example, takes the three-byte branch and becomes E2 80 A6.
std::string Font::u32_to_utf8(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

// After both passes no entry is -1, which _shape_paragraph relies on when it indexes _faces. A
// paragraph of invisible characters alone gets face 0.
void Font::_assign_faces(const std::u32string& para, std::vector<int>& faces) {
    size_t n = para.size();
    faces.assign(n, -1);
    int prev = -1;
    for (size_t i = 0; i < n; ++i) {
        if (is_invisible(para[i]))
            faces[i] = prev;
        else
            prev = faces[i] = _face_for(para[i], prev);
    }
    // Controls before the first visible character ride with the one after them.
    int next = 0;
    for (size_t i = n; i-- > 0;) {
        if (faces[i] < 0)
            faces[i] = next;
        else
            next = faces[i];
    }
}

// Shapes each run once and records, per character, what line breaking needs. A ligature "fi" 9
// wide has one glyph at f's cluster: f gets advance 9 and start 1, i gets 0 and 0, so no line is
// cut between them.
void Font::_shape_paragraph(const std::u32string& para, float size, Shaping& sh) {
    size_t n = para.size();
    split_runs(sh.levels, sh.faces, sh.runs);
    sh.glyphs.clear();
    sh.advance.assign(n, 0.0f);
    sh.starts.assign(n + 1, 0);
    // emit_cut begins its search at the paragraph's end, so the end must count as a place to cut.
    sh.starts[n] = 1;
    auto* buf = static_cast<hb_buffer_t*>(_hb_buf);
    for (Run& r : sh.runs) {
        shape_run(buf, *_faces[static_cast<size_t>(r.face)], para, r, size, sh.glyphs);
        ++_shape_count;
        sh.starts[r.start] = 1;
        for (size_t g = r.g0; g < r.g1; ++g) {
            size_t c = sh.glyphs[g].cluster;
            if (c >= n) continue;
            // Added up, because one cluster can hold several glyphs, such as a letter and its
            // mark.
            sh.advance[c] += sh.glyphs[g].advance;
            sh.starts[c] = 1;
        }
    }
}

// Builds one finished line from characters [a, b) without shaping them again: it filters each
// run's glyphs by cluster, puts the runs in visual order and places the glyphs with a running pen.
// Filtering keeps the order within a run, so right-to-left runs stay reversed.
void Font::_cut_line(const std::u32string& para, size_t a, size_t b, bool ellipsis, int8_t base_level,
                     float size, Shaping& sh, TextLine& out) {
    while (b > a && is_space(para[b - 1])) --b;  // trailing spaces take no room
    out.text = para.substr(a, b - a);
    out.ellipsized = ellipsis;
    sh.line_runs.clear();
    sh.line_glyphs.clear();
    // The line's part of every run, with the glyphs of its clusters as shaped
    // in the whole paragraph.
    for (const Run& r : sh.runs) {
        size_t s = std::max(a, r.start), e = std::min(b, r.end);
        if (s >= e) continue;
        Run part{s, e, r.level, r.face, sh.line_glyphs.size(), 0};
        for (size_t g = r.g0; g < r.g1; ++g) {
            Glyph gl = sh.glyphs[g];
            if (gl.cluster < s || gl.cluster >= e) continue;
            // Clusters become indices into this line's text: 12 in the paragraph is 2 on a line
            // starting at 10.
            gl.cluster -= static_cast<uint32_t>(a);
            sh.line_glyphs.push_back(gl);
        }
        part.g1 = sh.line_glyphs.size();
        sh.line_runs.push_back(part);
    }
    if (ellipsis) {
        // "…" at the logical end, in the paragraph's direction.
        std::u32string_view e(&ELLIPSIS, 1);
        Run r{0, 1, base_level, _face_for(ELLIPSIS, b > a ? sh.faces[b - 1] : -1)};
        size_t first = sh.line_glyphs.size();
        shape_run(static_cast<hb_buffer_t*>(_hb_buf), *_faces[static_cast<size_t>(r.face)], e, r, size,
                  sh.line_glyphs);
        ++_shape_count;
        // The ellipsis was shaped as a text of its own, so its cluster is moved to its place at
        // the end of the line's text.
        for (size_t g = first; g < sh.line_glyphs.size(); ++g)
            sh.line_glyphs[g].cluster = static_cast<uint32_t>(out.text.size());
        r.start = r.end = b;  // after everything else, for the reordering
        sh.line_runs.push_back(r);
        out.text.push_back(ELLIPSIS);
    }
    // In a right-to-left paragraph the ellipsis has level 1 and is logically last, so the reversal
    // puts it at the left end.
    reorder_runs(sh.line_runs);
    out.glyphs.clear();
    float pen = 0;
    for (const Run& r : sh.line_runs) {
        for (size_t g = r.g0; g < r.g1; ++g) {
            const Glyph& gl = sh.line_glyphs[g];
            PlacedGlyph p;
            p.face = static_cast<uint16_t>(r.face);
            p.glyph = gl.id;
            p.cluster = gl.cluster;
            // Offsets shift this glyph alone; only the advance moves the pen.
            p.x = pen + gl.dx;
            p.y = gl.dy;
            pen += gl.advance;
            out.glyphs.push_back(p);
        }
    }
    out.width = pen;
}

// Appends one paragraph's lines to `out` and takes them off lines_left, which the caller carries
// on to the next paragraph. The text is shaped once at the start; wrapping then only adds up
// cluster advances and picks cut points. An empty paragraph still yields one line, so blank lines
// keep their height.
void Font::_layout_paragraph(const std::u32string& para, const TextStyle& st, TextLayout& out,
                             int& lines_left) {
    size_t n = para.size();
    Shaping& sh = *_shaping;
    // Bidi levels of the whole paragraph.
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> flevels(n);
    // FRIBIDI_PAR_ON lets FriBidi take the direction from the first strong character. It writes
    // the resolved direction back into base, which then decides the line's rtl flag and the
    // ellipsis's level.
    FriBidiParType base = st.direction == TextDirection::RTL   ? FRIBIDI_PAR_RTL
                          : st.direction == TextDirection::LTR ? FRIBIDI_PAR_LTR
                                                               : FRIBIDI_PAR_ON;
    const FriBidiChar* chars = reinterpret_cast<const FriBidiChar*>(para.data());
    if (n) {
        fribidi_get_bidi_types(chars, static_cast<FriBidiStrIndex>(n), types.data());
        fribidi_get_bracket_types(chars, static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
        if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(),
                                                 static_cast<FriBidiStrIndex>(n), &base, flevels.data()))
            std::fill(flevels.begin(), flevels.end(), 0);
    } else if (base == FRIBIDI_PAR_ON) {
        // An empty paragraph has no character to decide by and counts as left to right.
        base = FRIBIDI_PAR_LTR;
    }
    bool rtl = base == FRIBIDI_PAR_RTL;
    int8_t base_level = rtl ? 1 : 0;
    sh.levels.resize(n);
    for (size_t i = 0; i < n; ++i) sh.levels[i] = static_cast<int8_t>(flevels[i]);
    _assign_faces(para, sh.faces);
    _shape_paragraph(para, st.size, sh);

    auto emit = [&](size_t a, size_t b, bool add_ellipsis) {
        TextLine line;
        line.rtl = rtl;
        _cut_line(para, a, b, add_ellipsis, base_level, st.size, sh, line);
        out.width = std::max(out.width, line.width);
        out.lines.push_back(std::move(line));
        --lines_left;
    };

    bool limit = st.max_width > 0;
    if (!limit || n == 0) {
        emit(0, n, false);
        return;
    }
    // Ignores trailing spaces just as _cut_line does, so spaces at a break never push a word onto
    // the next line.
    auto width_of = [&](size_t a, size_t b) {
        while (b > a && is_space(para[b - 1])) --b;
        float w = 0;
        for (size_t i = a; i < b; ++i) w += sh.advance[i];
        return w;
    };
    // The first cluster boundary after k.
    auto next_start = [&](size_t k) {
        ++k;
        while (k < n && !sh.starts[k]) ++k;
        return k;
    };
    // Measured beforehand so that emit_cut can reserve its room.
    float ell_w = 0;
    if (st.ellipsis) {
        Run r{0, 1, base_level, _face_for(ELLIPSIS, -1)};
        std::vector<Glyph> g;
        shape_run(static_cast<hb_buffer_t*>(_hb_buf), *_faces[static_cast<size_t>(r.face)],
                  std::u32string_view(&ELLIPSIS, 1), r, st.size, g);
        ++_shape_count;
        for (const Glyph& x : g) ell_w += x.advance;
    }
    // Cuts [a, b) between two clusters so that it and the ellipsis fit.
    auto emit_cut = [&](size_t a, size_t b) {
        // With characters 12 wide, an ellipsis of 10 and a limit of 100, k stops at a + 7, as 84 +
        // 10 fits and 96 + 10 does not. If no text fits, k reaches a and the line is the ellipsis
        // alone.
        size_t k = b;
        while (k > a && (!sh.starts[k] || width_of(a, k) + ell_w > st.max_width)) --k;
        emit(a, k, true);
        out.truncated = true;
    };

    size_t a = 0;
    while (a < n) {
        if (st.max_lines > 0 && lines_left <= 0) {
            out.truncated = true;
            return;
        }
        if (!st.wrap) {
            if (width_of(a, n) > st.max_width && st.ellipsis)
                emit_cut(a, n);
            else
                emit(a, n, false);
            return;
        }
        // Greedy: the longest run of whole words that fits.
        size_t b = a;
        // best is the end of the longest stretch that fits, b where the next word is tried from.
        // "aa bb cc" at 10 a character and limit 50: e = 2 gives 20, e = 5 gives 50, e = 8 gives
        // 80 and stops, so the line is "aa bb" and the next starts at 6.
        size_t best = a;
        while (b < n) {
            size_t e = b;
            while (e < n && is_space(para[e])) ++e;
            while (e < n && !is_space(para[e])) ++e;
            while (e < n && !sh.starts[e]) ++e;
            if (width_of(a, e) <= st.max_width) {
                best = e;
                b = e;
            } else {
                break;
            }
        }
        // Taking a cluster even when it is too wide keeps `a` moving forward, so the loop ends.
        if (best == a) {
            // One word wider than the line: as many clusters as fit (at least one).
            size_t e = next_start(a);
            while (e < n && width_of(a, next_start(e)) <= st.max_width) e = next_start(e);
            best = e;
        }
        bool last_allowed = st.max_lines > 0 && lines_left == 1;
        // Spaces at the break start no new line; next then moves on to a cluster start, as a glyph
        // cannot be divided.
        size_t next = best;
        while (next < n && is_space(para[next])) ++next;
        while (next < n && !sh.starts[next]) ++next;
        if (last_allowed && next < n && st.ellipsis) {
            // Cut from the whole rest and not from best, so that part of the next word can fill
            // the room before the ellipsis.
            emit_cut(a, n);
            return;
        }
        if (last_allowed && next < n) out.truncated = true;
        emit(a, best, false);
        a = next;
    }
}

// Returns the cached layout or builds one. The reference holds until its entry is dropped with the
// old map or a face is added, so use it at once and do not keep it.
const TextLayout& Font::layout(std::string_view text, const TextStyle& st) {
    std::string& key = _key;  // kept, so that a look-up allocates nothing
    key.clear();
    auto put = [&](const void* p, size_t n) { key.append(static_cast<const char*>(p), n); };
    // The key is the raw bytes of the fields that shape lines, all of fixed length, then the text,
    // so the two cannot run together. Colours, alignment, box and outline are left out since
    // draw() applies them; a new field that affects layout must be added here.
    put(&st.size, sizeof st.size);
    put(&st.max_width, sizeof st.max_width);
    put(&st.line_spacing, sizeof st.line_spacing);
    put(&st.max_lines, sizeof st.max_lines);
    char flags[3] = {static_cast<char>(st.direction), static_cast<char>(st.wrap),
                     static_cast<char>(st.ellipsis)};
    put(flags, sizeof flags);
    key.append(text);
    auto it = _cache.find(key);
    if (it != _cache.end()) return it->second;
    if (_cache.size() >= CACHE_GENERATION) {
        _old_cache = std::move(_cache);
        _cache.clear();
    }
    // extract moves the entry itself, so the atlas slots stored with the layout come along and
    // nothing is rebuilt.
    if (auto old = _old_cache.find(key); old != _old_cache.end())
        return _cache.insert(_old_cache.extract(old)).position->second;

    TextLayout out;
    out.ascent = ascent(st.size);
    out.descent = descent(st.size);
    out.line_height = (out.ascent + out.descent) * st.line_spacing;
    if (!_faces.empty()) {
        std::u32string all = utf8_to_u32(text);
        // Without a limit the count is simply too high to reach, so paragraphs can count down in
        // either case.
        int lines_left = st.max_lines > 0 ? st.max_lines : 1 << 30;
        size_t start = 0;
        // The test is <= so that empty text, or text ending in a newline, still gives a last empty
        // line: "a\n" makes two.
        while (start <= all.size()) {
            size_t nl = all.find(U'\n', start);
            if (nl == std::u32string::npos) nl = all.size();
            if (st.max_lines > 0 && lines_left <= 0) {
                out.truncated = true;
                break;
            }
            _layout_paragraph(all.substr(start, nl - start), st, out, lines_left);
            start = nl + 1;
        }
    }
    return _cache.emplace(key, std::move(out)).first->second;
}

void Font::draw(Canvas& canvas, Vec2 baseline, std::string_view text, const TextStyle& st) {
    if (_faces.empty() || text.empty()) return;
    const TextLayout& L = layout(text, st);
    float ds = canvas.device_scale();
    // Glyphs are rasterised at a whole pixel size and scaled back by inv. Size 16 at device scale
    // 1.5 gives raster 24 and inv 0.667; size 400 at scale 2 is held to 512 and drawn enlarged.
    // Line breaks do not depend on this, as the layout used st.size.
    float raster = std::clamp(std::round(st.size * ds), 1.0f, 512.0f);
    float inv = st.size / raster;  // canvas units per raster pixel
    FT_F26Dot6 rq = to26(raster);
    // Half the outline size is the stroker's radius, how far it reaches beyond the glyph's edge: 4
    // at inv 0.667 gives 3 raster pixels.
    float outline_px = st.outline_size > 0 ? st.outline_size * 0.5f / inv : 0;
    FT_F26Dot6 oq = outline_px > 0 ? to26(outline_px) : 0;
    GlyphAtlas& atlas = canvas.atlas();
    FT_Library lib = static_cast<FT_Library>(_ft);

    // Finds a glyph in the atlas or rasterises it on first use; outline 0 means the plain fill. A
    // FreeType failure gives null, which the drawing loop skips.
    auto slot_of = [&](const PlacedGlyph& g, FT_F26Dot6 outline) -> const GlyphSlot* {
        Face& f = *_faces[g.face];
        GlyphKey k{f.serial, g.glyph, static_cast<uint32_t>(rq), static_cast<uint32_t>(outline)};
        if (const GlyphSlot* s = atlas.find(k)) return s;
        f.set_size(rq);
        if (FT_Load_Glyph(f.ft, g.glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return nullptr;
        FT_Glyph glyph = nullptr;
        if (FT_Get_Glyph(f.ft->glyph, &glyph) != 0) return nullptr;
        if (outline > 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Stroker stroker = nullptr;
            FT_Stroker_New(lib, &stroker);
            FT_Stroker_Set(stroker, outline, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            // Takes the outer border only, giving a solid, swollen shape that the fill is later
            // drawn over. The last argument frees the old glyph as it is replaced.
            FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1);
            FT_Stroker_Done(stroker);
        }
        const GlyphSlot* s = nullptr;
        // On success `glyph` has become the bitmap version, and its buffer goes with it at
        // FT_Done_Glyph, so the atlas is filled before that.
        if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
            auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
            const FT_Bitmap& bm = bg->bitmap;
            s = atlas.add(k, bm.buffer, static_cast<int>(bm.width), static_cast<int>(bm.rows), bm.pitch,
                          bg->left, bg->top);
        }
        FT_Done_Glyph(glyph);
        return s;
    };

    // Where the glyphs lie in this atlas at this size and outline: looked up
    // (and rasterised) once and kept with the layout until any of the three
    // changes; outlines first, then fills, the order they are drawn in.
    TextLayout::Placed& pl = L.placed;
    size_t ng = 0;
    for (const TextLine& line : L.lines) ng += line.glyphs.size();
    // A new layout has empty lists, so its fill size differs from ng and the slots are looked up.
    // Colour and position are not tested, as no slot depends on them.
    if (pl.atlas_epoch != atlas.epoch() || pl.size_q != rq || pl.outline_q != oq || pl.fill.size() != ng) {
        pl.outline.clear();
        pl.fill.clear();
        for (int pass = oq > 0 ? 0 : 1; pass < 2; ++pass)
            for (const TextLine& line : L.lines)
                for (const PlacedGlyph& g : line.glyphs)
                    (pass == 0 ? pl.outline : pl.fill).push_back(slot_of(g, pass == 0 ? oq : 0));
        pl.atlas_epoch = atlas.epoch();
        pl.size_q = rq;
        pl.outline_q = oq;
    }
    // A space has an empty bitmap and needs no quad. The same test counts quads here and skips
    // glyphs below, so the vertices pushed match the number reserved.
    auto drawn = [](const GlyphSlot* s) { return s && s->w != 0 && s->h != 0; };
    size_t quads = static_cast<size_t>(std::count_if(pl.outline.begin(), pl.outline.end(), drawn) +
                                       std::count_if(pl.fill.begin(), pl.fill.end(), drawn));
    if (quads == 0) return;

    // One primitive for all the quads: the same vertices and indices as one
    // per glyph, in the same command.
    float sl;
    uint32_t b = canvas.begin_primitive({}, 4 * quads, 6 * quads, &sl);
    float box = st.box_width > 0 ? st.box_width : st.max_width;
    // All outlines go before any fill, so that one glyph's outline does not cover its neighbour's
    // fill.
    for (int pass = oq > 0 ? 0 : 1; pass < 2; ++pass) {
        const std::vector<const GlyphSlot*>& slots = pass == 0 ? pl.outline : pl.fill;
        const Color& c = pass == 0 ? st.outline_color : st.color;
        size_t gi = 0;
        for (size_t li = 0; li < L.lines.size(); ++li) {
            const TextLine& line = L.lines[li];
            TextAlign al = st.align;
            if (al == TextAlign::START)
                al = line.rtl ? TextAlign::RIGHT : TextAlign::LEFT;
            else if (al == TextAlign::END)
                al = line.rtl ? TextAlign::LEFT : TextAlign::RIGHT;
            float x = baseline.x;
            if (al == TextAlign::RIGHT)
                x += box - line.width;
            else if (al == TextAlign::CENTER)
                x += (box - line.width) * 0.5f;
            Vec2 origin(x, baseline.y + L.line_height * static_cast<float>(li));
            for (const PlacedGlyph& g : line.glyphs) {
                // gi moves on even for skipped glyphs: the lists hold one entry per glyph, nulls
                // included, in the order of these loops.
                const GlyphSlot* s = slots[gi++];
                if (!drawn(s)) continue;
                Vec2 pen = origin + Vec2(g.x, g.y);
                // left and top are raster pixels from the pen, top counted upwards, hence the
                // minus; inv brings them to canvas units.
                Vec2 p0 = pen + Vec2(static_cast<float>(s->left), static_cast<float>(-s->top)) * inv;
                Vec2 p1 = p0 + Vec2(static_cast<float>(s->w), static_cast<float>(s->h)) * inv;
                canvas.push_vertex(p0, s->uv0, c, sl);
                canvas.push_vertex({p1.x, p0.y}, {s->uv1.x, s->uv0.y}, c, sl);
                canvas.push_vertex(p1, s->uv1, c, sl);
                canvas.push_vertex({p0.x, p1.y}, {s->uv0.x, s->uv1.y}, c, sl);
                canvas.push_quad(b);
                b += 4;
            }
        }
    }
}

}  // namespace zumro

// Canvas's text entry point lives with the text code.
void zumro::Canvas::draw_text(Font& font, Vec2 baseline, std::string_view text, const TextStyle& style) {
    font.draw(*this, baseline, text, style);
}
