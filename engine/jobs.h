// A persistent worker pool: single tasks, group tasks and waits.
//
// The pool starts its worker threads once, in the constructor, and keeps them
// until it is destroyed; adding a task never creates a thread. A group task
// calls one function for each element index 0 .. elements-1, spread over the
// workers; whoever waits for a task takes part in it, so a pool of 0 workers
// still runs everything (on the waiting thread), and waiting never idles a
// core that could do the work.
//
//   zumro::WorkerPool pool(4);                      // four worker threads
//   auto t = pool.add_task([&] { load(); });
//   auto g = pool.add_group_task([&](int i) { work(i); }, 100, -1, true);
//   pool.wait(g);                                   // helps with the group
//   pool.wait(t);                                   // runs t here if no worker took it yet
//
// Threading contract:
// - add_task, add_group_task, run_group_task, wait and Task::is_done may be
//   called from any thread, tasks of the same pool included (a task that waits for another
//   helps with it, so this cannot deadlock on a busy pool).
// - A task's function runs exactly once per element, on a worker or on a
//   waiting thread; the order of elements is not defined. Whatever a task
//   wrote is visible to the thread that returns from wait().
// - The destructor runs every queued task to its end and then joins the
//   workers; call it from the thread that owns the pool, never from a task.
// - Task functions must not throw.
//
// Errors: a worker thread the system refuses to start is simply missing
// (get_worker_count() tells how many run); nothing here throws.
//
// Mutex is a plain lock for data that several tasks append to; lock it with
// MutexLock (std::lock_guard).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zumro {

class Mutex {
public:
    void lock() { _m.lock(); }
    void unlock() { _m.unlock(); }
    bool try_lock() { return _m.try_lock(); }

private:
    std::mutex _m;
};

using MutexLock = std::lock_guard<Mutex>;

namespace jobs_detail {
struct Job;
}

class WorkerPool {
public:
    // A handle to one added task; empty handles count as done.
    class Task {
    public:
        Task() = default;
        bool is_done() const;
        bool is_empty() const { return !_job; }

    private:
        friend class WorkerPool;
        explicit Task(std::shared_ptr<jobs_detail::Job> j) : _job(std::move(j)) {}
        std::shared_ptr<jobs_detail::Job> _job;
    };

    // workers < 0 takes one per hardware thread less one (the caller is the last).
    explicit WorkerPool(int workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int get_worker_count() const { return static_cast<int>(_threads.size()); }

    // high_priority puts the task before every queued task.
    Task add_task(std::function<void()> fn, bool high_priority = false);
    // fn(i) for i in 0 .. elements-1. max_threads limits how many workers take
    // part at once (-1: all of them); a waiting thread always may. A thread
    // claims a whole number of `grain`s at a time (consecutive elements), so
    // work too small to share wakes few workers; give cheap elements a larger
    // grain. Sleeping workers wake one another: the adder wakes at most one.
    Task add_group_task(std::function<void(int)> fn, int elements, int max_threads = -1,
                        bool high_priority = false, int grain = 1);
    // Returns when the task is done; takes part in it meanwhile.
    void wait(const Task& task);
    // add_group_task() and wait() in one call, for a caller that waits at
    // once: the calling thread takes the first share itself before any worker
    // may, so a group of one share runs here without touching the queue, a
    // group of up to three shares wakes no sleeping worker (workers still
    // spinning may help), and a worker is only ever waited for while it runs
    // a share it took.
    void run_group_task(const std::function<void(int)>& fn, int elements, int max_threads = -1,
                        int grain = 1);

    static int hardware_threads();

private:
    void _worker_loop();
    // Picks the first queued job this worker may help with; called with _m held.
    std::shared_ptr<jobs_detail::Job> _pick_locked();
    // Claims and runs work of job j on this thread; returns when none is left to claim.
    void _help(jobs_detail::Job& j);
    void _finish(jobs_detail::Job& j, int count);
    // Queues j and wakes a first worker when none is looking for work.
    void _publish(const std::shared_ptr<jobs_detail::Job>& j, bool high_priority, int wake_from);
    int _batch_for(int elements, int grain) const;

    std::mutex _m;
    std::condition_variable _work_cv;
    std::condition_variable _done_cv;
    std::deque<std::shared_ptr<jobs_detail::Job>> _queue;  // under _m
    std::atomic<int> _queued{0};        // jobs in _queue; lets idle workers spin without the lock
    int _sleeping = 0;                  // workers blocked on _work_cv, under _m
    std::atomic<int> _done_waiters{0};  // threads blocked on _done_cv
    bool _stop = false;                 // under _m
    std::vector<std::thread> _threads;
};

}  // namespace zumro
