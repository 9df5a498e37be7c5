#include "classic/scripts/replay.h"

#include <cstdio>

namespace zumro::cave {

namespace {

void report(std::vector<std::string>* errors, std::string msg) {
    std::fprintf(stderr, "%s\n", msg.c_str());
    if (errors) errors->push_back(std::move(msg));
}

// What one parse has reported so far: unknown moves are reported one by
// one only up to MAX_REPORTED_MOVES, then counted, so a text of junk cannot
// flood the log.
struct Reports {
    std::vector<std::string>* errors;
    int unknown = 0;
    bool capped = false;

    void unknown_move(std::string_view ch) {
        if (++unknown <= Replay::MAX_REPORTED_MOVES)
            report(errors, "replay: unknown move '" + std::string(ch) + "'");
    }
    void finish() const {
        const int left = unknown - Replay::MAX_REPORTED_MOVES;
        if (left > 0) report(errors, "replay: unknown moves not shown: " + std::to_string(left));
    }
};

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Direction of a move letter in either case, or -1.
int dir_of(char c) {
    switch (c) {
        case 'R':
        case 'r':
            return 0;
        case 'U':
        case 'u':
            return 1;
        case 'L':
        case 'l':
            return 2;
        case 'D':
        case 'd':
            return 3;
        default:
            return -1;
    }
}

// The tokens of one line, comment already cut off.
void parse_line(std::string_view line, std::vector<MoveStep>& out, Reports& reports) {
    size_t pos = 0;
    while (pos < line.size()) {
        if (is_blank(line[pos])) {
            ++pos;
            continue;
        }
        // The token's character; a character of several UTF-8 bytes is
        // reported whole.
        const size_t ch_from = pos++;
        if ((static_cast<unsigned char>(line[ch_from]) & 0xC0) == 0xC0)
            while (pos < line.size() && (static_cast<unsigned char>(line[pos]) & 0xC0) == 0x80) ++pos;
        const std::string_view ch = line.substr(ch_from, pos - ch_from);

        // Its count, saturating above the cap so no text can overflow it.
        int64_t count = 1;
        if (pos < line.size() && is_digit(line[pos])) {
            count = 0;
            while (pos < line.size() && is_digit(line[pos])) {
                if (count <= Replay::MAX_STEPS) count = count * 10 + (line[pos] - '0');
                ++pos;
            }
        }

        MoveStep step;
        if (ch == ".") {
            step = MoveStep{-1, false};
        } else if (ch.size() == 1 && dir_of(ch[0]) >= 0) {
            step = MoveStep{dir_of(ch[0]), ch[0] >= 'a'};
        } else {
            reports.unknown_move(ch);
            continue;
        }
        const int64_t room = Replay::MAX_STEPS - static_cast<int64_t>(out.size());
        if (count > room) {
            count = room;
            if (!reports.capped)
                report(reports.errors,
                       "replay: moves capped at " + std::to_string(Replay::MAX_STEPS) + " steps");
            reports.capped = true;
        }
        out.insert(out.end(), static_cast<size_t>(count), step);
    }
}

}  // namespace

std::vector<MoveStep> Replay::parse(std::string_view moves, std::vector<std::string>* errors) {
    std::vector<MoveStep> out;
    Reports reports{errors};
    size_t from = 0;
    while (from <= moves.size()) {
        size_t end = moves.find('\n', from);
        if (end == std::string_view::npos) end = moves.size();
        std::string_view line = moves.substr(from, end - from);
        const size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        parse_line(line, out, reports);
        from = end + 1;
    }
    reports.finish();
    return out;
}

bool Replay::_quiet(const Sim& sim) {
    for (size_t i = 0; i < sim.cell.size(); ++i)
        if (sim.dirv[i] >= 0 || sim.cell[i] == EXPLOSION) return false;
    return true;
}

ReplayResult Replay::run(const CaveDef& level, std::string_view moves, int max_ticks,
                         bool start_after_player) {
    ReplayResult r;
    Sim& s = r.sim;
    const SetupResult su = s.setup(level, CarryOver{0, 3, EXTRA_LIFE_EVERY});
    const std::vector<MoveStep> steps = parse(moves);
    r.moves_total = static_cast<int>(steps.size());
    if (!su.ok) {
        r.reason = su.reason;
        return r;
    }
    if (start_after_player) {
        for (int k = 0; k < 200 && s.player_idx < 0; ++k) s.tick(TickInput{});
    }
    size_t next = 0;
    while (s.ticks < max_ticks && !s.level_complete && s.player_dead_tick < 0 && !s.time_up) {
        TickInput in{};
        if (next < steps.size()) {
            in.dir = steps[next].dir;
            in.grab = steps[next].grab;
            ++next;
        } else if (s.player_idx < 0 || _quiet(s)) {
            break;
        }
        s.tick(in);
    }
    r.complete = s.level_complete;
    r.alive = s.player_alive;
    r.dead = s.player_dead_tick >= 0;
    r.ticks = s.ticks;
    r.collected = s.collected;
    r.quota = s.quota;
    r.time_left = s.time_left;
    r.moves_used = static_cast<int>(next);
    return r;
}

char Replay::render_char(int type) {
    static constexpr char PICTURE[] = " .O*#ASXx@!?IlwvfoTBbcdegmpDMu-|";
    static_assert(sizeof(PICTURE) == TYPE_COUNT + 1);
    // Spelled out so the table can be checked against the type order:
    // EMPTY ' ', DIRT '.', BOULDER 'O', DIAMOND '*', WALL '#', SOLID 'A',
    // START 'S', EXIT 'X', EXIT_OPEN 'x', PLAYER '@', EXPLOSION '!',
    // UNKNOWN '?', ICE 'I', LOOSE 'l', WATER 'w', LAVA 'v', FRAGILE 'f',
    // ORE 'o', TNT 'T', BOMB 'B', PROTOZOA 'b', CAVEGULL 'c', CILLA 'd',
    // EATER 'e', AGGRESSOR 'g', AMOEBA 'm', PLASMA 'p', DETONATOR 'D',
    // MAGIC 'M', TUBE 'u', WALL_H '-', WALL_V '|'.
    return type >= 0 && type < TYPE_COUNT ? PICTURE[type] : '?';
}

std::string Replay::render(const Sim& sim) {
    std::string out;
    if (sim.w <= 0 || sim.h <= 0) return out;
    out.reserve(static_cast<size_t>(sim.w + 1) * sim.h);
    for (int y = 0; y < sim.h; ++y) {
        if (y > 0) out += '\n';
        for (int x = 0; x < sim.w; ++x) out += render_char(sim.cell[y * sim.w + x]);
    }
    return out;
}

}  // namespace zumro::cave
