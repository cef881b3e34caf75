// csv2dbf's reader: any text through the whole conversion. A table it makes must open in
// the programs' own header reader with the fields and records it was made with.
#include "tests/fuzz/fuzz_support.h"
#include "toolkit/dbf_header.h"
#include "toolkit/toolkit_state.h"
#include "tools/csv_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tools::CsvConversion result = tools::convertCsv(gyro_fuzz::textOf(data, size));
  if (!result.table) return 0;
  gyro_fuzz::writeScratch("CSV.DBF", result.table->bytes());
  const auto dev = gyro_fuzz::headlessDevice();
  toolkit::ToolkitState tk(*dev, toolkit::Program::Front);
  tk.databasePath = "CSV.DBF";
  gyro_fuzz::readsCleanly([&] { toolkit::openDatabase(tk); });
  gyro_fuzz::expectSame("the table csv2dbf made opens", "open", tk.databaseOpen == 1 ? "open" : "refused");
  gyro_fuzz::expectSame("its fields", std::to_string(result.columns), std::to_string(tk.fieldCount));
  gyro_fuzz::expectSame("its records", std::to_string(result.table->recordsWritten()), std::to_string(tk.recordCount));
  toolkit::closeDatabase(tk);
  return 0;
}
