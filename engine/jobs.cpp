#include "engine/jobs.h"

#include <chrono>
#include <system_error>

namespace zumro {

namespace jobs_detail {

// One added task. A single task is a group of one element.
struct Job {
    std::function<void(int)> fn;
    int elements = 1;
    int max_threads = -1;
    std::atomic<int> next{0};      // next element index to claim
    std::atomic<int> finished{0};  // elements run to their end
    std::atomic<int> helpers{0};   // workers inside the job now
    std::atomic<bool> done{false};
};

}  // namespace jobs_detail

using jobs_detail::Job;

namespace {

// Idle workers and waiters spin this long before they block: the phases of
// one step follow each other within microseconds, and a futex wake-up costs
// more than a whole phase of a small world.
constexpr auto SPIN_TIME = std::chrono::microseconds(60);

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

template <class Pred>
bool spin_until(Pred pred) {
    auto start = std::chrono::steady_clock::now();
    for (int n = 1;; ++n) {
        if (pred()) return true;
        cpu_relax();
        if ((n & 127) == 0 && std::chrono::steady_clock::now() - start > SPIN_TIME) return pred();
    }
}

}  // namespace

bool WorkerPool::Task::is_done() const { return !_job || _job->done.load(std::memory_order_acquire); }

int WorkerPool::hardware_threads() {
    unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

WorkerPool::WorkerPool(int workers) {
    if (workers < 0) workers = hardware_threads() - 1;
    _threads.reserve(static_cast<size_t>(workers));
    for (int i = 0; i < workers; ++i) {
        try {
            _threads.emplace_back([this] { _worker_loop(); });
        } catch (const std::system_error&) {
            break;  // run with the workers we have; waiters do the rest
        }
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lk(_m);
        _stop = true;
    }
    _work_cv.notify_all();
    for (auto& t : _threads) t.join();
    // Without workers, queued tasks nobody waited for still run once.
    for (;;) {
        std::shared_ptr<Job> j;
        {
            std::lock_guard<std::mutex> lk(_m);
            if (_queue.empty()) break;
            j = _queue.front();
            _queue.pop_front();
        }
        _help(*j);
    }
}

WorkerPool::Task WorkerPool::add_task(std::function<void()> fn, bool high_priority) {
    return add_group_task([f = std::move(fn)](int) { f(); }, 1, -1, high_priority);
}

WorkerPool::Task WorkerPool::add_group_task(std::function<void(int)> fn, int elements, int max_threads,
                                            bool high_priority) {
    auto j = std::make_shared<Job>();
    j->fn = std::move(fn);
    j->elements = elements < 0 ? 0 : elements;
    j->max_threads = max_threads;
    if (j->elements == 0) {
        j->done.store(true, std::memory_order_release);
        return Task(j);
    }
    {
        std::lock_guard<std::mutex> lk(_m);
        if (high_priority)
            _queue.push_front(j);
        else
            _queue.push_back(j);
        _queued.store(static_cast<int>(_queue.size()), std::memory_order_release);
    }
    if (j->elements == 1 || (max_threads >= 0 && max_threads <= 1))
        _work_cv.notify_one();
    else
        _work_cv.notify_all();
    return Task(j);
}

void WorkerPool::_finish_element(Job& j) {
    if (j.finished.fetch_add(1, std::memory_order_acq_rel) + 1 == j.elements) {
        std::lock_guard<std::mutex> lk(_m);
        j.done.store(true, std::memory_order_release);
        _done_cv.notify_all();
    }
}

void WorkerPool::_help(Job& j) {
    for (;;) {
        int i = j.next.fetch_add(1, std::memory_order_acq_rel);
        if (i >= j.elements) return;
        j.fn(i);
        _finish_element(j);
    }
}

void WorkerPool::wait(const Task& task) {
    if (!task._job) return;
    Job& j = *task._job;
    _help(j);
    {
        // Every element is claimed: the job leaves the queue.
        std::lock_guard<std::mutex> lk(_m);
        for (auto it = _queue.begin(); it != _queue.end(); ++it) {
            if (it->get() == &j) {
                _queue.erase(it);
                _queued.store(static_cast<int>(_queue.size()), std::memory_order_release);
                break;
            }
        }
    }
    if (spin_until([&] { return j.done.load(std::memory_order_acquire); })) return;
    std::unique_lock<std::mutex> lk(_m);
    _done_cv.wait(lk, [&] { return j.done.load(std::memory_order_acquire); });
}

void WorkerPool::_worker_loop() {
    for (;;) {
        spin_until([&] { return _queued.load(std::memory_order_acquire) > 0; });
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lk(_m);
            for (;;) {
                for (auto it = _queue.begin(); it != _queue.end();) {
                    Job& j = **it;
                    if (j.next.load(std::memory_order_acquire) >= j.elements) {
                        it = _queue.erase(it);
                        continue;
                    }
                    if (j.max_threads >= 0 && j.helpers.load(std::memory_order_relaxed) >= j.max_threads) {
                        ++it;
                        continue;
                    }
                    job = *it;
                    break;
                }
                _queued.store(static_cast<int>(_queue.size()), std::memory_order_release);
                if (job) break;
                if (_stop && _queue.empty()) return;
                _work_cv.wait(lk);
            }
            job->helpers.fetch_add(1, std::memory_order_relaxed);
        }
        _help(*job);
        job->helpers.fetch_sub(1, std::memory_order_relaxed);
        if (job->max_threads >= 0) {
            // A limited job has room again; the lock orders this after a
            // worker's look at the count, so the wake-up is not lost.
            { std::lock_guard<std::mutex> lk(_m); }
            _work_cv.notify_all();
        }
    }
}

}  // namespace zumro
