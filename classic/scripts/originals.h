// Originals: the player's own file of extra caves, originals.txt, one cave
// per line, played as world 5 with the classic rules.
//
//   std::string path = Originals::find(folders);
//   if (!path.empty()) for (CaveDef& c : Originals::load_all(path)) ...
//
// A cave line starts with "quota=" at its very first character and is a list
// of key=value parts separated by ";". Every other line is ignored.
//
// The file is a player's file and is read without trusting it:
//   - only the first MAX_FILE_BYTES are read (a line cut there is dropped);
//   - at most MAX_CAVES cave lines are taken;
//   - a line whose width or height lies outside 1..MAX_SIDE, or whose cells
//     would exceed MAX_CELLS, is skipped; the rest of the file still loads;
//   - a number that is not a plain decimal whole number (an optional "-" and
//     digits only) gives the key's default; one too large for a whole
//     number is held at the largest one;
//   - every rule value is then held to what a real cave can use: quota and
//     amoeba size 0..MAX_CELLS, time and magic-wall time 0..MAX_SECONDS
//     (time 0 still means no limit, as any negative time did), diamond
//     values 0..MAX_POINTS, amoeba and plasma speeds 0..PER_THOUSAND;
//   - nothing in the file ever becomes a path.
// A skipped line keeps its place in the numbering, so the ids (and the stars
// kept by them) of the caves after it do not move.
//
// Static, no state; nothing throws. Safe on any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classic/scripts/cave_def.h"

namespace zumro::cave {

// The folders the file is looked for in. An empty one is not searched.
struct OriginalsFolders {
    std::string exe_dir;   // the folder of the program's executable
    std::string user_dir;  // the per-user data folder
    std::string res_dir;   // the game's resource folder on disk

    // What this process can tell by itself: the executable's folder. The
    // data and resource folders come from the engine through the caller; the
    // game itself always searches GameCaves::folders().
    static OriginalsFolders of_process();
};

class Originals {
public:
    static constexpr std::string_view FILE = "originals.txt";
    static constexpr int WORLD = 5;

    static constexpr size_t MAX_FILE_BYTES = size_t{4} << 20;  // 4 MiB
    static constexpr int MAX_CAVES = 1000;
    static constexpr int MAX_SIDE = 256;
    static constexpr int MAX_CELLS = 65536;
    static constexpr int MAX_SECONDS = 999;
    static constexpr int MAX_POINTS = 999;
    static constexpr int PER_THOUSAND = 1000;

    // The files tried, in order: beside the executable, in the data folder,
    // "../../dev-reference" from the executable's folder, "../dev-reference"
    // from the resource folder; each as a normalised absolute path.
    static std::vector<std::string> candidates(const OriginalsFolders& folders);
    // The first candidate that is an existing file, or "".
    static std::string find(const OriginalsFolders& folders);

    // One CaveDef per accepted cave line, in file order; empty when the file
    // cannot be opened or holds no cave line.
    static std::vector<CaveDef> load_all(const std::string& path);
    // The same over text already read.
    static std::vector<CaveDef> parse_all(std::string_view text);

    // The file's text within MAX_FILE_BYTES (the partial line at the cut
    // dropped), or nothing when it cannot be opened.
    static std::optional<std::string> read_text(const std::string& path);

    static bool is_cave_line(std::string_view line);
    // The simulator keys of one cave line (width, height, tiles, quota, time,
    // dmval, exval and the four rule numbers), defaults for the rest; nothing
    // when the size is outside the bounds. Catalogue keys are left unset.
    static std::optional<CaveDef> parse_line(std::string_view line);
    // The skin of the N-th cave (N from 1).
    static std::string_view skin_of(int n);
    // A plain decimal whole number, or nothing.
    static std::optional<int> parse_int(std::string_view text);
    // Blanks and control characters cut from both ends.
    static std::string_view trim(std::string_view text);

    // Calls fn(line) for each line of text, a carriage return before the line
    // feed left on the line; text after the last line feed is a line too.
    template <typename Fn>
    static void for_each_line(std::string_view text, Fn&& fn) {
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            if (!fn(text.substr(start, end - start))) return;
            start = end + 1;
        }
    }
};

}  // namespace zumro::cave
