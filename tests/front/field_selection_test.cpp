// The rules that turn a typed line into the X, Y and Z fields and a grouping field, the
// selection screen, and the lookup by name for saved plots.
#include "front/field_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "device/program_exit.h"
#include "device/screen.h"
#include "tests/front/front_fixture.h"
#include "tests/support/screen_reader.h"

namespace {

using front_test::FrontFixture;

// Nine fields: 1 to 8 numeric ("F" for field 8), 9 a character field.
void describeNineFields(toolkit::ToolkitState& tk) {
  tk.fieldCount = 9;
  tk.fieldNames = {"", "A", "B", "C", "D", "E", "F", "G", "H", "NAME"};
  tk.fieldTypes = {"", "N", "N", "N", "N", "N", "N", "N", "F", "C"};
}

TEST(FieldSelectionTest, ValidateSelectionAllowsOnlyDigitsAndCommas) {
  const std::pair<const char*, bool> cases[] = {
      {"1,3,2", true}, {"1,,2,3", true}, {",", true}, {"", false}, {"1, 2, 3", false},
      {"1;2;3", false}, {"a,b,c", false}, {"1.0,2,3", false}, {"-1,2,3", false}};
  for (const auto& [text, valid] : cases) EXPECT_EQ(front::validateSelection(text), valid) << text;
}

TEST(FieldSelectionTest, TypedLinesGiveFieldsOrAFault) {
  using Outcome = front::SelectionOutcome;
  struct Case {
    std::string text;
    Outcome outcome;
    int count;
    std::array<int, 3> fields;   // checked for the first `count`
  };
  const Case cases[] = {
      {"1,3,2", Outcome::AskGroup, 3, {1, 3, 2}},
      {"1,2,3,4", Outcome::AskGroup, 3, {1, 2, 3}},      // the rest ignored
      {"0,1,2,3", Outcome::AskGroup, 3, {1, 2, 3}},      // 0 skipped silently
      {"1,,2,3", Outcome::AskGroup, 3, {1, 2, 3}},       // an empty item skipped
      {"1,2,9", Outcome::Faulty, 2, {1, 2, 0}},          // the last item must be valid
      {"9,1,2,3", Outcome::AskGroup, 3, {1, 2, 3}},      // a character field skipped
      {"1,2", Outcome::AskGroup, 2, {1, 2, 0}},          // asked, then faulty
      {"1, 2, 3", Outcome::Faulty, 0, {0, 0, 0}},
      {"4,4,4", Outcome::AskGroup, 3, {4, 4, 4}},        // X = Y = Z is allowed
      {"8,1,2", Outcome::AskGroup, 3, {8, 1, 2}},        // "F" counts as numeric
      {"10,1,2,3", Outcome::AskGroup, 3, {1, 2, 3}},     // too large, skipped
      {"1,2,10", Outcome::Faulty, 2, {1, 2, 0}},
      {"1,2,", Outcome::Faulty, 2, {1, 2, 0}},
      {"1,2,3,x", Outcome::Faulty, 0, {0, 0, 0}},        // checked before anything is taken
  };
  for (const Case& c : cases) {
    FrontFixture fx;
    describeNineFields(fx.f->tk);
    EXPECT_EQ(front::evaluateSelection(*fx.f, c.text), c.outcome) << c.text;
    EXPECT_EQ(fx.f->st.selectedCount, c.count) << c.text;
    for (int k = 0; k < c.count; ++k) {
      EXPECT_EQ(fx.f->st.selectedFields[static_cast<std::size_t>(k) + 1], c.fields[static_cast<std::size_t>(k)])
          << c.text << " field " << k + 1;
    }
  }
}

TEST(FieldSelectionTest, GroupAnswers) {
  FrontFixture fx;
  describeNineFields(fx.f->tk);
  const std::pair<const char*, int> cases[] = {{"", 0},   {"9", 9},   {"1", 1},   {"0", -1},
                                               {"10", -1}, {"x", -1}, {"2.4", 2}, {"2.5", 2},
                                               {"3.5", 4}, {" 3", 3}};
  for (const auto& [answer, want] : cases) EXPECT_EQ(front::evaluateGroupAnswer(*fx.f, answer), want) << answer;
}

TEST(FieldSelectionTest, FindFieldByNameTrimsBlanksAndKeepsCase) {
  FrontFixture fx;
  auto& tk = fx.f->tk;
  tk.fieldCount = 4;
  tk.fieldNames = {"", " Point_ID", "AREA  ", "Point_ID", "area"};
  EXPECT_EQ(front::findFieldByName(*fx.f, "Point_ID"), 1);
  EXPECT_EQ(front::findFieldByName(*fx.f, "  AREA "), 2);
  EXPECT_EQ(front::findFieldByName(*fx.f, "area"), 4);
  EXPECT_EQ(front::findFieldByName(*fx.f, "POINT_ID"), 0);
  EXPECT_EQ(front::findFieldByName(*fx.f, ""), 0);
}

toolkit::DbfWriter thirteenFields() {
  std::vector<toolkit::DbfField> fields;
  for (int k = 1; k <= 13; ++k) {
    fields.push_back({"F" + std::to_string(k), k == 13 ? 'C' : 'N', 4, 0});
  }
  toolkit::DbfWriter table(fields);
  std::vector<std::string> values;
  for (int k = 1; k <= 13; ++k) values.push_back(std::to_string(k));
  table.addRecord(values);
  return table;
}

TEST(FieldSelectionTest, ScreenListsSixFieldsToARowAndMarksCharacterFields) {
  FrontFixture fx;
  fx.openTable(thirteenFields());
  front::drawSelectionScreen(*fx.f);
  const auto& s = fx.dev->screen();
  EXPECT_EQ(testsupport::rowSpan(s, 2, 1, 25), "3D XYZ Data visualization");
  EXPECT_EQ(testsupport::rowSpan(s, 2, 73, 80), "QUORVANT");
  EXPECT_EQ(testsupport::charAt(s, 1, 80), 196);
  // The three head rows in the window colours (0 on 7), the rest in the screen colours.
  EXPECT_EQ(testsupport::backgroundAt(s, 2, 50), 7);
  EXPECT_EQ(testsupport::backgroundAt(s, 3, 80), 7);
  EXPECT_EQ(testsupport::backgroundAt(s, 6, 1), 0);
  EXPECT_EQ(testsupport::foregroundAt(s, 6, 1), 7);
  EXPECT_EQ(testsupport::rowSpan(s, 6, 1, 21), "Database in use:T.DBF") << testsupport::screenDump(s);
  EXPECT_EQ(testsupport::rowSpan(s, 8, 1, 49), "Fields which are character/text signified by a *:");
  EXPECT_EQ(testsupport::rowSpan(s, 9, 1, 4), "1)F1");
  EXPECT_EQ(testsupport::rowSpan(s, 9, 66, 70), "6)F6 ");
  EXPECT_EQ(testsupport::rowSpan(s, 10, 1, 4), "7)F7");
  EXPECT_EQ(testsupport::rowSpan(s, 11, 1, 7), "13)*F13") << testsupport::screenDump(s);
  EXPECT_EQ(fx.f->console().cursorRow(), 13) << "the unfinished row ended, then one empty line";
}

// The words of the screen's rows from `fromRow` on (entries hold no blanks).
std::vector<std::string> wordsOfRows(const device::Screen& s, int fromRow, int toRow) {
  std::vector<std::string> words;
  for (int row = fromRow; row <= toRow; ++row) {
    std::istringstream in(testsupport::rowText(s, row));
    for (std::string word; in >> word;) words.push_back(word);
  }
  return words;
}

// Entries longer than their 13-column slot ("14)*CHARACTER1": a number of two digits, the
// mark and a name of ten characters) push the next entry on to the next free slot, so that
// every number and name stays whole; short entries keep six to a row.
TEST(FieldSelectionTest, LongEntriesNeverRunIntoTheNextOne) {
  struct Case {
    int fields;
    int firstShown;   // the list scrolls: the first field whose row is still on the screen
  };
  for (const Case& c : {Case{20, 1}, Case{120, 0}}) {
    SCOPED_TRACE(c.fields);
    std::vector<toolkit::DbfField> fields;
    std::vector<std::string> entries;
    for (int k = 1; k <= c.fields; ++k) {
      const bool character = k % 2 == 0 || k > 9;
      char name[16];
      std::snprintf(name, sizeof name, "%s%06d", character ? "CHAR" : "NUM", k);
      fields.push_back({name, character ? 'C' : 'N', 4, 0});
      entries.push_back(std::to_string(k) + ")" + (character ? "*" : "") + name);
    }
    toolkit::DbfWriter table(fields);
    FrontFixture fx;
    fx.openTable(table);
    front::drawSelectionScreen(*fx.f);
    const auto& s = fx.dev->screen();
    const int listStart = c.firstShown == 1 ? 9 : 1;
    const std::vector<std::string> words = wordsOfRows(s, listStart, 25);
    // Every word on the list's rows is a whole entry, in order, with none left out.
    ASSERT_FALSE(words.empty()) << testsupport::screenDump(s);
    const auto first = std::find(entries.begin(), entries.end(), words.front());
    ASSERT_NE(first, entries.end()) << words.front() << "\n" << testsupport::screenDump(s);
    if (c.firstShown == 1) {
      EXPECT_EQ(first, entries.begin());
    }
    EXPECT_EQ(words, std::vector<std::string>(first, first + static_cast<std::ptrdiff_t>(words.size())))
        << testsupport::screenDump(s);
    EXPECT_EQ(words.back(), entries.back());
  }
  // "1)NUM000001" (11 characters) leaves a blank before the second slot; "2)*CHAR000002"
  // (13) ends where the third slot begins, so "3)NUM000003" goes to the fourth.
  FrontFixture fx;
  fx.openTable(toolkit::DbfWriter({{"NUM000001", 'N', 4, 0}, {"CHAR000002", 'C', 4, 0}, {"NUM000003", 'N', 4, 0}}));
  front::drawSelectionScreen(*fx.f);
  EXPECT_EQ(testsupport::rowSpan(fx.dev->screen(), 9, 1, 50),
            "1)NUM000001  2)*CHAR000002             3)NUM000003");
}

TEST(FieldSelectionTest, FaultsAreReportedUntilALineSucceedsOrIsEmpty) {
  // "1,2" asks the grouping question first, then reports the fault; "1, 2, 3" is refused at
  // once; an empty line cancels.
  FrontFixture fx("\"1,2\" Enter Enter \"1, 2, 3\" Enter Enter");
  fx.openTable(thirteenFields());
  front::selectFields(*fx.f);
  const auto& s = fx.dev->screen();
  const std::string text = device::screenText(s);
  EXPECT_NE(text.find("Error in selection, please try again"), std::string::npos) << text;
  EXPECT_FALSE(fx.folder.exists("QVSWAP.ACE"));
}

TEST(FieldSelectionTest, OutOfRangeGroupAnswerBeepsAndAsksAgain) {
  // "0" and "14" are asked again; "13" (a character field) is taken, and the plot follows.
  FrontFixture fx("\"1,2,3\" Enter \"0\" Enter \"14\" Enter \"13\" Enter");
  fx.folder.installProgram("record_args", "QV3PLOTS");   // a plot program that ends at once
  fx.openTable(thirteenFields());
  const double before = fx.dev->now();
  front::selectFields(*fx.f);
  EXPECT_NEAR(fx.dev->now() - before, 2 * 0.25, 1e-6) << "one beep (a quarter second) per refused answer";
  EXPECT_EQ(fx.f->st.groupField, 13);
  const std::string text = device::screenText(fx.dev->screen());
  EXPECT_TRUE(fx.folder.exists("QVSWAP.ACE")) << text;
}

TEST(SavedPlotSelectionTest, MissingFieldNameIsReportedAndNothingIsPlotted) {
  FrontFixture fx("Enter");
  fx.openTable(thirteenFields());
  auto& st = fx.f->st;
  st.savedDatabase = "T.DBF";
  st.savedXName = "F1";
  st.savedYName = "NOSUCH";
  st.savedZName = "F3";
  st.savedGroupName = "~~NONE";
  front::selectFromSavedPlot(*fx.f);
  const std::string text = device::screenText(fx.dev->screen());
  EXPECT_NE(text.find("Could not find variable NOSUCH in database"), std::string::npos) << text;
  EXPECT_FALSE(fx.folder.exists("QVSWAP.ACE"));
}

}  // namespace
