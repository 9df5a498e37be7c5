/*
 * Keeps the player's saved record: reads it from JSON, writes it back, and applies the rules for
 * buying, stars and game speed. A load runs from load_from through _read_file to load_text, which
 * fills a fresh record and replaces the current one only when the whole text was accepted. A save
 * builds the text in save_text and writes it in save_to. The two directions share `notes`: a file
 * that failed to load is marked there, and the next save over it moves it away first. Purchases
 * and results change memory only, until save_to is called.
 */
#include "scripts/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/atomic_file.h"

namespace zumro {

using json = nlohmann::json;

namespace {

// In each of these lists entry i is the price of going from level i to i + 1, so the length is
// also the highest level. For air, 120 buys level 1 and 1100 buys level 5, the last. Shortening a
// list lowers the levels load_text accepts from existing saves.
constexpr int AIR_COSTS[] = {120, 240, 420, 700, 1100};
constexpr int BAG_COSTS[] = {100, 220, 380, 600, 900};
constexpr int PICK_COSTS[] = {150, 350, 650};
constexpr int DRILL_COSTS[] = {300, 700};
constexpr int TNT_COSTS[] = {100, 200, 350, 550, 800};

// These names are the JSON keys, for reading and writing alike. A volume under a name that is not
// listed is neither loaded nor saved.
constexpr std::array<std::string_view, 4> BUSES = {"Music", "SFX", "Ambience", "Voice"};
// The second half of the "car:upgrade" keys in race_up; race_levels looks up just these names.
constexpr std::array<std::string_view, 4> CAR_UPGRADES = {"engine", "tires", "tank", "springs"};

// Coins stay whole and exact through a double (JSON numbers arrive as
// reals), and far from overflow when a mode adds a reward.
constexpr int64_t MAX_COINS = int64_t{1} << 53;
// Held as 64-bit so that values are clamped before they are narrowed to int.
constexpr int64_t INT_LO = std::numeric_limits<int>::min();
constexpr int64_t INT_HI = std::numeric_limits<int>::max();

// A JSON number as a real; nothing for any other kind.
std::optional<double> _real(const json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (std::isnan(d)) return std::nullopt;
    return d;
}

// A real as a whole number in lo..hi. Clamping first keeps a huge or
// infinite value in a file from overflowing the conversion; the fraction
// is dropped toward zero.
int64_t _whole(double d, int64_t lo, int64_t hi) {
    // With a range of 0..2, 7.9 gives 2, 1.9 gives 1 and -3 gives 0.
    if (d <= static_cast<double>(lo)) return lo;
    if (d >= static_cast<double>(hi)) return hi;
    return std::clamp(static_cast<int64_t>(std::trunc(d)), lo, hi);
}

// The pointer leads into obj, so it is good only while that document lives unchanged. A missing
// key gives null.
const json* _find(const json& obj, const char* key) {
    const auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Each reader leaves `out` alone (at its default) when the key is missing
// or holds the wrong kind of value.
void _read_whole(const json& obj, const char* key, int& out, int64_t lo = INT_LO, int64_t hi = INT_HI) {
    const json* v = _find(obj, key);
    if (!v) return;
    if (const auto d = _real(*v)) out = static_cast<int>(_whole(*d, lo, hi));
}

// The lower bound is the caller's: `coins` may be a debt, down to -MAX_COINS, while `race_coins`
// stops at 0.
void _read_coins(const json& obj, const char* key, int64_t& out, int64_t lo) {
    const json* v = _find(obj, key);
    if (!v) return;
    if (const auto d = _real(*v)) out = _whole(*d, lo, MAX_COINS);
}

void _read_bool(const json& obj, const char* key, bool& out) {
    const json* v = _find(obj, key);
    // Only true and false count; a 0 or 1 in the file leaves the default.
    if (v && v->is_boolean()) out = v->get<bool>();
}

void _read_text(const json& obj, const char* key, std::string& out) {
    const json* v = _find(obj, key);
    if (v && v->is_string()) out = v->get<std::string>();
}

// key -> whole number in lo..hi; entries that are not numbers are dropped.
void _read_whole_map(const json& obj, const char* key, std::map<std::string, int>& out, int64_t lo,
                     int64_t hi) {
    const json* v = _find(obj, key);
    if (!v || !v->is_object()) return;
    // Entries are merged into `out`, so anything it held under other keys remains.
    for (const auto& [k, e] : v->items()) {
        if (const auto d = _real(e)) out[k] = static_cast<int>(_whole(*d, lo, hi));
    }
}

// JSON object keys are text, so level numbers are stored in decimal: level 3 lives under "3".
std::string _key(int i) {
    return std::to_string(i);
}

}  // namespace

// This table decides which upgrade ids exist: load_text keeps only these and next_cost refuses
// others. The std::less<> comparator lets next_cost search by string_view without building a
// string.
const std::map<std::string, DigUpgradeRow, std::less<>> Progress::UPGRADES = {
    {"air", {"خزان الهواء", "هواء أكثر تحت الأرض (+25 ثانية)", AIR_COSTS}},
    {"bag", {"الحقيبة", "تشيل ذهب أكثر بالنزلة (+15)", BAG_COSTS}},
    {"pick", {"المعول", "حفر أوسع وأسرع", PICK_COSTS}},
    {"drill", {"المثقاب", "المستوى 1 يفتح حفر الصخر (Q)، والثاني أوسع", DRILL_COSTS}},
    {"tnt", {"الديناميت", "عصي أكثر بكل نزلة (+2)", TNT_COSTS}},
};

std::string Progress::path_in(std::string_view data_dir, std::string_view file_name) {
    // By the rules of path joining, an absolute file_name replaces data_dir altogether.
    return (std::filesystem::path(data_dir) / std::filesystem::path(file_name)).string();
}

// An empty path means save_path. A missing file is reported as a failure too, but it is not marked
// unreadable, as there is nothing to preserve.
ProgressResult Progress::load_from(std::string_view path) {
    const std::string file(path.empty() ? std::string_view(save_path) : path);
    if (file.empty()) return {false, "no save path"};
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) return {false, "no save file at " + file};

    // From here on the file is there: whatever keeps it from loading, the
    // next save over it sets it aside rather than overwriting it.
    ProgressResult r = _read_file(file, status);
    if (r.ok) {
        // A good load lifts the mark only from the file it read; a mark on another file must
        // survive, or a save there would overwrite it. The mark is still here to compare because
        // load_text carries the notes into the new record.
        if (!notes.unreadable.empty() && _same_file(notes.unreadable, file)) notes.unreadable.clear();
    } else {
        r.reason = file + ": " + r.reason;
        notes.unreadable = file;
        notes.unreadable_reason = r.reason;
    }
    return r;
}

ProgressResult Progress::_read_file(const std::string& file, const std::filesystem::file_status& status) {
    if (!std::filesystem::is_regular_file(status)) return {false, "not a file"};
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // Refuses a large file before reading any of it. If the size cannot be had, reading goes on
    // and the loop below enforces the cap.
    if (!ec && size > MAX_FILE_BYTES) return _too_big(size);
    std::ifstream in(file, std::ios::binary);
    if (!in) return {false, "cannot open the file"};
    // Never more than one byte past the cap, even from a file that grew
    // since it was measured; load_text refuses that byte.
    std::string text;
    text.reserve(ec ? 0 : static_cast<size_t>(size));
    char chunk[1 << 16];
    while (in && text.size() <= MAX_FILE_BYTES) {
        // Asks for at most what is left up to one byte past the cap, so `text` can never outgrow
        // MAX_FILE_BYTES + 1.
        in.read(chunk,
                static_cast<std::streamsize>(std::min(sizeof chunk, MAX_FILE_BYTES + 1 - text.size())));
        // The last read usually comes up short and sets the stream's fail state, yet its bytes
        // count. They are appended by gcount before the loop tests the stream again.
        text.append(chunk, static_cast<size_t>(in.gcount()));
    }
    // Reaching the end sets only the eof and fail bits, so bad() singles out a real read error.
    if (in.bad()) return {false, "cannot read the file"};
    return load_text(text);
}

ProgressResult Progress::_too_big(uintmax_t size) {
    return {false, "the file holds " + std::to_string(size) + " bytes, more than the " +
                       std::to_string(MAX_FILE_BYTES) + " a save may hold"};
}

// Every refusal returns before the record is touched, so a failed load leaves the held values as
// they were. Once the text is a JSON object the load succeeds, and odd values inside it are
// clamped, replaced by defaults or dropped.
ProgressResult Progress::load_text(std::string_view text) {
    if (text.size() > MAX_FILE_BYTES) return _too_big(text.size());
    // The last argument turns exceptions off; broken text comes back as a discarded value instead.
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return {false, _parse_error(text)};
    if (!doc.is_object()) {
        const size_t at = std::min(text.find_first_not_of(" \t\r\n"), text.size());
        return {false, std::string("a JSON ") + doc.type_name() + ", not an object, " + _where(text, at)};
    }

    // A missing key gives its default, not the value held before the load.
    Progress p(save_path);
    p.has_save = true;

    _read_coins(doc, "coins", p.coins, -MAX_COINS);
    if (const json* v = _find(doc, "upgrades"); v && v->is_object()) {
        // Levels stay within the price list, so a tampered file cannot send
        // the workshop past the end of it.
        for (const auto& [id, row] : UPGRADES) {
            // Starts at 0 for each id, so an upgrade that is missing or not a number is stored as
            // level 0. A drill level of 9 becomes 2, the length of its price list.
            int lv = 0;
            _read_whole(*v, id.c_str(), lv, 0, static_cast<int64_t>(row.costs.size()));
            p.upgrades[id] = lv;
        }
    }
    _read_whole_map(doc, "stars", p.stars, INT_LO, INT_HI);
    if (const json* v = _find(doc, "best_time"); v && v->is_object()) {
        for (const auto& [k, e] : v->items()) {
            // Times keep their fraction. Infinite ones are dropped, since the JSON writer would
            // turn them into null.
            if (const auto d = _real(e); d && std::isfinite(*d)) p.best_time[k] = *d;
        }
    }
    _read_whole(doc, "level", p.level);
    _read_whole(doc, "quality", p.quality, 0, 2);
    _read_bool(doc, "fullscreen", p.fullscreen);
    _read_bool(doc, "hero_puppet", p.hero_puppet);
    if (const json* v = _find(doc, "touch_style")) {
        // Any value other than "stick", even one that is not text, means "dpad"; only a missing
        // key keeps the default.
        p.touch_style = (v->is_string() && v->get_ref<const std::string&>() == "stick") ? "stick" : "dpad";
    }
    _read_whole(doc, "touch_size", p.touch_size, 70, 130);
    _read_whole(doc, "game_speed", p.game_speed, 40, 100);
    _read_bool(doc, "sharp_ui", p.sharp_ui);
    _read_whole(doc, "render_level", p.render_level, 0, 1);
    _read_whole(doc, "race_best", p.race_best, 0);
    _read_coins(doc, "race_coins", p.race_coins, 0);
    _read_text(doc, "race_car", p.race_car);
    if (const json* v = _find(doc, "race_owned"); v && v->is_array()) {
        // A set of the names taken so far keeps this linear in the list's length.
        // (Copies: views into the list would dangle when it grows.)
        std::set<std::string> owned(p.race_owned.begin(), p.race_owned.end());
        for (const json& e : *v) {
            if (!e.is_string()) continue;
            const auto& id = e.get_ref<const std::string&>();
            // The insert succeeds only for a name not seen yet, so duplicates fall out while the
            // file's order is kept.
            if (owned.insert(id).second) p.race_owned.push_back(id);
        }
    }
    // Has to run after both race_car and race_owned are read. A selected car that is not among the
    // owned ones falls back to "mine".
    if (std::find(p.race_owned.begin(), p.race_owned.end(), p.race_car) == p.race_owned.end()) {
        p.race_car = "mine";
    }
    // Levels above 5 are cut here, so a race_buy_up caller with a higher max_level would lose the
    // excess at the next load.
    _read_whole_map(doc, "race_up", p.race_up, 0, 5);
    _read_whole_map(doc, "race_stars", p.race_stars, 0, 3);
    _read_whole_map(doc, "plat_stars", p.plat_stars, 0, 3);
    if (const json* v = _find(doc, "touch_pos"); v && v->is_object()) {
        for (const auto& [k, e] : v->items()) {
            // A position has to be exactly two finite numbers; anything else is skipped and the
            // other entries still load.
            if (!e.is_array() || e.size() != 2) continue;
            const auto x = _real(e[0]);
            const auto y = _real(e[1]);
            if (x && y && std::isfinite(*x) && std::isfinite(*y)) p.touch_pos[k] = {*x, *y};
        }
    }
    _read_whole(doc, "touch_opacity", p.touch_opacity, 40, 100);
    _read_whole(doc, "haptics", p.haptics, 0, 3);
    _read_bool(doc, "lesson_done", p.lesson_done);
    _read_whole(doc, "story_step", p.story_step, 0);
    if (const json* v = _find(doc, "tips"); v && v->is_object()) {
        // Only the key matters: a tip is in the set whatever value stands beside it, even false.
        for (const auto& [k, e] : v->items()) p.tips.insert(k);
    }
    if (const json* v = _find(doc, "audio"); v && v->is_object()) {
        for (std::string_view bus : BUSES) {
            const json* e = _find(*v, std::string(bus).c_str());
            if (!e) continue;
            // Volumes are held to 0..1, so 1.7 loads as 1.0. A bus with no usable number keeps its
            // default.
            if (const auto d = _real(*e)) p.audio_volumes[std::string(bus)] = std::clamp(*d, 0.0, 1.0);
        }
    }

    // The notes describe files, not the saved content, so they move over before the record is
    // replaced. Without this a load would erase the mark on an unreadable file.
    p.notes = std::move(notes);
    *this = std::move(p);
    return {true, ""};
}

// Writes the same keys that load_text reads. A new field needs a line in both, or it returns to
// its default after the next load. The notes, save_path and has_save stay out of the file.
std::string Progress::save_text() const {
    // nlohmann's objects are ordered maps of std::string: byte order, which
    // is code-point order for UTF-8, at every level.
    json audio = json::object();
    const Progress defaults;
    for (std::string_view bus : BUSES) {
        const std::string name(bus);
        const auto it = audio_volumes.find(name);
        // The at() throws if a bus has no default, so every name in BUSES needs a starting volume
        // in a fresh Progress.
        audio[name] = it != audio_volumes.end() ? it->second : defaults.audio_volumes.at(name);
    }
    json ups = json::object();
    // Goes by ORDER, not by the held map: an upgrade never bought is written as 0, and an id
    // missing from ORDER is not saved.
    for (std::string_view id : ORDER) ups[std::string(id)] = _level_of(id);
    json tip_obj = json::object();
    for (const auto& t : tips) tip_obj[t] = true;
    json pos = json::object();
    for (const auto& [k, xy] : touch_pos) pos[k] = json::array({xy[0], xy[1]});

    json doc = json::object();
    doc["audio"] = std::move(audio);
    doc["best_time"] = best_time;
    doc["coins"] = coins;
    doc["fullscreen"] = fullscreen;
    doc["game_speed"] = game_speed;
    doc["haptics"] = haptics;
    doc["hero_puppet"] = hero_puppet;
    doc["lesson_done"] = lesson_done;
    doc["level"] = level;
    doc["plat_stars"] = plat_stars;
    doc["quality"] = quality;
    doc["race_best"] = race_best;
    doc["race_car"] = race_car;
    doc["race_coins"] = race_coins;
    doc["race_owned"] = race_owned;
    doc["race_stars"] = race_stars;
    doc["race_up"] = race_up;
    doc["render_level"] = render_level;
    doc["sharp_ui"] = sharp_ui;
    doc["stars"] = stars;
    doc["story_step"] = story_step;
    doc["tips"] = std::move(tip_obj);
    doc["touch_opacity"] = touch_opacity;
    doc["touch_pos"] = std::move(pos);
    doc["touch_size"] = touch_size;
    doc["touch_style"] = touch_style;
    doc["upgrades"] = std::move(ups);
    // Text that is not valid UTF-8 (only a caller can put it there; the
    // parser rejects it) is written with replacement characters, not thrown.
    return doc.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Although const, this can change `notes` when it moves an unreadable file out of the way.
ProgressResult Progress::save_to(std::string_view path) const {
    const std::string file(path.empty() ? std::string_view(save_path) : path);
    if (file.empty()) return {false, "no save path"};
    if (!notes.unreadable.empty() && _same_file(notes.unreadable, file)) {
        const ProgressResult aside = _set_aside(file);
        // If the old file cannot be moved, nothing is written and the save fails, which leaves the
        // unreadable file in place.
        if (!aside.ok) return aside;
    }
    const FileResult r = write_file_atomic(file, save_text());
    return {r.ok, r.reason};
}

ProgressResult Progress::_set_aside(const std::string& file) const {
    std::string moved_to;
    const FileResult r = set_aside_file(file, moved_to);
    if (!r.ok) return {false, "not overwriting " + file + ", which could not be read: " + r.reason};
    // Cleared once the move is done, so later saves write straight to the path instead of setting
    // the new, good file aside.
    notes.unreadable.clear();
    if (moved_to.empty()) return {true, ""};  // gone meanwhile: nothing left to keep
    notes.set_aside = moved_to;
    std::fprintf(stderr, "progress: %s\nprogress: the unreadable save is kept as %s; a new one starts\n",
                 notes.unreadable_reason.c_str(), moved_to.c_str());
    return {true, ""};
}

// Compares resolved paths, so different spellings of one file match, such as "a.json" and its
// absolute path. weakly_canonical also accepts a path whose end does not exist yet. If either path
// cannot be resolved, the texts are compared as given.
bool Progress::_same_file(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ea, eb;
    const fs::path pa = fs::weakly_canonical(fs::absolute(a, ea), ea);
    const fs::path pb = fs::weakly_canonical(fs::absolute(b, eb), eb);
    return !ea && !eb ? pa == pb : a == b;
}

std::string Progress::_where(std::string_view text, size_t at) {
    const std::string_view before = text.substr(0, std::min(at, text.size()));
    const size_t last_break = before.rfind('\n');
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const size_t column =
        last_break == std::string_view::npos ? before.size() + 1 : before.size() - last_break;
    return "at line " + std::to_string(line) + ", column " + std::to_string(column) + " (byte " +
           std::to_string(before.size()) + ")";
}

std::string Progress::_parse_error(std::string_view text) {
    // Parsed once more, only to learn where and why: good files never pay.
    struct Finder : json::json_sax_t {
        // These values stand if the parser never calls parse_error.
        size_t at = 0;
        std::string why = "not JSON";
        // The value callbacks return true just to keep the parser going until it reaches the
        // error.
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool start_object(size_t) override { return true; }
        bool key(string_t&) override { return true; }
        bool end_object() override { return true; }
        bool start_array(size_t) override { return true; }
        bool end_array() override { return true; }
        bool parse_error(size_t position, const std::string&,
                         const nlohmann::detail::exception& ex) override {
            // In "[1,x]" the parser has read 4 bytes when it fails, which gives offset 3, the x.
            // Zero is handled apart because the unsigned subtraction would wrap.
            at = position == 0 ? 0 : position - 1;  // bytes read, the offending one included
            // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error
            // while parsing value - invalid literal; ..." -> "invalid literal; ..."
            std::string_view w = ex.what();
            if (const size_t close = w.find("] "); close != std::string_view::npos)
                w.remove_prefix(close + 2);
            if (w.starts_with("parse error")) {
                if (const size_t colon = w.find(": "); colon != std::string_view::npos)
                    w.remove_prefix(colon + 2);
            }
            // The part before the dash is cut only from syntax errors, so other messages that
            // happen to contain a dash stay whole.
            if (const size_t dash = w.find(" - ");
                w.starts_with("syntax error") && dash != std::string_view::npos)
                w.remove_prefix(dash + 3);
            // Copied because `w` only views the exception's text, which may be gone after this
            // call.
            why = std::string(w);
            return false;
        }
    } finder;
    json::sax_parse(text.begin(), text.end(), &finder);
    return "not JSON " + _where(text, finder.at) + ": " + finder.why;
}

void Progress::set_touch_offsets(const TouchOffsets& offs) {
    // The new set replaces the old one entirely; a control missing from `offs` loses its saved
    // offset.
    touch_pos.clear();
    for (const auto& [k, o] : offs) touch_pos[k] = {o.x, o.y};
}

TouchOffsets Progress::touch_offsets() const {
    TouchOffsets offs;
    for (const auto& [k, xy] : touch_pos) offs[k] = {xy[0], xy[1]};
    return offs;
}

// An upgrade with no entry counts as level 0, so callers need not care whether it was ever bought.
int Progress::_level_of(std::string_view id) const {
    const auto it = upgrades.find(std::string(id));
    return it == upgrades.end() ? 0 : it->second;
}

double Progress::air_seconds() const {
    return BASE_AIR + 25.0 * _level_of("air");
}
int Progress::bag_capacity() const {
    return BASE_BAG + 15 * _level_of("bag");
}
int Progress::tnt_stock() const {
    return BASE_TNT + 2 * _level_of("tnt");
}
bool Progress::has_drill() const {
    return _level_of("drill") >= 1;
}

double Progress::dig_radius_bonus() const {
    // Pick level 3 and drill level 2 give 1.05 + 0.3 = 1.35. Drill level 1 adds nothing here.
    return 0.35 * _level_of("pick") + (_level_of("drill") >= 2 ? 0.3 : 0.0);
}

double Progress::dig_speed_factor() const {
    // Falls with each pick level, to 0.76 at level 3, the last in PICK_COSTS. A much longer price
    // list would need another formula, as the factor turns negative at level 13.
    return 1.0 - 0.08 * _level_of("pick");
}

// Returns -1 both for an unknown id and for an upgrade already at its top level. A pick at level 2
// costs 650; at level 3 there is no next price.
int Progress::next_cost(std::string_view id) const {
    const auto row = UPGRADES.find(id);
    if (row == UPGRADES.end()) return -1;
    const auto& costs = row->second.costs;
    // A level set out of range by a caller reads the nearest end of the list.
    const int lv = _level_of(id);
    if (lv >= static_cast<int>(costs.size())) return -1;
    return costs[static_cast<size_t>(std::max(lv, 0))];
}

bool Progress::can_buy(std::string_view id) const {
    const int cost = next_cost(id);
    // The first test is needed because -1 means "not for sale", and any balance from -1 up would
    // otherwise pass.
    return cost >= 0 && coins >= cost;
}

bool Progress::buy(std::string_view id) {
    if (!can_buy(id)) return false;
    // The price must be taken before the level goes up, since next_cost depends on it. With 300
    // coins and air at level 0, this pays 120, leaves 180, and the next price becomes 240.
    coins -= next_cost(id);
    upgrades[std::string(id)] = _level_of(id) + 1;
    return true;
}

int Progress::level_stars(int i) const {
    const auto it = stars.find(_key(i));
    return it == stars.end() ? 0 : it->second;
}

int Progress::total_stars() const {
    // Summed in 64 bits because a loaded star count may be any int; the total is then clamped back
    // to int.
    int64_t sum = 0;
    for (const auto& [k, n] : stars) sum += n;
    return static_cast<int>(std::clamp(sum, INT_LO, INT_HI));
}

bool Progress::is_unlocked(int i) const {
    if (i == 0) return true;
    // A level opens with at least one star on the one before it: level 3 looks at "2". The
    // subtraction is done in 64 bits so the lowest int does not overflow.
    const auto it = stars.find(std::to_string(int64_t{i} - 1));
    return it != stars.end() && it->second >= 1;
}

// Stars and time are kept apart, each at its best: 3 stars in 60 s followed by 1 star in 45 s
// leaves 3 stars and 45 s. A first result with 0 stars stores a time but no star entry.
void Progress::record(int i, int star_count, double seconds) {
    const std::string key = _key(i);
    if (star_count > level_stars(i)) stars[key] = star_count;
    const auto it = best_time.find(key);
    if (it == best_time.end() || seconds < it->second) best_time[key] = seconds;
}

// Gears count from 1. The last GEARS entry not above game_speed wins, and a speed below all of
// them still gives gear 1.
int Progress::gear() const {
    int g = 1;
    for (size_t i = 0; i < GEARS.size(); ++i) {
        if (GEARS[i] <= game_speed) g = static_cast<int>(i) + 1;
    }
    return g;
}

int Progress::shift_gear() {
    // The gear number counts from 1, so used as an index from 0 it already names the next gear.
    // The remainder wraps the last gear round to the first.
    game_speed = GEARS[static_cast<size_t>(gear()) % GEARS.size()];
    return gear();
}

std::string_view Progress::speed_name() const {
    // Each bound belongs to the slower name: 70 still gets the second one, 71 the third.
    if (game_speed <= 50) return "بطيء";
    if (game_speed <= 70) return "هادي";
    if (game_speed <= 85) return "عادي";
    return "سريع";
}

UpgradeLevels Progress::race_levels(std::string_view car_id) const {
    UpgradeLevels levels;
    for (std::string_view up : CAR_UPGRADES) {
        const auto it = race_up.find(std::string(car_id) + ":" + std::string(up));
        // An upgrade without an entry keeps the level a fresh UpgradeLevels starts with.
        if (it != race_up.end()) levels.set_level(up, it->second);
    }
    return levels;
}

// Refuses a car already owned, so it is never charged twice, and changes nothing on refusal. A
// bought car also becomes the selected one.
bool Progress::race_buy_car(std::string_view car_id, int64_t price) {
    if (std::find(race_owned.begin(), race_owned.end(), car_id) != race_owned.end()) return false;
    if (race_coins < price) return false;
    race_coins -= price;
    race_owned.emplace_back(car_id);
    race_car = std::string(car_id);
    return true;
}

bool Progress::race_buy_up(std::string_view car_id, std::string_view upgrade, int64_t price, int max_level) {
    const std::string key = std::string(car_id) + ":" + std::string(upgrade);
    const auto it = race_up.find(key);
    // No entry means level 0, so the first purchase creates the key at level 1. With max_level 5,
    // a level 4 upgrade can be raised once more and is then refused.
    const int lv = it == race_up.end() ? 0 : it->second;
    if (lv >= max_level || race_coins < price) return false;
    race_coins -= price;
    race_up[key] = lv + 1;
    return true;
}

}  // namespace zumro
