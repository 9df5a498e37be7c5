// Counts the heap allocations of a test binary, so a test can prove that a
// code path makes none:
//
//   const long before = zumro::test::allocations();
//   ... the code path ...
//   EXPECT_EQ(zumro::test::allocations() - before, 0);
//
// Link tests/alloc_count.cpp into the binary: it replaces the global
// operator new, so a binary holds it once and only tests that want it do.
// The thread sanitizer's runtime as clang links it (statically) defines the
// global allocator itself, so there nothing is replaced: counting() is
// false, allocations() stays 0, and a test skips itself:
//
//   if (!zumro::test::counting()) GTEST_SKIP() << "allocations are not counted in this build";
#pragma once

namespace zumro::test {

long allocations();
bool counting();

}  // namespace zumro::test
