/*
 * Checks a link's bytes and host, then gives it to SDL_OpenURL; open() repeats the check itself.
 */
#include "engine/links.h"

#include <SDL2/SDL_misc.h>

#include <string>

namespace zumro {

bool Links::is_safe_https(std::string_view url) {
    constexpr std::string_view SCHEME = "https://";
    if (url.size() > MAX_LENGTH || !url.starts_with(SCHEME)) return false;
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7f) return false;
    }
    // A host must follow the scheme: "https:///x" or "https://?q" names none.
    const std::string_view rest = url.substr(SCHEME.size());
    const size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    return !authority.empty() && authority.front() != ':';
}

bool Links::open(std::string_view url) {
    if (!is_safe_https(url)) return false;
    // A string_view need not end in a zero byte, which the C call requires.
    const std::string copy(url);
    return SDL_OpenURL(copy.c_str()) == 0;
}

}  // namespace zumro
