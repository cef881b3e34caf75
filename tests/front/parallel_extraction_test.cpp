// The extraction on several threads writes the swap file byte for byte as on one, and fails
// as on one: the same table, read in chunks as small as one record and as large as the
// default, on 1, 2, 3 and 7 threads and on every core, gives the same file or the same
// error report. Real tables, tables with deleted records, missing-value codes, nulls and a
// code page, grouped and not, and the order of the failures that can meet in one table.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/thread_pool.h"
#include "front/swap_file.h"
#include "tests/front/front_fixture.h"
#include "tests/support/dbf_fixture.h"
#include "tests/support/family_table.h"
#include "toolkit/dbf_records.h"
#include "toolkit/error_report.h"

namespace {

using front_test::FrontFixture;

// How the work is cut: threads, and the most records a chunk holds (the pool's grain).
struct Cut {
  int threads;
  std::size_t grain;
};

std::ostream& operator<<(std::ostream& out, const Cut& c) {
  return out << c.threads << " threads, chunks of at most " << c.grain << " records";
}

// The reference first: one thread, the program's own chunks.
std::vector<Cut> cuts() {
  return {{1, device::kDefaultGrain}, {1, 3}, {2, 1}, {3, 7}, {7, 64}, {device::usableCores(), device::kDefaultGrain}};
}

// What an extraction left: whether it wrote, the swap file, or the error report's error.
struct Outcome {
  bool written = false;
  std::string swap;
  bool failed = false;
  int errorCode = 0;
  int location = 0;
  std::string detail;
  std::string groupLabels;   // the group table as the front state holds it after

  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  if (o.failed) return out << "error " << o.errorCode << " at " << o.location << " (" << o.detail << ")";
  out << (o.written ? "written" : "not written") << ", groups [" << o.groupLabels << "], " << o.swap.size()
      << " bytes";
  if (o.swap.size() < 400) out << ":\n" << o.swap;
  return out;
}

// The table in a fresh folder (written by `setUp`, opened as T.DBF), fields 1, 2, 3 and the
// grouping field, extracted with the cut given: into the swap file of the current folder, or
// with `elsewhere` into one of another folder (as a tool writes it), the current folder's left
// alone.
struct Extraction {
  std::function<void(FrontFixture&)> setUp;
  std::array<int, 4> fields{0, 1, 2, 3};
  int group = 0;
  bool elsewhere = false;

  Outcome run(const Cut& cut) const {
    FrontFixture fx("Enter");   // the too-many-groups message waits for a key
    fx.dev->setThreads(cut.threads, cut.grain);
    setUp(fx);
    front::FrontContext& f = *fx.f;
    f.st.selectedFields = fields;
    f.st.selectedCount = 3;
    f.st.groupField = group;
    Outcome o;
    try {
      if (elsewhere) {
        const std::filesystem::path other = fx.folder.path() / "other";
        std::filesystem::create_directory(other);
        o.written = front::extractPlotData(f, (other / "QVSWAP.ACE").string());
        if (fx.folder.exists("other/QVSWAP.ACE")) o.swap = fx.folder.read("other/QVSWAP.ACE");
        EXPECT_FALSE(fx.folder.exists("QVSWAP.ACE")) << "the current folder's swap file is left alone";
      } else {
        o.written = front::extractPlotData(f);
        if (fx.folder.exists("QVSWAP.ACE")) o.swap = fx.folder.read("QVSWAP.ACE");
      }
    } catch (const toolkit::ProgramError& error) {
      o.failed = true;
      o.errorCode = error.errorCode;
      o.location = error.location;
      o.detail = error.detail;
    }
    for (int i = 1; i <= f.st.groupCount && i < static_cast<int>(f.st.groupLabels.size()); ++i) {
      o.groupLabels += f.st.groupLabels[static_cast<std::size_t>(i)] + ";";
    }
    return o;
  }
};

// Every cut gives what one thread gives; returns that.
Outcome expectSameOnEveryCut(const Extraction& e, const std::string& what) {
  const std::vector<Cut> all = cuts();
  const Outcome reference = e.run(all.front());
  for (std::size_t k = 1; k < all.size(); ++k) {
    EXPECT_EQ(e.run(all[k]), reference) << what << ", " << all[k];
  }
  return reference;
}

void openTable(FrontFixture& fx, const std::string& bytes, const std::string& codes = "") {
  fx.folder.write("T.DBF", bytes);
  if (!codes.empty()) fx.folder.write("T.mv", codes);
  fx.f->tk.databasePath = "T.DBF";
  toolkit::openDatabase(fx.f->tk);
  ASSERT_EQ(fx.f->tk.databaseOpen, 1);
  toolkit::computeFieldOffsets(fx.f->tk);
  toolkit::loadMissingCodes(fx.f->tk);
}

// 3000 records of X, Y, Z, a character KIND and a numeric NUM: every 7th deleted (every 77th
// with a NUL), X carrying its code every 13th, Y blank every 17th, Z in the exponent form
// every 19th, KIND in several letter cases, blank, with a comma, a quote and its code, NUM
// the same values written differently and its code.
std::string markedTable() {
  toolkit::DbfWriter table({{"X", 'N', 8, 2}, {"Y", 'N', 6, 0}, {"Z", 'N', 10, 3}, {"KIND", 'C', 6, 0}, {"NUM", 'N', 5, 1}});
  const char* const kinds[] = {"oak", "OAK  ", "pine", "", "N/A", "Fir", "a,b", "\"q", "n/a", " oak"};
  const char* const nums[] = {"2", "2.0", " 2.00", "-1", "4", "10", ".5", "0"};
  for (int r = 1; r <= 3000; ++r) {
    const std::string x = r % 13 == 0 ? "-99" : std::to_string(r % 500) + "." + std::to_string(r % 100);
    const std::string y = r % 17 == 0 ? "" : std::to_string(-(r % 211));
    const std::string z = r % 19 == 0 ? "1.5E3" : std::to_string(r * 7 % 1000) + ".125";
    const std::vector<std::string> row = {x, y, z, kinds[r % 10], nums[r % 8]};
    if (r % 77 == 0) {
      toolkit::DbfWriter one({{"X", 'N', 8, 2}, {"Y", 'N', 6, 0}, {"Z", 'N', 10, 3}, {"KIND", 'C', 6, 0}, {"NUM", 'N', 5, 1}});
      one.addRecord(row);
      std::string bytes = one.bytes();
      std::string record = bytes.substr(static_cast<std::size_t>(one.headerBytes()), static_cast<std::size_t>(one.recordBytes()));
      record[0] = '\0';
      table.addRawRecord(record);
    } else {
      table.addRecord(row, r % 7 == 0 ? '*' : ' ');
    }
  }
  return table.bytes();
}

constexpr const char* kMarkedCodes = "x: -99\r\nKIND:n/a\r\nNUM: 4\r\n";

TEST(ParallelExtractionTest, DeletedRecordsMissingCodesAndGroupsGiveTheSameFile) {
  const std::string table = markedTable();
  struct Case {
    const char* what;
    int group;
    bool elsewhere;
  };
  const Case cases[] = {{"ungrouped", 0, false},        {"grouped on a character field", 4, false},
                        {"grouped on a numeric field", 5, false}, {"grouped, in another folder", 4, true},
                        {"ungrouped, in another folder", 0, true}};
  for (const Case& c : cases) {
    Extraction e;
    e.setUp = [&](FrontFixture& fx) { openTable(fx, table, kMarkedCodes); };
    e.group = c.group;
    e.elsewhere = c.elsewhere;
    const Outcome o = expectSameOnEveryCut(e, c.what);
    EXPECT_TRUE(o.written) << c.what;
    EXPECT_GT(o.swap.size(), 60000u) << c.what << ": the records are in the file";
  }
  // The file of a grouped run written in another folder is the file written in the current one.
  Extraction here, other;
  here.setUp = other.setUp = [&](FrontFixture& fx) { openTable(fx, table, kMarkedCodes); };
  here.group = other.group = 4;
  other.elsewhere = true;
  EXPECT_EQ(here.run({3, 5}).swap, other.run({2, 11}).swap);
}

// Visual FoxPro nulls in every field and labels in code page 1252 (each chunk converts with
// its own conversion).
TEST(ParallelExtractionTest, NullsAndCodePageLabelsGiveTheSameFile) {
  gyro_test::FamilyTable t(0x30,
                           {{"X", 'N', 6, 1, true}, {"Y", 'I', 4, 0, true}, {"Z", 'B', 8, 2, true}, {"KIND", 'C', 8, 0, true}},
                           0x57);
  const char* const kinds[] = {"Caf\xE9", "\xC6r\xF8", "caf\xC9", "na\xEFve", "plain"};
  for (int r = 1; r <= 700; ++r) {
    using gyro_test::null;
    using gyro_test::stored;
    using gyro_test::text;
    t.addRecord({r % 9 == 0 ? null() : text(std::to_string(r % 97) + ".5"),
                 r % 11 == 0 ? null() : stored(gyro_test::foxInteger(r * 31 - 9000)),
                 r % 13 == 0 ? null() : stored(gyro_test::foxDouble(r / 8.0)),
                 r % 15 == 0 ? null() : text(kinds[r % 5])},
                r % 21 == 0 ? '*' : ' ');
  }
  for (const int group : {0, 4}) {
    Extraction e;
    e.setUp = [&](FrontFixture& fx) { openTable(fx, t.bytes()); };
    e.group = group;
    const Outcome o = expectSameOnEveryCut(e, group == 0 ? "ungrouped" : "grouped");
    EXPECT_TRUE(o.written);
    if (group != 0) {
      EXPECT_EQ(o.groupLabels, "CAF\x82;CAF\x90;NA\x8BVE;PLAIN;\x92RO;") << "in code page 437";
    }
  }
}

TEST(ParallelExtractionTest, RealTablesGiveTheSameFile) {
  GYRO_REQUIRE_SHARED_DBF();
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(gyro_test::sharedDbfFolder())) {
    if (entry.path().extension() != ".dbf") continue;
    const std::string path = entry.path().string();
    // The table's numeric fields and its first text field, as the header gives them.
    std::vector<int> numeric;
    int text = 0;
    {
      FrontFixture probe("Enter");
      probe.f->tk.databasePath = path;
      toolkit::openDatabase(probe.f->tk);
      if (probe.f->tk.databaseOpen == 0) continue;
      for (int i = 1; i <= probe.f->tk.fieldCount; ++i) {
        if (toolkit::isNumericField(probe.f->tk, i)) {
          numeric.push_back(i);
        } else if (text == 0) {
          text = i;
        }
      }
    }
    if (numeric.size() < 3) continue;
    Extraction e;
    e.setUp = [&](FrontFixture& fx) {
      fx.f->tk.databasePath = path;
      toolkit::openDatabase(fx.f->tk);
      toolkit::computeFieldOffsets(fx.f->tk);
    };
    e.fields = {0, numeric[0], numeric[1], numeric[2]};
    for (const int group : {0, text, numeric.back()}) {
      if (group == 0 && text == 0) continue;
      e.group = group;
      expectSameOnEveryCut(e, entry.path().filename().string() + " grouped on " + std::to_string(group));
    }
    ++compared;
  }
  EXPECT_GE(compared, 8) << "real tables with three numeric fields";
}

// A table of 4000 records X, Y, Z, KIND (21 bytes each, so more than the block buffer of the
// header's read holds); record r's X and KIND as the caller says.
std::string tableOf(const std::function<std::string(int)>& x, const std::function<std::string(int)>& kind) {
  toolkit::DbfWriter table({{"X", 'N', 8, 0}, {"Y", 'N', 4, 0}, {"Z", 'N', 4, 0}, {"KIND", 'C', 4, 0}});
  for (int r = 1; r <= 4000; ++r) table.addRecord({x(r), "2", "3", kind(r)});
  return table.bytes();
}

// Failures meet in one table as they met when the groups were collected first and the file
// written after: too many groups, or a record past the end, come before a value beyond single
// precision wherever it stands; among the others the first record decides.
TEST(ParallelExtractionTest, TheFailureReportedIsTheOneOfOneThread) {
  const auto plain = [](int r) { return std::to_string(r); };
  const auto overflowAt = [](int at) { return [at](int r) { return r == at ? "1E39" : std::to_string(r); }; };
  const auto oneKind = [](int) { return std::string("A"); };
  const auto elevenFrom = [](int from) {   // the eleventh kind at record from + 9
    return [from](int r) { return r < from ? "A" : "K" + std::to_string(r % 11); };
  };
  constexpr int kCutRecord = 3500;   // the file is cut after it is opened, inside this record
  struct Case {
    const char* what;
    std::string table;
    int group;
    bool cut;
    int errorCode;          // 0: no error report (and then the message: too many groups)
    bool pastEnd;           // the error names the first record past the cut
  };
  const Case cases[] = {
      {"an overflow alone", tableOf(overflowAt(1500), oneKind), 0, false, toolkit::kErrorOverflow, false},
      {"an overflow alone, grouped", tableOf(overflowAt(1500), oneKind), 4, false, toolkit::kErrorOverflow, false},
      {"an overflow before the eleventh group", tableOf(overflowAt(5), elevenFrom(2000)), 4, false, 0, false},
      {"an overflow after the eleventh group", tableOf(overflowAt(3900), elevenFrom(2000)), 4, false, 0, false},
      {"an overflow before the cut", tableOf(overflowAt(5), oneKind), 0, true, toolkit::kErrorOverflow, false},
      {"an overflow before the cut, grouped", tableOf(overflowAt(5), oneKind), 4, true, toolkit::kErrorDeviceIo, true},
      {"the cut alone", tableOf(plain, oneKind), 0, true, toolkit::kErrorDeviceIo, true},
      {"the cut alone, grouped", tableOf(plain, oneKind), 4, true, toolkit::kErrorDeviceIo, true},
      {"the eleventh group before the cut", tableOf(plain, elevenFrom(2000)), 4, true, 0, false},
      {"an overflow after the cut", tableOf(overflowAt(3990), oneKind), 0, true, toolkit::kErrorDeviceIo, true},
  };
  for (const Case& c : cases) {
    std::int32_t firstPastEnd = 0;
    Extraction e;
    e.setUp = [&](FrontFixture& fx) {
      openTable(fx, c.table);
      if (!c.cut) return;
      const toolkit::ToolkitState& tk = fx.f->tk;
      const std::int64_t cut = tk.dataStart + (kCutRecord - 1) * std::int64_t{tk.storedRecordLength} + 3;
      std::filesystem::resize_file(fx.folder.path() / "T.DBF", static_cast<std::uintmax_t>(cut));
      // The first record whose last block starts at or past the cut cannot be read.
      for (std::int32_t r = 1; firstPastEnd == 0; ++r) {
        const std::int64_t last = tk.dataStart + (r - 1) * std::int64_t{tk.storedRecordLength} + tk.recordLength - 1;
        if (last / 32 * 32 >= cut) firstPastEnd = r;
      }
    };
    e.group = c.group;
    const Outcome o = expectSameOnEveryCut(e, c.what);
    EXPECT_FALSE(o.written) << c.what;
    EXPECT_EQ(o.failed, c.errorCode != 0) << c.what << ": " << o;
    EXPECT_EQ(o.errorCode, c.errorCode) << c.what;
    if (c.errorCode == toolkit::kErrorOverflow) {
      EXPECT_EQ(o.detail, "a value beyond single precision: 1E39") << c.what;
    }
    if (c.pastEnd) {
      EXPECT_GE(firstPastEnd, kCutRecord) << c.what;
      EXPECT_EQ(o.detail, "record " + std::to_string(firstPastEnd) + " lies past the end of T.DBF") << c.what;
    }
    EXPECT_EQ(o.swap, "") << c.what << ": no swap file";
  }
}

}  // namespace
