// csv2dbf's conversion: a CSV text into a dBASE III table the programs can open.
//
// The first row names the fields (cut to 10 characters). A column whose values are all
// decimal numbers ("12", "-3.25", ".5", "+7"; empty cells allowed, they stay blank) becomes a
// numeric field wide enough for all of them, with as many decimals as the longest fraction;
// any other column becomes a character field as wide as its longest value (at most 254).
// Cells are separated by commas and may be quoted ("a, b", with "" for a quote inside); the
// text is taken as UTF-8 and stored in code page 437.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/dbf_writer.h"

namespace tools {

using CsvRow = std::vector<std::string>;

// The rows of a CSV text (RFC 4180: quoted cells may hold commas, quotes and line breaks).
std::vector<CsvRow> parseCsv(std::string_view text);

struct CsvConversion {
  std::optional<toolkit::DbfWriter> table;   // empty when the text makes no table
  std::string error;                         // why not (after "csv2dbf: ")
  std::size_t columns = 0;
  std::size_t cutValues = 0;                 // character values longer than a field holds
  std::size_t longRows = 0;                  // rows with more cells than the header
};

// The whole conversion of a UTF-8 CSV text; `layout` gives the table's date.
CsvConversion convertCsv(std::string_view utf8, toolkit::DbfLayout layout = {});

}  // namespace tools
