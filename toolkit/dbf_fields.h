// What the bytes of a field mean, for every family of table the header reader opens.
//
// A field's value is taken as the text the same value would have in a dBASE III table: a
// binary number (Visual FoxPro "I", "B", "Y"; dBASE 7 "I", "+", "O") as its decimal digits,
// a Visual FoxPro varchar cut to its stored length, text in code page 437 (from the table's
// code page). So everything after the reading, the swap file, the group labels, the missing-
// value codes, works on one form whatever the table's family. Visual FoxPro's null values are
// told apart by isNullValue.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/toolkit_state.h"

namespace toolkit {

// How a field of `type` and `length` holds its value in a table of `family`. A binary type
// with a length other than its own is read as text.
FieldEncoding fieldEncoding(TableFamily family, char type, int length);

// True for the fields that plot as numbers: numbers written out ("N", "F") and binary
// numbers. The field list marks every other field with "*".
bool isNumericField(const ToolkitState& tk, int i);

// Field i's raw text: its fieldLengths(i) bytes as stored, blanks included, inside a record
// text (readRecord: the record without its deletion byte); a view into `record`. Empty for a
// field number that is not a field.
std::string_view fieldText(const ToolkitState& tk, std::string_view record, int i);

// Field i's value as a dBASE III table would hold it (above): a view into `record` when that
// is its bytes as stored, else into `room`, which the caller keeps for the next field (a loop
// over a table then allocates nothing). Text is converted through tk.tableCodePage, which
// holds iconv's working state: threads that read at once each need a description of their own.
std::string_view fieldValue(const ToolkitState& tk, std::string_view record, int i, std::string& room);
// The same with text converted through `codePage` (one opened like tk.tableCodePage), for a
// thread of its own: a conversion keeps working state and serves one thread at a time.
std::string_view fieldValue(const ToolkitState& tk, std::string_view record, int i, std::string& room,
                            const CodePage& codePage);

// True when field i of the record holds null: a Visual FoxPro field that may hold null, with
// its bit set in the record's _NullFlags.
bool isNullValue(const ToolkitState& tk, std::string_view record, int i);

// Field i's value as a screen shows it: fieldValue, or ".NULL." for a null.
std::string shownValue(const ToolkitState& tk, std::string_view record, int i);

}  // namespace toolkit
