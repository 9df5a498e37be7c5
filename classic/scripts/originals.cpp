/*
 * Finds a text file of cave lines and turns it into CaveDef records. Control runs from a list of
 * candidate paths to the first regular file, through a bounded read, then line by line into the
 * line parser, whose results are completed with values that depend on the cave's number. No state
 * is kept between calls, and failures come back as empty values.
 */
#include "classic/scripts/originals.h"

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zumro::cave {

namespace fs = std::filesystem;

namespace {

// The recognised keys of a cave line, in the order the values are kept.
enum Key {
    K_WIDTH,
    K_HEIGHT,
    K_TILES,
    K_QUOTA,
    K_TIME,
    K_DMVAL,
    K_EXVAL,
    K_AMOEBA_SPEED,
    K_AMOEBA_MAX,
    K_PLASMA_SPEED,
    K_MAGIC_TIME,
    KEY_COUNT
};

// The position here is the Key value, so both lists must keep the same order.
constexpr std::array<std::string_view, KEY_COUNT> KEY_NAMES = {
    "width", "height",      "tiles",           "quota",       "time",          "dmval",
    "exval", "amoebaSpeed", "amoebaGrowthMax", "plasmaSpeed", "magicWallTime",
};

// Resolved against the working folder when relative, then normalised; ""
// when the base is empty so the candidate is skipped.
std::string resolve(const std::string& base, std::string_view rel) {
    if (base.empty()) return {};
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(base), ec);
    if (ec) return {};
    p /= fs::path(rel);
    // The path is normalised as text only: base "/a/b/c" with "../../dev-reference" gives
    // "/a/dev-reference/originals.txt", without following symbolic links.
    p /= fs::path(Originals::FILE);
    return p.lexically_normal().string();
}

}  // namespace

OriginalsFolders OriginalsFolders::of_process() {
    OriginalsFolders f;
    std::error_code ec;
    // A Linux path; where the link cannot be read, exe_dir stays empty and both candidates built
    // on it drop out.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) f.exe_dir = exe.parent_path().string();
    return f;
}

std::vector<std::string> Originals::candidates(const OriginalsFolders& folders) {
    std::vector<std::string> out;
    for (const std::string& p :
         {resolve(folders.exe_dir, "."), resolve(folders.user_dir, "."),
          resolve(folders.exe_dir, "../../dev-reference"), resolve(folders.res_dir, "../dev-reference")}) {
        if (!p.empty()) out.push_back(p);
    }
    return out;
}

std::string Originals::find(const OriginalsFolders& folders) {
    for (const std::string& p : candidates(folders)) {
        std::error_code ec;
        if (fs::is_regular_file(fs::path(p), ec)) return p;
    }
    return {};
}

std::optional<std::string> Originals::read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Read in chunks up to one byte more than the bound, which tells whether
    // the file goes on past it.
    std::string text;
    char chunk[1 << 16];
    while (text.size() <= MAX_FILE_BYTES && in) {
        // The loop condition keeps text.size() at or below the bound, so this subtraction gives at
        // least 1 and cannot wrap.
        size_t want = std::min(sizeof chunk, MAX_FILE_BYTES + 1 - text.size());
        in.read(chunk, static_cast<std::streamsize>(want));
        // The last read usually comes up short and sets the fail state, yet its bytes still count;
        // gcount keeps them before the loop ends.
        text.append(chunk, static_cast<size_t>(in.gcount()));
    }
    if (text.size() > MAX_FILE_BYTES) {
        text.resize(MAX_FILE_BYTES);
        size_t last = text.rfind('\n');
        text.resize(last == std::string::npos ? 0 : last + 1);
    }
    return text;
}

std::vector<CaveDef> Originals::load_all(const std::string& path) {
    std::optional<std::string> text = read_text(path);
    if (!text) return {};
    return parse_all(*text);
}

std::vector<CaveDef> Originals::parse_all(std::string_view text) {
    std::vector<CaveDef> caves;
    int n = 0;
    for_each_line(text, [&](std::string_view line) {
        if (!is_cave_line(line)) return true;
        // Counted before parsing: if the second of three cave lines is refused, the ids are orig1
        // and orig3.
        ++n;
        std::optional<CaveDef> cave = parse_line(line);
        if (cave) {
            cave->id = "orig" + std::to_string(n);
            cave->name = "المغارة " + std::to_string(n);
            cave->world = WORLD;
            cave->tutorial = false;
            cave->seed = n;
            cave->skin = std::string(skin_of(n));
            caves.push_back(std::move(*cave));
        }
        // False ends the walk. Refused lines count too, so this bounds the lines parsed, not just
        // the caves returned.
        return n < MAX_CAVES;
    });
    return caves;
}

bool Originals::is_cave_line(std::string_view line) {
    return line.starts_with("quota=");
}

std::optional<CaveDef> Originals::parse_line(std::string_view line) {
    std::array<std::optional<std::string_view>, KEY_COUNT> values;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find(';', start);
        if (end == std::string_view::npos) end = line.size();
        std::string_view part = line.substr(start, end - start);
        size_t eq = part.find('=');
        if (eq != std::string_view::npos && eq > 0) {
            std::string_view key = part.substr(0, eq);
            for (int k = 0; k < KEY_COUNT; ++k) {
                // A repeated key keeps its last value. Only the value is trimmed, so " time=5"
                // with a leading blank matches no key.
                if (key == KEY_NAMES[k]) values[k] = trim(part.substr(eq + 1));
            }
        }
        start = end + 1;
    }
    auto number = [&](Key k, int fallback) {
        // A missing key and a malformed number both end at the fallback: "time=" gives 100, while
        // "time=-5" parses and is then clamped to 0.
        if (!values[k]) return fallback;
        return parse_int(*values[k]).value_or(fallback);
    };
    // A rule value, held within 0..hi.
    auto rule = [&](Key k, int fallback, int hi) { return std::clamp(number(k, fallback), 0, hi); };
    CaveDef c;
    c.width = number(K_WIDTH, 50);
    c.height = number(K_HEIGHT, 30);
    // A bad size is refused, not clamped, because the tile text is laid out by width and another
    // width would shift its rows.
    if (c.width < 1 || c.width > MAX_SIDE || c.height < 1 || c.height > MAX_SIDE) return std::nullopt;
    if (static_cast<int64_t>(c.width) * c.height > MAX_CELLS) return std::nullopt;
    c.tiles = values[K_TILES] ? std::string(*values[K_TILES]) : std::string();
    c.quota = rule(K_QUOTA, 0, MAX_CELLS);
    c.time = rule(K_TIME, 100, MAX_SECONDS);
    c.dmval = rule(K_DMVAL, 10, MAX_POINTS);
    c.exval = rule(K_EXVAL, 15, MAX_POINTS);
    c.amoebaSpeed = rule(K_AMOEBA_SPEED, 134, PER_THOUSAND);
    c.amoebaGrowthMax = rule(K_AMOEBA_MAX, 500, MAX_CELLS);
    c.plasmaSpeed = rule(K_PLASMA_SPEED, 1000, PER_THOUSAND);
    c.magicWallTime = rule(K_MAGIC_TIME, 20, MAX_SECONDS);
    c.modern = false;
    c.hunt = false;
    return c;
}

std::string_view Originals::skin_of(int n) {
    static constexpr std::array<std::string_view, 5> SKINS = {"mine", "mine", "mine", "crystal", "petra"};
    // Twenty caves share each step: 60 gives 2 (mine), 61 gives 3 (crystal), 81 gives 4 (petra),
    // and later numbers stay at 4.
    int k = n >= 1 ? (n - 1) / 20 : 0;
    return SKINS[static_cast<size_t>(k > 4 ? 4 : k)];
}

std::optional<int> Originals::parse_int(std::string_view text) {
    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int64_t v = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        // Held at the bound rather than wrapped: a huge size must stay huge.
        if (v <= INT_MAX) v = v * 10 + (ch - '0');
    }
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

std::string_view Originals::trim(std::string_view text) {
    auto blank = [](char ch) {
        // Without the cast, UTF-8 bytes would be negative where char is signed and would be cut as
        // blanks.
        unsigned char u = static_cast<unsigned char>(ch);
        return u <= 0x20 || u == 0x7F;
    };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace zumro::cave
