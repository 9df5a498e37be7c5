// Counts the heap allocations of a test binary, so a test can prove that a
// code path makes none:
//
//   const long before = zumro::test::allocations();
//   ... the code path ...
//   EXPECT_EQ(zumro::test::allocations() - before, 0);
//
// Link tests/alloc_count.cpp into the binary: it replaces the global
// operator new, so a binary holds it once and only tests that want it do.
#pragma once

namespace zumro::test {

long allocations();

}  // namespace zumro::test
