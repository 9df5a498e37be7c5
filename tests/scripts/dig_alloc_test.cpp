// A busy moment of a dig level in steady state allocates nothing: boulders
// rolling, meeting and resting, debris flying and settling, the digger
// pushing a boulder and tunnelling, creatures walking, flying and biting.
// This binary counts every heap allocation (tests/alloc_count.h), so it
// holds this test alone.
#include <gtest/gtest.h>

#include <vector>

#include "scripts/creatures.h"
#include "scripts/pabo.h"
#include "scripts/rocks.h"
#include "tests/alloc_count.h"
#include "tests/scripts/dig_fixture.h"

namespace zumro::dig {
namespace {

using namespace test;

TEST(DigBodies, ABusyStepAllocatesNothing) {
    if (!zumro::test::counting()) GTEST_SKIP() << "allocations are not counted in this build";
    World w = boxed(160, 80);
    fill(w, 1, 60, 158, 78, ROCK);    // floor at y = 240
    fill(w, 40, 52, 50, 59, ROCK);    // a ledge boulders roll off
    fill(w, 120, 30, 140, 59, DIRT);  // a wall to tunnel into

    Rocks rocks(&w, 77);
    for (int i = 0; i < 17; ++i)
        rocks.add_rock({30.0 + i * 22.0, 200.0 - (i % 3) * 12.0}, 10.0 + i % 4, {40.0 * (i % 2 ? 1 : -1), 0});
    for (int i = 0; i < 120; ++i) rocks.add_chunk({20.0 + i * 4.0, 120.0 + i % 7}, {30.0 - i % 60, -50.0});

    Pabo pabo(&w, &rocks.bodies);
    pabo.pos = {420.0, 239.0};
    Creatures cr(&w);
    for (int i = 0; i < 8; ++i) cr.add(CreatureRecord::BEETLE, {60.0 + 50.0 * i, 230.0});
    for (int i = 0; i < 6; ++i) cr.add(CreatureRecord::BAT, {80.0 + 60.0 * i, 60.0});

    DigInput in;
    in.move = 1.0;
    const double dt = 1.0 / 60;
    auto tick = [&] {
        pabo.step(dt, in);
        cr.step(dt, pabo.center(), true);
        for (const CreatureContact& k : cr.check_pabo(pabo.pos, pabo.vel, Pabo::HALF_W, Pabo::HEIGHT))
            if (k.kind == CreatureContact::BITE && cr.list[k.c].t == CreatureRecord::BAT)
                cr.scare(cr.list[k.c]);
        rocks.step(dt);
        for (const Boulder& b : rocks.bodies)
            if (b.kind == Boulder::ROCK) cr.rock_hit(b.p, b.r, b.v.length());
    };
    for (int i = 0; i < 30; ++i) tick();

    const long before = zumro::test::allocations();
    int contacts = 0, events = 0;
    for (int i = 0; i < 300; ++i) {
        tick();
        events += static_cast<int>(rocks.events.size() + pabo.events.size() + cr.events.size());
        contacts += static_cast<int>(rocks.bodies.size());
    }
    EXPECT_EQ(zumro::test::allocations() - before, 0) << show(w);
    EXPECT_GT(events, 20) << "the scene was busy";
    EXPECT_GT(pabo.dug_cells, 50);
    EXPECT_LE(rocks.chunk_count, Rocks::MAX_CHUNKS);
    EXPECT_GT(contacts, 0);
}

}  // namespace
}  // namespace zumro::dig
