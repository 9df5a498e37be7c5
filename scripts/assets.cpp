#include "scripts/assets.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/files.h"

namespace fs = std::filesystem;

namespace zumro {

namespace {

struct Face {
    const char* file;
    int weight;  // "wght" axis value, 0 for a face of one weight
};

const std::vector<std::string> SYMBOL_FAMILIES = {"Segoe UI Symbol", "Segoe UI", "Arial"};
const std::vector<std::string> UI_FAMILIES = {"Segoe UI", "Tahoma", "Arial"};
constexpr const char* SYMBOLS = "DejaVuSans.ttf";

bool starts_with(const std::string& s, const char* p) {
    return s.rfind(p, 0) == 0;
}

// The readable path of a font file of the fonts folder, when it exists and loads.
std::string usable(const std::string& file, const ResourceRoots& roots, const Assets::FontCheck& loads) {
    std::string p = Assets::fs_path(std::string(Assets::FONTS) + file, roots);
    std::error_code ec;
    // The regular file test comes first, so the check never gets a folder or a missing path. The
    // empty return is what moves the resolvers on to their next candidate.
    if (!fs::is_regular_file(p, ec) || !loads(p)) return "";
    return p;
}

// Gives the choice at most one source of symbols: the file when it passes the check, otherwise
// system families, and those only with system_too. It suits choices that have a file, since
// make_font() adds no fallbacks to a system font.
void add_symbols(FontChoice& c, const ResourceRoots& roots, const Assets::FontCheck& loads, bool system_too) {
    std::string sym = usable(SYMBOLS, roots, loads);
    if (!sym.empty())
        c.fallback_files = {sym};
    else if (system_too)
        c.fallback_families = SYMBOL_FAMILIES;
}

}  // namespace

ResourceRoots ResourceRoots::detect() {
    // Drops trailing slashes, so "/opt/game//" becomes "/opt/game", but keeps a lone "/", which is
    // the root itself.
    auto bare = [](std::string d) {
        while (d.size() > 1 && d.back() == '/') d.pop_back();
        return d;
    };
    return ResourceRoots{bare(Files::resource_dir()), bare(Files::executable_dir())};
}

std::string Assets::fs_path(const std::string& res_path) {
    if (!starts_with(res_path, SCHEME)) return res_path;
    return fs_path(res_path, ResourceRoots::detect());
}

std::string Assets::fs_path(const std::string& res_path, const ResourceRoots& roots) {
    if (!starts_with(res_path, SCHEME)) return res_path;
    std::string rel = res_path.substr(std::strlen(SCHEME));
    fs::path in_res = fs::path(roots.resource_dir) / rel;
    std::error_code ec;
    if (fs::exists(in_res, ec)) return in_res.string();
    // There is no second existence test: a file found in neither place still gets the path beside
    // the executable, and the caller learns of it on opening.
    return (fs::path(roots.exe_dir) / rel).string();
}

bool Assets::looks_like_font(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char head[12];
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (n < sizeof head) return false;
    if (std::memcmp(head, "ttcf", 4) == 0) return true;  // a collection: its faces follow
    static const unsigned char sfnt_tags[3][4] = {
        {0x00, 0x01, 0x00, 0x00}, {'O', 'T', 'T', 'O'}, {'t', 'r', 'u', 'e'}};
    // The table count is a big-endian 16-bit number in bytes 4 and 5, so 0x01 0x02 gives 258 on
    // any processor. A known tag with a count of zero is refused.
    unsigned tables = static_cast<unsigned>(head[4]) << 8 | head[5];
    for (const auto& t : sfnt_tags)
        if (std::memcmp(head, t, 4) == 0) return tables > 0;
    return false;
}

bool Assets::font_loads(const std::string& path) {
    return looks_like_font(path) && Font::load({path}) != nullptr;
}

std::shared_ptr<Font> Assets::make_font(const FontChoice& c) {
    std::shared_ptr<Font> f;
    if (!c.file.empty()) f = Font::load({c.file}, static_cast<float>(c.weight));
    // Two cases end here: a choice without a file brings its own families, while a file that
    // failed to load falls back to UI_FAMILIES, because the resolvers leave system_families empty
    // when they name a file.
    if (!f) return Font::load_system(c.file.empty() ? c.system_families : UI_FAMILIES);
    for (const std::string& p : c.fallback_files) f->add_fallback_file(p);
    for (const std::string& fam : c.fallback_families) f->add_system_fallback(fam);
    return f;
}

std::shared_ptr<Font> Assets::arabic_font(int weight) {
    return arabic_font(weight, ResourceRoots::detect());
}

std::shared_ptr<Font> Assets::arabic_font(int weight, const ResourceRoots& roots) {
    return make_font(resolve_arabic_font(weight, roots));
}

std::shared_ptr<Font> Assets::font_named(const std::string& name) {
    return font_named(name, ResourceRoots::detect());
}

std::shared_ptr<Font> Assets::font_named(const std::string& name, const ResourceRoots& roots) {
    return make_font(resolve_font_named(name, roots));
}

Texture Assets::load_texture(const std::string& res_path) {
    return load_texture(res_path, ResourceRoots::detect());
}

Texture Assets::load_texture(const std::string& res_path, const ResourceRoots& roots) {
    std::string p = fs_path(res_path, roots);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return Texture();
    return Texture::load(p, true);  // !ok() when it does not decode
}

std::string Assets::stand_in(const std::string& face, int weight) {
    if (face == "Lalezar-Regular.ttf" || face == "Changa.ttf") return "NotoKufiArabic-Bold.ttf";
    if (face == "Rakkas-Regular.ttf") return "NotoKufiArabic-Regular.ttf";
    if (face == "Cairo.ttf") return weight >= 600 ? "NotoKufiArabic-Bold.ttf" : "NotoSansArabic-Regular.ttf";
    if (face == SYMBOLS) return SYMBOLS;
    return "";
}

FontChoice Assets::resolve_arabic_font(int weight, const ResourceRoots& roots, const FontCheck& loads) {
    // The named faces first, in their order, then their stand-ins in the same order.
    const std::array<Face, 2> faces = {{{"Lalezar-Regular.ttf", 0}, {"Cairo.ttf", weight}}};
    FontChoice c;
    for (const Face& f : faces) {
        c.file = usable(f.file, roots, loads);
        if (!c.file.empty()) {
            c.weight = f.weight;
            break;
        }
    }
    // At weight 700 both turns ask for NotoKufiArabic-Bold.ttf; at 400 the second asks for
    // NotoSansArabic-Regular.ttf, reached only when the bold file is unusable.
    for (size_t i = 0; c.file.empty() && i < faces.size(); ++i)
        c.file = usable(stand_in(faces[i].file, weight), roots, loads);
    if (c.file.empty()) {
        c.system_families = UI_FAMILIES;
        return c;
    }
    add_symbols(c, roots, loads, true);
    return c;
}

FontChoice Assets::resolve_font_named(const std::string& name, const ResourceRoots& roots,
                                      const FontCheck& loads) {
    Face face{nullptr, 0};
    if (name == "rakkas") face = {"Rakkas-Regular.ttf", 0};
    if (name == "changa") face = {"Changa.ttf", 700};
    if (!face.file) return resolve_arabic_font(600, roots, loads);
    FontChoice c;
    c.file = usable(face.file, roots, loads);
    c.weight = c.file.empty() ? 0 : face.weight;
    if (c.file.empty()) c.file = usable(stand_in(face.file, face.weight), roots, loads);
    if (c.file.empty()) return resolve_arabic_font(600, roots, loads);
    // A title font gets no system families for symbols: without the symbol file it simply has no
    // fallback.
    add_symbols(c, roots, loads, false);
    return c;
}

}  // namespace zumro
