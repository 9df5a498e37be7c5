/*
 * Starts one worker, lets the owner poll for its end, and releases the cave once the thread is
 * joined. `running` is the owner's own view and falls only in _join; the worker reports through
 * _finished.
 */
#include "classic/scripts/mode_builder.h"

#include <system_error>
#include <utility>

#include "classic/scripts/modes.h"

namespace zumro::cave {

ModeBuilder::ModeBuilder() : ModeBuilder(MakeFn{}) {}

ModeBuilder::ModeBuilder(MakeFn make) : _make(std::move(make)) {
    if (!_make) {
        _make = [](int world, int n, int64_t seed, int tries, const std::atomic<bool>* flag) {
            return Modes::make_cave(world, n, seed, tries, flag);
        };
    }
}

ModeBuilder::~ModeBuilder() {
    finish();
}

bool ModeBuilder::start(int world, int n, int64_t seed) {
    // A second start would have to drop a live thread; the build in progress
    // stays the one this builder serves.
    if (running) return false;
    cave.reset();
    _finished.store(false, std::memory_order_relaxed);
    try {
        thread = std::thread([this, world, n, seed] {
            std::optional<CaveDef> made = _make(world, n, seed, Modes::TRIES, &cancel);
            cave = std::move(made);
            _finished.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        return false;
    }
    // Set only after the thread exists, so a failed start leaves the builder idle.
    running = true;
    return true;
}

void ModeBuilder::_join() {
    // Joining a thread that was never started would throw, hence the test.
    if (thread.joinable()) thread.join();
    running = false;
}

bool ModeBuilder::done() {
    if (running && _finished.load(std::memory_order_acquire)) _join();
    return !running;
}

std::optional<CaveDef> ModeBuilder::take() const {
    if (running) return std::nullopt;
    return cave;
}

void ModeBuilder::finish() {
    // Raised even when idle; as it stays raised, a later start with Modes::make_cave would end
    // empty.
    cancel.store(true, std::memory_order_relaxed);
    if (running) _join();
}

}  // namespace zumro::cave
