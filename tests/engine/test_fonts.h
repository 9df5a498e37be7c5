// The system fonts the engine tests draw with (Debian's fonts-noto-core and
// fonts-dejavu-core, installed by tools/install-deps.sh).
#pragma once

#include <string>
#include <vector>

namespace zumro::test {

inline const std::string ARABIC_FONT = "/usr/share/fonts/truetype/noto/NotoKufiArabic-Regular.ttf";
inline const std::string ARABIC_FONT_2 = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
inline const std::string LATIN_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline std::vector<std::string> font_chain() {
    return {ARABIC_FONT, LATIN_FONT};
}

}  // namespace zumro::test
