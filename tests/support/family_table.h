// Tables of every family the header reader opens, written from the published layouts
// (dBASE III and IV, FoxBASE and FoxPro: 32-byte header and descriptors; Visual FoxPro: the
// same with field flags, a _NullFlags system field and 263 bytes of backlink; dBASE 7: a
// 68-byte header, 48-byte descriptors and a field properties structure), for tests that
// need a table of a family no program here writes. Written independently of the reader, so
// the two check each other.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace gyro_test {

struct FamilyField {
  std::string name;
  char type = 'C';
  int length = 1;
  int decimals = 0;
  bool nullable = false;   // Visual FoxPro: may hold null (flag 2)
};

// One field of a record: its stored bytes, or a null (Visual FoxPro).
struct Cell {
  std::string bytes;
  bool null = false;
  bool asText = true;      // padded to the field: numbers to the right, text to the left
};

inline Cell text(std::string value) { return {std::move(value), false, true}; }
inline Cell stored(std::string bytes) { return {std::move(bytes), false, false}; }
inline Cell null() { return {"", true, true}; }

// Binary numbers as the families store them.
inline std::string littleBytes(std::uint64_t value, int count) {
  std::string out;
  for (int k = 0; k < count; ++k) out += static_cast<char>((value >> (8 * k)) & 0xFF);
  return out;
}
inline std::string bigBytes(std::uint64_t value, int count) {
  std::string out = littleBytes(value, count);
  std::reverse(out.begin(), out.end());
  return out;
}
inline std::string foxInteger(std::int32_t v) { return littleBytes(static_cast<std::uint32_t>(v), 4); }
inline std::string foxDouble(double v) { return littleBytes(std::bit_cast<std::uint64_t>(v), 8); }
inline std::string foxCurrency(std::int64_t tenThousandths) {
  return littleBytes(static_cast<std::uint64_t>(tenThousandths), 8);
}
// dBASE 7 keeps its binary numbers so that their bytes sort as their values.
inline std::string seven(std::int32_t v) { return bigBytes(static_cast<std::uint32_t>(v) ^ 0x80000000U, 4); }
inline std::string sevenDouble(double v) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
  return bigBytes((bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63), 8);
}

class FamilyTable {
 public:
  // `version` is the table's first byte; `driver` its language driver byte (29).
  FamilyTable(std::uint8_t version, std::vector<FamilyField> fields, std::uint8_t driver = 0)
      : version_(version), fields_(std::move(fields)), driver_(driver) {
    for (const FamilyField& f : fields_) {
      if (!visualFoxPro()) break;
      if (f.type == 'V' || f.type == 'Q') ++flagBits_;
      if (f.nullable) ++flagBits_;
    }
  }

  void addRecord(const std::vector<Cell>& cells, char deletion = ' ') {
    std::string record(1, deletion);
    std::string flags((flagBits_ + 7) / 8, '\0');
    int bit = 0;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      const FamilyField& f = fields_[i];
      const Cell cell = i < cells.size() ? cells[i] : text("");
      if (visualFoxPro() && (f.type == 'V' || f.type == 'Q')) ++bit;   // full length: bit clear
      if (visualFoxPro() && f.nullable) {
        if (cell.null) flags[static_cast<std::size_t>(bit / 8)] |= static_cast<char>(1 << (bit % 8));
        ++bit;
      }
      record += cellBytes(f, cell);
    }
    if (hasNullFlags()) record += flags;
    records_ += record;
    ++count_;
  }

  std::string bytes() const {
    const bool db7 = dbaseSeven();
    const int headerBytes = db7 ? 68 : 32;
    const int descriptorBytes = db7 ? 48 : 32;
    std::vector<FamilyField> all = fields_;
    if (hasNullFlags()) all.push_back({"_NullFlags", '0', (flagBits_ + 7) / 8, 0, false});
    const int tail = visualFoxPro() ? 263 : db7 ? 16 : 0;   // backlink, field properties
    const int headerLength = headerBytes + descriptorBytes * static_cast<int>(all.size()) + 1 + tail;
    int recordLength = 1;
    for (const FamilyField& f : all) recordLength += f.length;

    std::string out(static_cast<std::size_t>(headerLength), '\0');
    out[0] = static_cast<char>(version_);
    out[1] = 126;
    out[2] = 1;
    out[3] = 1;
    put(out, 4, littleBytes(static_cast<std::uint64_t>(count_), 4));
    put(out, 8, littleBytes(static_cast<std::uint64_t>(headerLength), 2));
    put(out, 10, littleBytes(static_cast<std::uint64_t>(recordLength), 2));
    out[29] = static_cast<char>(driver_);
    if (db7) put(out, 32, "DB437US0");   // the language driver's name
    int displacement = 1;
    for (std::size_t i = 0; i < all.size(); ++i) {
      const FamilyField& f = all[i];
      const std::size_t at = static_cast<std::size_t>(headerBytes) + static_cast<std::size_t>(descriptorBytes) * i;
      put(out, at, f.name.substr(0, db7 ? 31 : 10));
      if (db7) {
        out[at + 32] = f.type;
        out[at + 33] = static_cast<char>(f.length);
        out[at + 34] = static_cast<char>(f.decimals);
      } else {
        out[at + 11] = f.type;
        if (visualFoxPro()) put(out, at + 12, littleBytes(static_cast<std::uint64_t>(displacement), 4));
        out[at + 16] = static_cast<char>(f.length);
        out[at + 17] = static_cast<char>(f.decimals);
        if (visualFoxPro()) {
          const bool system = f.type == '0';
          out[at + 18] = static_cast<char>(system ? 0x05 : f.nullable ? 0x02 : 0);
        }
      }
      displacement += f.length;
    }
    const std::size_t terminator = static_cast<std::size_t>(headerBytes) + static_cast<std::size_t>(descriptorBytes) * all.size();
    out[terminator] = 0x0D;
    if (db7) put(out, terminator + 1 + 14, littleBytes(16, 2));   // the properties' own size
    return out + records_ + "\x1A";
  }

  void save(const std::filesystem::path& path) const {
    std::ofstream(path, std::ios::binary) << bytes();
  }

 private:
  bool visualFoxPro() const { return version_ == 0x30 || version_ == 0x31 || version_ == 0x32; }
  bool dbaseSeven() const { return version_ == 0x04 || version_ == 0x8C; }
  bool hasNullFlags() const { return flagBits_ > 0; }

  static void put(std::string& out, std::size_t at, const std::string& bytes) {
    std::memcpy(&out[at], bytes.data(), bytes.size());
  }

  static std::string cellBytes(const FamilyField& f, const Cell& cell) {
    const auto width = static_cast<std::size_t>(f.length);
    std::string value = cell.bytes.substr(0, width);
    if (!cell.asText) return value + std::string(width - value.size(), '\0');
    std::string out(width, ' ');
    const bool right = f.type == 'N' || f.type == 'F';
    std::copy(value.begin(), value.end(), out.begin() + static_cast<std::ptrdiff_t>(right ? width - value.size() : 0));
    return out;
  }

  std::uint8_t version_;
  std::vector<FamilyField> fields_;
  std::uint8_t driver_;
  int flagBits_ = 0;
  std::string records_;
  std::int64_t count_ = 0;
};

}  // namespace gyro_test
