/*
 * Turns the progress record into compact JSON text and back, checking each key on its own on the
 * way in. A load reads the file into text and the text into a fresh record, which replaces the
 * current one only once the text has proved to be a JSON object. A load that fails notes the path,
 * and the next save to that path moves the old file aside before it writes. That protection works
 * only when the load comes before the first save.
 */
#include "classic/scripts/cave_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/atomic_file.h"

namespace zumro::cave {

using json = nlohmann::json;

namespace {

// A JSON number cut to a whole number, held inside int first so that a huge
// or infinite value cannot overflow the conversion. Nothing for anything
// that is not a number.
std::optional<int> whole_number(const json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // std::clamp would let a NaN through, and casting NaN to int is undefined.
    if (std::isnan(d)) return std::nullopt;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    // The cut is toward zero, so 2.9 gives 2 and -2.7 gives -2, while 3e10 is held to the largest
    // int.
    return static_cast<int>(std::trunc(std::clamp(d, lo, hi)));
}

// Stars as the record keeps them: 1..3, nothing for an entry without a star.
std::optional<int> star_count(const json& v) {
    const auto n = whole_number(v);
    // The test comes after the cut: 0.9 becomes 0 and is dropped, while 9 passes and is then held
    // to 3.
    if (!n || *n < 1) return std::nullopt;
    return std::min(*n, CaveProgress::MAX_STARS);
}

StarsMap read_stars(const json& v) {
    StarsMap out;
    if (!v.is_object()) return out;
    // A bad entry is skipped alone and the others are kept.
    for (const auto& [k, e] : v.items())
        if (const auto n = star_count(e)) out[k] = *n;
    return out;
}

// `last` as text: a number keeps its written value ("7", "2.5").
std::string read_text(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer() || v.is_number_unsigned()) return v.dump();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Below 1e15 a whole double converts to int64_t exactly, so 7.0 reads as "7", where dump()
        // would give "7.0".
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return std::to_string(static_cast<int64_t>(d));
        return v.dump();
    }
    return "";
}

ModeBests read_modes(const json& v) {
    // A negative endless depth is dropped, but a negative daily score is kept as 0. The daily best
    // needs both a text key and a numeric score, or it stays absent.
    ModeBests m;
    if (const auto it = v.find("endless"); it != v.end())
        if (const auto n = whole_number(*it); n && *n >= 0) m.endless = *n;
    if (const auto it = v.find("daily"); it != v.end() && it->is_object()) {
        const auto key = it->find("key");
        const auto score = it->find("score");
        if (key != it->end() && key->is_string() && score != it->end())
            if (const auto n = whole_number(*score))
                m.daily = DailyBest{key->get<std::string>(), std::max(*n, 0)};
    }
    return m;
}

}  // namespace

CaveProgressResult CaveProgress::load_from(const std::string& path) {
    // Cleared first, so a mark left by an earlier failed load does not outlive this one.
    _unreadable.clear();
    std::error_code ec;
    // The error_code overload reports trouble without throwing. A missing file leaves the fields
    // as they are.
    if (!std::filesystem::exists(path, ec)) return {true, ""};
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // An empty file leaves `in` good and the text empty, so it fails in load_text() as "not JSON"
    // and is marked unreadable too.
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        _unreadable = path;
        return {false, "cannot read " + path};
    }
    CaveProgressResult r = load_text(text.str());
    if (!r.ok) {
        _unreadable = path;
        r.reason = path + ": " + r.reason;
    }
    return r;
}

CaveProgressResult CaveProgress::load_text(std::string_view text) {
    // With exceptions turned off, malformed text comes back as a discarded value.
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return {false, "not JSON"};
    if (!doc.is_object()) return {false, "not a JSON object"};

    // Starting from a fresh record gives each missing key its start value, so nothing lingers from
    // an earlier load.
    CaveProgress p;
    if (const auto it = doc.find("stars"); it != doc.end()) p.stars = read_stars(*it);
    if (const auto it = doc.find("seen"); it != doc.end() && it->is_array()) {
        for (const json& e : *it) {
            const auto w = whole_number(e);
            if (w && *w >= 0 && *w <= MAX_WORLD) p.add_seen(*w);
        }
    }
    if (const auto it = doc.find("last"); it != doc.end()) p.last = read_text(*it);
    if (const auto it = doc.find("mode_stars"); it != doc.end() && it->is_object())
        p.mode_stars = read_stars(*it);
    if (const auto it = doc.find("modes"); it != doc.end() && it->is_object()) p.modes = read_modes(*it);

    // The move below replaces every field, so the mark must be copied over first or it would be
    // lost.
    p._unreadable = _unreadable;
    *this = std::move(p);
    return {true, ""};
}

std::string CaveProgress::save_text() const {
    json doc = json::object();
    doc["stars"] = json::object();
    for (const auto& [k, n] : stars) doc["stars"][k] = n;
    doc["seen"] = seen;
    doc["last"] = last;
    // Absent parts are left out of the text, so loading it gives the same absence back.
    if (mode_stars) {
        doc["mode_stars"] = json::object();
        for (const auto& [k, n] : *mode_stars) doc["mode_stars"][k] = n;
    }
    if (modes) {
        json m = json::object();
        if (modes->endless) m["endless"] = *modes->endless;
        if (modes->daily) m["daily"] = {{"key", modes->daily->key}, {"score", modes->daily->score}};
        doc["modes"] = std::move(m);
    }
    // Ids come from our own tables and the originals file; text that is not
    // UTF-8 is written with replacement characters rather than thrown.
    return doc.dump(-1, ' ', false, json::error_handler_t::replace);
}

CaveProgressResult CaveProgress::save_to(const std::string& path) {
    if (path.empty()) return {false, "no save path"};
    // The paths are compared as text, so the save must spell the path as the load did.
    if (!_unreadable.empty() && _unreadable == path) {
        std::string aside;
        const FileResult moved = set_aside_file(path, aside);
        // Stopping here leaves the file unwritten and the mark set, so the next save tries again.
        if (!moved.ok) return {false, moved.reason};
        if (!aside.empty())
            std::fprintf(stderr, "zumro: the cave progress file could not be read; kept as %s\n",
                         aside.c_str());
        // Cleared before the write, so that a retry after a failed write does not set a file aside
        // again.
        _unreadable.clear();
    }
    const FileResult r = write_file_atomic(path, save_text());
    return {r.ok, r.reason};
}

bool CaveProgress::has_seen(int world) const {
    return std::find(seen.begin(), seen.end(), world) != seen.end();
}

void CaveProgress::add_seen(int world) {
    if (!has_seen(world)) seen.push_back(world);
}

void CaveProgress::remove_seen(int world) {
    seen.erase(std::remove(seen.begin(), seen.end(), world), seen.end());
}

int CaveProgress::best(const StarsMap& map, const std::string& key) {
    // find() is used because operator[] would add an empty entry, and could not work on a const
    // map.
    const auto it = map.find(key);
    return it == map.end() ? 0 : it->second;
}

void CaveProgress::raise(StarsMap& map, const std::string& key, int stars) {
    stars = std::min(stars, MAX_STARS);
    // A missing key counts as 0, so raising to 0 stars adds no entry. Raising a stored 2 to 5
    // stores 3.
    if (stars > best(map, key)) map[key] = stars;
}

}  // namespace zumro::cave
