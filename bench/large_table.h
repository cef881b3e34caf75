// The table the benchmarks measure: `records` records of three numeric fields (X, Y, Z) and
// a character field (LABEL, ten distinct values), written with toolkit::DbfWriter.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "toolkit/dbf_writer.h"

namespace bench {

// A new folder under the system's temporary folder, named from `stem`; empty (after a line on
// standard error) when it cannot be made.
inline std::filesystem::path makeBenchFolder(const char* stem) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return {};
  }
  return pattern;
}

inline bool writeLargeTable(const std::string& path, long records, std::string* error) {
  toolkit::DbfWriter writer({{"X", 'N', 10, 3}, {"Y", 'N', 10, 3}, {"Z", 'N', 10, 3}, {"LABEL", 'C', 12, 0}});
  char x[16], y[16], z[16], label[16];
  for (long r = 1; r <= records; ++r) {
    std::snprintf(x, sizeof x, "%.3f", static_cast<double>(r % 1000) / 7.0);
    std::snprintf(y, sizeof y, "%.3f", -static_cast<double>(r % 977) * 1.5);
    std::snprintf(z, sizeof z, "%ld", r % 100000);
    std::snprintf(label, sizeof label, "group%ld", r % 10);
    writer.addRecord({x, y, z, label});
  }
  return writer.save(path, error);
}

}  // namespace bench
