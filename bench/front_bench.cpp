// The extraction of a plot: collectGroups (when grouped) and writeSwapFile over a table of
// 1,000,000 records of three numeric fields and a character field, as runPlot does before it
// starts the plot program. Prints the seconds of each run, ungrouped and grouped on the
// character field (ten groups).
//
//   front_bench [RECORDS] [RUNS]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/large_table.h"
#include "device/device.h"
#include "front/front_state.h"
#include "front/swap_file.h"
#include "toolkit/dbf_header.h"

namespace {

double extractSeconds(const std::string& table, int groupField, std::uintmax_t& swapBytes) {
  auto dev = device::Device::headless("");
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

}  // namespace

int main(int argc, char** argv) {
  const long records = argc > 1 ? std::atol(argv[1]) : 1000000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  const std::filesystem::path folder = bench::makeBenchFolder("gyro-front-bench");
  if (folder.empty()) return 1;
  std::filesystem::current_path(folder);   // the swap file is written in the current folder
  const std::string table = "BENCH.DBF";
  std::string error;
  if (!bench::writeLargeTable(table, records, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  std::printf("extraction of %ld records (three N fields, one C field), %d runs each\n", records, runs);
  for (const auto& [label, group] : {std::pair{"ungrouped", 0}, std::pair{"grouped  ", 4}}) {
    std::vector<double> seconds;
    std::uintmax_t bytes = 0;
    for (int i = 0; i < runs; ++i) seconds.push_back(extractSeconds(table, group, bytes));
    std::sort(seconds.begin(), seconds.end());
    std::printf("%s best %.3f s  median %.3f s  (%.0f records/s, swap file %.1f MB)\n", label,
                seconds.front(), seconds[seconds.size() / 2], static_cast<double>(records) / seconds.front(),
                static_cast<double>(bytes) / 1e6);
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(folder);
  return 0;
}
