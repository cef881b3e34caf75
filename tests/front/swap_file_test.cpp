// The group table and the swap file: labels, their order and limit, missing codes, and the
// file line for line.
#include "front/swap_file.h"

#include <gtest/gtest.h>

#include "device/screen.h"
#include "toolkit/dbf_records.h"
#include "front/field_selection.h"
#include "plot/plot_state.h"
#include "plot/startup.h"
#include "tests/front/front_fixture.h"
#include "tests/support/scoped_env.h"
#include "toolkit/error_report.h"
#include "toolkit/items.h"

namespace {

using front_test::FrontFixture;

TEST(SwapLineTest, NumbersInTheSuiteForm) {
  EXPECT_EQ(front::swapDataLine(12.5f, 3, -4, 2, 17), " 12.5 , 3 ,-4 , 2 , 17 ");
  EXPECT_EQ(front::swapDataLine(0.5f, 12345678, 1e-7f, 10, 1000000), " .5 , 1.234568E+07 , 1E-07 , 10 , 1000000 ");
  EXPECT_EQ(front::swapTextItem("PLAIN"), "PLAIN");
  EXPECT_EQ(front::swapTextItem("SMITH, J"), "\"SMITH, J\"");
  EXPECT_EQ(front::swapTextItem("\"A\"B"), "\"\"\"A\"\"B\"") << "its own quotes doubled";
  EXPECT_EQ(front::swapTextItem("   2"), "   2") << "a numeric field's labels keep their bytes";
  EXPECT_EQ(front::groupLabel("  abc  "), "  ABC");
}

// Three numeric fields and a grouping field (character, or numeric when `numericGroup`).
toolkit::DbfWriter groupedTable(const std::vector<std::string>& groups, bool numericGroup = false) {
  toolkit::DbfWriter table({{"X", 'N', 6, 1}, {"Y", 'N', 6, 0}, {"Z", 'N', 8, 2},
                            {"GRP", numericGroup ? 'N' : 'C', 6, numericGroup ? 1 : 0}});
  int r = 0;
  for (const std::string& g : groups) {
    ++r;
    table.addRecord({std::to_string(r) + ".5", std::to_string(r * 10), "-" + std::to_string(r), g});
  }
  return table;
}

std::vector<std::string> labelsOf(const front::FrontState& st) {
  return std::vector<std::string>(st.groupLabels.begin() + 1, st.groupLabels.end());
}

void chooseXyzAndGroup(front::FrontContext& f, int group) {
  f.st.selectedFields = {0, 1, 2, 3};
  f.st.selectedCount = 3;
  f.st.groupField = group;
}

TEST(GroupTest, LabelsAreUpperCasedTrimmedMatchedAndSorted) {
  struct Case {
    std::string label;
    std::vector<std::string> values;
    bool numeric;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"case and trailing blanks", {"abc", "ABC   ", "Abc"}, false, {"ABC"}},
      {"character order", {"b", "a", "B1", "", "c"}, false, {"", "A", "B", "B1", "C"}},
      {"leading blanks stay", {" x", "x"}, false, {" X", "X"}},
      // "2" and "2.0" are one value; the label is the text of the first record met.
      {"numeric by value", {"2", "10", "2.0", "-1"}, true, {"    -1", "     2", "    10"}},
  };
  for (const Case& c : cases) {
    FrontFixture fx;
    fx.openTable(groupedTable(c.values, c.numeric));
    chooseXyzAndGroup(*fx.f, 4);
    ASSERT_TRUE(front::collectGroups(*fx.f)) << c.label;
    const std::vector<std::string>& want = c.labels;
    EXPECT_EQ(labelsOf(fx.f->st), want) << c.label;
    EXPECT_EQ(fx.f->st.groupCount, static_cast<int>(c.labels.size())) << c.label;
  }
}

// Labels of any length match without regard to letter case or trailing blanks: shorter than
// 16 bytes, exactly 16, and longer.
TEST(GroupTest, LongLabelsMatchAsShortOnes) {
  toolkit::DbfWriter table({{"X", 'N', 4, 0}, {"Y", 'N', 4, 0}, {"Z", 'N', 4, 0}, {"NOTE", 'C', 30, 0}});
  const std::vector<std::string> notes = {"sixteen bytes ab", "SIXTEEN BYTES AB  ", "sixteen bytes ac", "fifteen bytes a",
                                          "Fifteen Bytes A", "a note longer than sixteen", "A NOTE LONGER THAN SIXTEEN",
                                          "a note longer than sixteem", "Sixteen bytes ab"};
  for (const std::string& note : notes) table.addRecord({"1", "2", "3", note});
  FrontFixture fx;
  fx.openTable(table);
  chooseXyzAndGroup(*fx.f, 4);
  ASSERT_TRUE(front::collectGroups(*fx.f));
  EXPECT_EQ(labelsOf(fx.f->st), (std::vector<std::string>{"A NOTE LONGER THAN SIXTEEM", "A NOTE LONGER THAN SIXTEEN",
                                                          "FIFTEEN BYTES A", "SIXTEEN BYTES AB", "SIXTEEN BYTES AC"}));
}

TEST(GroupTest, TenGroupsAreTakenTheEleventhStopsThePlot) {
  std::vector<std::string> ten;
  for (int i = 0; i < 10; ++i) ten.push_back(std::string(1, static_cast<char>('A' + i)));
  {
    FrontFixture fx;
    fx.openTable(groupedTable(ten));
    chooseXyzAndGroup(*fx.f, 4);
    EXPECT_TRUE(front::extractPlotData(*fx.f));
    EXPECT_EQ(fx.f->st.groupCount, 10);
    EXPECT_TRUE(fx.folder.exists("QVSWAP.ACE"));
  }
  std::vector<std::string> eleven = ten;
  eleven.push_back("K");
  FrontFixture fx("Enter");
  fx.folder.write("QVSWAP.ACE", "old\r\n");
  fx.openTable(groupedTable(eleven));
  chooseXyzAndGroup(*fx.f, 4);
  EXPECT_FALSE(front::extractPlotData(*fx.f));
  const std::string text = device::screenText(fx.dev->screen());
  EXPECT_NE(text.find("Maximum possible groups is 10"), std::string::npos) << text;
  EXPECT_NE(text.find("Current grouping variable contains too many groups"), std::string::npos) << text;
  EXPECT_EQ(fx.folder.read("QVSWAP.ACE"), "old\r\n") << "no swap file is written";
}

TEST(SwapFileTest, WholeFileWithGroupsMissingCodesAndDeletedRecords) {
  FrontFixture fx;
  // Record 2 deleted, 3 with the X code, 4 a blank X (0), 5 the grouping code, 6 a blank
  // label, 7 a label with a comma.
  toolkit::DbfWriter marked({{"X", 'N', 6, 1}, {"Y", 'N', 6, 0}, {"Z", 'N', 8, 2}, {"KIND", 'C', 3, 0}});
  const std::vector<std::vector<std::string>> rows = {
      {"12.5", "3", "-4", "oak"}, {"1", "2", "3", "pine"}, {"-99", "2", "3", "oak"},
      {"", "7", ".25", "Oak"},  {"5", "5", "5", "N/A"},  {"6", "6", "6", ""}, {"0.5", "1", "2", "a,b"}};
  for (std::size_t i = 0; i < rows.size(); ++i) marked.addRecord(rows[i], i == 1 ? '*' : ' ');
  fx.folder.write("T.mv", "x: -99\r\nKIND:n/a\r\n");
  fx.openTable(marked);
  toolkit::loadMissingCodes(fx.f->tk);
  ASSERT_EQ(fx.f->tk.missingCodesLoaded, 1);
  chooseXyzAndGroup(*fx.f, 4);
  ASSERT_TRUE(front::extractPlotData(*fx.f));
  const std::vector<std::string> want = {
      "X", "Y", "Z", "KIND", " 3 ", "", "\"A,B\"", "OAK", "T.DBF", " 7 ",
      " 12.5 , 3 ,-4 , 3 , 1 ",
      " 0 , 7 , .25 , 3 , 4 ",
      " 6 , 6 , 6 , 1 , 6 ",
      " .5 , 1 , 2 , 2 , 7 ",
  };
  EXPECT_EQ(fx.crlfLines("QVSWAP.ACE"), want);
  EXPECT_EQ(fx.f->tk.databaseFile.isOpen(), false) << "the database is closed for the plot program";
}

// A character field's code matches its text whatever the letter case of either; the text
// must still be the code exactly otherwise (a wider field keeps its trailing blanks).
TEST(SwapFileTest, CharacterCodesMatchWithoutRegardToLetterCase) {
  struct Case {
    const char* code;   // as the code file gives it
    const char* text;   // the field's text (width 3, or 4 for the last)
    bool missing;
  };
  const Case cases[] = {
      {"n/a", "n/a", true}, {"n/a", "N/A", true}, {"N/A", "n/A", true}, {"n/a", "n/b", false},
      {"n/a", "n/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " / " + c.text);
    FrontFixture fx;
    toolkit::DbfWriter table({{"X", 'N', 4, 0}, {"Y", 'N', 4, 0}, {"Z", 'N', 4, 0}, {"NOTE", 'C', 3, 0}});
    table.addRecord({"1", "2", "3", c.text});
    table.addRecord({"4", "5", "6", "ok"});
    fx.folder.write("T.mv", std::string("note: ") + c.code + "\r\n");
    fx.openTable(table);
    toolkit::loadMissingCodes(fx.f->tk);
    chooseXyzAndGroup(*fx.f, 4);
    ASSERT_TRUE(front::extractPlotData(*fx.f));
    // A record carrying the code gives neither a group nor a data line.
    const std::vector<std::string> lines = fx.crlfLines("QVSWAP.ACE");
    EXPECT_EQ(lines.size(), c.missing ? 9u : 11u);
    EXPECT_EQ(lines[4], c.missing ? " 1 " : " 2 ") << "the group count";
    EXPECT_EQ(lines.back(), c.missing ? " 4 , 5 , 6 , 1 , 2 " : " 4 , 5 , 6 , 2 , 2 ");
  }
  // On a field of width 4 the text keeps a trailing blank and never matches "N/A".
  FrontFixture fx;
  toolkit::DbfWriter wide({{"X", 'N', 4, 0}, {"Y", 'N', 4, 0}, {"Z", 'N', 4, 0}, {"NOTE", 'C', 4, 0}});
  wide.addRecord({"1", "2", "3", "n/a"});
  fx.folder.write("T.mv", "NOTE:N/A\r\n");
  fx.openTable(wide);
  toolkit::loadMissingCodes(fx.f->tk);
  EXPECT_FALSE(toolkit::isMissing(fx.f->tk, 4, "n/a "));
  EXPECT_TRUE(toolkit::isMissing(fx.f->tk, 4, "n/A"));
}

// With a code file the field names are trimmed; they stay trimmed when the table is read
// again after the plot program, so the second plot writes the same names as the first.
TEST(SwapFileTest, NamesStayTrimmedAfterThePlotProgram) {
  FrontFixture fx;
  gyro_test::ScopedEnv record("QV3_RECORD", (fx.folder.path() / "record.txt").string());
  fx.folder.installProgram("record_args", "QV3PLOTS");
  toolkit::DbfWriter table({{"PLOT  ", 'N', 4, 0}, {" B", 'N', 4, 0}, {"C", 'N', 4, 0}, {"KIND  ", 'C', 4, 0}});
  table.addRecord({"1", "2", "3", "oak"});
  fx.folder.write("T.mv", "PLOT: -1\r\n");
  fx.openTable(table);
  ASSERT_EQ(fx.f->tk.fieldNames[1], "PLOT  ") << "the header's name, blanks included";
  toolkit::loadMissingCodes(fx.f->tk);
  const std::vector<std::string> head = {"PLOT", "B", "C", "KIND", " 1 ", "OAK", "T.DBF", " 1 "};
  chooseXyzAndGroup(*fx.f, 4);
  front::runPlot(*fx.f);
  std::vector<std::string> first = fx.crlfLines("QVSWAP.ACE");
  first.resize(head.size());
  EXPECT_EQ(first, head);
  ASSERT_TRUE(fx.f->tk.databaseOpen) << "the table is open again after the plot program";
  EXPECT_EQ(fx.f->tk.fieldNames[1], "PLOT");
  EXPECT_EQ(front::findFieldByName(*fx.f, "KIND"), 4);

  front::runPlot(*fx.f);
  std::vector<std::string> second = fx.crlfLines("QVSWAP.ACE");
  second.resize(head.size());
  EXPECT_EQ(second, head);
}

TEST(SwapFileTest, LabelsWithCommasAndQuotesReadBackAsOneItemEach) {
  // The head read item by item, as the plot program reads it: a label holding a comma or
  // starting with a double quote must come back whole, and must not spill into the items
  // after it.
  FrontFixture fx;
  fx.openTable(groupedTable({"a\"b,c", "d", "\"e\""}));
  chooseXyzAndGroup(*fx.f, 4);
  ASSERT_TRUE(front::extractPlotData(*fx.f));
  toolkit::ItemReader reader(fx.folder.read("QVSWAP.ACE"));
  for (const char* name : {"X", "Y", "Z", "GRP"}) EXPECT_EQ(reader.readText(), name);
  ASSERT_EQ(reader.readNumber(), 3);
  // Sorted by character codes: '"' (34) before 'A' and 'D'.
  EXPECT_EQ(reader.readText(), "\"E\"");
  EXPECT_EQ(reader.readText(), "A\"B,C");
  EXPECT_EQ(reader.readText(), "D");
  EXPECT_EQ(reader.readText(), "T.DBF");
  EXPECT_EQ(reader.readNumber(), 3);
  for (int record = 1; record <= 3; ++record) {
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(reader.readNumber()) << "record " << record;
    const std::optional<double> group = reader.readNumber();
    const std::optional<double> number = reader.readNumber();
    EXPECT_EQ(number, record);
    EXPECT_EQ(group, (std::array<double, 3>{2, 3, 1})[static_cast<std::size_t>(record - 1)]) << "record " << record;
  }
  EXPECT_TRUE(reader.atEnd());
}

// A dBASE field may hold any byte, and a header's names as well: line ends and Ctrl+Z once
// went into the swap file as they were, and the plot program stopped with error 13 or 62; a
// label starting with a quote lost all but its quoted part; a grouping field named ~~NONE
// was taken for no grouping. The plot program's reader now reads back what was written.
TEST(SwapFileTest, TableTextOfAnyBytesReadsBackInThePlotProgram) {
  FrontFixture fx;
  toolkit::DbfWriter table({{"X\rA", 'N', 4, 0}, {"Y\nB", 'N', 4, 0}, {"Z\x1a" "C", 'N', 4, 0}, {"~~NONE", 'C', 6, 0}});
  table.addRecord({"1", "2", "3", "\"a\"b"});
  table.addRecord({"4", "5", "6", "\"a\"c"});
  table.addRecord({"7", "8", "9", "\tt"});
  table.addRecord({"1", "1", "1", "l\r\nx"});
  table.addRecord({"2", "2", "2", "u,v"});
  fx.openTable(table);
  chooseXyzAndGroup(*fx.f, 4);
  ASSERT_TRUE(front::extractPlotData(*fx.f));

  plot::PlotState st;
  ASSERT_NO_THROW(plot::readSwapFile(st, fx.folder.read("QVSWAP.ACE")));
  EXPECT_EQ((std::vector<std::string>{st.xName, st.yName, st.zName}), (std::vector<std::string>{"X A", "Y B", "Z C"}));
  EXPECT_EQ(st.groupName, "~~NONE");
  ASSERT_EQ(st.groupCount, 5) << "a field named ~~NONE is a grouping";
  // Sorted by character codes: tab (9), '"' (34), 'L', 'U'.
  EXPECT_EQ(st.groupLabels, (std::vector<std::string>{"", "\tT", "\"A\"B", "\"A\"C", "L  X", "U,V"}));
  EXPECT_EQ(st.databaseName, "T.DBF");
  ASSERT_EQ(st.pointCount, 5);
  const float groups[] = {2, 3, 1, 4, 5};
  for (std::size_t r = 1; r <= 5; ++r) {
    EXPECT_EQ(st.points.at(r).group, groups[r - 1]) << "record " << r;
    EXPECT_EQ(st.points.at(r).recordNumber, static_cast<std::int32_t>(r));
  }
}

TEST(SwapFileTest, WithoutGroupingEveryLineIsGroupOneAndAllDeletedGivesOnlyTheHead) {
  FrontFixture fx;
  toolkit::DbfWriter table({{"A", 'N', 4, 0}, {"B", 'N', 4, 0}, {"C", 'N', 4, 0}});
  table.addRecord({"1", "2", "3"}, '*');
  table.addRecord({"4", "5", "6"}, '*');
  fx.openTable(table);
  chooseXyzAndGroup(*fx.f, 0);
  fx.f->st.selectedFields = {0, 3, 3, 1};
  ASSERT_TRUE(front::extractPlotData(*fx.f));
  EXPECT_EQ(fx.crlfLines("QVSWAP.ACE"),
            (std::vector<std::string>{"C", "C", "A", "~~NONE", "T.DBF", " 2 "}));

  FrontFixture live;
  toolkit::DbfWriter two({{"A", 'N', 4, 0}, {"B", 'N', 4, 0}, {"C", 'N', 4, 0}});
  two.addRecord({"1", "2", "3"});
  two.addRecord({"4", "5", "6"});
  live.openTable(two);
  chooseXyzAndGroup(*live.f, 0);
  ASSERT_TRUE(front::extractPlotData(*live.f));
  EXPECT_EQ(live.crlfLines("QVSWAP.ACE"),
            (std::vector<std::string>{"A", "B", "C", "~~NONE", "T.DBF", " 2 ", " 1 , 2 , 3 , 1 , 1 ",
                                      " 4 , 5 , 6 , 1 , 2 "}));
}

TEST(SwapFileTest, ValueBeyondSinglePrecisionOverflowsAndLeavesTheOldFile) {
  struct Case {
    std::string x;
    bool overflows;
    std::string written = {};   // the value as the data line holds it
  };
  // Only a value that becomes infinite in single precision overflows; one that rounds to the
  // largest single (3.4028235E+38) is that number.
  const Case cases[] = {{"1E+39", true},         {"-1E+39", true},         {"1E999", true},
                        {"3.4028236E+38", true}, {"3E+38", false, " 3E+38 "},
                        {"3.4028235E+38", false, " 3.402823E+38 "},
                        {"-3.4028235E+38", false, "-3.402823E+38 "}};
  for (const Case& c : cases) {
    FrontFixture fx;
    fx.folder.write("QVSWAP.ACE", "old\r\n");
    toolkit::DbfWriter table({{"A", 'N', 16, 0}, {"B", 'N', 4, 0}, {"C", 'N', 4, 0}});
    table.addRecord({"1", "2", "3"});
    table.addRecord({c.x, "2", "3"});
    fx.openTable(table);
    chooseXyzAndGroup(*fx.f, 0);
    if (!c.overflows) {
      ASSERT_TRUE(front::extractPlotData(*fx.f)) << c.x;
      EXPECT_EQ(fx.crlfLines("QVSWAP.ACE").back(), c.written + ", 2 , 3 , 1 , 2 ") << c.x;
      continue;
    }
    try {
      front::extractPlotData(*fx.f);
      ADD_FAILURE() << c.x << " was written";
    } catch (const toolkit::ProgramError& error) {
      EXPECT_EQ(error.errorCode, toolkit::kErrorOverflow) << c.x;
    }
    EXPECT_EQ(fx.folder.read("QVSWAP.ACE"), "old\r\n") << c.x;
  }
}

TEST(SwapFileTest, TableShorterThanItsCountGivesTheRecordsItHolds) {
  FrontFixture fx;
  toolkit::DbfLayout layout;
  layout.recordCount = 1000;   // a count the writer never brought down
  layout.endMark = false;
  toolkit::DbfWriter table({{"A", 'N', 4, 0}, {"B", 'N', 4, 0}, {"C", 'N', 4, 0}}, layout);
  table.addRecord({"1", "2", "3"});
  table.addRecord({"4", "5", "6"});
  fx.openTable(table);
  chooseXyzAndGroup(*fx.f, 0);
  ASSERT_TRUE(front::extractPlotData(*fx.f));
  EXPECT_EQ(fx.crlfLines("QVSWAP.ACE"),
            (std::vector<std::string>{"A", "B", "C", "~~NONE", "T.DBF", " 1000 ", " 1 , 2 , 3 , 1 , 1 ",
                                      " 4 , 5 , 6 , 1 , 2 "}));
}

}  // namespace
