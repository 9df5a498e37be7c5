/*
 * Finds folders through SDL, the environment and the file system, and does small whole-file work
 * on top of them. Folder strings end in a slash, so a relative name can be appended directly.
 * Failures come back as a fallback path, false or an empty list.
 */
#include "engine/files.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace zumro {

namespace {
// An empty string stays empty; adding a slash would turn it into the root folder.
std::string with_slash(std::string s) {
    if (!s.empty() && s.back() != '/') s += '/';
    return s;
}
}  // namespace

std::string Files::executable_dir() {
    char* base = SDL_GetBasePath();
    if (base) {
        std::string s = base;
        SDL_free(base);
        return with_slash(s);
    }
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("./") : with_slash(p.parent_path().string());
}

std::string Files::resource_dir() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("ZUMRO_RESOURCE_DIR"); env && *env) return with_slash(env);
#ifdef ZUMRO_SOURCE_DIR
    std::error_code ec;
    if (fs::is_directory(ZUMRO_SOURCE_DIR, ec)) return with_slash(ZUMRO_SOURCE_DIR);
#endif
    return executable_dir();
}

std::string Files::resource_path(const std::string& rel) {
    if (rel.empty()) return resource_dir();
    if (rel[0] == '/') return rel;
    std::string p = resource_dir() + rel;
    std::error_code ec;
    if (fs::exists(p, ec)) return p;
    // Returned without a check, so a file missing from both places yields the path beside the
    // executable.
    return executable_dir() + rel;
}

std::string Files::data_dir(const std::string& org, const std::string& app) {
    char* pref = SDL_GetPrefPath(org.c_str(), app.c_str());
    if (pref) {
        std::string s = pref;
        SDL_free(pref);
        return with_slash(s);
    }
    return "./";
}

bool Files::exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::is_dir(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::vector<DirEntry> Files::list(const std::string& dir) {
    std::vector<DirEntry> out;
    std::error_code ec;
    // An error while reading ends the loop; an entry whose type cannot be read counts as not a
    // folder.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        out.push_back({it->path().filename().string(), it->is_directory(e2)});
    }
    std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return out;
}

bool Files::read_text(const std::string& path, std::string& out) {
    out.clear();
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    // An empty file sets the fail bit on ss, not on f, so it reads as an empty string and returns
    // true.
    if (f.bad()) return false;
    out = ss.str();
    return true;
}

ImageResult Files::save_png(const Image& img, const std::string& path) {
    std::string p = !path.empty() && path[0] == '/' ? path : data_dir() + path;
    return img.save_png(p);
}

}  // namespace zumro
