// Move strings, the headless replayer and the text picture of a grid.
#include "classic/scripts/replay.h"

#include <gtest/gtest.h>

#include "tests/classic/sim_fixture.h"

namespace zumro::cave {
namespace {

using test::cave_of;
using test::state_hash;

// The first field is the direction, 0 to 3 for right, up, left and down, with -1 for standing
// still; the second marks a grab.
constexpr MoveStep WAIT{-1, false};
constexpr MoveStep R{0, false}, U{1, false}, L{2, false}, D{3, false};
// Lower-case moves carry the grab flag. There is no such constant for left, so the table below
// spells it {2, true}.
constexpr MoveStep r_{0, true}, u_{1, true}, d_{3, true};

std::vector<MoveStep> repeat(MoveStep s, int n) {
    return std::vector<MoveStep>(n, s);
}
// The left side is taken by value, so it can be extended and returned while the caller's vector
// stays as it was.
std::vector<MoveStep> operator+(std::vector<MoveStep> a, const std::vector<MoveStep>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(MoveString, ParseTable) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<MoveStep> steps;
        std::vector<std::string> errors;
    };
    // A digit with no move before it is itself an unknown move and takes the digits after it as
    // its count: in "R 12 L" the '1' is reported and the 2 is swallowed, giving one error, not
    // two. The two-byte letter is split from "3 R" in the source because a hex escape would
    // otherwise take in the 3 as one more digit.
    const Case cases[] = {
        {"counts, waits and a grab", "R3 .2 u", {R, R, R, WAIT, WAIT, u_}, {}},
        {"the bot's own form",
         ".10 D L5 D",
         repeat(WAIT, 10) + std::vector{D} + repeat(L, 5) + std::vector{D},
         {}},
        {"either case; lower case grabs", "U d2 l r", {U, d_, d_, {2, true}, r_}, {}},
        {"a count of 0 gives nothing", "R0 .0 u0 L", {L}, {}},
        {"empty text", "", {}, {}},
        {"a comment line gives nothing", "# just a note", {}, {}},
        {"a token before a comment is read", "R2 # L5\nU", {R, R, U}, {}},
        {"a comment cuts a count", "R3#4", {R, R, R}, {}},
        {"tabs and blanks separate", "R\tL  \t U", {R, L, U}, {}},
        {"tokens need no blank between them", "R2L.", {R, R, L, WAIT}, {}},
        {"a blank splits a count", "R 12 L", {R, L}, {"replay: unknown move '1'"}},
        {"a line break splits a count", "R\n3", {R}, {"replay: unknown move '3'"}},
        {"unknown letters are skipped with their count",
         "X2 R q L",
         {R, L},
         {"replay: unknown move 'X'", "replay: unknown move 'q'"}},
        {"a carriage return is an unknown move", "R2\r\nL", {R, R, L}, {"replay: unknown move '\r'"}},
        {"reported as written, several bytes whole",
         "\xc3\xa9"
         "3 R",
         {R},
         {"replay: unknown move '\xc3\xa9'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list for each case keeps one case's messages out of the next comparison.
        std::vector<std::string> errors;
        EXPECT_EQ(Replay::parse(c.text, &errors), c.steps);
        EXPECT_EQ(errors, c.errors);
    }
}

TEST(MoveString, HugeCountsAreCappedNotExpanded) {
    std::vector<std::string> errors;
    // The count has 23 digits, more than 64 bits can hold, so the parser has to limit the number
    // while reading it. The R steps fill the whole allowance and the cut is reported once.
    const auto steps = Replay::parse("R99999999999999999999999 L", &errors);
    EXPECT_EQ(steps.size(), static_cast<size_t>(Replay::MAX_STEPS));
    EXPECT_EQ(steps.front(), R);
    EXPECT_EQ(steps.back(), R);  // no room left for the L
    EXPECT_EQ(errors.size(), 1u);

    // The cap holds for the sum of all tokens too: 50 times 900000 asks for 45 million steps. This
    // check needs MAX_STEPS to stay at or below that figure. The call also shows that the error
    // list may be left out.
    std::string many;
    for (int i = 0; i < 50; ++i) many += "D900000 ";
    EXPECT_EQ(Replay::parse(many).size(), static_cast<size_t>(Replay::MAX_STEPS));
}

TEST(MoveString, UnknownMovesAreReportedOneByOneOnlyUpToTheCap) {
    constexpr int CAP = Replay::MAX_REPORTED_MOVES;
    struct Case {
        const char* name;
        std::string text;
        size_t steps;
        int shown;    // lines naming one move
        int counted;  // moves in the closing count line; 0 for none
    };
    auto times = [](const std::string& piece, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += piece;
        return out;
    };
    // In "q9 " the count belongs to the unknown letter, so each piece is one unknown move. In the
    // mixed text each of the 5000 pieces holds two, the two-byte letter and the carriage return,
    // hence 2 * 5000 - CAP left for the closing line.
    const Case cases[] = {
        {"just under the cap", times("X", CAP - 1), 0, CAP - 1, 0},
        {"exactly the cap", times("q9 ", CAP), 0, CAP, 0},
        {"one past the cap", times("X", CAP + 1), 0, CAP, 1},
        {"a long text of junk", times("?", 200000), 0, CAP, 200000 - CAP},
        {"junk between good moves", times("R \xc3\xa9 \r\n", 5000), 5000, CAP, 2 * 5000 - CAP},
        {"junk in comments is not read", times("L # X Y Z\n", 5000), 5000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors;
        ::testing::internal::CaptureStderr();
        const auto steps = Replay::parse(c.text, &errors);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(steps.size(), c.steps);
        // The closing count is one extra line, present only past the cap: CAP + 1 unknown moves
        // give CAP named lines and one that counts 1.
        const size_t lines = static_cast<size_t>(c.shown + (c.counted > 0 ? 1 : 0));
        // This must stop the test on a mismatch, because the checks below index errors and call
        // back() on it.
        ASSERT_EQ(errors.size(), lines);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        for (int k = 0; k < c.shown; ++k) EXPECT_EQ(errors[k].rfind("replay: unknown move '", 0), 0u);
        if (c.counted > 0) {
            EXPECT_EQ(errors.back(), "replay: unknown moves not shown: " + std::to_string(c.counted));
        }
        // The log holds the same lines, no more.
        std::string want;
        for (const auto& e : errors) want += e + "\n";
        EXPECT_EQ(log, want);
    }
}

TEST(MoveString, SurvivesAnyBytes) {
    std::string junk;
    // As 131 is odd, the products step through every residue modulo 256, so 512 rounds produce
    // each byte value exactly twice, starting 7, 138, 13.
    for (int i = 0; i < 512; ++i) junk += static_cast<char>((i * 131 + 7) % 256);
    // The explicit length keeps both zero bytes; without it the string would end at the first one
    // and add nothing.
    junk += std::string("\0R\0", 3);
    std::vector<std::string> errors;
    const auto steps = Replay::parse(junk, &errors);
    EXPECT_FALSE(errors.empty());
    for (const MoveStep& s : steps) {
        EXPECT_GE(s.dir, -1);
        EXPECT_LE(s.dir, 3);
    }
}

TEST(Render, UsesThePictureAlphabetNotTheTileCharacters) {
    Sim s;
    CaveDef c;
    c.width = TYPE_COUNT;
    c.height = 2;
    s.setup(c);
    // Types are written straight into the first row after set-up, one per column, so column t
    // shows the picture of type t.
    for (int t = 0; t < TYPE_COUNT; ++t) s.cell[t] = t;
    // Index TYPE_COUNT is the first cell of the second row. It prints as '?', and the rest of that
    // row stays empty.
    s.cell[TYPE_COUNT] = 99;  // not a type
    EXPECT_EQ(Replay::render(s), " .O*#ASXx@!?IlwvfoTBbcdegmpDMu-|\n?" + std::string(TYPE_COUNT - 1, ' '));

    // The same cave in tile characters and as a picture.
    s.setup(cave_of({"a1042", "9lm3b"}));
    // Rows are joined by a line break with none after the last.
    EXPECT_EQ(Replay::render(s), "A@ *.\n#SXOb");

    Sim refused;
    refused.setup(CaveDef{});
    EXPECT_EQ(Replay::render(refused), "");
}

// A start door, a diamond, dirt and the exit in one corridor.
CaveDef little_cave() {
    // The door is at x 1 and the exit at x 5, so four steps right pass the diamond at x 3 and the
    // dirt at x 4. The quota of 1 is met on the way.
    CaveDef c = cave_of({"aaaaaaa", "al042ma", "aaaaaaa"}, 1);
    c.time = 50;
    return c;
}

TEST(Replay, HandMadeSolutionCompletesOnTheExactTick) {
    // With the last argument false the string starts at tick 0: ten waits fill ticks 0 to 9, then
    // come the four moves.
    const ReplayResult r = Replay::run(little_cave(), ".10 R4", 3000, false);
    EXPECT_TRUE(r.complete);
    // Leaving through the exit ends with the player neither alive nor dead, so alive alone can't
    // tell success from failure.
    EXPECT_FALSE(r.alive);
    EXPECT_FALSE(r.dead);
    EXPECT_EQ(r.ticks, 14);  // born in tick 9, moves in ticks 10 to 13
    EXPECT_EQ(r.collected, 1);
    EXPECT_EQ(r.quota, 1);
    EXPECT_EQ(r.time_left, 50);
    EXPECT_EQ(r.moves_used, 14);
    EXPECT_EQ(r.moves_total, 14);
    EXPECT_EQ(r.sim.score, 10);
    EXPECT_TRUE(r.reason.empty());

    // Waiting for the player first delays every move by the ten waits.
    const ReplayResult late = Replay::run(little_cave(), ".10 R4");
    EXPECT_TRUE(late.complete);
    // Ten ticks pass before the string starts, then its 14 steps run: 10 + 14 = 24.
    EXPECT_EQ(late.ticks, 24);
    EXPECT_EQ(late.moves_used, 14);

    // The same string twice: the same run.
    const ReplayResult again = Replay::run(little_cave(), ".10 R4", 3000, false);
    EXPECT_EQ(again.ticks, r.ticks);
    EXPECT_EQ(state_hash(again.sim), state_hash(r.sim));
}

TEST(Replay, WaitsAfterTheLastMoveUntilTheCaveIsQuiet) {
    // Stepping out from under a boulder: it follows and lands on the player
    // two ticks after the last move.
    const ReplayResult r = Replay::run(cave_of({"aaaaa", "a030a", "a010a", "a000a", "aaaaa"}), "D");
    EXPECT_TRUE(r.dead);
    EXPECT_FALSE(r.alive);
    EXPECT_FALSE(r.complete);
    // This is a count while player_dead_tick is an index from 0: ticks 0, 1 and 2 ran, and the
    // death fell in tick 2.
    EXPECT_EQ(r.ticks, 3);
    EXPECT_EQ(r.sim.player_dead_tick, 2);
    EXPECT_EQ(r.moves_used, 1);

    // A quiet cave stops as soon as the last move has settled.
    const ReplayResult q = Replay::run(cave_of({"aaaaa", "a100a", "aaaaa"}), "R");
    EXPECT_TRUE(q.alive);
    EXPECT_EQ(q.ticks, 2);
    EXPECT_TRUE(Replay::_quiet(q.sim));
}

TEST(Replay, RunsOutOfTicksOrTime) {
    // A wandering enemy is never quiet: the replay runs to its tick limit.
    CaveDef c = cave_of({"aaaaaaa", "a000aaa", "a0a0a1a", "a0b0aaa", "aaaaaaa"});
    ReplayResult r = Replay::run(c, ".", 50);
    EXPECT_EQ(r.ticks, 50);
    EXPECT_TRUE(r.alive);
    EXPECT_FALSE(r.dead);
    EXPECT_FALSE(r.complete);

    // The clock running out stops it.
    c = cave_of({"aaaaa", "a100a", "aaaaa"});
    c.time = 1;
    r = Replay::run(c, "R.100");
    // With time 1 the clock reaches 0 in the eighth tick, so 8 of the 101 steps are used.
    EXPECT_EQ(r.ticks, 8);
    EXPECT_EQ(r.time_left, 0);
    EXPECT_TRUE(r.sim.time_up);
    EXPECT_EQ(r.moves_used, 8);
    EXPECT_EQ(r.moves_total, 101);

    // A cave with neither start door nor player waits 200 ticks and stops.
    r = Replay::run(cave_of({"aaaaa", "a000a", "aaaaa"}), "R5", 10);
    // The tick limit of 10 doesn't bound the wait for a player, and no move is spent during it.
    EXPECT_EQ(r.ticks, 200);
    EXPECT_EQ(r.moves_used, 0);
}

TEST(Replay, RefusedCaveReportsWhy) {
    CaveDef c;
    c.width = 300;
    c.height = 10;
    const ReplayResult r = Replay::run(c, "R5");
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.ticks, 0);
    // The move string is still parsed and counted although the cave never runs.
    EXPECT_EQ(r.moves_total, 5);
    EXPECT_FALSE(r.reason.empty());
}

}  // namespace
}  // namespace zumro::cave
