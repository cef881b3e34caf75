// What the front program's tests share: a temporary folder to run in, a headless device with
// a key script, a fresh FrontContext, and tables written on the spot and opened; for runs of
// the built programs, a "QV3.ini" and the check that the plot program is there.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/device.h"
#include "front/front_state.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "toolkit/dbf_header.h"
#include "toolkit/dbf_writer.h"

namespace front_test {

// "QV3.ini" for runs of the programs: no data folder, the VGA mode, white on blue.
inline constexpr const char* kVgaConfiguration =
    "\r\n12\r\n15\r\n1\r\n0\r\n7\r\n14\r\n1\r\n15\r\n4\r\n0\r\n0\r\nLPT1:\r\nPRINTER:2,1\r\n";

inline bool plotProgramBuilt() { return std::filesystem::exists(std::filesystem::path(GYRO_BIN_DIR) / "QV3PLOTS"); }

class FrontFixture {
 public:
  explicit FrontFixture(const std::string& script = "")
      : dev(device::Device::headless(script)), f(std::make_unique<front::FrontContext>(*dev)) {}

  // A fresh device and context with another key script (the folder stays).
  void restart(const std::string& script) {
    f.reset();
    dev = device::Device::headless(script);
    f = std::make_unique<front::FrontContext>(*dev);
  }

  // Writes the table under `name` in the folder and opens it as the database in use.
  void openTable(const toolkit::DbfWriter& table, const std::string& name = "T.DBF") {
    std::string error;
    ASSERT_TRUE(table.save((folder.path() / name).string(), &error)) << error;
    f->tk.databasePath = name;
    toolkit::openDatabase(f->tk);
    ASSERT_EQ(f->tk.databaseOpen, 1) << name;
    toolkit::computeFieldOffsets(f->tk);
  }

  // The lines of a text file of the folder, split at CR LF; the last one ends with it.
  std::vector<std::string> crlfLines(const std::string& name) const {
    const std::string text = folder.read(name);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
      const auto end = text.find("\r\n", start);
      if (end == std::string::npos) {
        lines.push_back(text.substr(start) + "<no CR LF>");
        break;
      }
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }

  // Runs a program of the build (QV3GYRO, which starts QV3PLOTS beside it) in the folder,
  // headless, with the key script; its exit status, -1 when it did not end by itself.
  int runInFolder(const std::string& program, const std::string& script) const {
    folder.write("keys.txt", script);
    const gyro_test::ProgramRun run =
        gyro_test::runProgram(std::string(GYRO_BIN_DIR) + "/" + program, folder.path().string(),
                              {{"QV3_DISPLAY", "headless"}, {"QV3_KEYS", "keys.txt"}});
    return run.killed ? -1 : run.exitStatus;
  }

  gyro_test::TempFolder folder;   // first: the current folder while the rest exists
  std::unique_ptr<device::Device> dev;
  std::unique_ptr<front::FrontContext> f;
};

}  // namespace front_test

// Skips the test, saying why, when the plot program is not built beside the front program.
#define FRONT_REQUIRE_PLOT_PROGRAM()                                                   \
  do {                                                                                 \
    if (!front_test::plotProgramBuilt()) GTEST_SKIP() << "QV3PLOTS is not built";      \
  } while (false)
