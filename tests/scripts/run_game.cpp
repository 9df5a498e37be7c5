/*
 * Runs the game as a child process without screen or sound and collects its exit code, its output
 * and, if wanted, a picture. The child writes its output to temporary files, which are read and
 * deleted once it has ended. The data folder is kept for the caller. `shoot` goes through
 * `run_game` with two extra switches and then loads the picture, which `is_blank` can judge.
 */
#include "tests/scripts/run_game.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace zumro::test {

namespace {

// A file that cannot be opened gives an empty string.
std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string make_temp_dir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zumro-run-XXXXXX";
    // `mkdtemp` writes the final name into its argument, so it needs a writable, zero-terminated
    // copy. On failure the result is an empty string.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

}  // namespace

GameRun run_game(const std::vector<std::string>& words, const GameRunOptions& opt) {
    GameRun r;
    r.data_home = opt.data_home.empty() ? make_temp_dir() : opt.data_home;
    std::string logs = make_temp_dir();
    std::string out_path = logs + "/out.txt", err_path = logs + "/err.txt";

    std::vector<std::string> argv_text{ZUMRO_EXE};
    argv_text.insert(argv_text.end(), words.begin(), words.end());
    std::vector<char*> argv;
    // The pointers refer into `argv_text`, which must not grow after this, since that could move
    // the strings.
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        // These settings are made after the fork, so the parent's environment stays as it was.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ZUMRO_FIXED_STEP", "1", 1);
        setenv("XDG_DATA_HOME", r.data_home.c_str(), 1);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0) dup2(out, STDOUT_FILENO);
        if (err >= 0) dup2(err, STDERR_FILENO);
        execv(argv[0], argv.data());
        // Reached only if `execv` fails. `_exit` skips the exit handlers and buffered output
        // copied from the parent.
        _exit(127);
    }
    if (pid > 0) {
        auto begun = std::chrono::steady_clock::now();
        auto until = begun + std::chrono::seconds(opt.timeout_s);
        bool closed = false;
        int status = 0;
        // The close is counted from when the game has made its data folder:
        // by then its window is open and a termination request is a close, not
        // a kill (on a busy machine start-up can take longer than the delay).
        std::optional<std::chrono::steady_clock::time_point> up;
        for (;;) {
            if (!up && std::filesystem::exists(r.data_dir())) up = std::chrono::steady_clock::now();
            if (opt.close_after_ms > 0 && !closed && up &&
                std::chrono::steady_clock::now() > *up + std::chrono::milliseconds(opt.close_after_ms)) {
                kill(pid, SIGTERM);
                closed = true;
            }
            pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                // A game ended by a signal gives -1, the same as one that ran out of time.
                r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            if (std::chrono::steady_clock::now() > until) {
                kill(pid, SIGKILL);
                // SIGKILL cannot be caught, so this wait ends, and it clears away the dead child.
                waitpid(pid, &status, 0);
                r.exit_code = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    r.out = read_all(out_path);
    r.err = read_all(err_path);
    std::remove(out_path.c_str());
    std::remove(err_path.c_str());
    // `rmdir` removes only empty folders, so both files have to go first.
    rmdir(logs.c_str());
    return r;
}

GameRun shoot(const std::vector<std::string>& words, int frame, const GameRunOptions& opt) {
    GameRunOptions o = opt;
    // The folder is chosen here rather than in `run_game` because the picture's path must be known
    // before the start.
    if (o.data_home.empty()) o.data_home = make_temp_dir();
    std::string path = o.data_home + "/shot.png";
    std::vector<std::string> w = words;
    w.push_back("--shot=" + path);
    w.push_back("--shot-frame=" + std::to_string(frame));
    GameRun r = run_game(w, o);
    r.shot_path = path;
    r.shot = Image::load(path);
    return r;
}

bool is_blank(const Image& img) {
    if (img.empty()) return true;
    const auto& b = img.bytes();
    size_t c = static_cast<size_t>(img.channels());
    // Each pixel is compared with the first, so a picture of one single colour is blank, whatever
    // that colour is.
    for (size_t i = c; i + c <= b.size(); i += c)
        if (std::memcmp(&b[i], &b[0], c) != 0) return false;
    return true;
}

}  // namespace zumro::test
