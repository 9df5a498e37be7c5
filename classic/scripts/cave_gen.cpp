/*
 * Builds one cave as a grid of tile letters from a world, a cave number and a seed. make() lays
 * dirt inside a border, then a chain of passes edits that one Grid, drawing from one shared
 * Random. The set pieces go first because they need untouched dirt, the filling passes test a cell
 * before they write to it, and the start and exit go last because they overwrite what is there.
 * Diamonds that cannot be reached are removed after that, so the quota counts what is left.
 * Adding, dropping or reordering a single draw changes the caves that existing seeds give.
 */
#include "classic/scripts/cave_gen.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

namespace zumro::cave {

namespace {

// draw(a..b), both ends included.
int draw(Random& r, int a, int b) {
    return static_cast<int>(r.range(a, b));
}
// A raw draw mod m.
int draw_mod(Random& r, int m) {
    return static_cast<int>(r.below(static_cast<uint32_t>(m)));
}

// Piece builders. Each writes its rectangle at the corner (x, y); cells it
// does not name stay dirt.
void _vault(CaveGen::Grid& g, Random& r, int x, int y) {
    // The order matters: the '9' ring is filled solid, then hollowed, then its bottom inner row
    // becomes seven diamonds. 'z' is an open cell that later passes do not recognise as '0', so
    // _enemies never counts it as a place; make() turns it into '0' at the end.
    g._rect(x, y, x + 8, y + 4, '9');
    g._rect(x + 1, y + 1, x + 7, y + 3, 'z');
    g._rect(x + 1, y + 3, x + 7, y + 3, '4');
    // One dirt door at floor level, left or right.
    if (draw_mod(r, 2) == 0)
        g._put(x, y + 3, '2');
    else
        g._put(x + 8, y + 3, '2');
}

// The room is all 'z', so the enemy written here is the only one generation puts inside it. The
// kind is 'b' without a draw up to d 0.3, and one of three from cave index 6 on (6 / 19 = 0.32).
void _den(CaveGen::Grid& g, Random& r, int x, int y, double d) {
    g._rect(x, y, x + 8, y + 7, 'z');
    char enemy = 'b';
    if (d > 0.3) enemy = "bcd"[draw_mod(r, 3)];
    g._put(x + 4, y + 3, enemy);
    for (int dx : {1, 3, 5, 7}) g._put(x + dx, y + 7, '4');
}

// The dirt cell at y + 2 holds the boulder up; once it is dug out, six open cells lie between the
// boulder and the diamond at the bottom.
void _shaft(CaveGen::Grid& g, int x, int y) {
    g._rect(x + 1, y + 3, x + 1, y + 8, '0');
    g._put(x + 1, y + 1, '3');
    g._put(x + 1, y + 2, '2');
    g._put(x + 1, y + 9, '4');
    g._put(x, y + 8, '4');
    g._put(x + 2, y + 8, '4');
}

// Six boulders, each right above a diamond, at offsets 0, 2, 4, 6, 8 and 10; the columns between
// stay dirt.
void _hail(CaveGen::Grid& g, int x, int y) {
    for (int dx = 0; dx <= 10; dx += 2) {
        g._put(x + dx, y, '3');
        g._put(x + dx, y + 1, '4');
    }
}

// The centre is overwritten after the block is filled. The diamond sits outside the block, because
// both 'a' and 'V' stop the search in _drop_unreachable_diamonds.
void _lava(CaveGen::Grid& g, int x, int y) {
    g._rect(x + 3, y, x + 5, y + 4, 'a');
    g._put(x + 4, y + 2, 'V');
    g._put(x + 2, y + 2, '4');
}

// The open row is written first, then its two ends are replaced by a boulder and a diamond.
void _ice(CaveGen::Grid& g, int x, int y) {
    g._rect(x, y + 2, x + 8, y + 2, 'I');
    g._rect(x, y + 1, x + 8, y + 1, '0');
    g._put(x, y + 1, '3');
    g._put(x + 8, y + 1, '4');
}

void _tnt(CaveGen::Grid& g, int x, int y) {
    g._rect(x + 2, y, x + 4, y, '7');
    g._put(x, y + 1, 'i');
    g._rect(x + 1, y + 1, x + 6, y + 1, '0');
    g._rect(x + 2, y + 2, x + 4, y + 2, '4');
}

void _pool(CaveGen::Grid& g, int x, int y) {
    g._rect(x, y, x + 5, y + 2, '0');
    g._rect(x + 1, y + 1, x + 4, y + 1, 'W');
    g._put(x + 2, y + 3, '4');
}

void _bombs(CaveGen::Grid& g, int x, int y) {
    for (int dx : {0, 2, 4}) {
        g._put(x + dx, y + 2, '8');
        g._put(x + dx, y + 3, '4');
    }
    g._put(x + 2, y, '3');
}

// Size of the rectangle _spot reserves, in cells. It must cover all the piece builder writes, or
// the piece could overwrite a neighbour; a size of 0 marks an entry that only supplies a title.
struct PieceSize {
    const char* key;
    const char* title;
    int pw;
    int ph;
};
constexpr std::array<PieceSize, 10> PIECES = {{
    {"hail", "مطر الصخور", 11, 4},
    {"vault", "قبو الألماس", 9, 5},
    {"den", "عرين الأعداء", 9, 8},
    {"shaft", "البئر العميق", 3, 10},
    {"lava", "بحيرة الحمم", 6, 5},
    {"ice", "طريق الجليد", 10, 4},
    {"tnt", "بوابة الديناميت", 7, 4},
    {"plain", "حقل الحفر", 0, 0},
    {"pool", "البرك", 6, 4},
    {"bombs", "حقل القنابل", 6, 4},
}};

// Null for an unknown key, which both callers check; otherwise a pointer into the constant table.
const PieceSize* piece_of(const std::string& key) {
    for (const auto& p : PIECES)
        if (key == p.key) return &p;
    return nullptr;
}

}  // namespace

const char* CaveGen::piece_title(const std::string& key) {
    const PieceSize* p = piece_of(key);
    return p ? p->title : "";
}

bool CaveGen::Grid::_all_dirt(int x0, int y0, int x1, int y1) const {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (_at(x, y) != '2') return false;
    return true;
}

int CaveGen::Grid::count(char s) const {
    return static_cast<int>(std::count(c.begin(), c.end(), s));
}

// A key listed twice is twice as likely: in world 1 "ice" is drawn 2 times in 6. In world 0 the
// den joins from cave index 5 on (5 / 19 = 0.26).
std::vector<const char*> CaveGen::_menu(int world, double d) {
    switch (world) {
        case 0:
            if (d > 0.25) return {"vault", "den", "shaft", "hail"};
            return {"vault", "shaft", "hail"};
        case 1:
            return {"ice", "ice", "pool", "den", "vault", "shaft"};
        case 2:
            return {"lava", "lava", "tnt", "den", "vault", "bombs"};
        case 3:
            return {"den", "den", "vault", "shaft", "lava", "ice", "pool"};
        default:
            return {"tnt", "den", "vault", "bombs", "lava", "shaft", "hail"};
    }
}

// Tries up to 400 random corners and gives nothing when none fits, so a crowded grid simply gets
// fewer pieces.
std::optional<CaveGen::Spot> CaveGen::_spot(Grid& g, Random& r, int pw, int ph) {
    for (int t = 0; t < 400; ++t) {
        const int x = draw(r, 3, g.w - pw - 4);
        const int y = draw(r, 3, g.h - ph - 4);
        if (x < 14 && y < 10) continue;  // the start corner
        // The tested area is one cell larger than the piece on each side, so two pieces never
        // touch and each starts out surrounded by dirt.
        if (g._all_dirt(x - 1, y - 1, x + pw, y + ph)) return Spot{x, y};
    }
    return std::nullopt;
}

bool CaveGen::_piece(Grid& g, Random& r, const std::string& key, double d) {
    const PieceSize* p = piece_of(key);
    // "plain" stops here: it has no builder and serves only as the title of a cave without pieces.
    if (!p || p->pw == 0) return false;
    const auto at = _spot(g, r, p->pw, p->ph);
    if (!at) return false;
    const int x = at->x, y = at->y;
    if (key == "vault")
        _vault(g, r, x, y);
    else if (key == "den")
        _den(g, r, x, y, d);
    else if (key == "shaft")
        _shaft(g, x, y);
    else if (key == "hail")
        _hail(g, x, y);
    else if (key == "lava")
        _lava(g, x, y);
    else if (key == "ice")
        _ice(g, x, y);
    else if (key == "tnt")
        _tnt(g, x, y);
    else if (key == "pool")
        _pool(g, x, y);
    else if (key == "bombs")
        _bombs(g, x, y);
    return true;
}

// Opens rooms and winding tunnels, turning only dirt into '0' so pieces keep their shape. The 2 by
// 2 open blocks _enemies looks for come from here.
void CaveGen::_pockets(Grid& g, Random& r, double d) {
    const int w = g.w, h = g.h;
    const int rooms = 4 + static_cast<int>(6 * d);
    for (int k = 0; k < rooms; ++k) {
        const int rw = draw(r, 3, 6);
        const int rh = draw(r, 2, 4);
        const int x = draw(r, 3, w - rw - 4);
        const int y = draw(r, 4, h - rh - 4);
        // A room in the start corner is dropped, not redrawn, so the number of rooms is an upper
        // limit.
        if (x < 12 && y < 9) continue;
        for (int yy = y; yy < y + rh; ++yy)
            for (int xx = x; xx < x + rw; ++xx)
                if (g._at(xx, yy) == '2') g._put(xx, yy, '0');
    }
    const int tunnels = 3 + static_cast<int>(4 * d);
    for (int k = 0; k < tunnels; ++k) {
        int x = draw(r, 6, w - 7);
        int y = draw(r, 6, h - 7);
        int dir = draw_mod(r, 4);
        const int length = draw(r, 8, 22);
        for (int s = 0; s < length; ++s) {
            // The walk may run along the clamp limits 2 and w - 3 or h - 3, but it digs only
            // strictly inside them.
            if (x > 2 && x < w - 3 && y > 2 && y < h - 3 && !(x < 12 && y < 9) && g._at(x, y) == '2')
                g._put(x, y, '0');
            if (draw_mod(r, 4) == 0) dir = draw_mod(r, 4);
            x = std::clamp(x + DX[static_cast<size_t>(dir)], 2, w - 3);
            y = std::clamp(y + DY[static_cast<size_t>(dir)], 2, h - 3);
        }
    }
}

void CaveGen::_wall_bars(Grid& g, Random& r, double d, int world) {
    // From 2 bars at d 0 to 7 at d 1, with 3 more in world 4.
    const int bars = 2 + static_cast<int>(5 * d) + (world == 4 ? 3 : 0);
    for (int k = 0; k < bars; ++k) {
        const bool horizontal = draw_mod(r, 2) == 0;
        const int length = draw(r, 4, 9);
        // The limit of 14 from the far edge leaves room for the longest bar: 9 cells from w - 14
        // end at w - 6.
        const int x = draw(r, 4, g.w - 14);
        const int y = draw(r, 4, g.h - 14);
        if (x < 14 && y < 10) continue;
        for (int s = 0; s < length; ++s) {
            const int cx = horizontal ? x + s : x;
            const int cy = horizontal ? y : y + s;
            if (g._at(cx, cy) == '2') g._put(cx, cy, '9');
        }
    }
}

void CaveGen::_boulders(Grid& g, Random& r, double d) {
    // A share of the whole grid, 4 to 9 percent: 40 by 24 cells at d 0 give 38.
    const int wanted = static_cast<int>(g.w * g.h * (0.04 + 0.05 * d));
    int placed = 0;
    // The cap of 30 tries per boulder ends the loop on a grid with too little dirt left.
    for (int tries = 0; placed < wanted && tries < 30 * wanted;) {
        ++tries;
        const int x = draw(r, 2, g.w - 3);
        const int y = draw(r, 2, g.h - 3);
        if ((x < 8 && y < 7) || g._at(x, y) != '2') continue;
        // A boulder over open space only one time in three.
        if (g._at(x, y + 1) == '0' && draw_mod(r, 3) != 0) continue;
        g._put(x, y, '3');
        ++placed;
        // The extra boulder on top is not counted in placed, so the total can pass wanted.
        if (draw_mod(r, 7) == 0 && g._at(x, y - 1) == '2') g._put(x, y - 1, '3');
    }
}

void CaveGen::_diamonds(Grid& g, Random& r, double d) {
    const int w = g.w, h = g.h;
    // Diamonds of the pieces count towards the target, so a cave rich in pieces gets fewer veins.
    int count = g.count('4');
    const int target = static_cast<int>(w * h * (0.02 + 0.012 * d));
    // The target is checked between veins, so the last vein may overshoot it; 80 veins is the
    // limit when little dirt is left.
    for (int veins = 0; count < target && veins < 80; ++veins) {
        int x = draw(r, 4, w - 5);
        int y = draw(r, 4, h - 5);
        const int length = draw(r, 3, 8);
        for (int s = 0; s < length; ++s) {
            if (g._at(x, y) == '2' && g._at(x, y + 1) != '0' && !(x < 8 && y < 7)) {
                g._put(x, y, '4');
                ++count;
            }
            // Two named locals fix the order of the draws; as arguments of one call their order
            // would be unspecified.
            const int ddx = draw(r, -1, 1);
            const int ddy = draw(r, -1, 1);
            x = std::clamp(x + ddx, 2, w - 3);
            y = std::clamp(y + ddy, 2, h - 3);
        }
    }
    // Boulders resting directly on a diamond come on top of the target.
    const int capped = 3 + static_cast<int>(5 * d);
    for (int k = 0; k < capped; ++k) {
        const int bx = draw(r, 3, w - 4);
        const int by = draw(r, 3, h - 6);
        if (g._at(bx, by) == '2' && g._at(bx, by + 1) == '2' && g._at(bx, by + 2) != '0' &&
            !(bx < 9 && by < 8)) {
            g._put(bx, by, '3');
            g._put(bx, by + 1, '4');
        }
    }
}

void CaveGen::_sprinkles(Grid& g, Random& r, double d, int world) {
    std::vector<char> kinds;
    if (d > 0.2) {
        kinds.push_back('5');
        kinds.push_back('6');
    }
    if (d > 0.45) kinds.push_back('8');
    if (world >= 1) kinds.push_back('L');
    // Happens in world 0 up to cave index 3. Returning here also keeps draw_mod below from being
    // called with 0.
    if (kinds.empty()) return;
    // Rounds are attempts, not placements: four kinds at d 1 give 4 * 8 = 32 tries, and those that
    // hit an unsuitable cell are lost.
    const int rounds = static_cast<int>(kinds.size()) * (2 + static_cast<int>(6 * d));
    for (int k = 0; k < rounds; ++k) {
        const int x = draw(r, 3, g.w - 4);
        const int y = draw(r, 3, g.h - 4);
        if (g._at(x, y) == '2' && g._at(x, y + 1) != '0' && !(x < 10 && y < 8))
            g._put(x, y, kinds[static_cast<size_t>(draw_mod(r, static_cast<int>(kinds.size())))]);
    }
}

void CaveGen::_enemies(Grid& g, Random& r, double d, int world) {
    // Repeated letters are weights, as in _menu.
    std::vector<char> kinds = {'b', 'b', 'd'};
    if (world >= 1) kinds.push_back('c');
    if (world >= 2) {
        kinds.push_back('e');
        kinds.push_back('f');
    }
    if (world == 3) kinds.push_back('c');
    // World 4 at d 1 gives 1 + round(6.2) = 7; at d 0 there is one enemy in any world.
    const int number = 1 + static_cast<int>(std::round((3 + 0.8 * world) * d));

    std::vector<std::pair<int, int>> places;
    for (int y = 5; y <= g.h - 4; ++y)
        for (int x = 12; x <= g.w - 4; ++x)
            if (g._at(x, y) == '0' && g._at(x + 1, y) == '0' && g._at(x, y + 1) == '0' &&
                g._at(x + 1, y + 1) == '0')
                places.emplace_back(x, y);
    // A shuffle driven by the cave's own Random, so the same seed picks the same places. Taking
    // the first ones then gives distinct cells, and no enemy replaces another.
    for (int i = static_cast<int>(places.size()) - 1; i >= 1; --i) {
        const int j = draw_mod(r, i + 1);
        std::swap(places[static_cast<size_t>(i)], places[static_cast<size_t>(j)]);
    }
    const int take = std::min(number, static_cast<int>(places.size()));
    for (int k = 0; k < take; ++k) {
        const auto [x, y] = places[static_cast<size_t>(k)];
        g._put(x, y, kinds[static_cast<size_t>(draw_mod(r, static_cast<int>(kinds.size())))]);
    }
}

// Overwrites both corners without testing them, so it must run after the filling passes and before
// the reachability search, which starts at the open cell (3, 2).
void CaveGen::_start_and_exit(Grid& g, Random& r) {
    g._rect(1, 1, 6, 4, '2');
    g._put(2, 2, 'l');
    g._put(3, 2, '0');
    g._put(4, 2, '0');
    g._put(2, 3, '0');
    // The exit is at most at (w - 3, h - 3), so the dirt patch around it ends at w - 2 and h - 2
    // and leaves the border whole.
    const int ex = g.w - 3 - draw(r, 0, 3);
    const int ey = g.h - 3 - draw(r, 0, 2);
    g._rect(ex - 2, ey - 1, ex + 1, ey + 1, '2');
    g._put(ex, ey, 'm');
    g._put(ex - 1, ey, '0');
}

// Floods in four directions from beside the start and turns each diamond it did not reach into
// dirt. Boulders do not stop the flood; only the letters in stops do.
void CaveGen::_drop_unreachable_diamonds(Grid& g) {
    const int w = g.w, h = g.h;
    std::vector<uint8_t> seen(static_cast<size_t>(w * h), 0);
    std::deque<int> queue;
    auto stops = [](char s) { return s == 'a' || s == '9' || s == '7' || s == 'V' || s == 'i'; };
    auto visit = [&](int x, int y) {
        if (x < 1 || x > w - 2 || y < 1 || y > h - 2) return;
        const int i = y * w + x;
        if (seen[static_cast<size_t>(i)] || stops(g._at(x, y))) return;
        // Marked when queued, not when taken out, so a cell enters the queue only once.
        seen[static_cast<size_t>(i)] = 1;
        queue.push_back(i);
    };
    visit(3, 2);
    while (!queue.empty()) {
        const int i = queue.front();
        queue.pop_front();
        for (size_t k = 0; k < 4; ++k) visit(i % w + DX[k], i / w + DY[k]);
    }
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
            if (g._at(x, y) == '4' && !seen[static_cast<size_t>(y * w + x)]) g._put(x, y, '2');
}

CaveDef CaveGen::make(int world, int n, int64_t seed) {
    world = std::clamp(world, 0, WORLDS - 1);
    n = std::clamp(n, 0, CAVES_PER_WORLD - 1);
    Random r(static_cast<uint64_t>(seed));
    // Difficulty: 0 for index 0, 1 for index 19. Index 10 gives 0.53 and a grid of 45 by 27.
    const double d = n / 19.0;
    Grid g;
    g.w = 40 + static_cast<int>(std::round(10 * d));
    g.h = 24 + static_cast<int>(std::round(6 * d));
    g.c.assign(static_cast<size_t>(g.w * g.h), '2');
    for (int x = 0; x < g.w; ++x) {
        g.c[static_cast<size_t>(x)] = 'a';
        g.c[static_cast<size_t>((g.h - 1) * g.w + x)] = 'a';
    }
    for (int y = 0; y < g.h; ++y) {
        g.c[static_cast<size_t>(y * g.w)] = 'a';
        g.c[static_cast<size_t>(y * g.w + g.w - 1)] = 'a';
    }

    std::vector<std::string> pieces;
    const auto menu = _menu(world, d);
    // 2 tries at index 0 and 6 at index 19, where every fourth cave gets one extra.
    const int tries = 2 + static_cast<int>(std::round(3 * d)) + (n % 4 == 3 ? 1 : 0);
    for (int t = 0; t < tries; ++t) {
        const std::string key = menu[static_cast<size_t>(draw_mod(r, static_cast<int>(menu.size())))];
        // Only pieces that found a spot are recorded; the first of them names the cave.
        if (_piece(g, r, key, d)) pieces.push_back(key);
    }

    _pockets(g, r, d);
    _wall_bars(g, r, d, world);
    _boulders(g, r, d);
    _diamonds(g, r, d);
    _sprinkles(g, r, d, world);
    _enemies(g, r, d, world);
    _start_and_exit(g, r);
    _drop_unreachable_diamonds(g);
    const bool mirrored = draw_mod(r, 2) == 1;

    CaveDef c;
    c.id = std::string(WORLD_KEYS[static_cast<size_t>(world)]) + std::to_string(n + 1);
    c.name = std::string(WORLD_NAMES[static_cast<size_t>(world)]) + " — " +
             piece_title(pieces.empty() ? "plain" : pieces.front());
    c.world = world;
    c.tutorial = false;
    c.n = n;
    c.width = g.w;
    c.height = g.h;
    c.tiles.reserve(g.c.size());
    for (int y = 0; y < g.h; ++y) {
        for (int k = 0; k < g.w; ++k) {
            // Mirroring happens only on the way out, so all passes above can rely on the start
            // being at the top left.
            const int x = mirrored ? g.w - 1 - k : k;
            const char s = g.c[static_cast<size_t>(y * g.w + x)];
            c.tiles += s == 'z' ? '0' : s;
        }
    }
    // Counted on the finished tiles, after unreachable diamonds are gone. With 20 diamonds the
    // quota is 11 at d 0 and 16 at d 1.
    const int diamonds = static_cast<int>(std::count(c.tiles.begin(), c.tiles.end(), '4'));
    c.quota = std::max(4, static_cast<int>(std::round(diamonds * (0.55 + 0.25 * d))));
    c.time = 150 + static_cast<int>(60 * d);
    c.dmval = 10;
    c.exval = 15;
    c.seed = seed;
    c.modern = world >= 1;
    c.skin = SKINS[static_cast<size_t>(world)];
    c.pieces = std::move(pieces);
    c.mirrored = mirrored;
    c.hunt = true;
    return c;
}

}  // namespace zumro::cave
