// The worker threads: the job hand-out, the sleep between jobs, QV3_THREADS.
#include "device/thread_pool.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

namespace device {
namespace {

// Set while this thread runs a task, so that a job started from inside one stays on it.
thread_local bool insideTask = false;

}  // namespace

// Held at 1 or more: when the affinity call fails, hardware_concurrency stands in, and that may
// return 0 for unknown.
int usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
  return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

int threadsFromEnvironment() {
  if (const char* text = std::getenv("QV3_THREADS"); text != nullptr) {
    const std::string_view value(text);
    long threads = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), threads);
    // The whole text must be a number: "8x", "0" and an empty value fall through to the core
    // count, while "300" gives 256.
    if (error == std::errc{} && end == value.data() + value.size() && threads >= 1)
      return static_cast<int>(std::min<long>(threads, kMostThreads));
    // A positive number too large for a long gets the ceiling; a negative one goes by the cores.
    if (error == std::errc::result_out_of_range && !value.empty() && value[0] != '-') return kMostThreads;
  }
  return std::min(usableCores(), kMostThreads);
}

ThreadPool::ThreadPool(int threads, std::size_t grain)
    : threads_(std::clamp(threads, 1, kMostThreads)), grain_(std::max<std::size_t>(grain, 1)) {
  workers_.reserve(static_cast<std::size_t>(threads_ - 1));
  // Started in the body, once the mutex and conditions exist, since a worker locks the mutex at
  // once.
  for (int i = 1; i < threads_; ++i) workers_.emplace_back([this] { workerLoop(); });
}

ThreadPool::~ThreadPool() {
  {
    // Set under the mutex so that a worker between testing its condition and falling asleep cannot
    // miss it.
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

// With the default grain and 4 threads, 40000 items give 2 shares, 100000 give 4, and 10000, whose
// quotient is 0, still give 1.
int ThreadPool::sharesFor(std::size_t items) const {
  return static_cast<int>(std::max<std::size_t>(1, std::min(static_cast<std::size_t>(threads_), items / grain_)));
}

void ThreadPool::run(int count, const std::function<void(int)>& task) {
  if (count <= 0) return;
  if (workers_.empty() || count == 1 || insideTask) {
    for (int i = 0; i < count; ++i) task(i);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    task_ = &task;
    count_ = count;
    next_ = 0;
    running_ = 0;
    failure_ = nullptr;
    ++job_;
  }
  wake_.notify_all();
  work();
  std::exception_ptr failure;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Waiting for running_ to reach 0 keeps the caller's task alive while a worker uses it;
    // clearing task_ then leaves a late waker nothing to take.
    finished_.wait(lock, [this] { return next_ >= count_ && running_ == 0; });
    task_ = nullptr;
    failure = failure_;
    failure_ = nullptr;
  }
  if (failure) std::rethrow_exception(failure);
}

void ThreadPool::forEachShare(std::size_t items, const std::function<void(int, std::size_t, std::size_t)>& task) {
  const std::size_t shares = static_cast<std::size_t>(sharesFor(items));
  run(static_cast<int>(shares), [&](int share) {
    const std::size_t s = static_cast<std::size_t>(share);
    // Neighbours share one formula for their common bound, so nothing is missed or done twice: 10
    // items in 3 shares give 0-3, 3-6 and 6-10, ends excluded.
    task(share, items * s / shares, items * (s + 1) / shares);
  });
}

void ThreadPool::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (task_ != nullptr && next_ < count_) {
    const int index = next_++;
    ++running_;
    const std::function<void(int)>& task = *task_;
    // Released while the task runs, so that other threads can take the next index.
    lock.unlock();
    std::exception_ptr failure;
    insideTask = true;
    try {
      task(index);
    } catch (...) {
      failure = std::current_exception();
    }
    insideTask = false;
    lock.lock();
    --running_;
    if (failure) {
      if (!failure_) failure_ = failure;
      next_ = count_;   // the tasks not yet started are skipped
    }
    if (next_ >= count_ && running_ == 0) finished_.notify_all();
  }
}

void ThreadPool::workerLoop() {
  std::uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return closing_ || job_ != seen; });
      if (closing_) return;
      seen = job_;
    }
    work();
  }
}

}  // namespace device
