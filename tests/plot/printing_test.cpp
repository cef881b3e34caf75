// Printing and capture from the plot screen: the size chooser, the picture-file question, the
// title line the printout shows, and the one print of "/P". A recording stand-in named VXPRT
// in the current folder shows the command line each run.
#include "plot/printing.h"

#include <gtest/gtest.h>

#include <string>

#include "device/device.h"
#include "device/pcx.h"
#include "plot/button_bars.h"
#include "tests/support/scoped_env.h"
#include "tests/support/screen_reader.h"
#include "tests/support/temp_folder.h"

namespace {

class PrintingTest : public ::testing::Test {
 protected:
  void SetUp() override { folder.installProgram("record_args", "VXPRT"); }

  // A plot screen in `mode` with the main bar, legend and readouts drawn.
  void start(const std::string& script, int mode = 12, double printerKind = 2) {
    ctx.reset();
    std::filesystem::remove(folder.path() / "record.txt");
    dev = device::Device::headless(script);
    ctx = std::make_unique<plot::PlotContext>(*dev);
    plot::PlotState& st = ctx->st;
    st.xName = "SEPALLEN", st.yName = "SEPALWID", st.zName = "PETALLEN";
    st.groupName = "~~NONE";
    st.databaseName = "IRIS.DBF";
    st.plotTitle = "Iris in three dimensions";
    st.barRowLimit = plot::barRowLimitFor(mode);
    st.view.angleStep = 0.08726648f;
    ctx->tk.screenMode = mode;
    ctx->tk.printerKind = printerKind;
    ctx->tk.printerPort = 1;
    ASSERT_TRUE(dev->console().setGraphicsMode(mode));
    plot::buildMainBar(*ctx);
    plot::drawBarAndReadouts(*ctx);
  }
  std::string recorded() const { return folder.read("record.txt"); }
  std::string row(int r) const { return testsupport::rowText(dev->screen(), r); }

  gyro_test::TempFolder folder;
  gyro_test::ScopedEnv record{"QV3_RECORD", (folder.path() / "record.txt").string()};
  std::unique_ptr<device::Device> dev;
  std::unique_ptr<plot::PlotContext> ctx;
};

TEST_F(PrintingTest, TheSizeChooserTakesLettersClicksAndDefaultsToSmall) {
  // "Print size:" fills columns 1-11; then "< Small >" 12-20, "< Medium >" 21-30,
  // "< Large >" 31-39.
  struct Case {
    const char* script;
    int printSize;
  } cases[] = {
      {"Enter", 3},
      {"\"m\"", 2},
      {"\"L\"", 1},
      {"\"x\"", 3},
      {"Esc", 3},
      {"click 1 33", 1},
      {"click 1 21", 2},
      {"click 4 25", 2},            // row 4 still counts as the bar
      {"click 1 5 \"m\"", 2},       // left of the first button: no choice, the wait goes on
      {"click 1 41 \"l\"", 1},      // right of the last button: likewise
      {"click 10 25", 3},           // below the bar: back with the small size
      {"rclick 1 33", 3},           // a right click leaves at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    start(c.script);
    plot::printPlot(*ctx);
    EXPECT_EQ(ctx->tk.printSize, c.printSize);
    const char* size = c.printSize == 1 ? "/R100" : c.printSize == 2 ? "/R150" : "/R300";
    EXPECT_EQ(recorded(), std::string("VXPRT|/PAGE  ") + size + " /MV /PL/L1|\n");
    EXPECT_EQ(row(1).substr(0, 17), "< Exit >< print >");   // the bar is back
  }
}

TEST_F(PrintingTest, WithTheBarHiddenOnlyTheLettersChooseASize) {
  start("click 1 33 \"m\"");
  ctx->tk.textOverlay = 0;
  plot::printPlot(*ctx);
  EXPECT_EQ(ctx->tk.printSize, 2);
}

TEST_F(PrintingTest, OnlyPrinterKindTwoInEgaOrVgaAsksForASize) {
  struct Case {
    int mode;
    double kind;
    int sizeBefore;
    const char* line;
  } cases[] = {
      {2, 2, 0, "VXPRT|/PAGE  /R75 /PL/L1|\n"},
      {3, 2, 0, "VXPRT|/PAGE  /MH /R100 /PL/L1|\n"},
      {12, 1, 0, "VXPRT|/PAGE  /MV /PE/L1|\n"},
      {9, 1, 2, "VXPRT|/PAGE  /R150 /ME  /PE/L1|\n"},   // an earlier size is kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    start("", c.mode, c.kind);   // no keys: a question would end the run
    ctx->tk.printSize = c.sizeBefore;
    plot::printPlot(*ctx);
    EXPECT_EQ(ctx->tk.printSize, c.sizeBefore);
    EXPECT_EQ(recorded(), c.line);
  }
}

TEST_F(PrintingTest, CaptureAsksForTheFileNameAndAddsTheExtension) {
  struct Case {
    const char* script;
    int mode;
    const char* line;   // "" for no capture
  } cases[] = {
      {"\"plot1\" Enter", 12, "VXPRT|/SAVE (plot1.PCX) /MV|\n"},
      {"\"My.pic\" Enter", 12, "VXPRT|/SAVE (My.pic) /MV|\n"},
      {"\"  spaced  \" Enter", 9, "VXPRT|/SAVE (spaced.PCX) /ME|\n"},
      {"Enter", 12, ""},
      {"\"   \" Enter", 12, ""},
      // Only the part after the last "\\" or "/" is looked at for an extension.
      {"\"./pic\" Enter", 12, "VXPRT|/SAVE (./pic.PCX) /MV|\n"},
      {"\"my.d/pic\" Enter", 12, "VXPRT|/SAVE (my.d/pic.PCX) /MV|\n"},
      {"\"my.d\\\\pic\" Enter", 9, "VXPRT|/SAVE (my.d\\pic.PCX) /ME|\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    start(c.script, c.mode);
    plot::capturePlot(*ctx);
    EXPECT_EQ(recorded(), c.line);
    EXPECT_EQ(ctx->tk.captureMode, 0);
    EXPECT_EQ(row(1).substr(0, 17), "< Exit >< print >");
  }
}

// A capture under the name of an existing file asks first, as a plot save does; No (the
// default) asks for a name again. On Yes the plot is drawn again before the picture is taken,
// so the question's box is not in it.
TEST_F(PrintingTest, CaptureOverAnExistingPictureAsksFirst) {
  struct Case {
    const char* script;
    const char* line;   // "" for no capture
  } cases[] = {
      {"\"old\" Enter text q.txt \"n\" text again.txt Enter", ""},
      {"\"old\" Enter Enter Enter", ""},
      {"\"old\" Enter Esc \"new\" Enter", "VXPRT|/SAVE (new.PCX) /MV|\n"},
      {"\"old\" Enter \"y\"", "VXPRT|/SAVE (old.PCX) /MV|\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    folder.write("old.PCX", "old");
    start(c.script);
    plot::capturePlot(*ctx);
    EXPECT_EQ(recorded(), c.line);
    EXPECT_EQ(row(1).substr(0, 17), "< Exit >< print >");
  }
  EXPECT_NE(folder.read("q.txt").find("The file old.PCX exists, continue anyway"), std::string::npos)
      << folder.read("q.txt");
  EXPECT_EQ(folder.read("again.txt").substr(0, 32), "Enter PCX save file name (.PCX):");

  // With the print utility itself: the picture replaces the old file and shows no box.
  folder.installProgram("VXPRT", "VXPRT");
  folder.write("old.PCX", "old");
  start("\"old\" Enter \"y\"");
  plot::capturePlot(*ctx);
  device::PcxImage picture;
  std::string error;
  ASSERT_TRUE(device::decodePcx(folder.read("old.PCX"), picture, &error)) << error;
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 480) << "the plot screen, not the question's text screen";
  int boxPixels = 0;   // the box's grey (attribute 7) in its rows 10-17, columns 10-70
  for (int y = 9 * 16; y < 17 * 16; ++y)
    for (int x = 9 * 8; x < 63 * 8; ++x) boxPixels += picture.pixels[static_cast<std::size_t>(y) * 640 + x] == 7;
  EXPECT_EQ(boxPixels, 0);
}

TEST_F(PrintingTest, TheCaptureQuestionIsOnRowOne) {
  start("\"ab\" snap q.png text q.txt Enter");
  plot::capturePlot(*ctx);
  EXPECT_EQ(folder.read("q.txt").substr(0, 35), "Enter PCX save file name (.PCX):ab\n");
}

TEST_F(PrintingTest, TheTitleLineReplacesTheBarAndTheLegendColumnIsBlanked) {
  start("");
  ASSERT_NE(row(4).find("/Pitch]"), std::string::npos);
  plot::drawTitleLine(*ctx);
  // 24 characters: column (80 - 24) / 2 = 28.
  EXPECT_EQ(row(1), std::string(27, ' ') + "Iris in three dimensions" + std::string(29, ' '));
  for (int r = 2; r <= 25; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(testsupport::rowSpan(dev->screen(), r, 64, 80), std::string(17, ' '));
  }
  EXPECT_EQ(testsupport::rowSpan(dev->screen(), 26, 65, 74), "X=SEPALLEN");   // VGA keeps these
}

TEST_F(PrintingTest, PrintOnStartPrintsOnceAndEndsTheDisplay) {
  start("");
  EXPECT_FALSE(plot::printAfterFirstDraw(*ctx));
  EXPECT_EQ(recorded(), "");
  ctx->st.printOnStart = 1;
  EXPECT_TRUE(plot::printAfterFirstDraw(*ctx));
  EXPECT_EQ(ctx->st.printOnStart, 0);
  EXPECT_FALSE(plot::printAfterFirstDraw(*ctx));
  EXPECT_EQ(recorded(), "VXPRT|/PAGE  /MV /PL/L1|\n");
}

}  // namespace
