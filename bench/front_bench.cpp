// The extraction of a plot over large tables, as runPlot does before it starts the plot
// program (extractPlotData: the table read, the groups collected, the swap file written),
// ungrouped and grouped on the character field (ten groups), on 1, 2, 4 and all threads:
// a scaling table of the median and best seconds of several runs. Then, for the largest
// table, the front program itself (QV3GYRO, headless, plotting the table grouped, with a
// stand-in for the plot program) and the plot program on that swap file (QV3PLOTS, reading it
// and drawing the first picture, on 1, 4 and all threads), each with its peak memory.
//
//   front_bench [RECORDS ...]      (default 100000 1000000 10000000)
//
// The tables and swap files go to a temporary folder, removed at the end.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/large_table.h"
#include "device/device.h"
#include "device/thread_pool.h"
#include "front/front_state.h"
#include "front/swap_file.h"
#include "toolkit/dbf_header.h"

namespace {

double extractSeconds(const std::string& table, int threads, int groupField, std::uintmax_t& swapBytes) {
  auto dev = device::Device::headless("");
  dev->setThreads(threads);
  front::FrontContext f(*dev);
  const auto start = std::chrono::steady_clock::now();
  f.tk.databasePath = table;
  toolkit::openDatabase(f.tk);
  if (f.tk.databaseOpen != 1) {
    std::fprintf(stderr, "the table did not open\n");
    std::exit(1);
  }
  toolkit::computeFieldOffsets(f.tk);
  f.st.selectedFields = {0, 1, 2, 3};
  f.st.selectedCount = 3;
  f.st.groupField = groupField;
  if (!front::extractPlotData(f)) {
    std::fprintf(stderr, "the extraction stopped\n");
    std::exit(1);
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  swapBytes = std::filesystem::file_size(front::kSwapFileName);
  return took.count();
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The programs on the table of the current folder: QV3GYRO plotting it grouped (a stand-in
// that ends at once takes the place of the plot program), then QV3PLOTS on its swap file.
void measurePrograms(const std::filesystem::path& folder, long records) {
  const std::filesystem::path bin = bench::binFolder();
  writeFile(folder / "QV3.ini", bench::kConfiguration);
  std::filesystem::copy_file("/bin/true", folder / "QV3PLOTS", std::filesystem::copy_options::overwrite_existing);
  writeFile(folder / "front.keys",
            "\"S\"\nDown Down Down Enter\n\"A\"\n\"1,2,3\" Enter\n\"4\" Enter\n\"Q\"\n");
  std::printf("\nthe programs at %ld records (headless; threads: every core)\n", records);
  const bench::ChildRun front =
      bench::runChild((bin / "QV3GYRO").string(), folder, {"QV3_DISPLAY=headless", "QV3_KEYS=front.keys"});
  std::printf("  QV3GYRO  open, plot grouped, quit     %6.2f s  peak %6.1f MB  (status %d)\n", front.seconds,
              static_cast<double>(front.peakKilobytes) / 1024, front.status);
  std::filesystem::remove(folder / "QV3PLOTS");
  writeFile(folder / "plot.keys", "\"E\"\n");
  std::vector<int> threads = {1, 4};
  if (device::usableCores() != 1 && device::usableCores() != 4) threads.push_back(device::usableCores());
  for (const int count : threads) {
    const std::string setting = "QV3_THREADS=" + std::to_string(count);
    const bench::ChildRun plot = bench::runChild((bin / "QV3PLOTS").string(), folder,
                                                 {"QV3_DISPLAY=headless", "QV3_KEYS=plot.keys", setting});
    std::printf("  QV3PLOTS read the swap file, draw, exit  %6.2f s  peak %6.1f MB  (status %d; threads %d)\n",
                plot.seconds, static_cast<double>(plot.peakKilobytes) / 1024, plot.status, count);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<long> sizes = bench::recordCounts(argc, argv);
  const std::filesystem::path folder = bench::makeBenchFolder("gyro-front-bench");
  if (folder.empty()) return 1;
  std::filesystem::current_path(folder);   // the swap file is written in the current folder
  const std::string table = "BENCH.DBF";

  std::printf("extraction (table -> swap file), seconds: median (best) of the runs; %s\n",
              bench::machineLine().c_str());
  std::printf("%10s %8s %22s %22s %10s\n", "records", "threads", "ungrouped", "grouped", "swap MB");
  for (const long records : sizes) {
    std::string error;
    if (!bench::writeLargeTable(table, records, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    const int runs = records >= 10000000 ? 3 : 5;
    for (const int threads : bench::scalingThreads()) {
      std::vector<double> ungrouped, grouped;
      std::uintmax_t bytes = 0;
      for (int i = 0; i < runs; ++i) {
        ungrouped.push_back(extractSeconds(table, threads, 0, bytes));
        grouped.push_back(extractSeconds(table, threads, 4, bytes));
      }
      std::printf("%10ld %8d %12.3f (%6.3f) %12.3f (%6.3f) %10.1f\n", records, threads, bench::median(ungrouped),
                  bench::best(ungrouped), bench::median(grouped), bench::best(grouped),
                  static_cast<double>(bytes) / 1e6);
      std::fflush(stdout);
    }
    std::printf("%10s table %.1f MB\n", "", static_cast<double>(std::filesystem::file_size(table)) / 1e6);
  }
  measurePrograms(folder, sizes.back());
  std::filesystem::current_path("/");
  std::filesystem::remove_all(folder);
  return 0;
}
