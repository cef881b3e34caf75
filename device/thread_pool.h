// The worker threads of one program run: made once (by the Device, on first use), asleep
// between jobs, woken for each job and joined at the end. A job is a count of tasks; the
// caller works on it too and returns when every task has run. With one thread there are no
// workers at all and the caller runs the tasks itself, in order: the single-thread path is
// the same code.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace device {

// The most threads a pool is made with, whatever is asked for.
inline constexpr int kMostThreads = 256;
// Fewer items than this (points to draw, records to read) are not worth a thread of their
// own: waking one costs about what that many take.
inline constexpr std::size_t kDefaultGrain = 16384;

// How many threads a run uses: QV3_THREADS when it is a whole number from 1 (held at
// kMostThreads), else the cores this process may run on.
int threadsFromEnvironment();
// The cores this process may run on (its CPU affinity), at least 1.
int usableCores();

class ThreadPool {
 public:
  // `threads` is held to 1 .. kMostThreads; threads - 1 workers start. `grain`: the fewest
  // items worth a share of their own (tests make it small to cut tiny jobs into shares).
  explicit ThreadPool(int threads, std::size_t grain = kDefaultGrain);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  int threads() const { return threads_; }
  std::size_t grain() const { return grain_; }
  // How many shares `items` items are cut into: one per thread while each gets a grain.
  int sharesFor(std::size_t items) const;

  // Runs task(0) .. task(count - 1) and returns when all have finished. Tasks run on any
  // thread in any order, at once; each must touch only what no other task of the job touches.
  // The first exception a task throws is thrown here once the job is over (the tasks not yet
  // started are skipped). A job started from inside a task runs on the calling thread alone.
  void run(int count, const std::function<void(int)>& task);
  // Items 0 .. items - 1 cut into sharesFor(items) runs of consecutive items, in order:
  // task(share, first, last) for each, through run().
  void forEachShare(std::size_t items, const std::function<void(int, std::size_t, std::size_t)>& task);

 private:
  void workerLoop();
  void work();   // takes tasks of the current job until none is left

  int threads_ = 1;
  std::size_t grain_ = kDefaultGrain;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;       // workers: a job was posted, or the pool is closing
  std::condition_variable finished_;   // the caller: the last task of the job has ended
  // The current job; set by run() under the mutex, read by the workers under it.
  const std::function<void(int)>* task_ = nullptr;
  int count_ = 0;
  int next_ = 0;            // the next task to hand out
  int running_ = 0;         // tasks handed out and not yet ended
  std::uint64_t job_ = 0;   // bumped for every job, so a worker wakes once per job
  bool closing_ = false;
  std::exception_ptr failure_;
};

}  // namespace device
