// Opening a web link with the system's handler for links (the browser).
//
//   if (Links::is_safe_https(url)) ...      // any thread
//   Links::open(url);                       // main thread, on the player's press
//
// Only a link that begins "https://", names a host, holds nothing but
// printable ASCII (no blank, no control character, no raw non-ASCII text
// that could hide what the link says) and is at most MAX_LENGTH bytes long
// is ever handed on, and only to the platform's own link handler, never to
// a shell. Anything else is refused and nothing happens. Nothing throws.
#pragma once

#include <cstddef>
#include <string_view>

namespace zumro {

class Links {
public:
    static constexpr size_t MAX_LENGTH = 2048;

    static bool is_safe_https(std::string_view url);
    // False when the link is refused or the platform could not open it.
    static bool open(std::string_view url);
};

}  // namespace zumro
