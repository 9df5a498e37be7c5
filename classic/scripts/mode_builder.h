// ModeBuilder: runs one Modes::make_cave on a worker thread of its own, so
// the cave game keeps drawing its loading banner while the bot works.
//
//   ModeBuilder b;
//   b.start(world, n, seed);
//   ... every frame: if (b.done()) { std::optional<CaveDef> c = b.take(); ... }
//   b.finish();   // when the game leaves, also in the middle of a build
//
// One builder serves one build and is then dropped; the next cave gets a new
// builder. A builder is idle when made (done() true, take() empty), running
// after start(), finished once done() has joined the ended worker.
//
// Threading: every member function belongs to the owner's thread. The worker
// touches only what make_cave makes itself, the cancel flag (read before
// each try) and, as its last act, the result and the finished flag; the
// owner reads the result only after joining the worker, so the join orders
// the write before the read. done() is cheap enough for every frame: one
// atomic load until the worker has ended. finish() sets the cancel flag and
// waits for the try in progress (up to one generation and one full fit);
// the flag is never cleared. Destroying a builder finishes it. Nothing
// throws.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

#include "classic/scripts/cave_def.h"

namespace zumro::cave {

class ModeBuilder {
public:
    using MakeFn = std::function<std::optional<CaveDef>(int world, int n, int64_t seed, int tries,
                                                        const std::atomic<bool>* cancel)>;

    ModeBuilder();                      // builds with Modes::make_cave
    explicit ModeBuilder(MakeFn make);  // builds with the given function (tests)
    ~ModeBuilder();
    ModeBuilder(const ModeBuilder&) = delete;
    ModeBuilder& operator=(const ModeBuilder&) = delete;

    // Empties the result and starts the worker on make(world, n, seed, 14,
    // cancel). False, and nothing changes, while a build is running or when
    // no thread could be started.
    bool start(int world, int n, int64_t seed);
    // True when no build is running; joins the worker once it has ended.
    bool done();
    // The fitted cave with its solution, or empty when every try failed, the
    // build was cancelled, or a build is still running.
    std::optional<CaveDef> take() const;
    // Sets the cancel flag and, while a build runs, waits for it to end.
    void finish();

    bool is_running() const { return running; }

private:
    MakeFn _make;
    std::thread thread;
    bool running = false;
    std::optional<CaveDef> cave;
    std::atomic<bool> cancel{false};
    std::atomic<bool> _finished{false};  // the worker has stored its result

    void _join();
};

}  // namespace zumro::cave
