// A bounded single-producer single-consumer ring, lock-free.
//
// One thread pushes, one thread pops; either may be the audio thread. The
// storage is allocated once by the constructor, so push and pop never
// allocate. Capacity is rounded up to a power of two.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

namespace zumro::audio {

template <typename T>
class SpscRing {
public:
    explicit SpscRing(size_t capacity) {
        size_t n = 1;
        while (n < capacity) n <<= 1;
        _items.resize(n);
        _data = _items.data();
        _mask = n - 1;
    }

    size_t capacity() const { return _items.size(); }

    // Producer side. False when full (nothing is written).
    bool push(const T& v) {
        size_t w = _write.load(std::memory_order_relaxed);
        size_t r = _read.load(std::memory_order_acquire);
        if (w - r >= _items.size()) return false;
        _data[w & _mask] = v;
        _write.store(w + 1, std::memory_order_release);
        return true;
    }

    // Producer side: how many items fit now.
    size_t free_space() const {
        return _items.size() -
               (_write.load(std::memory_order_relaxed) - _read.load(std::memory_order_acquire));
    }

    // Producer side: copies up to n items, returns how many were written.
    size_t push_many(const T* src, size_t n) {
        size_t w = _write.load(std::memory_order_relaxed);
        size_t r = _read.load(std::memory_order_acquire);
        size_t room = _items.size() - (w - r);
        if (n > room) n = room;
        for (size_t i = 0; i < n; ++i) _data[(w + i) & _mask] = src[i];
        _write.store(w + n, std::memory_order_release);
        return n;
    }

    // Consumer side. False when empty.
    bool pop(T& out) {
        size_t r = _read.load(std::memory_order_relaxed);
        size_t w = _write.load(std::memory_order_acquire);
        if (r == w) return false;
        out = _data[r & _mask];
        _read.store(r + 1, std::memory_order_release);
        return true;
    }

    // Consumer side: copies up to n items, returns how many were read.
    size_t pop_many(T* dst, size_t n) {
        size_t r = _read.load(std::memory_order_relaxed);
        size_t w = _write.load(std::memory_order_acquire);
        size_t have = w - r;
        if (n > have) n = have;
        for (size_t i = 0; i < n; ++i) dst[i] = _data[(r + i) & _mask];
        _read.store(r + n, std::memory_order_release);
        return n;
    }

    // Either side; a snapshot.
    size_t size() const {
        return _write.load(std::memory_order_acquire) - _read.load(std::memory_order_acquire);
    }

private:
    std::vector<T> _items;
    T* _data = nullptr;
    size_t _mask = 0;
    alignas(64) std::atomic<size_t> _write{0};
    alignas(64) std::atomic<size_t> _read{0};
};

}  // namespace zumro::audio
