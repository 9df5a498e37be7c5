// Where the game's files are, and small whole-file helpers.
//
//   std::string p = Files::resource_path("fonts/DejaVuSans.ttf");
//   std::string d = Files::data_dir();                       // per-user, ends in '/'
//   for (auto& e : Files::list(d)) ...                        // sorted by name
//   auto r = Files::save_png(window.capture(), "screenshot.png");  // into the data folder
//
// The resource folder is the source tree in a development build (the build
// knows it) and the executable's folder in a packaged build; ZUMRO_RESOURCE_DIR
// overrides both. `resource_path` of an absolute path returns it unchanged; a
// relative path missing from the resource folder is looked for beside the
// executable under the same relative path. The data folder is SDL's per-user
// preference folder, which honours XDG_DATA_HOME. Any thread; nothing throws.
#pragma once

#include <string>
#include <vector>

#include "engine/image.h"

namespace zumro {

struct DirEntry {
    std::string name;
    bool is_dir = false;
};

class Files {
public:
    static std::string executable_dir();  // ends in '/'
    static std::string resource_dir();    // ends in '/'
    static std::string resource_path(const std::string& rel);
    static std::string data_dir(const std::string& org = "zumro", const std::string& app = "zumro");

    static bool exists(const std::string& path);
    static bool is_dir(const std::string& path);
    // Names in a folder, sorted; empty when it cannot be read.
    static std::vector<DirEntry> list(const std::string& dir);
    // The whole file; false (and `out` empty) when it cannot be read.
    static bool read_text(const std::string& path, std::string& out);

    // A relative path goes to the data folder; the file is written whole or
    // not at all.
    static ImageResult save_png(const Image& img, const std::string& path);
};

}  // namespace zumro
