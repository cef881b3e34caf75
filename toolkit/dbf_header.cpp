// The dBASE III table header reader.
//
// Block 1 is the table header: byte 0 the version (3, or 131 for a table with memo fields),
// bytes 4-7 the record count, 8-9 the header length, 10-11 the stored record length, all
// little-endian and unsigned. Blocks 2, 3, ... are the field descriptors (name in bytes 0-9,
// type letter in 11, length in 16, decimals in 17) until a block whose first byte is 13, the
// header terminator. Records start at the header length and lie the stored record length
// apart; of each, the deletion byte and the fields (1 + the field lengths) are read.
//
// A header that cannot describe its own file is refused like a missing file, so that no
// later read leaves the table: a terminator that is not within the header length (or not in
// the file at all), or a stored record length shorter than the deletion byte and the fields.
#include "toolkit/dbf_header.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "device/files.h"
#include "toolkit/frames.h"
#include "toolkit/message_box.h"

namespace toolkit {
namespace {

using device::files::BlockFile;

constexpr std::uint8_t kVersionDbase3 = 3;
constexpr std::uint8_t kVersionDbase3Memo = 131;
constexpr std::uint8_t kHeaderTerminator = 13;
constexpr int kNameBytes = 10;
constexpr int kTypeByte = 11;
constexpr int kLengthByte = 16;
constexpr int kDecimalsByte = 17;

std::uint32_t little16(const BlockFile::Block& b, int at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8;
}

std::uint32_t little32(const BlockFile::Block& b, int at) {
  return little16(b, at) | little16(b, at + 2) << 16;
}

void clearDescription(ToolkitState& tk) {
  tk.recordCount = 0;
  tk.headerLength = 0;
  tk.storedRecordLength = 0;
  tk.fieldCount = 0;
  tk.fieldNames.assign(1, "");
  tk.fieldTypes.assign(1, "");
  tk.fieldLengths.assign(1, 0);
  tk.fieldDecimals.assign(1, 0);
  tk.fieldOffsets.assign(1, 0);
  tk.recordLength = 1;
  tk.dataStart = 0;
  tk.recordsInFile = 0;
}

void failOpen(ToolkitState& tk) {
  tk.databaseFile.close();
  tk.databaseOpen = 0;
  showMessage(tk, "Problems opening file named:" + tk.databasePath, "");
  clearDescription(tk);
}

// Reads header and descriptors into tk; false when the table is not one this reader takes.
bool readHeader(ToolkitState& tk) {
  BlockFile::Block block{};
  if (!tk.databaseFile.readBlock(1, block)) return false;
  if (block[0] != kVersionDbase3 && block[0] != kVersionDbase3Memo) return false;

  const std::uint32_t count = little32(block, 4);
  if (count > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) return false;
  tk.recordCount = static_cast<std::int32_t>(count);
  tk.headerLength = static_cast<std::int32_t>(little16(block, 8));
  tk.storedRecordLength = static_cast<std::int32_t>(little16(block, 10));
  tk.dataStart = tk.headerLength;

  for (std::uint64_t b = 2;; ++b) {
    // The terminator, and every descriptor before it, must lie inside the header.
    if (static_cast<std::int64_t>((b - 1) * BlockFile::kBlockSize) >= tk.headerLength) return false;
    if (!tk.databaseFile.readBlock(b, block)) return false;
    if (block[0] == kHeaderTerminator) break;
    const auto* raw = reinterpret_cast<const char*>(block.data());
    const auto nameLength = std::find(raw, raw + kNameBytes, '\0') - raw;
    tk.fieldNames.emplace_back(raw, static_cast<std::size_t>(nameLength));
    tk.fieldTypes.emplace_back(1, raw[kTypeByte]);
    tk.fieldLengths.push_back(block[kLengthByte]);
    tk.fieldDecimals.push_back(block[kDecimalsByte]);
    ++tk.fieldCount;
  }

  computeFieldOffsets(tk);
  return tk.storedRecordLength >= tk.recordLength;
}

}  // namespace

bool isNumericType(std::string_view type) { return type == "N" || type == "F"; }

void closeDatabase(ToolkitState& tk) {
  tk.databaseFile.close();
  tk.databaseOpen = 0;
}

void openDatabase(ToolkitState& tk) {
  closeDatabase(tk);
  clearDescription(tk);
  if (!device::files::fileExists(tk.databasePath) || !tk.databaseFile.open(tk.databasePath)) {
    failOpen(tk);
    return;
  }
  tk.databaseOpen = 1;
  resetTextScreen(tk);
  if (!readHeader(tk)) failOpen(tk);
}

void computeFieldOffsets(ToolkitState& tk) {
  tk.fieldOffsets.assign(static_cast<std::size_t>(tk.fieldCount) + 1, 0);
  std::int32_t offset = 1;
  for (int i = 1; i <= tk.fieldCount; ++i) {
    tk.fieldOffsets[i] = offset;
    offset += tk.fieldLengths[i];
  }
  tk.recordLength = offset;
  tk.dataStart = tk.headerLength;

  // Whole records present: a file cut short of its count reads as far as it goes.
  tk.recordsInFile = 0;
  const std::uint64_t size = tk.databaseFile.isOpen() ? tk.databaseFile.sizeBytes() : 0;
  if (tk.storedRecordLength > 0 && size > static_cast<std::uint64_t>(tk.dataStart)) {
    const std::uint64_t whole = (size - static_cast<std::uint64_t>(tk.dataStart)) /
                                static_cast<std::uint64_t>(tk.storedRecordLength);
    tk.recordsInFile = static_cast<std::int32_t>(
        std::min<std::uint64_t>(whole, static_cast<std::uint64_t>(tk.recordCount)));
  }
}

}  // namespace toolkit
