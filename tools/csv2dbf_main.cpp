// csv2dbf: turns a CSV file into a dBASE III table the programs can open.
//
//   csv2dbf INPUT.csv OUTPUT.dbf
//
// The conversion itself (how columns become fields) is tools/csv_table.h.
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/csv_table.h"

namespace {

// The conversion in csv_table.cpp counts cut values against its own constant of the same name.
// This one only fills the message below, so the two must change together.
constexpr std::size_t kMaxCharacterWidth = 254;

int usage() {
  std::fprintf(stderr, "usage: csv2dbf INPUT.csv OUTPUT.dbf\n");
  return 2;
}

}  // namespace

// Exit status 2 is for a wrong command line and 1 for a failure to read, convert or save. Cut
// values and overlong rows are only warnings on standard error: the table is still saved and the
// status is 0.
int main(int argc, char** argv) {
  if (argc != 3) return usage();
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "csv2dbf: cannot read %s\n", argv[1]);
    return 1;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  toolkit::DbfLayout layout;
  const std::time_t now = std::time(nullptr);
  // tm_year counts from 1900 and tm_mon from 0, so only the month is shifted. Without a local time
  // the layout keeps its default date.
  if (const std::tm* today = std::localtime(&now)) {
    layout.year = today->tm_year;
    layout.month = today->tm_mon + 1;
    layout.day = today->tm_mday;
  }
  const tools::CsvConversion result = tools::convertCsv(utf8, layout);
  if (!result.table) {
    std::fprintf(stderr, "csv2dbf: %s %s\n", argv[1], result.error.c_str());
    return 1;
  }
  if (result.cutValues > 0)
    std::fprintf(stderr, "csv2dbf: %zu values longer than %zu characters were cut\n", result.cutValues,
                 kMaxCharacterWidth);
  if (result.longRows > 0)
    std::fprintf(stderr, "csv2dbf: %zu rows had more cells than the header; the rest was left out\n",
                 result.longRows);

  std::string error;
  if (!result.table->save(argv[2], &error)) {
    std::fprintf(stderr, "csv2dbf: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s: %lld records, %zu fields\n", argv[2], static_cast<long long>(result.table->recordsWritten()),
              result.columns);
  return 0;
}
