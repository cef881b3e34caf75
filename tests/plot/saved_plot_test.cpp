// Saved plot files: the twenty lines as written, every number back as the same single value,
// the reader's tolerance for quoted and bare items, its failures, and the save dialog.
#include "plot/saved_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <vector>

#include "device/device.h"
#include "device/program_exit.h"
#include "plot/colours.h"
#include "plot/startup.h"
#include "tests/support/temp_folder.h"
#include "toolkit/dbf_writer.h"
#include "toolkit/error_report.h"

namespace {

std::vector<std::string> splitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
    lines.push_back(text.substr(start, at - start));
  EXPECT_EQ(start, text.size()) << "the last line lacks its CR LF";
  return lines;
}

std::string zone(std::string number) {
  number.resize(14, ' ');
  return number;
}

// A plot of three fields of a table, as the swap file left it.
class SavedPlotTest : public ::testing::Test {
 protected:
  void SetUp() override { start(""); }
  void start(const std::string& script) {
    ctx.reset();
    dev = device::Device::headless(script);
    ctx = std::make_unique<plot::PlotContext>(*dev);
    plot::PlotState& st = ctx->st;
    st.xName = "SEPALLEN";
    st.yName = "SEPALWID";
    st.zName = "PETALLEN";
    st.groupName = "~~NONE";
    st.databaseName = "IRIS.DBF";
    st.plotTitle = "SEPALLEN, SEPALWID, PETALLEN";
  }
  plot::PlotState& st() { return ctx->st; }

  gyro_test::TempFolder folder;
  std::unique_ptr<device::Device> dev;
  std::unique_ptr<plot::PlotContext> ctx;
};

TEST_F(SavedPlotTest, WritesTheTwentyLines) {
  st().view.yaw = -1.5f;
  st().view.roll = 0.25f;
  st().view.pitch = 100;
  st().view.angleStep = 0.5f;
  st().showRaysFromOrigin = 1, st().showAxes = 0, st().showBox = 1, st().pointsAsDots = 0;
  st().pointsAsCircles = 0, st().pointsAsPatterns = 1, st().showRaysWithinBox = 0;
  st().autoRotationCode = 3;   // never saved: the options menu stopped the rotation
  st().vgaAxesColour = 8, st().vgaScreenColour = 1, st().vgaGraphColour = 11;
  st().egaGraphColour = 2, st().egaScreenColour = 0, st().egaAxesColour = 1;

  const std::vector<std::string> expected{
      "\"SEPALLEN, SEPALWID, PETALLEN\"", "GYRO", "IRIS.DBF", "SEPALLEN", "SEPALWID",
      "PETALLEN", "~~NONE", "-1.5 ", " .25 ", " 100 ", " 1 ", " 0 ", " 1 ", " 0 ", " 0 ", " 1 ",
      " 0 ", " 0 ", " .5 ",
      // print zones of 14 columns: numbers start in columns 1, 15, 29, 43, 57, 71
      zone(" 8 ") + zone(" 1 ") + zone(" 11 ") + zone(" 2 ") + zone(" 0 ") + " 1 "};
  EXPECT_EQ(splitCrLf(plot::grfFileText(*ctx)), expected);
}

TEST_F(SavedPlotTest, EveryNumberReadsBackAsTheSameSingle) {
  const float cases[] = {0.1f, 1.0f / 3, -5.0614548f, 7.2431178f, -1.7453290f,
                         0.01745329611f * 5, 1e-7f, -3.4e38f, 123456789.0f,
                         std::nextafter(0.1f, 1.0f), std::nextafter(1.0f, 2.0f),
                         std::nextafter(-7.2431178f, 0.0f), 0.0f, 2.5e-12f, 16777218.0f};
  for (float value : cases) {
    SCOPED_TRACE(::testing::Message() << std::hexfloat << value);
    st().view.yaw = value;
    st().view.roll = -value;
    st().view.pitch = value / 3;
    st().view.angleStep = value / 7;
    folder.write("round.GRF", plot::grfFileText(*ctx));
    plot::loadGrfFile(*ctx, "round.GRF");
    EXPECT_EQ(st().savedYaw, value);
    EXPECT_EQ(st().savedRoll, -value);
    EXPECT_EQ(st().savedPitch, value / 3);
    EXPECT_EQ(st().savedAngleStep, value / 7);
  }
}

TEST_F(SavedPlotTest, ReadsBackTitleGroupOptionsAndColours) {
  st().showBox = 1, st().pointsAsCircles = 0, st().pointsAsDots = 1, st().showRaysWithinBox = 1;
  st().vgaAxesColour = 16, st().vgaScreenColour = 3, st().vgaGraphColour = 9;
  st().egaGraphColour = 14, st().egaScreenColour = 5, st().egaAxesColour = 12;
  folder.write("a.GRF", plot::grfFileText(*ctx));

  start("");
  st().groupName = "SPECIES";
  st().plotTitle = "something else";
  plot::loadGrfFile(*ctx, "a.GRF");
  EXPECT_EQ(st().grfLoaded, 1);
  EXPECT_EQ(st().plotTitle, "SEPALLEN, SEPALWID, PETALLEN");
  EXPECT_EQ(st().groupName, "~~NONE");
  EXPECT_EQ(st().xName, "SEPALLEN");
  EXPECT_EQ(std::vector<int>({st().showRaysFromOrigin, st().showAxes, st().showBox,
                              st().pointsAsDots, st().pointsAsCircles, st().pointsAsPatterns,
                              st().showRaysWithinBox, st().autoRotationCode}),
            std::vector<int>({0, 1, 1, 1, 0, 0, 1, 0}));
  EXPECT_TRUE(st().savedColoursLoaded);
  EXPECT_EQ(st().savedColours, (std::array<int, 6>{16, 3, 9, 14, 5, 12}));
  EXPECT_EQ(st().vgaAxesColour, 16);
  EXPECT_EQ(st().egaAxesColour, 12);
}

// Quotes and commas the user typed in a title come back whole, and nothing after the title
// moves: a quote inside the title once ended it there, and a comma after that quote shifted
// every later line, so that the plot could not be shown at all; a comma in the database's
// folder name did the same.
TEST_F(SavedPlotTest, TitlesComeBackWholeWithQuotesAndCommas) {
  const char* titles[] = {"He said \"hi, there\"", "\"quoted\"", "x\"", "a, b, c", "", " blanks kept "};
  st().view.yaw = 1.5f;
  st().groupName = "SPECIES";
  st().databaseName = "/home/ann/data, 2024/IRIS.DBF";   // a comma in a folder name as well
  for (const char* title : titles) {
    SCOPED_TRACE(title);
    st().plotTitle = title;
    folder.write("t.GRF", plot::grfFileText(*ctx));
    st().plotTitle = "?";
    ASSERT_NO_THROW(plot::loadGrfFile(*ctx, "t.GRF"));
    EXPECT_EQ(st().plotTitle, title);
    EXPECT_EQ(st().groupName, "SPECIES");
    EXPECT_EQ(st().savedYaw, 1.5f);
  }
  // Another writer's bare title with a comma in it.
  folder.write("bare.GRF", "  Sepal, petal  \r\nGYRO\r\nD\r\nA\r\nB\r\nC\r\n~~NONE\r\n1\r\n2\r\n3\r\n"
                           "0\r\n1\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n.5\r\n8 1 11 2 0 1\r\n");
  plot::loadGrfFile(*ctx, "bare.GRF");
  EXPECT_EQ(st().plotTitle, "Sepal, petal");
  EXPECT_EQ(st().savedPitch, 3.0f);
}

// Names come from the table's header, where any byte may stand: a line end or Ctrl+Z once
// went into the file as it was and moved every later line. They are written as blanks, and a
// grouping name with a comma or a leading quote is quoted, so the file keeps its twenty lines.
TEST_F(SavedPlotTest, LineEndsAndQuotesInNamesKeepTheTwentyLines) {
  st().plotTitle = "a\rb\nc\x1a";
  st().databaseName = "C:\\D\r\nX.DBF";
  st().xName = "X\n";
  st().groupName = "\"G\", H";
  st().view.yaw = 1.5f;
  const std::vector<std::string> lines = splitCrLf(plot::grfFileText(*ctx));
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[0], "\"a b c \"");
  EXPECT_EQ(lines[2], "C:\\D  X.DBF");
  EXPECT_EQ(lines[3], "X ");
  EXPECT_EQ(lines[6], "\"\"\"G\"\", H\"");
  folder.write("n.GRF", plot::grfFileText(*ctx));
  plot::loadGrfFile(*ctx, "n.GRF");
  EXPECT_EQ(st().plotTitle, "a b c ");
  EXPECT_EQ(st().groupName, "\"G\", H");
  EXPECT_EQ(st().savedYaw, 1.5f);
}

TEST_F(SavedPlotTest, ReaderTakesQuotedAndBareItemsOfOtherWriters) {
  // LF line ends, a bare title, quoted names, long numbers, single blanks on line 20.
  folder.write("hand.grf",
               "My plot\n\"GYRO\"\n\"C:\\DATA\\IRIS.DBF\"\n\"A\"\n\"B\"\n\"C\"\n\"SPECIES\"\n"
               "-5.0614548\n7.2431178\n-1.7453290E+00\n0\n0\n1\n0\n0\n1\n1\n5\n"
               "8.726648E-02\n8 1 11 2 0 1\n");
  plot::loadGrfFile(*ctx, "hand.grf");
  EXPECT_EQ(st().plotTitle, "My plot");
  EXPECT_EQ(st().groupName, "SPECIES");
  EXPECT_EQ(st().xName, "SEPALLEN");                 // the swap file's names stay
  EXPECT_EQ(st().savedYaw, -5.0614548f);
  EXPECT_EQ(st().savedRoll, 7.2431178f);
  EXPECT_EQ(st().savedPitch, -1.7453290f);
  EXPECT_EQ(st().savedAngleStep, 0.08726648f);
  EXPECT_EQ(st().autoRotationCode, 5);
  EXPECT_EQ(st().savedColours, (std::array<int, 6>{8, 1, 11, 2, 0, 1}));
}

// A display option is on or off: a hand-made file's 2 (or -1) reads as on and is saved as 1.
TEST_F(SavedPlotTest, AnyNonZeroOptionReadsAsOn) {
  folder.write("hand.grf",
               "\"t\"\r\nGYRO\r\nD\r\nA\r\nB\r\nC\r\n~~NONE\r\n1\r\n2\r\n3\r\n"
               "2\r\n0\r\n-1\r\n0\r\n2\r\n0\r\n.5\r\n0\r\n.1\r\n8 1 11 2 0 1\r\n");
  plot::loadGrfFile(*ctx, "hand.grf");
  EXPECT_EQ(std::vector<int>({st().showRaysFromOrigin, st().showAxes, st().showBox, st().pointsAsDots,
                              st().pointsAsCircles, st().pointsAsPatterns, st().showRaysWithinBox}),
            std::vector<int>({1, 0, 1, 0, 1, 0, 1}));
  const std::vector<std::string> lines = splitCrLf(plot::grfFileText(*ctx));
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 10, lines.begin() + 17),
            (std::vector<std::string>{" 1 ", " 0 ", " 1 ", " 0 ", " 1 ", " 0 ", " 1 "}));
}

TEST_F(SavedPlotTest, UnreadableFilesGoToTheErrorReport) {
  const std::string good = plot::grfFileText(*ctx);
  const std::size_t line10 = [&] {
    std::size_t at = 0;
    for (int k = 0; k < 10; ++k) at = good.find("\r\n", at) + 2;
    return at;
  }();
  struct Case {
    const char* what;
    std::string text;
    bool write;   // false: no file at all
  } cases[] = {
      {"no such file", "", false},
      {"empty file", "", true},
      {"cut after line 10", good.substr(0, line10), true},
      {"letters for yaw",
       "\"t\"\r\nGYRO\r\nD\r\nA\r\nB\r\nC\r\n~~NONE\r\nyaw\r\n1\r\n1\r\n" + good.substr(line10),
       true},
      {"five colours", good.substr(0, good.rfind("\r\n", good.size() - 3) + 2) + " 1 2 3 4 5\r\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(folder.path() / "bad.GRF");
    if (c.write) folder.write("bad.GRF", c.text);
    st().grfLoaded = 0;
    EXPECT_THROW(plot::loadGrfFile(*ctx, "bad.GRF"), toolkit::ProgramError);
    EXPECT_EQ(st().grfLoaded, 0);
  }
}

// A saved plot at the start of the plot program: "/D:" digits replace its options and its
// auto-rotation, its view and its colours show in the first picture.
TEST_F(SavedPlotTest, DisplayDigitsAfterASavedPlotAndItsColoursAtTheStart) {
  st().showRaysFromOrigin = 0, st().showAxes = 1, st().showBox = 0, st().pointsAsDots = 1;
  st().pointsAsCircles = 0, st().pointsAsPatterns = 0, st().showRaysWithinBox = 1;
  st().view.yaw = 0.5f, st().view.roll = 1.25f, st().view.pitch = -2, st().view.angleStep = 0.125f;
  st().vgaAxesColour = 3, st().vgaScreenColour = 9, st().vgaGraphColour = 14;
  st().egaGraphColour = 2, st().egaAxesColour = 1;   // as a VGA display leaves them
  std::string text = plot::grfFileText(*ctx);
  // Line 18 (auto-rotation) as another writer may leave it: roll up.
  std::size_t at = 0;
  for (int line = 1; line < 18; ++line) at = text.find("\r\n", at) + 2;
  text.replace(at, text.find("\r\n", at) - at, " 4 ");
  folder.write("SAVED.GRF", text);
  folder.write("QV3.ini", device::files::joinCrLf({"", "12", "15", "1", "0", "7", "14", "1", "15", "4",
                                                   "0", "0", "LPT1:", "PRINTER:1,1"}));
  folder.write("QVSWAP.ACE", device::files::joinCrLf({"SEPALLEN", "SEPALWID", "PETALLEN", "~~NONE",
                                                      "IRIS.DBF", " 1 ", " 1 , 2 , 3 , 1 , 1 "}));
  toolkit::DbfWriter table({{"SEPALLEN", 'N', 5, 1}, {"SEPALWID", 'N', 5, 1}, {"PETALLEN", 'N', 5, 1}});
  table.addRecord({"1", "2", "3"});
  folder.write("IRIS.DBF", table.bytes());

  start("");   // the script ends at the first command wait, with the first picture shown
  EXPECT_EQ(plot::runPlotProgramTrapped(*ctx, "SAVED.GRF /D:10100100"), device::kScriptEndedStatus);
  EXPECT_EQ(std::vector<int>({st().showRaysFromOrigin, st().showAxes, st().showBox, st().pointsAsDots,
                              st().pointsAsCircles, st().pointsAsPatterns, st().showRaysWithinBox}),
            std::vector<int>({1, 0, 1, 0, 0, 1, 0}));
  EXPECT_FALSE(st().autoRotation.any());
  EXPECT_EQ(st().view.yaw, 0.5f);
  EXPECT_EQ(st().view.angleStep, 0.125f);
  EXPECT_EQ(st().plotTitle, "SEPALLEN, SEPALWID, PETALLEN");
  const device::Palette& palette = dev->screen().palette();
  EXPECT_EQ(palette[1], plot::paletteTableValue(3));
  EXPECT_EQ(palette[0], plot::paletteTableValue(9));
  EXPECT_EQ(palette[2], plot::paletteTableValue(14));

  // Without digits the file's auto-rotation runs.
  start("");
  EXPECT_EQ(plot::runPlotProgramTrapped(*ctx, "SAVED.GRF"), device::kScriptEndedStatus);
  EXPECT_EQ(st().autoRotation.rollUp, 1);
  EXPECT_EQ(st().showRaysWithinBox, 1);
}

// --- the save dialog ---------------------------------------------------------------------

class SaveDialogTest : public SavedPlotTest {
 protected:
  void run(const std::string& script) {
    std::filesystem::create_directory(folder.path() / "data");
    std::filesystem::create_directory(folder.path() / "other");
    std::filesystem::create_directory(folder.path() / "my.d");
    std::filesystem::create_directory(folder.path() / "other.d");
    start(script);
    ctx->tk.dataFolder = "data\\";
    plot::saveGrfFile(*ctx);
    // The whole script was used: the next key read finds it ended.
    EXPECT_THROW(dev->takeKey(), device::ProgramExit);
  }
  std::string screen() { return device::screenText(dev->screen()); }
};

TEST_F(SaveDialogTest, NamesGetTheDataFolderAndExtensionUnlessTheyCarryTheirOwn) {
  struct Case {
    const char* typed;
    const char* file;
    const char* shown;
  } cases[] = {
      {"plot1", "data/plot1.GRF", "GRF file named data\\plot1.GRF saved."},
      {"  my.plt  ", "data/my.plt", "GRF file named data\\my.plt saved."},
      {"other\\\\p2", "other/p2.GRF", "GRF file named other\\p2.GRF saved."},
      // Only the part after the last "\\" or "/" is looked at for an extension.
      {"./plot", "plot.GRF", "GRF file named ./plot.GRF saved."},
      {"my.d/pic", "my.d/pic.GRF", "GRF file named my.d/pic.GRF saved."},
      {"other.d\\\\p3", "other.d/p3.GRF", "GRF file named other.d\\p3.GRF saved."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    run(std::string("\"") + c.typed + "\" Enter Enter");
    EXPECT_EQ(folder.read(c.file), plot::grfFileText(*ctx));
    EXPECT_NE(screen().find(c.shown), std::string::npos) << screen();
  }
}

TEST_F(SaveDialogTest, AsksForTheNameWithTheDataFolder) {
  run("Esc");
  EXPECT_NE(screen().find("Specify name of save file (.GRF assumed)"), std::string::npos);
  EXPECT_NE(screen().find("Default path is data\\"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "data"));
}

TEST_F(SaveDialogTest, AnEmptyNameSavesNothing) {
  for (const char* script : {"Enter", "\"   \" Enter"}) {
    SCOPED_TRACE(script);
    run(script);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "data"));
    EXPECT_FALSE(folder.exists("data.GRF"));
    EXPECT_FALSE(folder.exists(".GRF"));
    EXPECT_EQ(screen().find("saved."), std::string::npos) << screen();
  }
}

TEST_F(SaveDialogTest, AnExistingFileIsOverwrittenOnlyOnYes) {
  std::filesystem::create_directory(folder.path() / "data");
  folder.write("data/old.GRF", "old");
  run("\"old\" Enter text q.txt \"n\" text again.txt Esc");   // No asks for a name again; Esc leaves
  EXPECT_EQ(folder.read("data/old.GRF"), "old");
  EXPECT_NE(folder.read("q.txt").find("The file data\\old.GRF exists, continue anyway"), std::string::npos)
      << folder.read("q.txt");
  EXPECT_NE(folder.read("again.txt").find("Specify name of save file (.GRF assumed)"), std::string::npos)
      << folder.read("again.txt");

  run("\"old\" Enter Enter Esc");     // Enter means No as well
  EXPECT_EQ(folder.read("data/old.GRF"), "old");

  run("\"old\" Enter \"y\" Enter");
  EXPECT_EQ(folder.read("data/old.GRF"), plot::grfFileText(*ctx));
}

TEST_F(SaveDialogTest, AFileThatCannotBeWrittenIsReportedAndNothingChanges) {
  run("\"nowhere\\\\p\" Enter Enter");
  EXPECT_NE(screen().find("GRF file named nowhere\\p.GRF not saved:"), std::string::npos)
      << screen();
  EXPECT_FALSE(folder.exists("nowhere"));
  EXPECT_EQ(st().plotTitle, "SEPALLEN, SEPALWID, PETALLEN");
}

}  // namespace
