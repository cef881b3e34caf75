// Records of the open database and its missing-value codes, for both programs: the front
// program reads every record into the swap file, the plot program one record for its box.
//
// A record is gathered from the 32-byte blocks of tk.databaseFile: record r (from 1) has its
// deletion byte at dataStart + (r - 1) * storedRecordLength, and the recordLength bytes from
// there are read (the deletion byte and the fields; any padding a writer left after the
// fields is skipped). The record text handed out is those bytes without the deletion byte,
// the fields side by side at fieldOffsets (counted with the deletion byte as position 0).
//
// The missing-value code file sits next to the database: its name without the extension,
// then ".mv" (C:\DATA\TREES.DBF -> C:\DATA\TREES.mv). One "FIELD: code" entry a line; field
// names match without regard to case. Numeric fields (isNumericField: "N", "F" and the
// binary numbers) compare by value in single precision, all other fields by their text
// without regard to letter case (the whole field, trailing blanks included). A field's text
// here is its value as fieldValue (dbf_fields.h) gives it: binary numbers as their digits,
// text in code page 437 like the code file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/dbf_fields.h"   // isNumericField, fieldText, fieldValue
#include "toolkit/error_report.h"
#include "toolkit/toolkit_state.h"

namespace toolkit {

// Record r into `text` (recordLength - 1 characters; the caller's buffer is reused, so a
// loop over the table does not allocate) and whether it is deleted (a deletion byte other
// than a blank: "*", or NUL). False, with `text` untouched, when record r is absent: r < 1,
// no open database, or r past the whole records the file holds (recordsInFile).
bool readRecord(ToolkitState& tk, std::int32_t r, std::string& text, bool& deleted);

// Records of the open database read many at once, for a loop over the whole table on several
// threads: each thread reads a run of its own, in one read of the file, and finds there the
// same record texts and deleted marks readRecord gives, and the same failure at the first
// record that lies past the end of the file.
class RecordRun {
 public:
  // Records first .. first + count - 1, all within 1 .. recordsInFile. Only reads the table
  // (tk is not changed), so runs may be read on several threads at once.
  void read(const ToolkitState& tk, std::int32_t first, std::int32_t count);

  std::int32_t first() const { return first_; }
  // The records from first() on that can be read; the one after them (when fewer than
  // asked) fails as readRecord fails on it (pastEndError).
  std::int32_t readable() const { return readable_; }
  // Record r's text (recordLength - 1 characters, a view into the run) and deleted mark.
  std::string_view text(std::int32_t r) const {
    return {reinterpret_cast<const char*>(bytes_.data()) + offsetOf(r) + 1, textLength_};
  }
  bool deleted(std::int32_t r) const { return bytes_[offsetOf(r)] != ' '; }

 private:
  std::size_t offsetOf(std::int32_t r) const {
    return lead_ + static_cast<std::size_t>(r - first_) * stride_;
  }

  std::vector<std::uint8_t> bytes_;
  std::int32_t first_ = 1;
  std::int32_t readable_ = 0;
  std::size_t lead_ = 0;         // bytes of the first record's block before the record
  std::size_t stride_ = 0;       // storedRecordLength
  std::size_t textLength_ = 0;   // recordLength - 1
};

// The failure of reading record r when it lies past the end of the file: the error report's
// error, which readRecord throws.
ProgramError pastEndError(const ToolkitState& tk, std::int32_t r);

// Reads the code file of tk.databasePath into tk.missingCodes (one entry per field, from 1;
// kNoCodeMark alone for a field without a code) and sets tk.missingCodesLoaded when a file
// was found and read. Trims the blanks around tk.fieldNames when a file is found.
void loadMissingCodes(ToolkitState& tk);

// Strips the blanks around every entry of tk.fieldNames.
void trimFieldNames(ToolkitState& tk);

// The open database read again after a child program (reopenDatabase), the codes already
// loaded kept in force: with codes loaded its names are trimmed again as loadMissingCodes
// left them, so the names shown, looked up and written are the same after every reopen.
void reopenKeepingCodes(ToolkitState& tk);

// True when a code file is loaded, field i has a code, and `text` (the field's value,
// fieldValue) carries it: equal values for a numeric field, the same characters (letter case
// aside) for any other.
bool isMissing(const ToolkitState& tk, int i, std::string_view text);

}  // namespace toolkit
