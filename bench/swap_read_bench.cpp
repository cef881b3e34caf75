// The plot program's reading of the swap file (loadSwapFile: the file a piece at a time, its
// records parsed in slices) for swap files of 100,000, 1,000,000 and 10,000,000 records as the
// front program writes them (ten groups), on 1, 2, 4 and all threads: a scaling table of the
// median and best seconds of several runs, beside one run of the reading of the whole text
// (readSwapFile after reading the file whole) at each size.
//
//   swap_read_bench [RECORDS ...]      (default 100000 1000000 10000000)
//
// The swap files go to a temporary folder, removed at the end.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/large_table.h"
#include "device/files.h"
#include "front/swap_file.h"
#include "plot/swap_reader.h"
#include "toolkit/numbers.h"

namespace {

// A swap file of `records` records: ten group labels, values like the large table's.
bool writeSwapFile(const std::string& path, long records) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  std::string text = "X\r\nY\r\nZ\r\nLABEL\r\n 10 \r\n";
  for (int g = 0; g < 10; ++g) text += "GROUP" + std::to_string(g) + "\r\n";
  text += "BENCH.DBF\r\n" + toolkit::formatSuiteNumberDouble(static_cast<double>(records)) + "\r\n";
  bool ok = true;
  for (long r = 1; r <= records && ok; ++r) {
    front::appendSwapDataLine(text, static_cast<float>(r % 1000) / 7.0f, -static_cast<float>(r % 977) * 1.5f,
                              static_cast<float>(r % 100000), static_cast<int>(1 + r % 10), static_cast<std::int32_t>(r));
    text += "\r\n";
    if (text.size() >= (1 << 20) || r == records) {
      ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
      text.clear();
    }
  }
  return std::fclose(out) == 0 && ok;
}

double seconds(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double readInPieces(const std::string& name, int threads, long records) {
  device::ThreadPool pool(threads);
  plot::PlotState st;
  const auto start = std::chrono::steady_clock::now();
  if (!plot::loadSwapFile(st, name, pool) || st.pointCount != records) {
    std::fprintf(stderr, "the swap file did not read\n");
    std::exit(1);
  }
  return seconds(start);
}

double readWhole(const std::string& name, long records) {
  plot::PlotState st;
  const auto start = std::chrono::steady_clock::now();
  std::string text;
  if (!device::files::readWholeFile(name, text)) std::exit(1);
  plot::readSwapFile(st, std::move(text));
  if (st.pointCount != records) std::exit(1);
  return seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<long> sizes = bench::recordCounts(argc, argv);
  const std::filesystem::path folder = bench::makeBenchFolder("gyro-swap-bench");
  if (folder.empty()) return 1;
  const std::string name = (folder / "QVSWAP.ACE").string();

  std::printf("swap file -> points, seconds: median (best) of the runs; %s\n", bench::machineLine().c_str());
  std::printf("%10s %8s %22s %10s\n", "records", "threads", "in pieces", "file MB");
  for (const long records : sizes) {
    if (!writeSwapFile(name, records)) {
      std::fprintf(stderr, "cannot write %s\n", name.c_str());
      return 1;
    }
    const double megabytes = static_cast<double>(std::filesystem::file_size(name)) / 1e6;
    const int runs = records >= 10000000 ? 3 : 7;
    for (const int threads : bench::scalingThreads()) {
      std::vector<double> times;
      for (int i = 0; i < runs; ++i) times.push_back(readInPieces(name, threads, records));
      std::printf("%10ld %8d %12.3f (%6.3f) %10.1f\n", records, threads, bench::median(times), bench::best(times),
                  megabytes);
      std::fflush(stdout);
    }
    std::printf("%10ld %8s %12.3f  the whole text at once, one thread (one run)\n", records, "", readWhole(name, records));
  }
  std::filesystem::remove_all(folder);
  return 0;
}
