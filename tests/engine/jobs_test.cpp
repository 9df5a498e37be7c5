#include "engine/jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

using zumro::Mutex;
using zumro::MutexLock;
using zumro::WorkerPool;

TEST(WorkerPool, GroupRunsEveryElementOnce) {
    for (int workers : {0, 1, 3, 8}) {
        WorkerPool pool(workers);
        EXPECT_EQ(pool.get_worker_count(), workers);
        for (int round = 0; round < 20; ++round) {
            std::vector<int> hits(257, 0);
            auto g = pool.add_group_task([&](int i) { ++hits[i]; }, 257, -1, round % 2 == 0);
            pool.wait(g);
            EXPECT_TRUE(g.is_done());
            ASSERT_EQ(std::count(hits.begin(), hits.end(), 1), 257) << workers;
        }
    }
}

TEST(WorkerPool, SingleTasksAndNestedWaits) {
    WorkerPool pool(2);
    std::atomic<int> sum{0};
    std::vector<WorkerPool::Task> tasks;
    for (int i = 1; i <= 50; ++i) tasks.push_back(pool.add_task([&sum, i] { sum += i; }));
    for (auto& t : tasks) pool.wait(t);
    EXPECT_EQ(sum.load(), 1275);

    // A task that waits for a group of its own takes part in it.
    int inner = 0;
    auto outer = pool.add_task([&] {
        std::vector<int> v(64, 1);
        auto g = pool.add_group_task([&](int i) { v[i] = 2; }, 64);
        pool.wait(g);
        for (int x : v) inner += x;
    });
    pool.wait(outer);
    EXPECT_EQ(inner, 128);

    WorkerPool::Task empty;
    pool.wait(empty);
    EXPECT_TRUE(empty.is_done());
    auto none = pool.add_group_task([](int) {}, 0);
    EXPECT_TRUE(none.is_done());
}

TEST(WorkerPool, PoolWithoutWorkersRunsOnTheWaiter) {
    std::thread::id ran;
    int later = 0;
    {
        WorkerPool pool(0);
        auto t = pool.add_task([&] { ran = std::this_thread::get_id(); });
        pool.add_task([&] { later = 1; });  // never waited: runs when the pool ends
        pool.wait(t);
        EXPECT_EQ(ran, std::this_thread::get_id());
        EXPECT_EQ(later, 0);
    }
    EXPECT_EQ(later, 1);
}

TEST(WorkerPool, EndsWithAGroupOnlyAWaiterMayTake) {
    // max_threads 0 lets no worker in; nobody waits, so the pool's end runs it.
    // Ended on a thread of its own, so that a pool that never ends fails here.
    auto ran = std::make_shared<std::atomic<int>>(0);
    auto ended = std::make_shared<std::promise<void>>();
    auto done = ended->get_future();
    std::thread([ran, ended] {
        {
            WorkerPool pool(2);
            pool.add_group_task([ran](int) { ++*ran; }, 3, 0);
        }
        ended->set_value();
    }).detach();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(ran->load(), 3);
}

TEST(WorkerPool, LimitsThreadsAndGuardsAppends) {
    WorkerPool pool(6);
    std::atomic<int> inside{0}, most{0};
    Mutex m;
    std::vector<int> list;
    auto g = pool.add_group_task(
        [&](int i) {
            int now = ++inside;
            int seen = most.load();
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            {
                MutexLock lock(m);
                list.push_back(i);
            }
            --inside;
        },
        400, 2);
    pool.wait(g);
    EXPECT_EQ(list.size(), 400u);
    EXPECT_LE(most.load(), 3);  // two workers and the waiter

    // Tasks added from several threads at once.
    std::atomic<int> count{0};
    std::vector<std::thread> adders;
    for (int a = 0; a < 4; ++a)
        adders.emplace_back([&] {
            for (int i = 0; i < 100; ++i) {
                auto t = pool.add_group_task([&](int) { ++count; }, 10);
                pool.wait(t);
            }
        });
    for (auto& t : adders) t.join();
    EXPECT_EQ(count.load(), 4000);
}

TEST(WorkerPool, ATaskAddedToSleepingWorkersRunsWithoutAWaiter) {
    // A task that nobody waits for (a world generated behind a loading
    // panel, polled with is_done) must wake a worker that went to sleep.
    WorkerPool pool(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // past the workers' spin
    std::atomic<bool> ran{false};
    auto t = pool.add_task([&] { ran = true; });
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!t.is_done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(t.is_done());
    EXPECT_TRUE(ran.load());
}

TEST(WorkerPool, RunGroupTaskRunsEveryElementOnceAndKeepsOneShareAtHome) {
    const auto here = std::this_thread::get_id();
    for (int workers : {0, 1, 3, 8})
        for (int grain : {1, 14}) {
            WorkerPool pool(workers);
            // Sleeping workers and spinning ones.
            for (int pause : {20, 0}) {
                std::this_thread::sleep_for(std::chrono::milliseconds(pause));
                for (int elements : {1, 5, 14, 15, 315}) {
                    std::vector<std::atomic<int>> hits(static_cast<size_t>(elements));
                    std::atomic<int> away{0};
                    pool.run_group_task(
                        [&](int i) {
                            ++hits[static_cast<size_t>(i)];
                            if (std::this_thread::get_id() != here) ++away;
                        },
                        elements, -1, grain);
                    for (int i = 0; i < elements; ++i)
                        ASSERT_EQ(hits[static_cast<size_t>(i)].load(), 1)
                            << workers << " workers, grain " << grain << ", element " << i << " of "
                            << elements;
                    // A group of one grain never leaves the calling thread.
                    if (elements <= grain) {
                        EXPECT_EQ(away.load(), 0) << workers << " " << grain << " " << elements;
                    }
                }
            }
        }
}
