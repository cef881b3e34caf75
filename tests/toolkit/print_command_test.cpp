// The print utility's command lines, built from the settings and run through the command
// interpreter: a recording stand-in named VXPRT in the current folder shows the exact text.
#include "toolkit/print_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "device/device.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace {

struct PrintCase {
  const char* settings;
  int capture;
  const char* pcxName;
  double screenMode;
  int printSize;
  double printerKind;
  const char* printerSetting;
  double printerPort;
  const char* expected;   // the line run, double blanks included
  double portAfter;
};

const PrintCase kCases[] = {
    {"capture, VGA, file PLOT1.PCX", 1, "PLOT1.PCX", 12, 0, 2, "", 1,
     "VXPRT /SAVE (PLOT1.PCX) /MV", 1},
    {"capture, EGA", 1, "A.PCX", 9, 3, 1, "", 1, "VXPRT /SAVE (A.PCX) /ME", 1},
    {"print, VGA, small, type 2, port 1", 0, "", 12, 3, 2, "", 1,
     "VXPRT /PAGE  /R300 /MV /PL/L1", 1},
    {"print, EGA, medium, type 1, device LPT2:", 0, "", 9, 2, 1, "LPT2:", 1,
     "VXPRT /PAGE  /R150 /ME  /PE/L2", 2},
    {"print, CGA, type 2, port 0", 0, "", 2, 3, 2, "", 0, "VXPRT /PAGE  /R75 /PL/L1", 1},
    {"print, Hercules, type 1, port 3", 0, "", 3, 1, 1, "", 3,
     "VXPRT /PAGE  /MH /R100 /PE/L3", 3},
    {"print, VGA, large, type 2", 0, "", 12, 1, 2, "", 1, "VXPRT /PAGE  /R100 /MV /PL/L1", 1},
    {"print, VGA, no size chosen", 0, "", 12, 0, 1, "", 1, "VXPRT /PAGE  /MV /PE/L1", 1},
    {"print, unknown printer kind 5", 0, "", 12, 3, 5, "", 1, "VXPRT /PAGE  /R300 /MV/L1", 1},
    {"print, device without a number", 0, "", 12, 3, 1, "PRN", 4, "VXPRT /PAGE  /R300 /MV /PE/L1",
     1},
};

void applySettings(toolkit::ToolkitState& tk, const PrintCase& c) {
  tk.captureMode = c.capture;
  tk.pcxFileName = c.pcxName;
  tk.screenMode = c.screenMode;
  tk.printSize = c.printSize;
  tk.printerKind = c.printerKind;
  tk.printerSetting = c.printerSetting;
  tk.printerPort = c.printerPort;
}

TEST(PrintCommand, EveryExampleRunsExactlyThatLine) {
  gyro_test::TempFolder folder;
  folder.installProgram("record_args", "VXPRT");
  gyro_test::ScopedEnv record("QV3_RECORD", (folder.path() / "record.txt").string());
  auto dev = device::Device::headless("");

  std::string expectedRecord;
  for (const PrintCase& c : kCases) {
    SCOPED_TRACE(c.settings);
    toolkit::ToolkitState tk(*dev, toolkit::Program::Plot);
    applySettings(tk, c);
    toolkit::runPrintUtility(tk);
    EXPECT_EQ(tk.printerPort, c.portAfter);
    std::string expected = c.expected;
    expectedRecord += "VXPRT|" + expected.substr(6) + "|\n";
  }
  EXPECT_EQ(folder.read("record.txt"), expectedRecord);
}

TEST(PrintCommand, LinesAreBuiltFromTheSettings) {
  auto dev = device::Device::headless("");
  for (const PrintCase& c : kCases) {
    SCOPED_TRACE(c.settings);
    toolkit::ToolkitState tk(*dev, toolkit::Program::Plot);
    applySettings(tk, c);
    EXPECT_EQ(toolkit::printCommandLine(tk), c.expected);
  }
}

TEST(PrintCommand, PrinterKindZeroUsesTheScreenPrintServiceNotTheUtility) {
  gyro_test::TempFolder folder;
  folder.installProgram("record_args", "VXPRT");
  gyro_test::ScopedEnv record("QV3_RECORD", (folder.path() / "record.txt").string());
  gyro_test::ScopedEnv path("PATH", folder.path().string());  // no print queue: a picture file
  auto dev = device::Device::headless("");
  toolkit::ToolkitState tk(*dev, toolkit::Program::Plot);
  tk.printerKind = 0;
  tk.printerSetting = "LPT3:";
  ASSERT_TRUE(dev->console().setGraphicsMode(12));
  EXPECT_EQ(toolkit::printCommandLine(tk), "");
  EXPECT_EQ(tk.printerPort, 3);   // the port is still taken from the device name
  toolkit::runPrintUtility(tk);
  EXPECT_FALSE(folder.exists("record.txt"));
  EXPECT_TRUE(folder.exists("PRINT001.PNG"));
}

// The screen-print service says where the print went, as the utility does: in a box over the
// picture until a key (or without a wait in a "/P" run).
TEST(PrintCommand, TheScreenPrintServiceSaysWhereThePrintWent) {
  for (const bool unattended : {false, true}) {
    SCOPED_TRACE(unattended ? "unattended" : "waiting");
    gyro_test::TempFolder folder;
    gyro_test::ScopedEnv path("PATH", folder.path().string());
    auto dev = device::Device::headless("text box.txt \"x\"");
    toolkit::ToolkitState tk(*dev, toolkit::Program::Plot);
    tk.printerKind = 0;
    tk.printUnattended = unattended;
    ASSERT_TRUE(dev->console().setGraphicsMode(12));
    toolkit::runPrintUtility(tk);
    const std::string box = folder.read("box.txt");
    EXPECT_NE(box.find("No print queue: the printout is the picture"), std::string::npos) << box;
    EXPECT_NE(box.find("PRINT001.PNG"), std::string::npos) << box;
    if (unattended) {
      EXPECT_EQ(dev->console().readKey(), "x");
    }
    // Over the picture the box is drawn white, so that it shows: the frame's top line in the
    // cell of row 10, column 41.
    int white = 0;
    for (int y = 9 * 16; y < 10 * 16; ++y)
      for (int x = 320; x < 328; ++x) white += dev->screen().pixel(x, y) == 15 ? 1 : 0;
    EXPECT_GE(white, 8);
  }
}

// A utility that cannot be started is the program's to tell: a message box says so and why.
TEST(PrintCommand, AUtilityThatCannotStartIsToldInABox) {
  gyro_test::TempFolder folder;
  folder.writeProgram("VXPRT", "this is no program\n");
  auto dev = device::Device::headless("text box.txt Enter \"x\"");
  toolkit::ToolkitState tk(*dev, toolkit::Program::Plot);
  tk.printerKind = 2;
  tk.screenMode = 12;
  ASSERT_TRUE(dev->console().setGraphicsMode(12));
  toolkit::runPrintUtility(tk);
  const std::string box = folder.read("box.txt");
  EXPECT_NE(box.find("The print utility VXPRT could not be started:"), std::string::npos) << box;
  EXPECT_NE(box.find("Exec format error"), std::string::npos) << box;
  EXPECT_NE(box.find("< OK >"), std::string::npos) << box;
  EXPECT_EQ(dev->console().readKey(), "x") << "Enter closed the box";
}

}  // namespace
