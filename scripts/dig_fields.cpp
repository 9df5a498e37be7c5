/*
 * Formats printf-style text through a fixed stack buffer and picks the seed of the effects'
 * generator.
 */
#include "scripts/dig_fields.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace zumro::dig {

std::string text_printf(const char* format, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    // vsnprintf returns the full length even when it cut the text, so the cap keeps the first 1023
    // bytes; an error gives an empty string.
    return n < 0 ? std::string() : std::string(buf, std::min(static_cast<size_t>(n), sizeof buf - 1));
}

uint64_t effects_seed() {
    const char* fixed = std::getenv("ZUMRO_FIXED_STEP");
    if (fixed && std::strcmp(fixed, "1") == 0) return 1;
    return static_cast<uint64_t>(std::random_device{}()) << 32 ^
           static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace zumro::dig
