// csv2dbf's conversion: the CSV rows, each column's type and size, the records.
#include "tools/csv_table.h"

#include <algorithm>

#include "device/cp437.h"

namespace tools {
namespace {

constexpr std::size_t kNameLength = 10;
constexpr std::size_t kMaxCharacterWidth = 254;
constexpr std::size_t kMaxNumberWidth = 255;
constexpr int kMaxStoredLength = 65535;   // header and record lengths are 16-bit numbers

// Strips spaces and tabs only. When a first other character exists a last one does too, so the
// length in the substr call is at least 1.
std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// A plain decimal number split into its parts; false for anything else.
struct Decimal {
  bool negative = false;
  std::string whole;      // digits before the point ("0" when there are none)
  std::string fraction;   // digits after it
};

// Digits are copied as text, so no precision is lost and leading zeros stay: "007" keeps three
// digits. ".5" gives whole "0" and fraction "5", while "-", "." and "1e5" are refused. On false, d
// may hold a partial result and must not be used.
bool parseDecimal(std::string_view s, Decimal& d) {
  d = {};
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) d.negative = s[i++] == '-';
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') d.whole += s[i++];
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') d.fraction += s[i++];
  }
  if (i != s.size() || (d.whole.empty() && d.fraction.empty())) return false;
  if (d.whole.empty()) d.whole = "0";
  return true;
}

// Pads the fraction with zeros to exactly `decimals` digits: 12 with two decimals gives "12.00".
// The caller must pass at least as many decimals as the fraction has, since the subtraction is
// unsigned. A plus sign is dropped.
std::string formatDecimal(const Decimal& d, std::size_t decimals) {
  std::string out = d.negative ? "-" + d.whole : d.whole;
  if (decimals > 0) out += "." + d.fraction + std::string(decimals - d.fraction.size(), '0');
  return out;
}

// What describeColumns decides for one column: the field as the writer needs it, and whether
// convertCsv must reformat the values or copy them as they are.
struct Column {
  toolkit::DbfField field;
  bool numeric = false;
};

// Decides each column's type and size from all of its values.
std::vector<Column> describeColumns(const CsvRow& header, const std::vector<CsvRow>& rows) {
  std::vector<Column> columns;
  for (std::size_t c = 0; c < header.size(); ++c) {
    Column col;
    std::string name(trimmed(header[c]));
    // A nameless column is numbered from 1, so an empty third header cell becomes FIELD3.
    if (name.empty()) name = "FIELD" + std::to_string(c + 1);
    col.field.name = name.substr(0, kNameLength);

    bool allNumbers = true, anyNumber = false;
    std::size_t decimals = 0, longest = 0;
    Decimal d;
    for (const CsvRow& row : rows) {
      // A row shorter than the header reads as blank in its missing columns.
      const std::string_view value = c < row.size() ? std::string_view(row[c]) : std::string_view();
      longest = std::max(longest, value.size());
      const std::string_view t = trimmed(value);
      // Blank cells don't spoil a numeric column, but a column of nothing but blanks leaves
      // anyNumber false and becomes a character field.
      if (t.empty()) continue;
      if (!parseDecimal(t, d)) {
        allNumbers = false;
        continue;
      }
      anyNumber = true;
      decimals = std::max(decimals, d.fraction.size());
    }
    std::size_t width = 0;
    if (allNumbers && anyNumber) {
      // Widths need a second pass, because each value is padded to the longest fraction, known
      // only now. For "12", "-3.25" and ".5" there are two decimals, the texts are "12.00",
      // "-3.25" and "0.50", and the width is 5. Blanks fail to parse and are skipped.
      for (const CsvRow& row : rows) {
        if (c < row.size() && parseDecimal(trimmed(row[c]), d)) width = std::max(width, formatDecimal(d, decimals).size());
      }
    }
    if (allNumbers && anyNumber && width <= kMaxNumberWidth) {
      col.numeric = true;
      col.field.type = 'N';
      col.field.length = static_cast<int>(width);
      col.field.decimals = static_cast<int>(decimals);
    } else {
      col.field.type = 'C';
      // The lower bound of 1 gives a field of one character to a column with no text at all, as
      // when the CSV holds only its header.
      col.field.length = static_cast<int>(std::clamp<std::size_t>(longest, 1, kMaxCharacterWidth));
    }
    columns.push_back(std::move(col));
  }
  return columns;
}

}  // namespace

// Walks the text once with a single state, inside or outside quotes. A quote may open in mid-cell,
// so ab"c,d" reads as abc,d, and an unclosed quote runs to the end of the text. LF, CR and CR LF
// each end a row, and blank lines make none.
std::vector<CsvRow> parseCsv(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);   // a UTF-8 byte order mark
  std::vector<CsvRow> rows;
  CsvRow row;
  std::string cell;
  // Tells a blank line from a row of empty cells: a line holding only "" or a lone comma still
  // counts as a row.
  bool quoted = false, rowHasContent = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      rowHasContent = true;
    } else if (c == ',') {
      row.push_back(std::move(cell));
      cell.clear();
      rowHasContent = true;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (rowHasContent || !cell.empty()) {
        row.push_back(std::move(cell));
        rows.push_back(std::move(row));
      }
      row.clear();
      cell.clear();
      rowHasContent = false;
    } else {
      cell += c;
      rowHasContent = true;
    }
  }
  // The last row may lack a line break, so it is stored here.
  if (rowHasContent || !cell.empty()) {
    row.push_back(std::move(cell));
    rows.push_back(std::move(row));
  }
  return rows;
}

CsvConversion convertCsv(std::string_view utf8, toolkit::DbfLayout layout) {
  CsvConversion out;
  std::vector<CsvRow> rows = parseCsv(utf8);
  for (CsvRow& row : rows) {
    // Converted before the columns are measured, so that field widths and the 254 limit count the
    // bytes to be stored, not UTF-8 bytes.
    for (std::string& cell : row) cell = device::utf8ToCp437(cell);
  }
  if (rows.empty()) {
    out.error = "has no header row";
    return out;
  }
  const CsvRow header = std::move(rows.front());
  rows.erase(rows.begin());
  const std::vector<Column> columns = describeColumns(header, rows);
  out.columns = columns.size();

  std::vector<toolkit::DbfField> fields;
  for (const Column& col : columns) fields.push_back(col.field);
  toolkit::DbfWriter writer(fields, layout);
  // The header stores its own length and the record length in 16 bits each: a table past
  // them could not be read back.
  if (writer.headerBytes() > kMaxStoredLength || writer.recordBytes() > kMaxStoredLength) {
    out.error = "has too many or too wide columns for a table (" + std::to_string(columns.size()) +
                " columns, " + std::to_string(writer.recordBytes()) + " bytes a record)";
    return out;
  }

  // One buffer serves all rows. Each entry is assigned anew for every row, so nothing carries over
  // from the row before.
  CsvRow values(columns.size());
  Decimal d;
  for (const CsvRow& row : rows) {
    if (row.size() > columns.size()) ++out.longRows;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const std::string value = c < row.size() ? row[c] : std::string();
      if (columns[c].numeric) {
        // The decimals are the column's maximum, which meets formatDecimal's precondition. Only
        // blanks fail to parse here, and they are passed on as empty text.
        values[c] = parseDecimal(trimmed(value), d)
                        ? formatDecimal(d, static_cast<std::size_t>(columns[c].field.decimals))
                        : std::string();
      } else {
        if (value.size() > kMaxCharacterWidth) ++out.cutValues;
        values[c] = value;
      }
    }
    writer.addRecord(values);
  }
  // Filled only on success: callers test the table to learn whether the conversion worked.
  out.table = std::move(writer);
  return out;
}

}  // namespace tools
