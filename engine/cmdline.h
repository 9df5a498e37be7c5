// CmdLine: the program's own command-line words, read by whoever needs them.
//
//   CmdLine::set(argc, argv);                       // once, in main()
//   if (CmdLine::has("--classic")) ...              // exact word
//   if (auto v = CmdLine::value("--level=")) ...    // text after the first '=' of the first match
//   int n = CmdLine::to_int(*v);                    // "12" -> 12, "x" -> 0
//   for (auto& v : CmdLine::values("--page=")) ...  // every match, in order
//
// Options are words; a word ending in '=' is matched as a prefix. The
// program's name is not a word, and a single leading "--" (the separator some
// launchers put before the game's own words) is dropped. A run with no words
// is the player's run. Tests replace the words with set(). Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zumro {

class CmdLine {
public:
    static void set(int argc, char** argv);
    static void set(std::vector<std::string> words);
    static const std::vector<std::string>& words();
    static bool empty() { return words().empty(); }

    static bool has(const std::string& word);
    // The value of the first word beginning with prefix (which ends in '=').
    static std::optional<std::string> value(const std::string& prefix);
    static std::vector<std::string> values(const std::string& prefix);
    // A whole number as options read one: an optional sign and the leading
    // digits; no digits give 0; beyond the int range it saturates.
    static int to_int(const std::string& text);
    // value(prefix) read as a whole number, or fallback when absent.
    static int int_value(const std::string& prefix, int fallback);
};

}  // namespace zumro
