// The missing-value code file (".mv") of a table: any text as the codes of a table of
// numeric and character fields, then every field of every record tested against them.
#include "toolkit/dbf_records.h"
#include "tests/fuzz/fuzz_support.h"
#include "toolkit/dbf_header.h"
#include "toolkit/dbf_writer.h"

namespace {

// The demo table's fields, and two more of each kind.
const std::string& tableBytes() {
  static const std::string bytes = [] {
    toolkit::DbfWriter table({{"SEPAL_LEN", 'N', 5, 1},
                              {"SEPAL_WID", 'N', 5, 1},
                              {"PETAL_LEN", 'N', 5, 1},
                              {"PETAL_WID", 'N', 5, 1},
                              {"SPECIES", 'C', 10, 0},
                              {"WEIGHT", 'F', 8, 2},
                              {"NOTE", 'C', 4, 0}});
    table.addRecord({"5.1", "3.5", "1.4", "0.2", "setosa", "1.25", "A"});
    table.addRecord({"-99", "-99.0", "", "7", "", "-99", "NA"});
    table.addRecord({"1e3", " 4", "x", "-0", "SETOSA", "99999", ""});
    return table.bytes();
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gyro_fuzz::writeScratch("T.DBF", tableBytes());
  gyro_fuzz::writeScratch("T.mv", gyro_fuzz::textOf(data, size));
  const auto dev = gyro_fuzz::headlessDevice();
  toolkit::ToolkitState tk(*dev, toolkit::Program::Front);
  tk.databasePath = "T.DBF";
  gyro_fuzz::readsCleanly([&] {
    toolkit::openDatabase(tk);
    if (tk.databaseOpen != 1) gyro_fuzz::mismatch("the code file's table", "open", "refused");
    toolkit::loadMissingCodes(tk);
    std::string record;
    bool deleted = false;
    for (std::int32_t r = 1; toolkit::readRecord(tk, r, record, deleted); ++r) {
      for (int i = 0; i <= tk.fieldCount + 1; ++i)
        static_cast<void>(toolkit::isMissing(tk, i, toolkit::fieldText(tk, record, i)));
    }
  });
  toolkit::closeDatabase(tk);
  return 0;
}
