/*
 * Fills a DigOptions record in a single pass over the program's words. Bare flags must match
 * whole; words with a value are cut after the = sign, and their numbers go through one strict
 * parser. A failed parse adds a note and leaves the earlier value standing, while an unknown word
 * is passed over without one.
 */
#include "scripts/dig_options.h"

#include <algorithm>
#include <charconv>

namespace zumro::dig {

namespace {

// The whole text must be one decimal int: "12a", " 12", an empty text and a value too large for
// int all give none.
std::optional<int> whole(std::string_view t) {
    int v = 0;
    const char* b = t.data();
    const char* e = t.data() + t.size();
    // from_chars takes a minus sign but no plus, so the plus of "+7" is stepped over first.
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e || b == e) return std::nullopt;
    return v;
}

// rest is written only on a match. The value prefixes end in =, so --shot= cannot take
// --shot-frame=3, whatever the order of the tests.
bool starts(const std::string& w, std::string_view prefix, std::string& rest) {
    if (w.size() < prefix.size() || w.compare(0, prefix.size(), prefix) != 0) return false;
    rest = w.substr(prefix.size());
    return true;
}

}  // namespace

std::optional<CellPair> DigOptions::parse_pair(const std::string& text) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto x = whole(std::string_view(text).substr(0, comma));
    // Everything after the first comma must be one number, so "1,2,3" fails on "2,3".
    const auto y = whole(std::string_view(text).substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return CellPair{*x, *y};
}

std::optional<int> DigOptions::level_index() const {
    if (!level) return std::nullopt;
    // level itself stays as typed; 9 becomes 5 here and gives 4, and 0 becomes 1 and gives 0.
    return std::clamp(*level, 1, 5) - 1;
}

DigOptions DigOptions::read(const std::vector<std::string>& words) {
    DigOptions o;
    // A malformed pair leaves into empty, so a later good one can still fill it; once filled,
    // later ones are dropped unparsed and without a note.
    auto pair = [&o](const std::string& word, const std::string& value, std::optional<CellPair>& into) {
        if (into) return;  // the first one counts
        if (auto p = parse_pair(value))
            into = p;
        else
            o.notes.push_back(word + ": expected two whole numbers X,Y; ignored");
    };
    auto number = [&o](const std::string& word, const std::string& value) -> std::optional<int> {
        if (auto v = whole(value)) return v;
        o.notes.push_back(word + ": expected a whole number; ignored");
        return std::nullopt;
    };
    for (const std::string& w : words) {
        std::string v;
        if (w == "--bench")
            o.bench = true;
        else if (w == "--rain")
            o.rain = true;
        else if (w == "--collapse")
            o.collapse = true;
        else if (w == "--blast")
            o.blast = true;
        else if (w == "--gas")
            o.gas = true;
        else if (w == "--sandbox")
            o.sandbox = true;
        else if (w == "--play")
            o.play = true;
        else if (w == "--shop")
            o.shop = true;
        else if (w == "--result")
            o.result = true;
        else if (w == "--creatures")
            o.creatures = true;
        else if (w == "--autostart")
            o.autostart = true;
        else if (w == "--speedtest")
            o.speedtest = true;
        else if (w == "--face-left")
            o.face_left = true;
        else if (w == "--fresh")
            o.fresh = true;
        else if (w == "--touch")
            o.touch = true;
        else if (w == "--no-rig")
            o.no_rig = true;
        else if (starts(w, "--pabo=", v))
            pair(w, v, o.pabo);
        else if (starts(w, "--cam=", v))
            pair(w, v, o.cam);
        else if (starts(w, "--at=", v))
            pair(w, v, o.at);
        else if (starts(w, "--level=", v)) {
            if (!o.level) o.level = number(w, v);
        } else if (starts(w, "--quality=", v)) {
            if (!o.quality)
                if (auto q = number(w, v)) o.quality = std::clamp(*q, 0, 2);
        } else if (starts(w, "--lesson-step=", v)) {
            // No test for an earlier value, so the last valid number wins, unlike --level: 2 and
            // then 5 gives 5.
            if (auto n = number(w, v)) o.lesson_step = *n;
        } else if (starts(w, "--shot=", v)) {
            o.shot_path = v;
        } else if (starts(w, "--shot-frame=", v)) {
            if (auto n = number(w, v)) o.shot_frame = *n;
        }
    }
    return o;
}

}  // namespace zumro::dig
