// Tables for tests: the real dBASE tables made by other programs (read where they lie, never
// copied), and small tables written on the spot with toolkit::DbfWriter.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/dbf_writer.h"

namespace gyro_test {

// The folder of real tables (GYRO_SHARED_DBF_DIR).
inline std::filesystem::path sharedDbfFolder() { return GYRO_SHARED_DBF_DIR; }
inline bool sharedDbfPresent() { return std::filesystem::is_directory(sharedDbfFolder()); }

// A table of `count` records over one character field of `width`, record r holding the
// number r left-aligned, every record live.
inline toolkit::DbfWriter numberedTable(int count, int width = 8, toolkit::DbfLayout layout = {}) {
  toolkit::DbfWriter writer({{"ROW", 'C', width, 0}}, layout);
  for (int r = 1; r <= count; ++r) writer.addRecord({std::to_string(r)});
  return writer;
}

}  // namespace gyro_test

// Skips the test, saying why, when the real tables are not beside the project.
#define GYRO_REQUIRE_SHARED_DBF()                                                          \
  do {                                                                                     \
    if (!gyro_test::sharedDbfPresent())                                                    \
      GTEST_SKIP() << "real dBASE tables not found in " << gyro_test::sharedDbfFolder(); \
  } while (false)
