/*
 * Paints a level's tile grid in vertical strips of columns, working out once per level which row
 * is the top of the ground in each column. make_all() cuts the strips and hands them that shared
 * table; paint() then layers plants and lanterns, pits, ground, objects and flowers, later layers
 * covering earlier ones. Variation comes from hashing tile coordinates, so no random state is kept
 * between paints. Where a picture is missing, the ground and objects are built from plain shapes
 * instead.
 */
#include "platformer/chunk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platformer/look.h"

namespace zumro::plat {

namespace {

// Splits 0xRRGGBB into channels from 0 to 1: 0xffe08a gives 1, 224/255 = 0.88 and 138/255 = 0.54.
// Bits above the lowest 24 are ignored; alpha is its own argument.
constexpr Color rgb(uint32_t v, float a = 1) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a};
}

float f(double v) {
    return static_cast<float>(v);
}

// Tiles that count as the top of a column. Planks, thorns and springs do not, so the search in
// tops_of() passes through them to the ground below.
bool is_top_tile(int ch) {
    return ch == '#' || ch == 'F' || ch == 'T' || ch == 't';
}

void lantern(Canvas& c, Vec2 p) {
    // p is the foot of the post, which rises 72 units from it.
    c.draw_rect({{p.x - 3, p.y - 72}, {6, 72}}, rgb(0x3a3350));
    constexpr float ALPHA[4] = {0.06f, 0.10f, 0.14f, 0.18f};
    const bool pic = static_cast<bool>(Look::tex("lantern"));
    const Vec2 glow = p + Vec2(0, pic ? -92.0f : -78.0f);
    // Four nested discs, with radii 64, 52, 40 and 28 under the picture. Each smaller one is more
    // opaque and lies over the larger ones, so the glow brightens towards the middle.
    for (int i = 0; i < 4; ++i)
        c.draw_circle(glow, (pic ? 64.0f : 60.0f) - 12.0f * i, Color(1, 0.85f, 0.4f, ALPHA[i]), true);
    if (pic)
        Look::sprite(c, "lantern", {p.x, p.y - 62}, 58, Color());
    else
        c.draw_circle(p + Vec2(0, -78), 9, rgb(0xffe08a), true);
}

}  // namespace

// --- set-up ------------------------------------------------------------------

std::vector<int> Chunk::tops_of(const Sim& sim) {
    // -1 stays in columns where no top tile is found; the other methods read it as a hole.
    std::vector<int> tops(static_cast<size_t>(std::max(0, sim.w())), -1);
    const std::vector<bool>& cover = sim.tunnel_cover();
    for (int x = 0; x < sim.w(); ++x) {
        // The cover list may be shorter than the level, and columns past its end count as open.
        // Under a roof the search starts at row 5, so that the roof's own upper rows are not taken
        // for the ground.
        const bool roofed = static_cast<size_t>(x) < cover.size() && cover[static_cast<size_t>(x)];
        for (int y = roofed ? 5 : 0; y < sim.h(); ++y)
            if (is_top_tile(sim.ch_at(x, y))) {
                tops[static_cast<size_t>(x)] = y;
                break;
            }
    }
    return tops;
}

std::vector<std::unique_ptr<Chunk>> Chunk::make_all(const Sim& sim, int land, Color tint, bool night,
                                                    int level_g) {
    // Shared rather than cut up per strip, because pit_top() looks up to four columns to either
    // side and so across strip borders.
    auto tops = std::make_shared<const std::vector<int>>(tops_of(sim));
    std::vector<std::unique_ptr<Chunk>> out;
    for (int x = 0; x < sim.w(); x += COLS) {
        auto ch = std::make_unique<Chunk>();
        // A plain pointer: the simulation has to outlive the chunks.
        ch->sim = &sim;
        ch->land = land;
        ch->tint = tint;
        ch->night = night;
        ch->level_g = level_g;
        ch->x0 = x;
        // x1 is inclusive, and the last strip may be narrower. A level 2 * COLS + 3 wide ends with
        // a strip of three columns.
        ch->x1 = std::min(sim.w() - 1, x + COLS - 1);
        ch->tops = tops;
        ch->name = "chunk";
        out.push_back(std::move(ch));
    }
    return out;
}

// The highest ground within four columns of x, which is the smallest row number, since rows count
// downwards. Neighbours with tops 9, 7 and -1 give 7; -1 comes back when none of them has ground.
int Chunk::pit_top(const std::vector<int>& tops, int x) {
    int best = -1;
    for (int i = std::max(0, x - 4); i <= std::min(static_cast<int>(tops.size()) - 1, x + 4); ++i) {
        const int t = tops[static_cast<size_t>(i)];
        if (t >= 0 && (best < 0 || t < best)) best = t;
    }
    return best;
}

bool Chunk::_roofed(int x) const {
    const std::vector<bool>& cover = sim->tunnel_cover();
    return x >= 0 && static_cast<size_t>(x) < cover.size() && cover[static_cast<size_t>(x)];
}

// In a roofed column the lowest six rows are floor and everything above counts as roof. With a
// height of 11, rows 0 to 4 are roof and 5 to 10 floor.
bool Chunk::_roof_cell(int x, int y) const {
    return _roofed(x) && y < sim->h() - 6;
}

// --- drawing -----------------------------------------------------------------

void Chunk::paint(Canvas& c) const {
    // A chunk not set up by make_all() may lack either pointer and then draws nothing.
    if (!sim || !tops) return;
    _props(c);
    _pits(c);
    _ground(c);
    _objects(c);
    _flowers(c);
}

void Chunk::_props(Canvas& c) const {
    for (int x = x0; x <= x1; ++x) {
        const int top = (*tops)[static_cast<size_t>(x)];
        if (top < 0 || _roofed(x)) continue;
        const Vec2 p(x * 64.0f + 32, top * 64.0f);
        // One hash decides between both plants: below 0.16 a tree, from there to below 0.3 a bush,
        // otherwise neither, so a column does not get both.
        const double h = Look::hash2(x, 3, level_g);
        if (h < 0.16)
            Look::draw_tree(c, p, f(0.9 + 0.5 * Look::hash2(x, 5)), land, tint);
        else if (h < 0.3)
            Look::draw_bush(c, p, f(0.8 + 0.5 * Look::hash2(x, 6)), land, tint);
        // Counted in level columns (4, 13, 22 and so on), so the spacing carries on across strip
        // borders.
        if (night && x % 9 == 4) lantern(c, p);
    }
}

void Chunk::_pits(Canvas& c) const {
    const Color top = land == 4 ? Color(0.45f, 0.38f, 0.85f, 0.95f) : Color(0.2f, 0.12f, 0.3f, 0.95f);
    const Color bottom = land == 4 ? Color(0.1f, 0.06f, 0.32f, 1) : Color(0.02f, 0, 0.06f, 1);
    for (int x = x0; x <= x1; ++x) {
        if ((*tops)[static_cast<size_t>(x)] >= 0 || sim->ch_at(x, sim->h() - 1) == '#') continue;
        // The shade starts from the highest ground nearby, so the columns of a pit can begin level
        // with its rim. A column with no ground within four columns is left unpainted.
        const int row = pit_top(*tops, x);
        if (row < 0) continue;
        // Starts 8 units below that top and runs 400 past the level's bottom. For row 9 in a level
        // 12 rows high, that is from 584 to 768 + 400 = 1168.
        const float y0 = row * 64.0f + 8, y1 = sim->h() * 64.0f + 400;
        c.draw_rect_gradient({{x * 64.0f, y0}, {64, y1 - y0}}, top, top, bottom, bottom);
    }
}

void Chunk::_ground(Canvas& c) const {
    const LandPalette& pal = Look::palette(land);
    const Color stone = Look::tinted(pal.stone, tint);
    const auto ground = [this](int x, int y) { return sim->ch_at(x, y) == '#'; };
    // Calls fn for the strip's '#' cells of one kind, roof or floor, with the tile coordinates and
    // the pixel position of the upper left corner. Every call is a full pass, so the order of the
    // calls is the drawing order.
    const auto each = [&](bool roof, auto&& fn) {
        for (int x = x0; x <= x1; ++x)
            for (int y = 0; y < sim->h(); ++y)
                if (ground(x, y) && _roof_cell(x, y) == roof) fn(x, y, x * 64.0f, y * 64.0f);
    };

    // Roof stone, in four passes so that every stalactite lies over the stone.
    each(true, [&](int, int, float px, float py) { c.draw_rect({{px, py}, {64, 64}}, stone); });
    each(true, [&](int, int, float px, float py) {
        c.draw_rect({{px, py}, {64, 6}}, stone.lightened(0.15f));
    });
    each(true, [&](int x, int y, float px, float py) {
        if (!ground(x, y + 1)) c.draw_rect({{px, py + 54}, {64, 10}}, stone.darkened(0.25f));
    });
    each(true, [&](int x, int y, float px, float py) {
        if (ground(x, y + 1)) return;
        // The tip hangs at least 18 units below the tile, plus up to 10 for a hash between 0 and
        // 1. For a tile at y 256 the base is at 320 and the tip between 338 and 348.
        const std::array<Vec2, 3> tip = {Vec2(px + 12, py + 64),
                                         Vec2(px + 32, f(py + 64 + 18 + 10 * Look::hash2(x, y))),
                                         Vec2(px + 52, py + 64)};
        c.draw_polygon(tip, stone.darkened(0.15f), true);
    });

    // Whether the cell above leaves this one's top open. It asks for solid tiles of any kind,
    // whereas the depth count for the atlas looks only at '#'.
    const auto surface = [this](int x, int y) { return !Sim::is_solid_ch(sim->ch_at(x, y - 1)); };
    TextureRef atlas;
    double surf = 0;
    bool land_picture = false;
    // An environment's ground picture comes before the land's own. Grass is laid only over the
    // land's picture, which land_picture records.
    if (const PlatEnv* e = Look::env(); e && (atlas = Look::env_tex("ground"))) {
        surf = e->surf_or_default();
    } else if ((atlas = Look::tex("ground_" + std::to_string(land)))) {
        surf = Look::GROUND_SURF[static_cast<size_t>(Look::clamp_land(land))];
        land_picture = true;
    }
    const std::string land_no = std::to_string(land);
    const TextureRef grass = Look::tex("grass_" + land_no);
    if (atlas) {
        // The width of one atlas column in source pixels. A source square of this size fills one
        // 64-unit tile.
        const float u = atlas.width / static_cast<float>(Look::GROUND_COLS);
        each(false, [&](int x, int y, float px, float py) {
            // Neighbouring tiles take neighbouring atlas columns, so the picture runs on across
            // tiles and strips and repeats every GROUND_COLS columns.
            const int col = ((x % Look::GROUND_COLS) + Look::GROUND_COLS) % Look::GROUND_COLS;
            // Counts the ground cells directly above, stopping at 12; 0 means the top of a stack.
            int d = 0;
            while (d < 12 && ground(x, y - 1 - d)) ++d;
            TextureDraw src;
            if (d == 0) {
                // The top tile also takes the part of the atlas above the surface line and is
                // drawn that much higher. With surf 0.5 and u 128, source rows 0 to 192 are drawn
                // 96 units tall, starting 32 above the tile.
                src.src = {{col * u, 0}, {u, f((surf + 1) * u)}};
                c.draw_texture_rect(atlas, {{px, f(py - surf * 64)}, {64, f((surf + 1) * 64)}}, tint, src);
            } else {
                // Deeper tiles take a lower square, held inside the picture. With surf 0.5, u 128
                // and a band of 2 the row would be 320, but an atlas 384 high limits it to 256.
                const float row = std::min(f((surf + band_of(d)) * u), atlas.height - u);
                src.src = {{col * u, row}, {u, u}};
                c.draw_texture_rect(atlas, {{px, py}, {64, 64}}, tint, src);
            }
        });
        if (land_picture && Look::GROUND_GRASS[static_cast<size_t>(Look::clamp_land(land))] && grass)
            each(false, [&](int x, int y, float px, float py) {
                if (surface(x, y)) c.draw_texture_rect(grass, {{px, py - 14}, {64, 44}}, tint);
            });
    } else if (const TextureRef soil = Look::tex("soil_" + land_no); soil && grass) {
        each(false, [&](int, int, float px, float py) {
            c.draw_texture_rect(soil, {{px, py}, {64, 64}}, tint);
        });
        each(false, [&](int x, int y, float px, float py) {
            if (surface(x, y)) c.draw_texture_rect(grass, {{px, py - 14}, {64, 44}}, tint);
        });
    } else {
        const Color soil_col = Look::tinted(pal.soil, tint), speck = Look::tinted(pal.soil2, tint);
        const Color top = Look::tinted(pal.top, tint), top2 = Look::tinted(pal.top2, tint);
        each(false, [&](int x, int y, float px, float py) {
            c.draw_rect({{px, py}, {64, 64}}, soil_col);
            for (int k = 0; k < 5; ++k) {
                // Speck size and place hang on the cell and k alone, which keeps the specks still
                // from one paint to the next.
                const float r = f(3 + 4 * Look::hash2(x, y, k + 3));
                const Vec2 at(f(px + 6 + 50 * Look::hash2(x, y, k)),
                              f(py + 8 + 46 * Look::hash2(x, y, k + 9)));
                c.draw_rect({at - Vec2(r, r), {2 * r, 2 * r}}, speck);
            }
            // Leaves only this cell's callback; a covered cell gets soil and specks but no grass.
            if (!surface(x, y)) return;
            c.draw_rect({{px, py}, {64, 15}}, top);
            c.draw_rect({{px, py}, {64, 5}}, top2);
            // Four tabs, 14 wide and 16 apart, reach 4 units below the 15-unit band and give the
            // grass a scalloped lower edge. The last ends at 49 + 14 = 63, inside the tile.
            for (int k = 0; k < 4; ++k) c.draw_rect({{px + 1 + 16.0f * k, py + 12}, {14, 7}}, top);
        });
    }
    const Color edge = Look::tinted(pal.soil.darkened(0.2f), tint);
    each(false, [&](int x, int y, float px, float py) {
        // Drawn after whichever ground style was used, so the sides stay visible. Neighbours are
        // read from the simulation, so no edge appears where two strips meet. Starting 12 down
        // leaves the surface clear.
        if (!ground(x - 1, y)) c.draw_rect({{px, py + 12}, {4, 52}}, edge);
        if (!ground(x + 1, y)) c.draw_rect({{px + 60, py + 12}, {4, 52}}, edge);
    });
}

void Chunk::_objects(Canvas& c) const {
    const auto tinted = [this](uint32_t hex) { return Look::tinted(rgb(hex), tint); };
    for (int x = x0; x <= x1; ++x)
        for (int y = 0; y < sim->h(); ++y) {
            const int ch = sim->ch_at(x, y);
            const float px = x * 64.0f, py = y * 64.0f;
            if (ch == '=') {
                if (const TextureRef pic = Look::tex("plank")) {
                    // The picture is 70 wide on a 64-unit tile, so planks side by side overlap by
                    // 6 and show no seam.
                    c.draw_texture_rect(pic, {{px - 3, py - 2}, {70, 30}}, tint);
                    continue;
                }
                const Color wood = tinted(0xd79a4a);
                c.draw_rect({{px + 2, py}, {60, 22}}, wood);
                c.draw_circle({px + 4, py + 11}, 11, wood, true);
                c.draw_circle({px + 60, py + 11}, 11, wood, true);
                c.draw_rect({{px + 2, py}, {60, 6}}, wood.lightened(0.25f));
                c.draw_line({px + 14, py + 14}, {px + 50, py + 14}, wood.darkened(0.25f), 2, true);
                c.draw_circle({px + 10, py + 12}, 3, wood.darkened(0.4f), true);
                c.draw_circle({px + 54, py + 12}, 3, wood.darkened(0.4f), true);
            } else if (ch == '^') {
                // Goes on to the next tile once the picture is drawn; the spikes below are the
                // fallback.
                if (Look::sprite(c, "thorns", {px + 32, py + 66}, 60, tint)) continue;
                const Color pink = tinted(0xff4f8b);
                for (int k = 0; k < 3; ++k) {
                    const float b = px + 4 + 20.0f * k;
                    const std::array<Vec2, 3> spike = {Vec2(b, py + 64), Vec2(b + 10, py + 22),
                                                       Vec2(b + 20, py + 64)};
                    c.draw_polygon(spike, pink, true);
                    c.draw_line({b + 10, py + 22}, {b + 6, py + 52}, pink.lightened(0.4f), 2, true);
                }
            } else if (ch == 'F') {
                if (Look::sprite(c, "fire_vent", {px + 32, py + 66}, 62, tint)) continue;
                const Color vent = tinted(0x6b4a47);
                c.draw_rect({{px, py}, {64, 64}}, vent);
                c.draw_rect({{px, py}, {64, 12}}, vent.lightened(0.2f));
                for (int k = 0; k < 3; ++k)
                    c.draw_rect({{px + 10 + 16.0f * k, py + 20}, {8, 26}}, Color(1, 0.55f, 0.15f, 0.9f));
            } else if (ch == 'T' || ch == 't') {
                if (const TextureRef pic = Look::tex("pipe_green")) {
                    // Reaches 14 units into the cell above. Rows are drawn downwards, so the pipe
                    // covers whatever that cell drew.
                    c.draw_texture_rect(pic, {{px + 2, py - 14}, {60, 80}}, tint);
                    continue;
                }
                const Color green = tinted(0x38c46a);
                c.draw_rect({{px + 6, py + 14}, {52, 50}}, green);
                c.draw_rect({{px + 6, py + 14}, {10, 50}}, green.lightened(0.25f));
                // The rim goes from 14 above the tile to 16 below its top, overlapping the body by
                // 2, and is drawn after the body to cover the join.
                c.draw_rect({{px, py - 14}, {64, 30}}, green.darkened(0.08f));
                c.draw_rect({{px, py - 14}, {64, 8}}, green.lightened(0.3f));
                c.draw_rect({{px + 8, py - 6}, {48, 8}}, Color(0.05f, 0.12f, 0.08f, 0.9f));
            } else if (ch == 'J') {
                if (Look::sprite(c, "spring", {px + 32, py + 66}, 58, tint)) continue;
                const Color red = tinted(0xff5a5a);
                c.draw_rect({{px + 8, py + 30}, {48, 8}}, red);
                for (int k = 0; k < 3; ++k)
                    c.draw_line({px + 14, py + 38 + 8.0f * k}, {px + 50, py + 38 + 8.0f * k},
                                tinted(0xd0d4e0), 4, true);
                c.draw_rect({{px + 4, py + 24}, {56, 8}}, red.lightened(0.25f));
            }
        }
}

void Chunk::_flowers(Canvas& c) const {
    const LandPalette& pal = Look::palette(land);
    for (int x = x0; x <= x1; ++x) {
        const int top = (*tops)[static_cast<size_t>(x)];
        // The cell over the ground has to be empty, so no flower grows through thorns, a spring or
        // anything else placed there.
        if (top < 0 || _roofed(x) || Look::hash2(x, 8, level_g) >= 0.34 || sim->ch_at(x, top - 1) != '.')
            continue;
        // The factor 3.99 keeps the index between 0 and 3 even for a hash of exactly 1; 0.5 gives
        // 1.995 and so entry 1.
        const Color col = pal.flower[static_cast<size_t>(Look::hash2(x, 10) * 3.99)];
        // The stem stands 12 to 52 units into the tile for hashes from 0 to 1, with its foot 2
        // units below the ground line.
        Look::draw_flower(c, {f(x * 64.0 + 12 + 40 * Look::hash2(x, 9)), top * 64.0f + 2}, col, 0, tint);
    }
}

}  // namespace zumro::plat
