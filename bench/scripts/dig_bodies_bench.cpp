// Speed of the dig level's bodies on the generated world of the last level
// (index 4), one thread:
//   - the loose bodies' tick with 17 boulders (three on the surface, fourteen
//     scattered in caves as a level starts), 160 debris and 6 sticks;
//   - one dynamite blast with its debris;
//   - the digger tunnelling sideways through the ground;
//   - the tick of the level's 17 creatures with the digger among them;
//   - placing the creatures (done on the main thread at install).
//
//   build/bench/scripts/bench_dig_bodies
//
// Each tick case restores its starting state every so many ticks, outside the
// timing, so the figure stays that of the state described. The counters show
// the bodies alive, so the caps can be read off too.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/random.h"
#include "scripts/creatures.h"
#include "scripts/levels.h"
#include "scripts/pabo.h"
#include "scripts/rocks.h"

using namespace zumro;
using namespace zumro::dig;

namespace {

constexpr double DT = 1.0 / 60;
constexpr int LEVEL = 4;

const World& level_world() {
    static const std::unique_ptr<World> w = [] {
        auto made = std::make_unique<World>();
        made->setup(448, 720);
        made->generate(Levels::get_level(LEVEL).seed, Levels::world_options(LEVEL));
        return made;
    }();
    return *w;
}

int ground_row(const World& w, int column) {
    int y = 0;
    while (y < 717 && !World::is_solid(w.get_cell(column, y))) ++y;
    return y;
}

bool is_air(const World& w, int x, int y) {
    return w.get_cell(x, y) == World::AIR;
}

// The boulders a level starts with: three of radius 22 over the surface,
// then fourteen of radius 12 to 26 in open caves, drawn as a level does.
// The level's own 4000 tries find room for six on this world; the bench
// tries on until all fourteen stand, for the full load.
void add_level_boulders(Rocks& rocks, const World& w) {
    for (int column : {100, 128, 160})
        rocks.add_rock({4.0 * column, 4.0 * (ground_row(w, column) - 10)}, 22.0);
    Random r(106);
    int placed = 0;
    for (int tries = 0; tries < 100000 && placed < 14; ++tries) {
        const double rad = 12.0 + 14.0 * r.next_double();
        const int cx = static_cast<int>(r.range(30, 418)), cy = static_cast<int>(r.range(110, 660));
        const int rc = static_cast<int>(std::ceil(rad / 4.0)) + 1;
        bool clear = true;
        for (int dy = -rc; dy <= rc && clear; dy += 2)
            for (int dx = -rc; dx <= rc && clear; dx += 2)
                if (dx * dx + dy * dy <= rc * rc && !is_air(w, cx + dx, cy + dy)) clear = false;
        if (!clear) continue;
        rocks.add_rock({4.0 * cx, 4.0 * cy}, rad);
        ++placed;
    }
}

// Debris flying through the caves, and sticks of dynamite lying about.
void add_debris_and_sticks(Rocks& rocks, const World& w, int chunks, int sticks) {
    Random r(9);
    while (chunks > 0 || sticks > 0) {
        const int cx = static_cast<int>(r.range(20, 428)), cy = static_cast<int>(r.range(100, 700));
        if (!is_air(w, cx, cy) || !is_air(w, cx, cy - 2)) continue;
        const Vec2 p{4.0 * cx + 2, 4.0 * cy + 2};
        if (sticks > 0) {
            rocks.add_tnt(p, {}, 1e6);  // they lie about; no blast in this case
            --sticks;
        } else {
            const double a = 2.0 * std::numbers::pi * r.next_double();
            rocks.add_chunk(p, Vec2{std::cos(a), std::sin(a) - 0.5} * (150.0 + 300.0 * r.next_double()));
            --chunks;
        }
    }
}

struct LevelBodies {
    World world = level_world();
    Rocks rocks{&world, 1};
    LevelBodies() {
        add_level_boulders(rocks, world);
        add_debris_and_sticks(rocks, world, Rocks::MAX_CHUNKS, 6);
    }
};

void BM_BodiesTick(benchmark::State& state) {
    auto start = std::make_unique<LevelBodies>();
    auto run = std::make_unique<LevelBodies>();
    int ticks = 0;
    double bodies = 0, chunks = 0, rocks = 0;
    for (auto _ : state) {
        if (++ticks % 30 == 0) {  // debris settles; bring the full load back
            state.PauseTiming();
            run->world = start->world;
            run->rocks = start->rocks;
            state.ResumeTiming();
        }
        run->rocks.step(DT);
        bodies += static_cast<double>(run->rocks.bodies.size());
        chunks += run->rocks.chunk_count;
        int n = 0;
        for (const Boulder& b : run->rocks.bodies) n += b.kind == Boulder::ROCK;
        rocks += n;
    }
    state.counters["bodies"] = benchmark::Counter(bodies, benchmark::Counter::kAvgIterations);
    state.counters["debris"] = benchmark::Counter(chunks, benchmark::Counter::kAvgIterations);
    state.counters["boulders"] = benchmark::Counter(rocks, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BodiesTick)->Unit(benchmark::kMicrosecond);

void BM_DynamiteBlast(benchmark::State& state) {
    const World& start = level_world();
    World w = start;
    Rocks rocks(&w, 1);
    const Vec2 at{4.0 * 224, 4.0 * 400};
    double thrown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w = start;
        rocks.bodies.clear();
        rocks.chunk_count = 0;
        state.ResumeTiming();
        rocks.explode(at);
        thrown += rocks.chunk_count;
    }
    state.counters["debris"] = benchmark::Counter(thrown, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DynamiteBlast)->Unit(benchmark::kMicrosecond);

bool earthy(int m) {
    return m == World::DIRT || m == World::SAND || m == World::GOLD;
}

// The first place with a long run of diggable ground to its right.
void find_ground(const World& w, int& X, int& Y) {
    for (Y = 100; Y < 600; ++Y)
        for (X = 20; X < 360; ++X) {
            bool ok = true;
            for (int y = Y - 12; y <= Y + 2 && ok; ++y)
                for (int x = X - 8; x <= X + 70 && ok; ++x) ok = earthy(w.get_cell(x, y));
            if (ok) return;
        }
}

void BM_DiggerTunnelling(benchmark::State& state) {
    // A pocket deep in the ground; the digger walks right and digs its way.
    World start = level_world();
    int X = 0, Y = 0;
    find_ground(start, X, Y);
    start.carve(X, Y - 4, 7, World::DIG_PICK);
    World w = start;
    std::vector<Boulder> none;
    Pabo pabo(&w, &none);
    DigInput in;
    in.move = 1.0;
    int ticks = 0;
    double strokes = 0, walked = 0;
    for (auto _ : state) {
        if (ticks++ % 120 == 0) {
            state.PauseTiming();
            w = start;
            pabo = Pabo(&w, &none);
            pabo.pos = {4.0 * X, 4.0 * Y};
            state.ResumeTiming();
        }
        const double x0 = pabo.pos.x;
        pabo.step(DT, in);
        walked += pabo.pos.x - x0;
        for (Pabo::Event e : pabo.events) strokes += e == Pabo::DIG;
    }
    state.counters["strokes"] = benchmark::Counter(strokes, benchmark::Counter::kAvgIterations);
    state.counters["px"] = benchmark::Counter(walked, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DiggerTunnelling)->Unit(benchmark::kMicrosecond);

void BM_CreaturesTick(benchmark::State& state) {
    const World& start = level_world();
    World w = start;
    Creatures begin(&w);
    begin.populate(Levels::creature_counts(LEVEL), Levels::get_level(LEVEL).seed);
    Creatures cr = begin;
    int ticks = 0;
    double alive = 0;
    for (auto _ : state) {
        if (++ticks % 600 == 0) {  // burrowers eat the world; start again
            state.PauseTiming();
            w = start;
            cr = begin;
            state.ResumeTiming();
        }
        // The digger wanders among them.
        const double t = ticks * DT;
        const Vec2 digger{896.0 + 500.0 * std::sin(t * 0.4), 1400.0 + 900.0 * std::sin(t * 0.23)};
        cr.step(DT, digger, true);
        benchmark::DoNotOptimize(cr.check_pabo(digger, {0.0, 120.0}, Pabo::HALF_W, Pabo::HEIGHT).size());
        alive += static_cast<double>(cr.list.size());
    }
    state.counters["creatures"] = benchmark::Counter(alive, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CreaturesTick)->Unit(benchmark::kMicrosecond);

void BM_Populate(benchmark::State& state) {
    const World& w = level_world();
    double placed = 0;
    for (auto _ : state) {
        Creatures cr(const_cast<World*>(&w));
        cr.populate(Levels::creature_counts(LEVEL), Levels::get_level(LEVEL).seed);
        placed += static_cast<double>(cr.list.size());
    }
    state.counters["placed"] = benchmark::Counter(placed, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Populate)->Unit(benchmark::kMillisecond);

}  // namespace
