// The dBASE table header reader, for the families of tables that dBASE III, dBASE IV,
// dBASE 7, FoxBASE, FoxPro and Visual FoxPro write.
//
//   familyOf            the version byte -> the family and its header layout
//   readHeader          header, descriptors and the table's code page into the description
//   openDatabase        open, read, or refuse with the message
//   computeFieldOffsets where the fields lie in a record; how many whole records the file holds
//
// The header, read through the 32-byte blocks: byte 0 the version, bytes 4-7 the record count,
// 8-9 the header length, 10-11 the stored record length (little-endian, unsigned), byte 29
// the language driver. The field descriptors follow the header (32 bytes from byte 32; in
// dBASE 7, 48 bytes from byte 68) until one whose first byte is 13, the terminator:
//
//                      name        type  length  decimals  flags
//   32-byte families   bytes 0-9   11    16      17        18 (Visual FoxPro only)
//   dBASE 7            bytes 0-31  32    33      34        -
//
// A name is cut before its first byte 0. Records start at the header length (Visual FoxPro's
// 263 bytes of backlink and dBASE 7's field properties lie inside it) and lie the stored
// record length apart; of each, the deletion byte and the fields (1 + the field lengths) are
// read. A Visual FoxPro system field (flag 1: _NullFlags) is read with the record but kept
// out of the field list; its bits mark the null values of the fields with flag 2 and the
// varchar fields whose last byte holds their length, one bit each in field order, a varchar's
// length bit before its null bit.
//
// A header that cannot describe its own file is refused like a missing file, so that no
// later read leaves the table: a terminator that is not within the header length (or not in
// the file at all), or a stored record length shorter than the deletion byte and the fields.
// Any other version byte is refused the same way.
#include "toolkit/dbf_header.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "device/files.h"
#include "toolkit/dbf_fields.h"
#include "toolkit/frames.h"
#include "toolkit/message_box.h"

namespace toolkit {
namespace {

using device::files::BlockFile;

constexpr std::uint8_t kHeaderTerminator = 13;
constexpr int kDriverByte = 29;
constexpr int kSystemFieldFlag = 0x01;     // Visual FoxPro: a field the user never sees
constexpr int kNullableFieldFlag = 0x02;   // Visual FoxPro: the field may hold null

struct HeaderLayout {
  TableFamily family;
  int descriptorsStart;   // byte of the first descriptor
  int descriptorBytes;
  int nameBytes;
  int typeByte, lengthByte, decimalsByte;
  int flagsByte;          // -1: the family has no field flags
};

constexpr HeaderLayout kThirtyTwo{TableFamily::DbaseThree, 32, 32, 10, 11, 16, 17, -1};

// The family of a version byte and its layout; false for a byte no family uses.
bool familyOf(std::uint8_t version, HeaderLayout& layout) {
  layout = kThirtyTwo;
  switch (version) {
    case 0x03: case 0x83:
      return true;
    case 0x02: case 0xFB:
      layout.family = TableFamily::FoxBase;
      return true;
    case 0xF5:
      layout.family = TableFamily::FoxPro;
      return true;
    case 0x30: case 0x31: case 0x32:
      layout.family = TableFamily::VisualFoxPro;
      layout.flagsByte = 18;
      return true;
    case 0x7B: case 0x8B: case 0x43: case 0x63: case 0x8E: case 0xCB:
      layout.family = TableFamily::DbaseFour;
      return true;
    case 0x04: case 0x8C:
      layout = {TableFamily::DbaseSeven, 68, 48, 32, 32, 33, 34, -1};
      return true;
    default:
      return false;
  }
}

// Bytes of the file at any offset, gathered from its 32-byte blocks.
class HeaderBytes {
 public:
  explicit HeaderBytes(BlockFile& file) : file_(file) {}

  // `count` bytes from `offset` into `out`; bytes past the end of the file read as 0. False
  // when the first of them lies past the end.
  bool read(std::uint64_t offset, std::uint8_t* out, int count) {
    for (int k = 0; k < count; ++k) {
      const std::uint64_t at = offset + static_cast<std::uint64_t>(k);
      const std::uint64_t b = at / BlockFile::kBlockSize + 1;
      if (b != loaded_) {
        loaded_ = b;
        present_ = file_.readBlock(b, block_);
        if (!present_) block_.fill(0);
      }
      if (k == 0 && !present_) return false;
      out[k] = block_[at % BlockFile::kBlockSize];
    }
    return true;
  }

 private:
  BlockFile& file_;
  BlockFile::Block block_{};
  std::uint64_t loaded_ = 0;   // the block in block_ (0: none)
  bool present_ = false;
};

std::uint32_t little16(const std::uint8_t* b) {
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8;
}

std::uint32_t little32(const std::uint8_t* b) { return little16(b) | little16(b + 2) << 16; }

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
  tk.tableFamily = TableFamily::DbaseThree;
  tk.fieldCodings.assign(1, FieldCoding{});
  tk.hiddenBytesBefore.assign(2, 0);
  tk.nullFlagsOffset = 0;
  tk.nullFlagsLength = 0;
  tk.tableCodePage.reset();
}

void failOpen(ToolkitState& tk) {
  tk.databaseFile.close();
  tk.databaseOpen = 0;
  showMessage(tk, "Problems opening file named:" + tk.databasePath, "");
  clearDescription(tk);
}

// The table's code page: the ".cpg" file beside the table when it names one iconv knows,
// else the language driver byte; neither leaves the text as it is.
void chooseCodePage(ToolkitState& tk, std::uint8_t driver) {
  if (device::files::hasExtension(tk.databasePath)) {
    std::string cpg;
    const std::string name = device::files::withoutExtension(tk.databasePath) + ".cpg";
    if (device::files::fileExists(name) && device::files::readWholeFile(name, cpg) &&
        tk.tableCodePage.open(codePageOfCpg(cpg))) {
      return;
    }
  }
  tk.tableCodePage.open(codePageOfDriver(driver));
}

// Reads header and descriptors into tk; false when the table is not one this reader takes.
bool readHeader(ToolkitState& tk) {
  HeaderBytes file(tk.databaseFile);
  std::uint8_t header[32];
  if (!file.read(0, header, 32)) return false;
  HeaderLayout layout{};
  if (!familyOf(header[0], layout)) return false;

  const std::uint32_t count = little32(header + 4);
  if (count > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) return false;
  tk.tableFamily = layout.family;
  tk.recordCount = static_cast<std::int32_t>(count);
  tk.headerLength = static_cast<std::int32_t>(little16(header + 8));
  tk.storedRecordLength = static_cast<std::int32_t>(little16(header + 10));
  tk.dataStart = tk.headerLength;

  std::uint8_t d[48];
  int hidden = 0;          // bytes of system fields since the last listed field
  int position = 1;        // where the next field lies in a record (deletion byte = 0)
  int flagBit = 0;         // the next bit of _NullFlags
  for (std::int64_t at = layout.descriptorsStart;; at += layout.descriptorBytes) {
    // The terminator, and every descriptor before it, must start inside the header.
    if (at >= tk.headerLength) return false;
    if (!file.read(static_cast<std::uint64_t>(at), d, layout.descriptorBytes)) return false;
    if (d[0] == kHeaderTerminator) break;
    const auto* raw = reinterpret_cast<const char*>(d);
    const char type = raw[layout.typeByte];
    const int length = d[layout.lengthByte];
    const int flags = layout.flagsByte >= 0 ? d[layout.flagsByte] : 0;
    if ((flags & kSystemFieldFlag) != 0) {
      if (tk.nullFlagsLength == 0) {
        tk.nullFlagsOffset = position;
        tk.nullFlagsLength = length;
      }
      hidden += length;
      position += length;
      continue;
    }
    const auto nameLength = std::find(raw, raw + layout.nameBytes, '\0') - raw;
    tk.fieldNames.emplace_back(raw, static_cast<std::size_t>(nameLength));
    tk.fieldTypes.emplace_back(1, type);
    tk.fieldLengths.push_back(length);
    tk.fieldDecimals.push_back(d[layout.decimalsByte]);
    FieldCoding coding;
    coding.encoding = fieldEncoding(layout.family, type, length);
    if (layout.family == TableFamily::VisualFoxPro) {
      if (type == 'V' || type == 'Q') coding.lengthBit = flagBit++;
      if ((flags & kNullableFieldFlag) != 0) coding.nullBit = flagBit++;
    }
    tk.fieldCodings.push_back(coding);
    tk.hiddenBytesBefore.back() = hidden;
    tk.hiddenBytesBefore.push_back(0);
    hidden = 0;
    position += length;
    ++tk.fieldCount;
  }
  tk.hiddenBytesBefore.back() = hidden;
  // A bit beyond the null flags the records hold marks nothing.
  for (FieldCoding& coding : tk.fieldCodings) {
    if (coding.nullBit >= 8 * tk.nullFlagsLength) coding.nullBit = -1;
    if (coding.lengthBit >= 8 * tk.nullFlagsLength) coding.lengthBit = -1;
  }

  chooseCodePage(tk, header[kDriverByte]);
  for (std::string& name : tk.fieldNames) name = tk.tableCodePage.toCp437(name);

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
  tk.hiddenBytesBefore.resize(static_cast<std::size_t>(tk.fieldCount) + 2, 0);
  std::int32_t offset = 1;
  for (int i = 1; i <= tk.fieldCount; ++i) {
    offset += tk.hiddenBytesBefore[static_cast<std::size_t>(i)];
    tk.fieldOffsets[i] = offset;
    offset += tk.fieldLengths[i];
  }
  offset += tk.hiddenBytesBefore[static_cast<std::size_t>(tk.fieldCount) + 1];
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
