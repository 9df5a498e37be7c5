// Makes the hundred own caves and writes their five table classes.
//
//   make_own_caves --out=classic/scripts [--jobs=N]
//
// For world w and cave n (d = n / 19) it tries r = 0, 1, 2, ... with the seed
// w x 100000 + (n + 1) x 1000 + r: the generator makes the cave, the fitter
// proves it with the quota share 0.6 + 0.2 d, and the first candidate is
// taken that fits, whose solution begins with the ten waiting ticks ".10",
// and whose likeness score against every row taken before it (all earlier
// worlds included) stays below the allowed one once written with three
// decimals. Fits run on all cores, but a fit depends on its seed alone and
// the choice walks the candidates in order, so every run writes the same
// bytes whatever the number of jobs.
//
// It writes own_data_w0.h/.cpp to own_data_w4.h/.cpp into the folder, all of
// them or none: nothing is written unless every cave was found, and the new
// files are staged beside the old ones before any of them is replaced.
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "classic/scripts/cave_check.h"
#include "classic/scripts/cave_gen.h"
#include "classic/scripts/cave_similarity.h"
#include "engine/atomic_file.h"
#include "engine/jobs.h"

using namespace zumro;
using namespace zumro::cave;

namespace {

constexpr int WORLDS = CaveGen::WORLDS;
constexpr int CAVES = CaveGen::CAVES_PER_WORLD;
// r stays below 1000 so that the seeds of two caves never meet.
constexpr int MAX_R = 999;
// Tries fitted for every cave of a world before the choice starts.
constexpr int FIRST_TRIES = 4;

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

int64_t seed_of(int w, int n, int r) {
    return int64_t{w} * 100000 + int64_t{n + 1} * 1000 + r;
}

double share_of(int n) {
    return 0.6 + 0.2 * (static_cast<double>(n) / 19.0);
}

struct Try {
    bool done = false;
    FitResult fit;
};

// The score as the table stores it: three decimals.
std::string score_text(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", s);
    return buf;
}

bool starts_with_waits(const std::string& moves) {
    return moves == ".10" || moves.rfind(".10 ", 0) == 0;
}

class Maker {
public:
    explicit Maker(int jobs) : _pool(jobs - 1) {}

    // Chooses the twenty rows of world w; false when some cave has no
    // candidate up to MAX_R.
    bool make_world(int w, std::vector<CaveDef>& taken, int& fits, std::vector<std::string>& notes) {
        std::vector<std::vector<Try>> tries(CAVES);
        std::vector<std::pair<int, int>> batch;
        for (int n = 0; n < CAVES; ++n)
            for (int r = 0; r < FIRST_TRIES; ++r) batch.emplace_back(n, r);
        fits += _fit(w, tries, batch);

        for (int n = 0; n < CAVES; ++n) {
            bool found = false;
            for (int r = 0; r <= MAX_R && !found; ++r) {
                if (static_cast<size_t>(r) >= tries[static_cast<size_t>(n)].size() ||
                    !tries[static_cast<size_t>(n)][static_cast<size_t>(r)].done) {
                    // Out of fitted tries: fit the next few of this cave at once.
                    batch.clear();
                    const int step = std::max(8, _pool.get_worker_count() + 1);
                    for (int k = r; k < r + step && k <= MAX_R; ++k) batch.emplace_back(n, k);
                    fits += _fit(w, tries, batch);
                }
                const FitResult& f = tries[static_cast<size_t>(n)][static_cast<size_t>(r)].fit;
                if (!f.ok || !starts_with_waits(f.moves)) continue;
                const std::string score = score_text(CaveSimilarity::worst(f.cave, taken));
                const double stored = std::strtod(score.c_str(), nullptr);
                if (!(stored < CaveSimilarity::MAX_ALLOWED)) continue;

                CaveDef row = f.cave;
                row.solution = f.moves;
                row.bot_ticks = f.ticks;
                row.hunt_ticks = f.hunt_ticks;
                row.overlap = stored;
                taken.push_back(std::move(row));
                found = true;
                if (r > 20) notes.push_back(taken.back().id + " needed r = " + std::to_string(r));
            }
            if (!found) {
                std::fprintf(stderr, "make_own_caves: %s%d: no candidate up to r = %d\n",
                             CaveGen::WORLD_KEYS[w], n + 1, MAX_R);
                return false;
            }
        }
        return true;
    }

private:
    // Fits the listed (n, r) tries of world w that are not fitted yet.
    int _fit(int w, std::vector<std::vector<Try>>& tries, const std::vector<std::pair<int, int>>& batch) {
        std::vector<std::pair<int, int>> todo;
        for (auto [n, r] : batch) {
            auto& row = tries[static_cast<size_t>(n)];
            if (row.size() <= static_cast<size_t>(r)) row.resize(static_cast<size_t>(r) + 1);
            if (!row[static_cast<size_t>(r)].done) todo.emplace_back(n, r);
        }
        // Each element writes only its own slot; the rows were sized above.
        auto task = _pool.add_group_task(
            [&](int i) {
                auto [n, r] = todo[static_cast<size_t>(i)];
                Try& t = tries[static_cast<size_t>(n)][static_cast<size_t>(r)];
                t.fit = CaveCheck::fit(CaveGen::make(w, n, seed_of(w, n, r)), share_of(n));
                t.done = true;
            },
            static_cast<int>(todo.size()));
        _pool.wait(task);
        return static_cast<int>(todo.size());
    }

    WorkerPool _pool;
};

// ---- writing the tables ----

std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string class_name(int w) {
    return "OwnDataW" + std::to_string(w);
}

std::string header_text(int w) {
    const std::string cls = class_name(w);
    return "// " + cls + ": the own cave table of world " + std::to_string(w) + " (\"" +
           CaveGen::WORLD_KEYS[w] +
           "\"). Constant data,\n"
           "// written by tools/make_own_caves and read only through OwnCaves::world.\n"
           "#pragma once\n"
           "\n"
           "#include <vector>\n"
           "\n"
           "#include \"classic/scripts/cave_def.h\"\n"
           "\n"
           "namespace zumro::cave {\n"
           "\n"
           "struct " +
           cls +
           " {\n"
           "    static const std::vector<CaveDef> CAVES;\n"
           "};\n"
           "\n"
           "}  // namespace zumro::cave\n";
}

std::string row_text(const CaveDef& c) {
    auto line = [](const char* key, const std::string& value) {
        return std::string("        .") + key + " = " + value + ",\n";
    };
    auto num = [](long long v) { return std::to_string(v); };
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    std::string pieces = "{";
    for (size_t i = 0; i < c.pieces.size(); ++i) pieces += (i ? ", " : "") + quoted(c.pieces[i]);
    pieces += "}";

    std::string t = "    {\n";
    t += line("bot_ticks", num(c.bot_ticks.value_or(0)));
    t += line("dmval", num(c.dmval));
    t += line("exval", num(c.exval));
    t += line("height", num(c.height));
    t += line("hunt", flag(c.hunt));
    t += line("hunt_ticks", num(c.hunt_ticks.value_or(0)));
    t += line("id", quoted(c.id));
    t += line("mirrored", flag(c.mirrored.value_or(false)));
    t += line("modern", flag(c.modern));
    t += line("n", num(c.n));
    t += line("name", quoted(c.name));
    t += line("overlap", score_text(c.overlap.value_or(0.0)));
    t += line("pieces", pieces);
    t += line("quota", num(c.quota));
    t += line("seed", num(c.seed));
    t += line("skin", quoted(c.skin));
    t += line("solution", quoted(c.solution));
    // One grid row per line, so the cave can be read in the source.
    t += "        .tiles =\n";
    for (int y = 0; y < c.height; ++y) {
        t += "            " +
             quoted(std::string_view(c.tiles).substr(static_cast<size_t>(y) * static_cast<size_t>(c.width),
                                                     static_cast<size_t>(c.width)));
        t += y + 1 < c.height ? "\n" : ",\n";
    }
    t += line("time", num(c.time));
    t += line("width", num(c.width));
    t += line("world", num(c.world));
    return t + "    },\n";
}

std::string source_text(int w, const std::vector<CaveDef>& rows) {
    const std::string cls = class_name(w);
    std::string t =
        "// The own cave table of world " + std::to_string(w) + " (\"" + CaveGen::WORLD_KEYS[w] +
        "\"): caves made by the cave generator and\n"
        "// proven by the fitter, each with the bot's solution. Written by tools/make_own_caves;\n"
        "// run it again instead of editing this file (tools/own_caves.cmake says how).\n"
        "#include \"classic/scripts/" +
        "own_data_w" + std::to_string(w) +
        ".h\"\n"
        "\n"
        "#include \"classic/scripts/own_row.h\"\n"
        "\n"
        "namespace zumro::cave {\n"
        "\n"
        "// clang-format off\n"
        "const std::vector<CaveDef> " +
        cls + "::CAVES = own_rows({\n";
    for (const CaveDef& c : rows) t += row_text(c);
    t += "});\n"
         "// clang-format on\n"
         "\n"
         "}  // namespace zumro::cave\n";
    return t;
}

struct OutFile {
    std::string path;
    std::string text;
};

// Stages every file beside its final path, then puts them in place; on a
// failed stage nothing is replaced.
bool write_all(const std::vector<OutFile>& files) {
    std::vector<std::string> staged;
    auto drop_staged = [&] {
        for (const std::string& p : staged) std::remove(p.c_str());
    };
    for (const OutFile& f : files) {
        const std::string tmp = f.path + ".new";
        FileResult r = write_file_atomic(tmp, f.text);
        if (!r.ok) {
            std::fprintf(stderr, "make_own_caves: %s\n", r.reason.c_str());
            drop_staged();
            return false;
        }
        staged.push_back(tmp);
        // Source files are shared, not private like saves.
        ::chmod(tmp.c_str(), 0644);
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (std::rename(staged[i].c_str(), files[i].path.c_str()) != 0) {
            std::fprintf(stderr, "make_own_caves: cannot put %s in place\n", files[i].path.c_str());
            drop_staged();
            return false;
        }
    }
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: make_own_caves --out=FOLDER [--jobs=N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    int jobs = WorkerPool::hardware_threads();
    if (jobs < 1) jobs = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a.substr(0, 6) == "--out=") {
            out = std::string(a.substr(6));
        } else if (a.substr(0, 7) == "--jobs=") {
            const std::string v(a.substr(7));
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || n < 1 || n > 256) {
                std::fprintf(stderr, "make_own_caves: --jobs wants a whole number from 1 to 256\n");
                return 2;
            }
            jobs = static_cast<int>(n);
        } else {
            std::fprintf(stderr, "make_own_caves: unknown option %s\n", argv[i]);
            return usage();
        }
    }
    if (out.empty()) return usage();
    struct stat st {};
    if (::stat(out.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "make_own_caves: %s is not a folder\n", out.c_str());
        return 2;
    }

    const Clock::time_point start = Clock::now();
    Maker maker(jobs);
    std::vector<CaveDef> taken;
    std::vector<std::string> notes;
    int all_fits = 0;
    for (int w = 0; w < WORLDS; ++w) {
        const Clock::time_point t0 = Clock::now();
        int fits = 0;
        if (!maker.make_world(w, taken, fits, notes)) return 1;
        int top_r = 0;
        for (size_t k = taken.size() - CAVES; k < taken.size(); ++k)
            top_r = std::max(top_r, static_cast<int>(taken[k].seed % 1000));
        std::printf("world %d %-8s %d caves, r up to %2d, %4d fits, %6.2f s\n", w, CaveGen::WORLD_KEYS[w],
                    CAVES, top_r, fits, seconds_since(t0));
        std::fflush(stdout);
        all_fits += fits;
    }
    for (const std::string& n : notes) std::printf("note: %s\n", n.c_str());

    std::vector<OutFile> files;
    for (int w = 0; w < WORLDS; ++w) {
        const std::vector<CaveDef> rows(taken.begin() + w * CAVES, taken.begin() + (w + 1) * CAVES);
        const std::string base = out + "/own_data_w" + std::to_string(w);
        files.push_back({base + ".h", header_text(w)});
        files.push_back({base + ".cpp", source_text(w, rows)});
    }
    if (!write_all(files)) return 1;
    std::printf("total: %d caves, %d fits, %d jobs, %.2f s, written to %s\n", WORLDS * CAVES, all_fits, jobs,
                seconds_since(start), out.c_str());
    return 0;
}
