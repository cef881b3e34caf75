// Start-up's pure parts: "QV3.ini", the swap-file reader and its failures, the command line
// and its options, the database name and the screen mode.
#include "plot/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "device/device.h"
#include "tests/plot/plot_fixture.h"
#include "toolkit/error_report.h"

namespace plot {
namespace {

using plot_test::crlf;

// --- "QV3.ini" ---------------------------------------------------------------------------

std::vector<std::string> configurationLines() {
  // Tests change single entries by position: index 1 is the screen mode, index 4 the window
  // foreground and index 13 the printer line. The highlight background is 4.5 so that a reader
  // which cut colours to whole numbers would be noticed.
  return {"C:\\QV3\\DATA\\", "12", "15", "1", "0", "7", "14", "1", "15", "4.5", "0", "0", "LPT1:", "PRINTER:2,3"};
}

TEST(Configuration, ReadsTheFourteenLines) {
  auto dev = device::Device::headless("");
  toolkit::ToolkitState tk(*dev, toolkit::Program::Plot);
  ASSERT_TRUE(readConfiguration(tk, crlf(configurationLines())));
  EXPECT_EQ(tk.dataFolder, "C:\\QV3\\DATA\\");
  EXPECT_EQ(tk.configuredScreenMode, 12);
  EXPECT_EQ(tk.colours.screen.foreground, 15);
  EXPECT_EQ(tk.colours.screen.background, 1);
  EXPECT_EQ(tk.colours.window.foreground, 0);
  EXPECT_EQ(tk.colours.window.background, 7);
  EXPECT_EQ(tk.colours.hotKey.foreground, 14);
  EXPECT_EQ(tk.colours.hotKey.background, 1);
  EXPECT_EQ(tk.colours.highlight.foreground, 15);
  EXPECT_EQ(tk.colours.highlight.background, 4.5);
  EXPECT_EQ(tk.printerSetting, "LPT1:");
  // "PRINTER:2,3" splits into the kind after the colon, 2, and the port after the comma, 3.
  EXPECT_EQ(tk.printerKind, 2);
  EXPECT_EQ(tk.printerPort, 3);
}

TEST(Configuration, PrinterLineWithoutColonOrComma) {
  struct Case {
    std::string line14;
    double kind;
    double port;
  };
  // Each half of the line has its own default: kind 0 without a colon, port 1 without a comma.
  // "KIND:1" therefore gives 1 and 1, while "X,2" gives 0 and 2. The line may be empty, but it
  // must still be there.
  for (const Case& c : {Case{"PRINTER", 0, 1}, Case{"KIND:1", 1, 1}, Case{"X,2", 0, 2}, Case{"", 0, 1}}) {
    auto dev = device::Device::headless("");
    toolkit::ToolkitState tk(*dev, toolkit::Program::Plot);
    std::vector<std::string> lines = configurationLines();
    lines[13] = c.line14;
    ASSERT_TRUE(readConfiguration(tk, crlf(lines))) << "line 14 \"" << c.line14 << "\"";
    EXPECT_EQ(tk.printerKind, c.kind) << "line 14 \"" << c.line14 << "\"";
    EXPECT_EQ(tk.printerPort, c.port) << "line 14 \"" << c.line14 << "\"";
  }
}

// A refused configuration is reported by a false return, unlike a bad swap file, which throws. The
// inputs are thirteen lines, a word for the window foreground, a word for the screen mode, and no
// lines at all.
TEST(Configuration, ShortOrMalformedFilesAreRefused) {
  std::vector<std::string> short13 = configurationLines();
  short13.pop_back();
  std::vector<std::string> badNumber = configurationLines();
  badNumber[4] = "blue";
  std::vector<std::string> badMode = configurationLines();
  badMode[1] = "VGA";
  for (const auto& lines : {short13, badNumber, badMode, std::vector<std::string>{}}) {
    auto dev = device::Device::headless("");
    toolkit::ToolkitState tk(*dev, toolkit::Program::Plot);
    EXPECT_FALSE(readConfiguration(tk, crlf(lines))) << crlf(lines);
  }
}

// --- the swap file -----------------------------------------------------------------------

TEST(SwapFile, ReadsNamesLabelsAndRecordsSpreadOverLines) {
  // The order is three axis names, the grouping field, the label count, the labels, the database,
  // the record count, then five numbers for each record. Line ends need not match records: the
  // second one, 4.9, 3, -1.25, 2, 2, runs over three lines. The empty string is a real third
  // label, and the quotes keep the comma inside the second.
  const std::string text = crlf({"SEPAL_LEN", "SEPAL_WID", "PETAL_LEN", "SPECIES", " 3 ", "SETOSA",
                                 "\"VERSI,COLOR\"", "", "C:\\DATA\\IRIS.DBF", " 150 ",
                                 " 5.1 , 3.5 , 1.4 , 1 , 1 ",
                                 " 4.9 , 3 ,", "-1.25 ,", " 2 , 2 ",
                                 " 1E+07 , .5 , 123456.789 , 3 , 40000 "});
  PlotState st;
  readSwapFile(st, text);
  EXPECT_EQ(st.xName, "SEPAL_LEN");
  EXPECT_EQ(st.yName, "SEPAL_WID");
  EXPECT_EQ(st.zName, "PETAL_LEN");
  EXPECT_EQ(st.groupName, "SPECIES");
  ASSERT_EQ(st.groupCount, 3);
  // Labels are indexed by group number from 1, so three groups need four slots and slot 0 stays
  // spare.
  ASSERT_EQ(st.groupLabels.size(), 4u);
  EXPECT_EQ(st.groupLabels[1], "SETOSA");
  EXPECT_EQ(st.groupLabels[2], "VERSI,COLOR");
  EXPECT_EQ(st.groupLabels[3], "");
  EXPECT_EQ(st.databaseName, "C:\\DATA\\IRIS.DBF");
  // The stated count is kept as it stands, apart from pointCount, which counts the three records
  // really read.
  EXPECT_EQ(st.recordCount, 150);
  ASSERT_EQ(st.pointCount, 3);
  ASSERT_EQ(st.points.size(), 3u);
  // The at() of points counts from 1, so at(3) is the last of three. x is compared with a single
  // and z with a double, because only z keeps the double value: 123456.789 would not survive a
  // trip through single precision.
  EXPECT_EQ(st.points.at(1).x, 5.1f);
  EXPECT_EQ(st.points.at(1).z, 1.4);
  EXPECT_EQ(st.points.at(2).x, 4.9f);
  EXPECT_EQ(st.points.at(2).y, 3.0f);
  EXPECT_EQ(st.points.at(2).z, -1.25);
  EXPECT_EQ(st.points.at(2).group, 2.0f);
  EXPECT_EQ(st.points.at(2).recordNumber, 2);
  EXPECT_EQ(st.points.at(3).x, 1e7f);
  EXPECT_EQ(st.points.at(3).y, 0.5f);
  EXPECT_EQ(st.points.at(3).z, 123456.789);
  // 40000 does not fit a signed 16-bit integer, so the record number needs a wider type.
  EXPECT_EQ(st.points.at(3).recordNumber, 40000);
}

TEST(SwapFile, NoneWithTrailingBlanksIsNoGrouping) {
  for (const char* none : {"~~NONE", "~~NONE   "}) {
    PlotState st;
    // Without grouping the file has neither a label count nor labels, and the database name
    // follows at once. If the trailing blanks kept ~~NONE from being recognised, TREES.DBF would
    // be read as the label count.
    readSwapFile(st, crlf({"A", "B", "C", none, "TREES.DBF", " 2.6 ", " 1 , 2 , 3 , 1 , 1 "}));
    EXPECT_EQ(st.groupCount, 1) << '"' << none << '"';
    // An ungrouped plot still has one group, with an empty label in slot 1 after the spare slot 0.
    ASSERT_EQ(st.groupLabels.size(), 2u) << '"' << none << '"';
    EXPECT_EQ(st.groupLabels[1], "");
    EXPECT_EQ(st.databaseName, "TREES.DBF") << '"' << none << '"';
    EXPECT_EQ(st.recordCount, 3) << "2.6 rounds to 3";
    EXPECT_EQ(st.pointCount, 1);
  }
}

// A grouping field named ~~NONE comes quoted, and is a grouping: read bare, its group count
// was taken for the database's name, and the plot stopped with error 13.
TEST(SwapFile, AQuotedNoneIsAGroupingFieldOfThatName) {
  PlotState st;
  readSwapFile(st, crlf({"A", "B", "C", "\"~~NONE\"", " 2 ", "X", "Y", "T.DBF", " 2 ", " 1 , 2 , 3 , 1 , 1 ",
                         " 4 , 5 , 6 , 2 , 2 "}));
  // The stored name has lost its quotes, so the count and the labels below are what show that the
  // field was taken as a grouping.
  EXPECT_EQ(st.groupName, "~~NONE");
  EXPECT_EQ(st.groupCount, 2);
  EXPECT_EQ(st.groupLabels, (std::vector<std::string>{"", "X", "Y"}));
  EXPECT_EQ(st.databaseName, "T.DBF");
  EXPECT_EQ(st.pointCount, 2);
}

// Labels as the front program writes them: one starting with a quote, or edged by a tab, is
// quoted with its quotes doubled, and reads back as it was (once "A"B and "A"C both read A).
TEST(SwapFile, QuotedLabelsComeBackAsWritten) {
  PlotState st;
  // Without the C++ escapes the first label stands in the file as """A""B". Dropping the outer
  // quotes and halving the doubled ones leaves "A"B. The tab and the leading blanks survive only
  // because their labels are quoted.
  readSwapFile(st, crlf({"A", "B", "C", "G", " 4 ", "\"\"\"A\"\"B\"", "\"\"\"A\"\"C\"", "\"\tT\"", "\"  X, Y\"",
                         "T.DBF", " 0 "}));
  EXPECT_EQ(st.groupLabels, (std::vector<std::string>{"", "\"A\"B", "\"A\"C", "\tT", "  X, Y"}));
}

TEST(SwapFile, FewerRecordsThanStatedOrNone) {
  PlotState st;
  readSwapFile(st, crlf({"A", "B", "C", "~~NONE", "T.DBF", " 2000000000 "}));
  EXPECT_EQ(st.pointCount, 0);
  EXPECT_EQ(st.points.size(), 0u);
  EXPECT_LT(st.points.capacity(), 100u) << "a huge stated count must not be allocated up front";

  // Ten records are stated and one is given, which is accepted. The empty and blank lines at the
  // end must not count as the start of a second record.
  readSwapFile(st, crlf({"A", "B", "C", "~~NONE", "T.DBF", " 10 ", " 1 , 2 , 3 , 1 , 1 ", "", "  "}));
  EXPECT_EQ(st.pointCount, 1);
}

TEST(SwapFile, MalformedFilesEndInTheErrorReport) {
  // The head states two records, so a third one added by with() is one too many.
  const std::vector<std::string> head = {"A", "B", "C", "~~NONE", "T.DBF", " 2 "};
  auto with = [&](std::vector<std::string> tail) {
    std::vector<std::string> lines = head;
    lines.insert(lines.end(), tail.begin(), tail.end());
    return crlf(lines);
  };

  struct Case {
    const char* what;
    std::string text;
    int code;
  };
  // The end of the text between two records is accepted, but inside a record it is an error:
  // "1,2,3" lacks its last two items. The 32-bit limit is 2147483647, which 3000000000 and 5E+09
  // exceed. z is held to the range of a single, about 3.4E+38, although it is stored as a double.
  const Case cases[] = {
      {"cut before the record count", crlf({"A", "B", "C", "~~NONE", "T.DBF"}), kErrorPastEnd},
      {"cut before the database", crlf({"A", "B", "C"}), kErrorPastEnd},
      {"record count no number", crlf({"A", "B", "C", "~~NONE", "T.DBF", "many"}), kErrorMalformed},
      {"more than 20 labels", crlf(plot_test::swapHeadWithLabels(21)), kErrorSubscript},
      {"group count no number", crlf({"A", "B", "C", "G", "three", "X"}), kErrorMalformed},
      {"a record beyond the count", with({"1,2,3,1,1", "1,2,3,1,2", "1,2,3,1,3"}), kErrorSubscript},
      {"a record cut short", with({"1,2,3,1,1", "1,2,3"}), kErrorPastEnd},
      {"an item that is no number", with({"1,x,3,1,1"}), kErrorMalformed},
      {"a record number beyond 32 bits", with({"1,2,3,1,3000000000"}), kErrorOverflow},
      {"a record count beyond 32 bits", crlf({"A", "B", "C", "~~NONE", "T.DBF", "5E+09"}), kErrorOverflow},
      // Once read as an empty plot.
      {"a negative record count", crlf({"A", "B", "C", "~~NONE", "T.DBF", " -3 "}), kErrorSubscript},
      {"an x beyond single precision", with({"1E+39,2,3,1,1"}), kErrorOverflow},
      {"a z beyond single precision", with({"1,2,-1E+999,1,1"}), kErrorOverflow},
  };
  for (const Case& c : cases) {
    PlotState st;
    try {
      readSwapFile(st, c.text);
      // ADD_FAILURE does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const toolkit::ProgramError& e) {
      EXPECT_EQ(e.errorCode, c.code) << c.what << " (" << e.detail << ")";
    }
  }
}

// Damaged copies of a good file (bytes changed, cut short): each is read or refused with the
// error report's failure, never anything else.
TEST(SwapFile, DamagedFilesAreReadOrRefusedCleanly) {
  const std::string good = crlf({"SEPAL", "WIDTH", "PETAL", "SPECIES", " 2 ", "\"A,B\"", "C", "IRIS.DBF", " 3 ",
                                 " 5.1 , 3.5 , 1.4 , 1 , 1 ", " 4.9 ,-3 , 1E+07 , 2 , 2 ", " .5 , 0 , 0 , 1 , 3 "});
  // These are mostly characters the reader gives a meaning to, such as digits, separators, quotes,
  // line ends and Ctrl+Z, so that the damage reaches its special cases.
  const std::string noise = "0123456789,.-+E\"\r\n ~x\x1a";
  // The fixed seed gives the same damaged texts on each run, so a failure can be repeated.
  std::mt19937 random(2024);
  for (int round = 0; round < 400; ++round) {
    std::string text = good;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < changes; ++k) text[random() % text.size()] = noise[random() % noise.size()];
    // Every third round also cuts the text, possibly down to nothing. The cut comes after the
    // changes because they take a remainder by text.size(), which must not be zero.
    if (round % 3 == 0) text.resize(random() % text.size());
    PlotState st;
    try {
      readSwapFile(st, text);
      // Whatever was accepted must agree with itself: as many points as pointCount says, no more
      // than the file stated, and one label slot more than there are groups.
      EXPECT_EQ(st.points.size(), static_cast<std::size_t>(st.pointCount)) << text;
      EXPECT_LE(st.pointCount, std::max(st.recordCount, 0)) << text;
      EXPECT_EQ(st.groupLabels.size(), static_cast<std::size_t>(st.groupCount) + 1) << text;
    } catch (const toolkit::ProgramError&) {
    }
  }
}

// --- the command line --------------------------------------------------------------------

struct Options {
  // The members stand in the order of the first seven /D: digits, so the rows below can be
  // compared with them place by place.
  int rays, axes, box, dots, circles, patterns, raysInBox;
};

TEST(CommandLine, SplitsTheNameFromTheOptions) {
  EXPECT_TRUE(isBlankCommandLine(""));
  EXPECT_TRUE(isBlankCommandLine("   "));
  EXPECT_FALSE(isBlankCommandLine(" /P"));
  struct Case {
    const char* line;
    const char* file;
    const char* options;
  };
  // The options run from the first slash to the end of the line, and the file name before it loses
  // its surrounding blanks.
  for (const Case& c : {Case{"  C:\\DATA\\PLOT1.GRF  /P", "C:\\DATA\\PLOT1.GRF", "/P"},
                        Case{"PLOT1.GRF", "PLOT1.GRF", ""}, Case{"/d:1", "", "/d:1"},
                        Case{"A.GRF /D /P", "A.GRF", "/D /P"}}) {
    const CommandLineParts parts = splitCommandLine(c.line);
    EXPECT_EQ(parts.plotFile, c.file) << c.line;
    EXPECT_EQ(parts.options, c.options) << c.line;
  }
}

TEST(CommandLine, OptionsSetDisplayAndRotation) {
  struct Case {
    const char* options;
    int printOnStart;
    Options display;
    int rotation;   // 0 none, else the code the flags came from
  };
  // Axes and circles are on by default. Digits replace all seven settings, and missing ones count
  // as 0, so "/d:1" turns both off. The eighth digit is the rotation code and later ones are
  // ignored: 0110000512 gives code 5. A letter counts as 0 but keeps its place, as in 1x1.
  const Case cases[] = {
      {"", 0, {0, 1, 0, 0, 1, 0, 0}, 0},
      {"/P", 1, {0, 1, 0, 0, 1, 0, 0}, 0},
      {"/d:1", 0, {1, 0, 0, 0, 0, 0, 0}, 0},
      {"/D", 0, {0, 1, 0, 0, 1, 0, 0}, 0},
      {"/D:00000003", 0, {0, 0, 0, 0, 0, 0, 0}, 3},
      {"/D:10100100", 0, {1, 0, 1, 0, 0, 1, 0}, 0},
      {"/p/d:0110000512", 1, {0, 1, 1, 0, 0, 0, 0}, 5},
      {"/D /D:0000001", 0, {0, 0, 0, 0, 0, 0, 1}, 0},
      {"/D:1x1", 0, {1, 0, 1, 0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    PlotState st;
    st.autoRotationCode = 6;   // from a plot file: replaced by the digits when given
    // The three calls depend on their order: the options are first read into st, the digits then
    // replace the display settings and the rotation code, and only then is that code turned into
    // flags.
    evaluateOptions(st, c.options);
    applyDisplayDigits(st);
    applyAutoRotationCode(st);
    EXPECT_EQ(st.printOnStart, c.printOnStart) << c.options;
    EXPECT_EQ(st.showRaysFromOrigin, c.display.rays) << c.options;
    EXPECT_EQ(st.showAxes, c.display.axes) << c.options;
    EXPECT_EQ(st.showBox, c.display.box) << c.options;
    EXPECT_EQ(st.pointsAsDots, c.display.dots) << c.options;
    EXPECT_EQ(st.pointsAsCircles, c.display.circles) << c.options;
    EXPECT_EQ(st.pointsAsPatterns, c.display.patterns) << c.options;
    EXPECT_EQ(st.showRaysWithinBox, c.display.raysInBox) << c.options;
    // The code and the digits are used up by the calls above; afterwards the rotation is held in
    // the flags alone.
    EXPECT_EQ(st.autoRotationCode, 0) << c.options;
    EXPECT_TRUE(st.displayDigits.empty()) << c.options;
    // Only a line without /D keeps code 6. A bare "/D" leaves the display as it was but still
    // stops the rotation.
    const int expected = c.options[0] == '\0' || std::string(c.options) == "/P" ? 6 : c.rotation;
    const AutoRotation& a = st.autoRotation;
    // The array is in code order, so code k belongs to flags[k - 1]: code 3 is rollDown and code 5
    // is yawUp. An expected 0 matches no k, and all six flags must then be 0.
    const int flags[6] = {a.pitchUp, a.pitchDown, a.rollDown, a.rollUp, a.yawUp, a.yawDown};
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(flags[k - 1], k == expected ? 1 : 0) << c.options << " flag " << k;
  }
}

TEST(CommandLine, DatabaseNameAndScreenMode) {
  // The two completions are independent: .dbf is added when the name has no extension, and the
  // data folder when it names neither a drive nor a folder. C:IRIS gets only the first, IRIS.DBF
  // only the second.
  EXPECT_EQ(completeDatabaseName("IRIS", "C:\\DATA\\"), "C:\\DATA\\IRIS.dbf");
  EXPECT_EQ(completeDatabaseName("IRIS.DBF", "data/"), "data/IRIS.DBF");
  EXPECT_EQ(completeDatabaseName("C:IRIS", "data/"), "C:IRIS.dbf");
  EXPECT_EQ(completeDatabaseName("..\\T\\IRIS.DBF", "data/"), "..\\T\\IRIS.DBF");
  // "/" names a folder on this host just as "\\" does: the name is not put under the data
  // folder a second time.
  EXPECT_EQ(completeDatabaseName("data/IRIS.DBF", "data/"), "data/IRIS.DBF");
  EXPECT_EQ(completeDatabaseName("/srv/t/IRIS", "data/"), "/srv/t/IRIS.dbf");
  for (double mode : {2.0, 3.0, 9.0, 12.0}) EXPECT_EQ(normaliseScreenMode(mode), static_cast<int>(mode));
  for (double mode : {1.0, 0.0, 4.0, 13.0, -12.0}) EXPECT_EQ(normaliseScreenMode(mode), 12) << mode;
  // The fraction is dropped before the mode is looked up; otherwise 9.4 would match no accepted
  // mode and become 12.
  EXPECT_EQ(normaliseScreenMode(9.4), 9);
}

}  // namespace
}  // namespace plot
