#include "engine/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>
#include <vector>

namespace zumro {

namespace {

std::string _errno_text() {
    return std::generic_category().message(errno);
}

std::string _folder_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes the rename itself durable. Best effort: some file systems refuse
// to sync a folder, and the data is already safe in the renamed file.
void _sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

FileResult _fail(const std::string& what, const std::string& path) {
    return {false, what + " " + path + ": " + _errno_text()};
}

constexpr std::string_view TEMP_MARK = ".tmp-";
constexpr size_t TEMP_TAIL = 6;  // the characters mkostemp puts in place of XXXXXX
constexpr int MAX_LINKS = 40;    // as the kernel allows in one path

// The file a save really replaces: `path` itself, or the end of the chain of
// symbolic links that starts there (which need not exist yet). Empty when the
// links go round in a loop.
std::string _target_of(const std::string& path) {
    std::string p = path;
    for (int hops = 0; hops <= MAX_LINKS; ++hops) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::vector<char> buf(PATH_MAX);
        const ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size());
        if (n <= 0 || static_cast<size_t>(n) >= buf.size()) return p;
        const std::string link(buf.data(), static_cast<size_t>(n));
        p = link.front() == '/' ? link : _folder_of(p) + "/" + link;
    }
    return {};
}

bool _is_temp_of(std::string_view name, std::string_view base) {
    if (name.size() != base.size() + TEMP_MARK.size() + TEMP_TAIL) return false;
    if (!name.starts_with(base) || name.substr(base.size(), TEMP_MARK.size()) != TEMP_MARK) return false;
    for (char c : name.substr(name.size() - TEMP_TAIL)) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum) return false;
    }
    return true;
}

}  // namespace

size_t remove_leftover_temps(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string target = _target_of(path);
    if (target.empty() || target.back() == '/') return 0;
    const fs::path t(target);
    const std::string base = t.filename().string();
    std::error_code ec;
    size_t removed = 0;
    for (fs::directory_iterator it(_folder_of(target), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Only regular files (not links, not folders) of exactly our own pattern.
        if (!_is_temp_of(name, base) || !it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

FileResult set_aside_file(const std::string& path, std::string& moved_to) {
    moved_to.clear();
    const std::string target = _target_of(path);
    if (target.empty()) return {false, "the symbolic links of " + path + " go round in a loop"};
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0) {
        if (errno == ENOENT) return {true, ""};
        return _fail("cannot look at", target);
    }
    for (int n = 1; n <= MAX_SET_ASIDE; ++n) {
        const std::string bad = target + (n == 1 ? ".bad" : ".bad." + std::to_string(n));
        if (::lstat(bad.c_str(), &st) == 0 || errno != ENOENT) continue;  // taken, or cannot tell
        if (::rename(target.c_str(), bad.c_str()) != 0) return _fail("cannot set aside", target);
        _sync_folder(_folder_of(target));
        moved_to = bad;
        return {true, ""};
    }
    return {false, "cannot set aside " + target + ": " + std::to_string(MAX_SET_ASIDE) +
                       " older ones are already kept beside it"};
}

FileResult write_file_atomic(const std::string& path, std::string_view bytes) {
    return write_file_atomic(path, bytes, nullptr);
}

FileResult write_file_atomic(const std::string& path, std::string_view bytes,
                             const std::function<void(const std::string& temp_path)>& before_rename) {
    if (path.empty() || path.back() == '/') return {false, "no file name in save path \"" + path + "\""};
    // Through a symbolic link the link stays and the file it points at is
    // replaced, in that file's own folder.
    const std::string target = _target_of(path);
    if (target.empty()) return {false, "the symbolic links of " + path + " go round in a loop"};
    remove_leftover_temps(target);

    // A unique temporary name, so a leftover of a crashed save never gets
    // in the way and two programs never share one temporary file.
    std::string temp = target + std::string(TEMP_MARK) + "XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return _fail("cannot create a temporary file for", target);
    temp.assign(name.data());

    auto abandon = [&](const std::string& what) {
        FileResult r = _fail(what, temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return r;
    };

    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write");
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) return abandon("cannot flush");
    if (::close(fd) != 0) {
        FileResult r = _fail("cannot close", temp);
        ::unlink(temp.c_str());
        return r;
    }

    if (before_rename) before_rename(temp);

    if (::rename(temp.c_str(), target.c_str()) != 0) {
        FileResult r = _fail("cannot replace", target);
        ::unlink(temp.c_str());
        return r;
    }
    _sync_folder(_folder_of(target));
    return {true, ""};
}

}  // namespace zumro
