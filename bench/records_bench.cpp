// Reading a large table: writes 1,000,000 records of three numeric fields and a character
// field to a temporary folder, then times readRecord + fieldText + numericValue over all of
// them, as the front program does when it extracts a plot. Prints records per second.
//
//   records_bench [RECORDS]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/large_table.h"
#include "device/device.h"
#include "front/front_state.h"
#include "toolkit/dbf_records.h"
#include "toolkit/dbf_header.h"
#include "toolkit/numbers.h"

int main(int argc, char** argv) {
  const long records = argc > 1 ? std::atol(argv[1]) : 1000000;
  const std::filesystem::path folder = bench::makeBenchFolder("gyro-bench");
  if (folder.empty()) return 1;
  const std::string table = (folder / "BENCH.DBF").string();

  std::string error;
  if (!bench::writeLargeTable(table, records, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  auto dev = device::Device::headless("");
  front::FrontContext f(*dev);
  f.tk.databasePath = table;

  const auto start = std::chrono::steady_clock::now();
  toolkit::openDatabase(f.tk);
  if (f.tk.databaseOpen != 1) {
    std::fprintf(stderr, "the table did not open\n");
    return 1;
  }
  std::string text;
  bool deleted = false;
  double sum = 0;
  std::size_t labelBytes = 0;
  long read = 0;
  for (std::int32_t r = 1; toolkit::readRecord(f.tk, r, text, deleted); ++r) {
    for (int i = 1; i <= 3; ++i) sum += toolkit::numericValue(toolkit::fieldText(f.tk, text, i));
    labelBytes += toolkit::fieldText(f.tk, text, 4).size();
    ++read;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  toolkit::closeDatabase(f.tk);

  std::printf("records read: %ld (checksum %.3f, %zu label bytes)\n", read, sum, labelBytes);
  std::printf("total: %.3f s, %.0f records per second\n", seconds, static_cast<double>(read) / seconds);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return read == records ? 0 : 1;
}
