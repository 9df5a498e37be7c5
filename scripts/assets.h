// Assets: how every part of the game reaches its files and fonts.
//
// Resource paths begin with "res://" and name a file by its place in the
// resource folder ("res://audio/sfx/s_dig.ogg"). fs_path() turns one into a
// path that can be opened: in a development run the resource folder is the
// project folder; in a packaged build it is the package's folder; a file the
// resource folder lacks is looked for beside the executable under the same
// relative path. Any other path (absolute, "user://" for the per-user data
// folder) is returned unchanged.
//
// Fonts: the faces the game names (two display faces and two variable faces)
// are looked for in "res://fonts" first; each has a free stand-in, copied
// into the build's fonts folder, tried right after it:
//   Lalezar-Regular.ttf  -> NotoKufiArabic-Bold.ttf
//   Cairo.ttf            -> NotoKufiArabic-Bold.ttf at weight 600 and more,
//                           NotoSansArabic-Regular.ttf below
//   Rakkas-Regular.ttf   -> NotoKufiArabic-Regular.ttf
//   Changa.ttf (at 700)  -> NotoKufiArabic-Bold.ttf
//   DejaVuSans.ttf       -> itself (the symbol fallback)
// resolve_arabic_font() and resolve_font_named() give the choice as a plain
// record (which file, which weight, which fallbacks or system families), so
// the lookup order is testable without the text engine.
//
// arabic_font(), font_named() and load_texture() make the engine's fonts and
// textures from these choices; a texture needs the window's GL context, so
// they belong to the main thread. fs_path() and the resolve_* helpers run
// anywhere.
//
// No state, no cache: every call looks again; callers keep what they load.
// Nothing reports an error: a missing or broken file gives the next choice.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/font.h"
#include "engine/texture.h"

namespace zumro {

// Where resource paths lead. resource_dir: the project folder in a
// development run, the package's resource folder otherwise.
struct ResourceRoots {
    std::string resource_dir;
    std::string exe_dir;

    // The roots of this process, as the engine's files see them: the project
    // folder in a development build, the executable's folder in a packaged one.
    static ResourceRoots detect();
};

// What a font request resolves to. `file` empty means a system font of
// `system_families`; otherwise `file` with the "wght" axis at `weight` (0
// for none), falling back to `fallback_files` and then to
// `fallback_families` (system families, fontconfig).
struct FontChoice {
    std::string file;
    int weight = 0;
    std::vector<std::string> fallback_files;
    std::vector<std::string> fallback_families;
    std::vector<std::string> system_families;

    bool operator==(const FontChoice&) const = default;
};

class Assets {
public:
    static constexpr const char* SCHEME = "res://";
    static constexpr const char* FONTS = "res://fonts/";

    static std::string fs_path(const std::string& res_path);
    static std::string fs_path(const std::string& res_path, const ResourceRoots& roots);

    // The interface font (callers pass 700 or 600), a title font by its
    // short name ("rakkas", "changa"; anything else is arabic_font(600)), and
    // a picture (PNG or JPEG, mipmapped; !ok() when missing or unreadable).
    static std::shared_ptr<Font> arabic_font(int weight = 600);
    static std::shared_ptr<Font> font_named(const std::string& name);
    static Texture load_texture(const std::string& res_path);
    static std::shared_ptr<Font> arabic_font(int weight, const ResourceRoots& roots);
    static std::shared_ptr<Font> font_named(const std::string& name, const ResourceRoots& roots);
    static Texture load_texture(const std::string& res_path, const ResourceRoots& roots);
    // The font a choice describes; null only when not even a system font loads.
    static std::shared_ptr<Font> make_font(const FontChoice& c);

    // True when the file at `path` opens as a font. looks_like_font reads
    // only the TrueType/OpenType header; font_loads opens it with the engine.
    using FontCheck = std::function<bool(const std::string& path)>;
    static bool looks_like_font(const std::string& path);
    static bool font_loads(const std::string& path);

    static FontChoice resolve_arabic_font(int weight, const ResourceRoots& roots,
                                          const FontCheck& loads = font_loads);
    static FontChoice resolve_font_named(const std::string& name, const ResourceRoots& roots,
                                         const FontCheck& loads = font_loads);

    // The stand-in file of a named face at a weight ("" when none).
    static std::string stand_in(const std::string& face, int weight);
};

}  // namespace zumro
