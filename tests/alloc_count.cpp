/*
 * Replaces global new and delete with malloc and free and counts each call of new in one atomic,
 * which allocations() reads; under clang's thread sanitizer the replacement is left out.
 */
#include "tests/alloc_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__clang__) && defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZUMRO_COUNT_ALLOCS 0
#endif
#endif
#ifndef ZUMRO_COUNT_ALLOCS
#define ZUMRO_COUNT_ALLOCS 1
#endif

namespace {
std::atomic<long> g_allocs{0};
}

namespace zumro::test {

long allocations() {
    return g_allocs.load();
}

bool counting() {
    return ZUMRO_COUNT_ALLOCS;
}

}  // namespace zumro::test

#if ZUMRO_COUNT_ALLOCS
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
    ++g_allocs;
    // malloc(0) may return null, which here would pass for exhausted memory, so one byte is
    // requested.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif  // ZUMRO_COUNT_ALLOCS
