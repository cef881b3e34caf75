// Every real table with three numeric fields can be plotted: the swap file is written and
// reads back, item by item, as the plot program reads it.
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "front/field_selection.h"
#include "toolkit/dbf_records.h"
#include "front/swap_file.h"
#include "tests/front/front_fixture.h"
#include "tests/support/dbf_fixture.h"
#include "toolkit/items.h"
#include "toolkit/numbers.h"

namespace {

using front_test::FrontFixture;

// Checks the extraction against real data: each shared .dbf table with at least three numeric
// fields is extracted, and the swap file is read back item by item. expectedPoints works out the
// same points straight from the records, without the swap file, so the two results come by
// different roads. Its two vectors run in parallel, values[i] being the point of record
// records[i]. A second test collects the groups of one real field and checks their number and
// order.
struct Expected {
  std::vector<std::array<float, 3>> values;   // of the live records, in record order
  std::vector<int> records;
};

// Takes the fields from the state's selection, so the field offsets must be computed and
// selectedFields filled before the call. The loop ends at the first record number that readRecord
// refuses.
Expected expectedPoints(front::FrontContext& f) {
  Expected out;
  std::string record;
  bool deleted = false;
  for (std::int32_t r = 1; toolkit::readRecord(f.tk, r, record, deleted); ++r) {
    if (deleted) continue;
    std::array<float, 3> v{};
    for (std::size_t k = 0; k < 3; ++k) {
      // Slot 0 of selectedFields is unused, hence k + 1. The value is narrowed to float because
      // the comparison is made in single precision.
      v[k] = static_cast<float>(toolkit::numericValue(toolkit::fieldText(f.tk, record, f.st.selectedFields[k + 1])));
    }
    out.values.push_back(v);
    out.records.push_back(r);
  }
  return out;
}

bool closeEnough(double got, float want) {
  // The tolerance is relative: 1000 may be off by 0.0005. The small constant keeps the bound above
  // zero when the wanted value is 0.
  return std::fabs(got - want) <= 5e-7 * std::fabs(want) + 1e-30;
}

TEST(RealTablesPlotTest, EveryTableWithThreeNumericFieldsGivesASwapFileThatReadsBack) {
  GYRO_REQUIRE_SHARED_DBF();
  int plotted = 0;
  for (const auto& entry : std::filesystem::directory_iterator(gyro_test::sharedDbfFolder())) {
    if (entry.path().extension() != ".dbf") continue;
    const std::string name = entry.path().filename().string();
    FrontFixture fx("Enter");   // a table that cannot be opened shows its message
    auto& tk = fx.f->tk;
    tk.databasePath = entry.path().string();
    toolkit::openDatabase(tk);
    if (tk.databaseOpen == 0) continue;
    toolkit::computeFieldOffsets(tk);
    std::vector<int> numeric;
    for (int i = 1; i <= tk.fieldCount && numeric.size() < 3; ++i) {
      if (toolkit::isNumericType(tk.fieldTypes[i])) numeric.push_back(i);
    }
    if (numeric.size() < 3) continue;
    fx.f->st.selectedFields = {0, numeric[0], numeric[1], numeric[2]};
    fx.f->st.selectedCount = 3;
    fx.f->st.groupField = 0;
    const Expected want = expectedPoints(*fx.f);
    ASSERT_TRUE(front::extractPlotData(*fx.f)) << name;

    toolkit::ItemReader reader(fx.folder.read("QVSWAP.ACE"));
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(reader.readText(), tk.fieldNames[numeric[static_cast<std::size_t>(k) - 1]]) << name;
    }
    EXPECT_EQ(reader.readText(), "~~NONE") << name;
    EXPECT_EQ(reader.readText(), tk.databasePath) << name;
    // This is the table's own record count, not the number of live records that the data lines are
    // checked against.
    EXPECT_EQ(reader.readNumber(), tk.recordCount) << name;
    // Declared outside the loop because its final value is the number of data lines: a file with
    // too few is caught after the loop, one with too many inside it.
    std::size_t i = 0;
    for (; !reader.atEnd(); ++i) {
      std::array<std::optional<double>, 5> items;
      for (auto& item : items) item = reader.readNumber();
      ASSERT_LT(i, want.values.size()) << name << ": more data lines than live records";
      for (std::size_t k = 0; k < 3; ++k) {
        ASSERT_TRUE(items[k].has_value()) << name << " line " << i;
        EXPECT_TRUE(closeEnough(*items[k], want.values[i][k]))
            << name << " record " << want.records[i] << " value " << k + 1 << ": " << *items[k]
            << " for " << want.values[i][k];
      }
      EXPECT_EQ(items[3], 1) << name;
      // Deleted records leave gaps here: with record 2 deleted, the second data line carries 3.
      EXPECT_EQ(items[4], want.records[i]) << name;
    }
    EXPECT_EQ(i, want.values.size()) << name;
    ++plotted;
  }
  // Tables are skipped silently above, so this floor keeps the test from passing with nothing
  // compared.
  EXPECT_GE(plotted, 8) << "tables with three numeric fields plotted";
}

TEST(RealTablesPlotTest, TenDistinctValuesOfARealFieldMakeTenGroups) {
  GYRO_REQUIRE_SHARED_DBF();
  FrontFixture fx;
  auto& tk = fx.f->tk;
  tk.databasePath = (gyro_test::sharedDbfFolder() / "dbase_03.dbf").string();
  toolkit::openDatabase(tk);
  ASSERT_EQ(tk.databaseOpen, 1);
  toolkit::computeFieldOffsets(tk);
  const int group = front::findFieldByName(*fx.f, "Max_PDOP");
  ASSERT_GT(group, 0);
  fx.f->st.groupField = group;
  ASSERT_TRUE(front::collectGroups(*fx.f));
  EXPECT_EQ(fx.f->st.groupCount, 10);
  // Labels start at index 1, so the first pair compared is 1 and 2. They are compared as numbers
  // because as text "10" would sort before "9".
  for (int g = 2; g <= fx.f->st.groupCount; ++g) {
    EXPECT_LT(toolkit::numericValue(fx.f->st.groupLabels[static_cast<std::size_t>(g) - 1]),
              toolkit::numericValue(fx.f->st.groupLabels[static_cast<std::size_t>(g)]))
        << "labels sorted by value";
  }
}

}  // namespace
