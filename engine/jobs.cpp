#include "engine/jobs.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace zumro {

namespace jobs_detail {

// One added task. A single task is a group of one element.
struct Job {
    std::function<void(int)> fn;
    int elements = 1;
    int batch = 1;  // elements claimed at once
    int max_threads = -1;
    int wanted = 0;                // workers that would each find a share
    std::atomic<int> next{0};      // next element index to claim
    std::atomic<int> finished{0};  // elements run to their end
    std::atomic<int> helpers{0};   // workers inside the job now
    std::atomic<bool> done{false};
};

}  // namespace jobs_detail

using jobs_detail::Job;

namespace {

// Idle workers and waiters spin this long before they block: the phases of
// one world step follow each other within microseconds, and a wake-up
// through the kernel costs more than a whole phase of a quiet world. Spinning
// threads pause and now and then yield, so they do not starve a busy core.
constexpr auto SPIN_TIME = std::chrono::microseconds(100);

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
        if ((n & 63) == 0) {
            if (std::chrono::steady_clock::now() - start > SPIN_TIME) return pred();
            std::this_thread::yield();
        }
    }
}

}  // namespace

bool WorkerPool::Task::is_done() const {
    return !_job || _job->done.load(std::memory_order_acquire);
}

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

int WorkerPool::_batch_for(int elements, int grain) const {
    // About four claims per thread: few enough that threads rarely meet on
    // the counter, enough that a late thread still finds work. Claims are
    // whole grains, so that a grain of neighbouring elements stays together.
    const int threads = get_worker_count() + 1;
    grain = std::max(1, grain);
    int grains = (elements + grain - 1) / grain;
    return grain * std::max(1, grains / (4 * threads));
}

void WorkerPool::_publish(const std::shared_ptr<Job>& j, bool high_priority, int wake_from) {
    int shares = (j->elements - j->next.load(std::memory_order_relaxed) + j->batch - 1) / j->batch;
    j->wanted = j->max_threads >= 0 ? std::min(shares, j->max_threads) : shares;
    bool wake = false;
    {
        std::lock_guard<std::mutex> lk(_m);
        // Jobs whose every element is claimed leave the queue here or when a
        // worker passes them, so waiters never need the lock.
        for (auto it = _queue.begin(); it != _queue.end();) {
            if ((*it)->next.load(std::memory_order_acquire) >= (*it)->elements)
                it = _queue.erase(it);
            else
                ++it;
        }
        if (high_priority)
            _queue.push_front(j);
        else
            _queue.push_back(j);
        _queued.store(static_cast<int>(_queue.size()), std::memory_order_seq_cst);
        // Each wake-up is a system call, and the woken thread needs tens of
        // microseconds before it runs (on a busy machine, milliseconds): the
        // adder pays for one at most, only for a job of `wake_from` shares or
        // more, and the first worker in wakes the others the job has shares
        // for (see _pick_locked). Workers still spinning take any job.
        wake = j->wanted >= wake_from && _sleeping > 0;
    }
    if (wake) _work_cv.notify_one();
}

WorkerPool::Task WorkerPool::add_group_task(std::function<void(int)> fn, int elements, int max_threads,
                                            bool high_priority, int grain) {
    auto j = std::make_shared<Job>();
    j->fn = std::move(fn);
    j->elements = elements < 0 ? 0 : elements;
    j->max_threads = max_threads;
    if (j->elements == 0) {
        j->done.store(true, std::memory_order_release);
        return Task(j);
    }
    j->batch = _batch_for(j->elements, grain);
    _publish(j, high_priority, 1);
    return Task(j);
}

void WorkerPool::run_group_task(const std::function<void(int)>& fn, int elements, int max_threads,
                                int grain) {
    if (elements <= 0) return;
    const int batch = _batch_for(elements, grain);
    if (elements <= batch || _threads.empty() || max_threads == 0) {
        for (int i = 0; i < elements; ++i) fn(i);
        return;
    }
    auto j = std::make_shared<Job>();
    j->fn = fn;
    j->elements = elements;
    j->max_threads = max_threads;
    j->batch = batch;
    j->next.store(batch, std::memory_order_relaxed);  // the first share is ours
    // Two shares left or fewer: this thread will have them done about when a
    // sleeping worker would start, so only workers still spinning help.
    _publish(j, true, 3);
    for (int i = 0; i < batch; ++i) j->fn(i);
    _finish(*j, batch);
    wait(Task(j));
}

void WorkerPool::_finish(Job& j, int count) {
    if (j.finished.fetch_add(count, std::memory_order_acq_rel) + count == j.elements) {
        j.done.store(true, std::memory_order_seq_cst);
        if (_done_waiters.load(std::memory_order_seq_cst) > 0) {
            { std::lock_guard<std::mutex> lk(_m); }
            _done_cv.notify_all();
        }
    }
}

void WorkerPool::_help(Job& j) {
    for (;;) {
        int first = j.next.fetch_add(j.batch, std::memory_order_acq_rel);
        if (first >= j.elements) return;
        int last = std::min(j.elements, first + j.batch);
        for (int i = first; i < last; ++i) j.fn(i);
        _finish(j, last - first);
    }
}

void WorkerPool::wait(const Task& task) {
    if (!task._job) return;
    Job& j = *task._job;
    _help(j);
    auto is_done = [&] { return j.done.load(std::memory_order_seq_cst); };
    if (spin_until(is_done)) return;
    std::unique_lock<std::mutex> lk(_m);
    _done_waiters.fetch_add(1, std::memory_order_seq_cst);
    _done_cv.wait(lk, is_done);
    _done_waiters.fetch_sub(1, std::memory_order_seq_cst);
}

std::shared_ptr<Job> WorkerPool::_pick_locked() {
    std::shared_ptr<Job> job;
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
    if (job) {
        int in = job->helpers.fetch_add(1, std::memory_order_relaxed) + 1;
        // Wake the workers this job still has shares for, less this one.
        int left = (job->elements - job->next.load(std::memory_order_relaxed) + job->batch - 1) / job->batch;
        int more = std::min({left - 1, job->wanted - in, _sleeping});
        for (int i = 0; i < more; ++i) _work_cv.notify_one();
    }
    return job;
}

void WorkerPool::_worker_loop() {
    for (;;) {
        std::shared_ptr<Job> job;
        // Spin first; take the lock only when there is something to take, and
        // only by try_lock, so that many idle workers never queue on it.
        spin_until([&] {
            if (_queued.load(std::memory_order_acquire) == 0) return false;
            std::unique_lock<std::mutex> lk(_m, std::try_to_lock);
            if (!lk.owns_lock()) return false;
            job = _pick_locked();
            return job != nullptr;
        });
        if (!job) {
            std::unique_lock<std::mutex> lk(_m);
            for (;;) {
                job = _pick_locked();
                if (job) break;
                // At the end, what no worker may take (a group closed to
                // workers) is left for the destructor, which runs it.
                if (_stop) return;
                ++_sleeping;
                _work_cv.wait(lk);
                --_sleeping;
            }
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
