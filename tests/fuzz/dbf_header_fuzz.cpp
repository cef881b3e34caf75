// The dBASE table reader: any bytes as a table of any family, opened as both programs open one
// (header, field descriptors, code page), then its records read through the 32-byte blocks and
// every field taken as the swap file and the record box take it: its value (binary numbers as
// digits, text in code page 437), whether it is null, and its number.
#include "toolkit/dbf_records.h"
#include "tests/fuzz/fuzz_support.h"
#include "toolkit/dbf_fields.h"
#include "toolkit/dbf_header.h"
#include "toolkit/numbers.h"

namespace {

// Enough records to pass every block boundary of a record; a stated count may be far more.
constexpr std::int32_t kMostRecords = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gyro_fuzz::writeScratch("T.DBF", gyro_fuzz::textOf(data, size));
  const auto dev = gyro_fuzz::headlessDevice();
  toolkit::ToolkitState tk(*dev, toolkit::Program::Front);
  tk.databasePath = "T.DBF";
  gyro_fuzz::readsCleanly([&] {
    toolkit::openDatabase(tk);
    if (tk.databaseOpen != 1) return;
    std::string record, room;
    bool deleted = false;
    const std::int32_t last = std::min(tk.recordCount, kMostRecords);
    for (std::int32_t r = 1; r <= last; ++r) {
      if (!toolkit::readRecord(tk, r, record, deleted)) break;
      for (int i = 1; i <= tk.fieldCount; ++i) {
        static_cast<void>(toolkit::isNullValue(tk, record, i));
        static_cast<void>(toolkit::shownValue(tk, record, i));
        const std::string_view value = toolkit::fieldValue(tk, record, i, room);
        if (toolkit::isNumericField(tk, i)) static_cast<void>(toolkit::singlePrecision(toolkit::numericValue(value)));
      }
    }
    // The record past the last one the file holds is absent, not a read past the end.
    static_cast<void>(toolkit::readRecord(tk, tk.recordsInFile + 1, record, deleted));
  });
  toolkit::closeDatabase(tk);
  return 0;
}
