// Whole-or-nothing file writes for every save file of the game.
//
// write_file_atomic(path, bytes) writes the bytes to a temporary file in the
// same folder as `path`, flushes it to the disk, then renames it over `path`.
// A crash, a power cut or a full disk at any moment leaves either the old
// file or the new one, never a truncated mix. On failure the temporary file
// is removed and the old file is untouched.
//
//   FileResult r = zumro::write_file_atomic(dir + "/progress.json", text);
//   if (!r.ok) log(r.reason);
//
// A save through a symbolic link keeps the link and replaces the file it
// points at (the end of a chain of links, in that file's folder). Each save
// first removes what a crashed save left beside the file: only regular files
// named exactly like this helper's own temporary files for that path
// ("<name>.tmp-" and six letters or digits), nothing else in the folder.
//
// The folder must exist; it is not created. The new file is readable and
// writable by its owner only (it lives in the per-user data folder).
// Thread-safe as long as two callers never write the same path at once.
// Never throws. POSIX only (open, fsync, rename).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace zumro {

struct FileResult {
    bool ok = false;
    std::string reason;  // empty when ok; otherwise what failed and why
};

FileResult write_file_atomic(const std::string& path, std::string_view bytes);

// Removes the temporary files a crashed save of `path` left behind; what a
// save does first, for a caller that wants it done at start-up. Returns how
// many were removed.
size_t remove_leftover_temps(const std::string& path);

// Moves a save that cannot be read out of the way of the next save, so it is
// never overwritten: beside itself as "<name>.bad", or "<name>.bad.2",
// "<name>.bad.3" ... when older ones are there (none is ever replaced, and at
// most MAX_SET_ASIDE are kept). Through a symbolic link the file it points at
// is moved and the link stays. On success `moved_to` gets the new path, or ""
// when nothing was there; on failure nothing has moved.
inline constexpr int MAX_SET_ASIDE = 100;
FileResult set_aside_file(const std::string& path, std::string& moved_to);

// The same, calling `before_rename(temp_path)` once the temporary file is
// complete and synced, just before it replaces `path`. Tests use it to stop a
// save at its most delicate moment.
FileResult write_file_atomic(const std::string& path, std::string_view bytes,
                             const std::function<void(const std::string& temp_path)>& before_rename);

}  // namespace zumro
