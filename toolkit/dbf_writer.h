// A small dBASE III table writer: header, field descriptors, records, end mark.
//
// Used by the CSV tool and by the tests and benchmarks that need tables of their own. The
// layout settings write the unusual tables some programs produce (a stored record length
// larger than the fields, bytes between the terminator and the data, a count the writer
// never updated) and damaged ones a reader must refuse.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

struct DbfField {
  std::string name;       // dBASE names have at most 10 characters; bytes 0-10 are stored
  char type = 'C';        // "C", "N", "F", "D", "L", "M"
  int length = 1;         // 1 to 255
  int decimals = 0;
};

struct DbfLayout {
  std::uint8_t version = 3;        // 3, or 131 (0x83) for a table with memo fields
  int year = 126, month = 1, day = 1;   // date of last update: years since 1900
  std::int64_t recordCount = -1;   // the header's count; -1: the records written
  int extraRecordBytes = 0;        // blanks after the fields of each record (stored length grows)
  int extraHeaderBytes = 1;        // bytes after the terminator (many writers put one 0)
  int headerLength = -1;           // -1: computed from the fields
  int storedRecordLength = -1;     // -1: 1 + the field lengths + extraRecordBytes
  bool endMark = true;             // the 0x1A after the last record
};

// A field's text as stored: numbers right-aligned, everything else left-aligned, cut or
// padded with blanks to the field length.
std::string dbfFieldText(const DbfField& field, std::string_view value);

class DbfWriter {
 public:
  explicit DbfWriter(std::vector<DbfField> fields, DbfLayout layout = {});

  // One record from one value per field (missing values are blank); `deletionByte` is " "
  // for a live record, "*" (or anything else) for a deleted one.
  void addRecord(const std::vector<std::string>& values, char deletionByte = ' ');
  // A record given as its stored bytes (deletion byte first), for unusual content.
  void addRawRecord(std::string_view bytes);

  std::int64_t recordsWritten() const { return records_; }
  int recordBytes() const;    // the stored record length
  int headerBytes() const;    // the header length

  std::string bytes() const;  // the whole file
  // Writes the file at a host path; false with the reason in `error`.
  bool save(const std::string& hostPath, std::string* error = nullptr) const;

 private:
  std::vector<DbfField> fields_;
  DbfLayout layout_;
  std::string body_;          // the records as stored
  std::int64_t records_ = 0;
};

}  // namespace toolkit
