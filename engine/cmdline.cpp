/*
 * Keeps one process-wide list of words that set() replaces whole and the queries scan from the
 * front. value() and values() compare prefixes and return the text after them, and int_value()
 * passes that text to to_int(). Nothing is parsed in advance, so a query reflects the latest
 * set().
 */
#include "engine/cmdline.h"

#include <climits>

namespace zumro {

namespace {
// Built on first use, so a query made before set() finds an empty list.
std::vector<std::string>& storage() {
    static std::vector<std::string> w;
    return w;
}
}  // namespace

void CmdLine::set(int argc, char** argv) {
    std::vector<std::string> w;
    for (int i = 1; i < argc; ++i) w.emplace_back(argv[i] ? argv[i] : "");
    set(std::move(w));
}

void CmdLine::set(std::vector<std::string> words) {
    if (!words.empty() && words.front() == "--") words.erase(words.begin());
    storage() = std::move(words);
}

const std::vector<std::string>& CmdLine::words() {
    return storage();
}

bool CmdLine::has(const std::string& word) {
    for (const std::string& w : words())
        if (w == word) return true;
    return false;
}

std::optional<std::string> CmdLine::value(const std::string& prefix) {
    for (const std::string& w : words())
        if (w.size() >= prefix.size() && w.compare(0, prefix.size(), prefix) == 0)
            return w.substr(prefix.size());
    return std::nullopt;
}

std::vector<std::string> CmdLine::values(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& w : words())
        if (w.size() >= prefix.size() && w.compare(0, prefix.size(), prefix) == 0)
            out.push_back(w.substr(prefix.size()));
    return out;
}

int CmdLine::to_int(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool neg = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Holding v at 2147483648, one past INT_MAX, keeps a long run of digits from overflowing
        // and still lets "-2147483648" come out exact; without the sign the same value becomes
        // 2147483647.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (neg) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int CmdLine::int_value(const std::string& prefix, int fallback) {
    auto v = value(prefix);
    // A word that is present but has no digits gives 0, not the fallback.
    return v ? to_int(*v) : fallback;
}

}  // namespace zumro
