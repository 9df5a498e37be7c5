#include "engine/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace

FileResult write_file_atomic(const std::string& path, std::string_view bytes) {
    return write_file_atomic(path, bytes, nullptr);
}

FileResult write_file_atomic(const std::string& path, std::string_view bytes,
                             const std::function<void(const std::string& temp_path)>& before_rename) {
    if (path.empty() || path.back() == '/') return {false, "no file name in save path \"" + path + "\""};

    // A unique temporary name, so a leftover of a crashed save never gets
    // in the way and two programs never share one temporary file.
    std::string temp = path + ".tmp-XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return _fail("cannot create a temporary file for", path);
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

    if (::rename(temp.c_str(), path.c_str()) != 0) {
        FileResult r = _fail("cannot replace", path);
        ::unlink(temp.c_str());
        return r;
    }
    _sync_folder(_folder_of(path));
    return {true, ""};
}

}  // namespace zumro
