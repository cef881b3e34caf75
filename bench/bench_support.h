// What the scaling benchmarks share: the thread counts they measure, medians of their runs,
// the machine's load beside the figures, and a program of the build run as a child process
// with its peak memory.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "device/thread_pool.h"

namespace bench {

// 1, 2, 4 and every core this process may use (those above it left out, unless it is fewer
// than 4: then up to 4 all the same, the figures say it).
inline std::vector<int> scalingThreads() {
  const int all = device::usableCores();
  std::vector<int> counts = {1, 2, 4};
  if (all > 4) counts.push_back(all);
  return counts;
}

// The record counts on the command line, or 100,000, 1,000,000 and 10,000,000.
inline std::vector<long> recordCounts(int argc, char** argv) {
  std::vector<long> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
  if (sizes.empty()) sizes = {100000, 1000000, 10000000};
  return sizes;
}

inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double best(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// "cores N, load a b c" for the head of a table of figures.
inline std::string machineLine() {
  double load[3] = {0, 0, 0};
  if (::getloadavg(load, 3) != 3) load[0] = load[1] = load[2] = -1;
  char text[128];
  std::snprintf(text, sizeof text, "cores usable %d, load average %.1f %.1f %.1f", device::usableCores(),
                load[0], load[1], load[2]);
  return text;
}

// The folder of this benchmark's program: the build's bin/, where the programs are.
inline std::filesystem::path binFolder() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

struct ChildRun {
  int status = -1;          // its exit status; -1 when it did not end by itself
  double seconds = 0;
  long peakKilobytes = 0;   // its largest resident size (and of any child it waited for)
};

// `program` run in `folder` with the environment variables `settings` ("NAME=value") added.
inline ChildRun runChild(const std::string& program, const std::filesystem::path& folder,
                         const std::vector<std::string>& settings) {
  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) return run;
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    for (const std::string& setting : settings) ::putenv(const_cast<char*>(setting.c_str()));
    std::freopen("/dev/null", "w", stderr);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (::wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakKilobytes = usage.ru_maxrss;
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

// "QV3.ini" for the programs' runs: no data folder, the VGA mode.
inline constexpr const char* kConfiguration =
    "\r\n12\r\n15\r\n1\r\n0\r\n7\r\n14\r\n1\r\n15\r\n4\r\n0\r\n0\r\nLPT1:\r\nPRINTER:2,1\r\n";

}  // namespace bench
