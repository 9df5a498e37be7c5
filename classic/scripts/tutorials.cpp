#include "classic/scripts/tutorials.h"

namespace zumro::cave {

namespace {

// Tiles (see the cell table of the simulator): "a" bedrock, "2" dirt, "0"
// empty, "l" start, "m" exit, "4" diamond, "3" boulder, "V" lava, "b" an
// enemy, "i" detonator, "7" TNT. Positions in the comments are (column, row).

// One grid row per line.
// clang-format off

// Dig and collect: five diamonds in dirt, quota 4.
constexpr std::string_view ROWS_1[] = {
    "aaaaaaaaaaaaaaaa",
    "al0242222222222a",
    "a22222222222422a",
    "a22222224222222a",
    "a22222222222222a",
    "a22222222222222a",
    "a22224222242222a",
    "a2222222222222ma",
    "aaaaaaaaaaaaaaaa",
};

// Boulders at (8, 3) and (12, 3) over two of the three diamonds of row 4.
constexpr std::string_view ROWS_2[] = {
    "aaaaaaaaaaaaaaaa",
    "al0222222222222a",
    "a22222222222222a",
    "a22222223222322a",
    "a22222224222424a",
    "a22222222222222a",
    "a2222222222222ma",
    "a22222222222222a",
    "aaaaaaaaaaaaaaaa",
};

// A corridor along row 3 blocked by a boulder; it drops into the hole at
// (8, 4), which stands on bedrock.
constexpr std::string_view ROWS_3[] = {
    "aaaaaaaaaaaaaaaa",
    "a22222222222222a",
    "a22422222224222a",
    "al000300000000ma",
    "a22222220222422a",
    "a2222222a222222a",
    "aaaaaaaaaaaaaaaa",
};

// Lava at (11, 3) walled in on three sides, a diamond right beside it.
constexpr std::string_view ROWS_4[] = {
    "aaaaaaaaaaaaaaaa",
    "a22222222222222a",
    "a2222222222a222a",
    "al022222224Va22a",
    "a2222222222a222a",
    "a2224222422222ma",
    "aaaaaaaaaaaaaaaa",
};

// An open room with one enemy circling at (7, 3).
constexpr std::string_view ROWS_5[] = {
    "aaaaaaaaaaaaaaa",
    "a0040000000400a",
    "a0020000000200a",
    "al00000b000000a",
    "a0000000000000a",
    "a0000000000000a",
    "am040000000400a",
    "aaaaaaaaaaaaaaa",
};

// A room with the detonator at (2, 2); three TNT boxes in column 8.
constexpr std::string_view ROWS_6[] = {
    "aaaaaaaaaaaaaaaa",
    "a00000022222222a",
    "a0i000027224222a",
    "al0000027222242a",
    "a00000027222222a",
    "a00000022222422a",
    "a0000002222222ma",
    "aaaaaaaaaaaaaaaa",
};

// clang-format on

}  // namespace

const std::array<LessonRow, 6> Tutorials::LESSONS = {{
    {"t1", "درس 1: الحفر والألماس", 16, 9, 4, 60,
     "امشِ بالأسهم لتحفر التراب وتلمّ الألماس. الباب بينفتح لما تلمّ كفاية.", ROWS_1, std::nullopt},
    {"t2", "درس 2: الصخرة بتسقط", 16, 9, 3, 60,
     "الصخرة بتوقع إذا شلت اللي تحتها. خود الألماسة من الجنب، وأوعى توقف تحت صخرة.", ROWS_2, std::nullopt},
    {"t3", "درس 3: دفع الصخرة", 16, 7, 3, 90,
     "ادفع الصخرة: امشِ عليها وانطر شوي. لما توقع بالجورة بينفتح الطريق.", ROWS_3, std::nullopt},
    {"t4", "درس 4: الحمم والالتقاط", 16, 7, 3, 90,
     "الحمم بتحرق اللي بيوقف جنبها. التقط الألماسة من مطرحك بـ Space + اتجاه.", ROWS_4, true},
    {"t5", "درس 5: العدو", 15, 8, 4, 90, "العدو بيلفّ بمطرحه، وإذا صرت جنبه بيفجّرك. مرّق من بعيد.", ROWS_5,
     std::nullopt},
    {"t6", "درس 6: الديناميت والمفجّر", 16, 8, 3, 90,
     "المفجّر بيفجّر كل صناديق الديناميت بعد ثانية ونص. دوس عليه وابعد عنها.", ROWS_6, std::nullopt},
}};

// From tick 0: ten waits while the start door brings the hero out.
const std::array<std::string_view, 6> Tutorials::SOLUTIONS = {
    ".10 R7 D2 R4 U D4 L2 R4 D",
    ".10 D3 R13 D2",
    ".10 R33 D U R2",
    ".10 D2 R8 U2 r D2 R5",
    ".10 R2 U2 D5 R8 U5 D5 L10",
    ".10 R U .16 R9 U R D R D2 L R D R",
};

std::vector<CaveDef> Tutorials::all() {
    std::vector<CaveDef> out;
    out.reserve(LESSONS.size());
    for (size_t k = 0; k < LESSONS.size(); ++k) {
        const LessonRow& row = LESSONS[k];
        CaveDef c;
        c.id = std::string(row.id);
        c.name = std::string(row.name);
        c.width = row.width;
        c.height = row.height;
        c.quota = row.quota;
        c.time = row.time;
        c.lesson = std::string(row.lesson);
        c.tiles.reserve(static_cast<size_t>(row.width) * row.height);
        for (std::string_view r : row.rows) c.tiles += r;
        c.dmval = 10;
        c.exval = 15;
        c.seed = 100 + static_cast<int64_t>(k);
        c.modern = row.modern.value_or(false);
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace zumro::cave
