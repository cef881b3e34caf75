// The worker threads: every task runs once whatever the thread count, one thread runs them in
// order on the caller, a failure reaches the caller, a job inside a task stays on its thread,
// shares cover the items in order, and QV3_THREADS.
#include "device/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scoped_env.h"

namespace device {
namespace {

// Drives ThreadPool through run, sharesFor and forEachShare, and reads its thread count from the
// environment. Each pool is built inside the test that uses it, so no state passes between tests.
// Tasks report back through captured locals that are read after run or forEachShare returns, so
// the checks depend on those calls waiting for their tasks.
TEST(ThreadPool, EveryTaskRunsOnceForAnyThreadCount) {
  for (int threads : {1, 2, 3, 7}) {
    ThreadPool pool(threads);
    EXPECT_EQ(pool.threads(), threads);
    for (int count : {0, 1, 2, 5, 100}) {
      for (int job = 0; job < 3; ++job) {   // the same pool, job after job
        // Atomic because tasks of one job may run on different threads. With a count of 0 the
        // vector is empty, so no task may be called.
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
        pool.run(count, [&](int i) { runs[static_cast<std::size_t>(i)]++; });
        for (int i = 0; i < count; ++i)
          ASSERT_EQ(runs[static_cast<std::size_t>(i)].load(), 1) << threads << " threads, task " << i << " of " << count;
      }
    }
  }
}

TEST(ThreadPool, OneThreadRunsTheTasksInOrderOnTheCaller) {
  ThreadPool pool(1);
  // Plain, unlocked locals suffice here because a pool of one thread runs everything on the
  // caller.
  std::vector<int> order;
  const std::thread::id caller = std::this_thread::get_id();
  bool elsewhere = false;
  pool.run(6, [&](int i) {
    order.push_back(i);
    elsewhere = elsewhere || std::this_thread::get_id() != caller;
  });
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_FALSE(elsewhere);
}

TEST(ThreadPool, AFailingTaskReachesTheCallerAndThePoolGoesOn) {
  for (int threads : {1, 4}) {
    ThreadPool pool(threads);
    EXPECT_THROW(pool.run(50, [](int i) {
      if (i == 7) throw std::runtime_error("task 7");
    }),
                 std::runtime_error)
        << threads << " threads";
    // Reuses the pool that has just thrown: exactly 20 runs means the failed job left neither an
    // error nor tasks behind.
    std::atomic<int> runs = 0;
    pool.run(20, [&](int) { runs++; });
    EXPECT_EQ(runs.load(), 20) << threads << " threads";
  }
}

TEST(ThreadPool, AJobInsideATaskRunsOnThatTaskThread) {
  ThreadPool pool(4);
  std::vector<std::atomic<int>> runs(40);
  pool.run(4, [&](int outer) {
    const std::thread::id mine = std::this_thread::get_id();
    // The index outer * 10 + inner gives each pair its own counter: 3 and 9 lead to 39, the last
    // of 40.
    pool.run(10, [&](int inner) {
      EXPECT_EQ(std::this_thread::get_id(), mine);
      runs[static_cast<std::size_t>(outer * 10 + inner)]++;
    });
  });
  for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
}

TEST(ThreadPool, SharesCoverTheItemsInOrder) {
  struct Case {
    int threads;
    std::size_t grain, items;
    int shares;
  };
  // The expected shares are items / grain rounded down, held between 1 and the thread count: 25 /
  // 10 gives 2, 9 / 10 is raised to 1, 1000 / 10 is cut to 4.
  const Case cases[] = {
      {1, 10, 1000, 1}, {4, 10, 1000, 4}, {4, 10, 25, 2}, {4, 10, 9, 1}, {4, 10, 0, 1}, {7, 1, 3, 3}, {7, 1, 1000, 7},
  };
  for (const Case& c : cases) {
    ThreadPool pool(c.threads, c.grain);
    // Must stop the test on a mismatch, since ranges is sized from the expected count and indexed
    // by share.
    ASSERT_EQ(pool.sharesFor(c.items), c.shares) << c.threads << " threads, grain " << c.grain << ", " << c.items;
    std::vector<std::pair<std::size_t, std::size_t>> ranges(static_cast<std::size_t>(c.shares));
    pool.forEachShare(c.items, [&](int share, std::size_t first, std::size_t last) {
      ranges[static_cast<std::size_t>(share)] = {first, last};
    });
    std::size_t next = 0;
    for (const auto& [first, last] : ranges) {
      // Starting where the previous share ended rules out gaps and overlaps; the check after the
      // loop rules out a missing tail.
      EXPECT_EQ(first, next) << c.items << " items";
      EXPECT_GE(last, first);
      next = last;
    }
    EXPECT_EQ(next, c.items);
  }
}

TEST(ThreadPool, ThreadsFromTheEnvironment) {
  const int cores = usableCores();
  ASSERT_GE(cores, 1);
  struct Case {
    std::optional<std::string> value;
    int threads;
  };
  // Numbers above the limit, even ones too long for 64 bits, are cut to kMostThreads; zero,
  // negatives and text that is not purely digits fall back to the cores.
  const Case cases[] = {
      {"1", 1},     {"7", 7},        {"256", 256}, {"300", kMostThreads}, {"99999999999999999999", kMostThreads},
      {"0", cores}, {"-3", cores},   {"", cores},  {"four", cores},       {"4x", cores},
      {" 4", cores}, {std::nullopt, cores},
  };
  for (const Case& c : cases) {
    gyro_test::ScopedEnv env("QV3_THREADS", c.value);
    // The minimum matters for the fallback rows on a machine with more than kMostThreads cores.
    EXPECT_EQ(threadsFromEnvironment(), std::min(c.threads, kMostThreads)) << "QV3_THREADS=" << c.value.value_or("(unset)");
  }
}

}  // namespace
}  // namespace device
