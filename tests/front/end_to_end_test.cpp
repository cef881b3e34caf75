// Both programs from one key script: QV3GYRO opens a table with "S", plots it with "A"
// (QV3PLOTS found beside it), the plot is left with "E", and the menu comes back with the
// same table open.
#include <sys/wait.h>

#include <cstdlib>
#include <algorithm>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/front/front_fixture.h"
#include "tests/support/png_reader.h"
#include "tests/support/run_program.h"
#include "toolkit/items.h"

namespace {

using front_test::FrontFixture;

TEST(EndToEndTest, TableOpenedPlottedAndBackToTheMenu) {
  FRONT_REQUIRE_PLOT_PROGRAM();
  FrontFixture fx;
  fx.folder.write("QV3.ini", front_test::kVgaConfiguration);
  toolkit::DbfWriter table({{"X", 'N', 5, 1}, {"Y", 'N', 5, 1}, {"Z", 'N', 5, 1}, {"KIND", 'C', 8, 0}});
  table.addRecord({"1.5", "2", "3", "oak"});
  table.addRecord({"-4", "5", "6.5", "pine"});
  table.addRecord({"7", "8", "9", "Oak"});
  std::string error;
  ASSERT_TRUE(table.save((fx.folder.path() / "TREES.DBF").string(), &error)) << error;

  const std::string script =
      "\"S\"\n"
      "Down Down Down Enter   # the chooser: Exit, new path, by name, then TREES (opened as TREES.dbf)\n"
      "text menu1.txt\n"
      "\"A\"\n"
      "\"1,2,3\" Enter\n"
      "\"4\" Enter            # grouping by KIND\n"
      "text plot.txt\n"
      "snap plot.png\n"
      "\"E\"                  # leaves the plot\n"
      "text menu2.txt\n"
      "\"Q\"\n";
  EXPECT_EQ(fx.runInFolder("QV3GYRO", script), 0);

  const std::string menu1 = fx.folder.read("menu1.txt");
  EXPECT_NE(menu1.find("TREES.dbf                    RECORDS= 3"), std::string::npos) << menu1;

  EXPECT_EQ(fx.crlfLines("QVSWAP.ACE"),
            (std::vector<std::string>{"X", "Y", "Z", "KIND", " 2 ", "OAK", "PINE", "TREES.dbf", " 3 ",
                                      " 1.5 , 2 , 3 , 1 , 1 ", "-4 , 5 , 6.5 , 2 , 2 ",
                                      " 7 , 8 , 9 , 1 , 3 "}));

  // The plot program's first picture: its bar, the field names and the group legend.
  const std::string plot = fx.folder.read("plot.txt");
  EXPECT_NE(plot.find("< Exit >"), std::string::npos) << plot;
  EXPECT_NE(plot.find("X=X"), std::string::npos) << plot;
  EXPECT_NE(plot.find("BY=KIND"), std::string::npos) << plot;
  EXPECT_NE(plot.find("OAK"), std::string::npos) << plot;
  EXPECT_NE(plot.find("PINE"), std::string::npos) << plot;
  // In the picture's plot area (left of the readouts, between the bar and the legend): the
  // axes and the points of the two groups, each in a colour of its own, on the background.
  const device::RgbImage picture = gyro_test::readPngFile((fx.folder.path() / "plot.png").string());
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 480);
  std::map<std::uint32_t, int> colours;   // pixels of each colour
  for (int y = 20; y < 450; ++y) {
    for (int x = 0; x < 480; ++x) ++colours[picture.pixels[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)]];
  }
  int background = 0;
  for (const auto& [rgb, count] : colours) background = std::max(background, count);
  EXPECT_GE(colours.size(), 4u) << "background, axes and two group colours";
  EXPECT_GT(480 * 430 - background, 100) << "pixels drawn over the background";

  const std::string menu2 = fx.folder.read("menu2.txt");
  EXPECT_NE(menu2.find("Choose Analysis Option"), std::string::npos) << menu2;
  EXPECT_NE(menu2.find("TREES.dbf                    RECORDS= 3"), std::string::npos) << menu2;
}

// A grouping field named ~~NONE whose values start with a double quote: the plot shows two
// groups with their labels as the table has them (once the plot program stopped with error
// 13, and before that such labels both read A).
TEST(EndToEndTest, AGroupingFieldNamedNoneWithQuotedValuesIsPlotted) {
  FRONT_REQUIRE_PLOT_PROGRAM();
  FrontFixture fx;
  fx.folder.write("QV3.ini", front_test::kVgaConfiguration);
  toolkit::DbfWriter table({{"X", 'N', 5, 1}, {"Y", 'N', 5, 1}, {"Z", 'N', 5, 1}, {"~~NONE", 'C', 8, 0}});
  table.addRecord({"1.5", "2", "3", "\"A\"B"});
  table.addRecord({"-4", "5", "6.5", "\"A\"C"});
  std::string error;
  ASSERT_TRUE(table.save((fx.folder.path() / "Q.DBF").string(), &error)) << error;
  fx.folder.write("pass.ace", "Q.DBF\r\n\r\n 1  0 \r\n");
  const std::string script = "\"A\" \"1,2,3\" Enter \"4\" Enter text plot.txt \"E\" \"Q\"\n";
  EXPECT_EQ(fx.runInFolder("QV3GYRO", script), 0);
  const std::string plot = fx.folder.read("plot.txt");
  EXPECT_NE(plot.find("BY=~~NONE"), std::string::npos) << plot;
  EXPECT_NE(plot.find("\"A\"B"), std::string::npos) << plot;
  EXPECT_NE(plot.find("\"A\"C"), std::string::npos) << plot;
  EXPECT_EQ(plot.find("Error"), std::string::npos) << plot;
}

TEST(EndToEndTest, PlotNamedOnTheCommandLineMissingIsReported) {
  FrontFixture fx;
  const std::string command = "QV3_DISPLAY=headless QV3_KEYS=keys.txt timeout 60 '" + std::string(GYRO_BIN_DIR) +
                              "/QV3GYRO' 'SALES /P' >run.log 2>&1";
  {
    std::ofstream("keys.txt", std::ios::binary) << "text shown.txt\nEnter\n\"Q\"\n";
  }
  const int status = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << fx.folder.read("run.log");
  const std::string shown = fx.folder.read("shown.txt");
  EXPECT_NE(shown.find("GRF file named SALES.GRF not found"), std::string::npos) << shown;
}

}  // namespace
