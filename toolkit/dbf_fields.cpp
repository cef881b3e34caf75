// Field values of the open table, whatever its family.
//
// Binary numbers, as the published layouts give them:
//   Visual FoxPro "I"  4 bytes, two's complement, least significant byte first
//   Visual FoxPro "B"  an IEEE 754 double, least significant byte first
//   Visual FoxPro "Y"  currency: an 8-byte two's complement count of ten-thousandths, least
//                      significant byte first (12.5 is 125000), written with four decimals
//   dBASE 7 "I", "+"   4 bytes, most significant first, the sign bit inverted (1 is
//                      80 00 00 01, -1 is 7F FF FF FF), so that the bytes sort as the values
//   dBASE 7 "O"        an IEEE 754 double, most significant byte first, ordered the same way:
//                      a value that is not negative has its sign bit set, a negative one has
//                      every bit inverted
// A double is written in the fewest digits that read back as the same double, so the number
// read from the digits is the number stored.
#include "toolkit/dbf_fields.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>

#include "toolkit/dbf_header.h"

namespace toolkit {
namespace {

constexpr std::string_view kNullText = ".NULL.";

const FieldCoding& codingOf(const ToolkitState& tk, int i) {
  if (i >= 1 && i < static_cast<int>(tk.fieldCodings.size())) return tk.fieldCodings[static_cast<std::size_t>(i)];
  // A description filled in by hand (no header read): the type letter alone decides.
  static const FieldCoding kText{}, kDigits{FieldEncoding::Digits};
  const bool digits = i >= 1 && i < static_cast<int>(tk.fieldTypes.size()) &&
                      isNumericType(tk.fieldTypes[static_cast<std::size_t>(i)]);
  return digits ? kDigits : kText;
}

// Bit `bit` of the record's _NullFlags.
bool flagBitSet(const ToolkitState& tk, std::string_view record, int bit) {
  if (bit < 0 || tk.nullFlagsOffset < 1) return false;
  const auto at = static_cast<std::size_t>(tk.nullFlagsOffset - 1 + bit / 8);
  if (at >= record.size()) return false;
  return ((static_cast<unsigned char>(record[at]) >> (bit % 8)) & 1U) != 0;
}

std::uint64_t bytesOf(std::string_view raw, bool leastFirst) {
  std::uint64_t value = 0;
  for (std::size_t k = 0; k < raw.size(); ++k) {
    const auto byte = static_cast<std::uint64_t>(static_cast<unsigned char>(raw[leastFirst ? raw.size() - 1 - k : k]));
    value = value << 8 | byte;
  }
  return value;
}

std::string_view digitsOf(std::int64_t value, std::string& room) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  room.assign(digits, end);
  return room;
}

std::string_view digitsOf(double value, std::string& room) {
  char digits[40];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  std::replace(digits, end, 'e', 'E');
  room.assign(digits, end);
  return room;
}

std::string_view currencyDigits(std::int64_t tenThousandths, std::string& room) {
  const bool negative = tenThousandths < 0;
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(tenThousandths)
                                           : static_cast<std::uint64_t>(tenThousandths);
  char digits[32];
  char* p = digits;
  if (negative) *p++ = '-';
  p = std::to_chars(p, digits + sizeof digits, magnitude / 10000).ptr;
  *p++ = '.';
  const std::uint64_t fraction = magnitude % 10000;
  for (std::uint64_t scale = 1000; scale >= 1; scale /= 10) *p++ = static_cast<char>('0' + fraction / scale % 10);
  room.assign(digits, p);
  return room;
}

std::size_t bytesOfEncoding(FieldEncoding encoding) {
  switch (encoding) {
    case FieldEncoding::IntegerLittle:
    case FieldEncoding::IntegerOrdered:
      return 4;
    case FieldEncoding::DoubleLittle:
    case FieldEncoding::CurrencyLittle:
    case FieldEncoding::DoubleOrdered:
      return 8;
    case FieldEncoding::Text:
    case FieldEncoding::Digits:
      break;
  }
  return 0;
}

}  // namespace

FieldEncoding fieldEncoding(TableFamily family, char type, int length) {
  if (type == 'N' || type == 'F') return FieldEncoding::Digits;
  FieldEncoding binary = FieldEncoding::Text;
  if (family == TableFamily::VisualFoxPro) {
    if (type == 'I') binary = FieldEncoding::IntegerLittle;
    if (type == 'B') binary = FieldEncoding::DoubleLittle;
    if (type == 'Y') binary = FieldEncoding::CurrencyLittle;
  } else if (family == TableFamily::DbaseSeven) {
    if (type == 'I' || type == '+') binary = FieldEncoding::IntegerOrdered;
    if (type == 'O') binary = FieldEncoding::DoubleOrdered;
  }
  return static_cast<int>(bytesOfEncoding(binary)) == length ? binary : FieldEncoding::Text;
}

bool isNumericField(const ToolkitState& tk, int i) { return codingOf(tk, i).encoding != FieldEncoding::Text; }

std::string_view fieldText(const ToolkitState& tk, std::string_view record, int i) {
  if (i < 1 || i > tk.fieldCount || i >= static_cast<int>(tk.fieldOffsets.size())) return {};
  const auto start = static_cast<std::size_t>(tk.fieldOffsets[i] - 1);
  if (start >= record.size()) return {};
  return record.substr(start, static_cast<std::size_t>(tk.fieldLengths[i]));
}

std::string_view fieldValue(const ToolkitState& tk, std::string_view record, int i, std::string& room) {
  return fieldValue(tk, record, i, room, tk.tableCodePage);
}

std::string_view fieldValue(const ToolkitState& tk, std::string_view record, int i, std::string& room,
                            const CodePage& codePage) {
  std::string_view raw = fieldText(tk, record, i);
  const FieldCoding& coding = codingOf(tk, i);
  if (coding.encoding == FieldEncoding::Digits) return raw;
  if (coding.encoding == FieldEncoding::Text) {
    if (!raw.empty() && flagBitSet(tk, record, coding.lengthBit)) {
      raw = raw.substr(0, std::min<std::size_t>(raw.size() - 1, static_cast<unsigned char>(raw.back())));
    }
    return codePage.toCp437(raw, room);
  }
  if (raw.size() != bytesOfEncoding(coding.encoding)) return {};   // a record cut short
  const std::uint64_t little = bytesOf(raw, true);
  const std::uint64_t big = bytesOf(raw, false);
  switch (coding.encoding) {
    case FieldEncoding::IntegerLittle:
      return digitsOf(static_cast<std::int64_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(little))), room);
    case FieldEncoding::IntegerOrdered:
      return digitsOf(static_cast<std::int64_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(big) ^ 0x80000000U)), room);
    case FieldEncoding::CurrencyLittle:
      return currencyDigits(static_cast<std::int64_t>(little), room);
    case FieldEncoding::DoubleLittle:
      return digitsOf(std::bit_cast<double>(little), room);
    case FieldEncoding::DoubleOrdered: {
      constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
      return digitsOf(std::bit_cast<double>((big & kSign) != 0 ? big ^ kSign : ~big), room);
    }
    case FieldEncoding::Text:
    case FieldEncoding::Digits:
      break;
  }
  return raw;
}

bool isNullValue(const ToolkitState& tk, std::string_view record, int i) {
  return tk.nullFlagsLength != 0 && flagBitSet(tk, record, codingOf(tk, i).nullBit);
}

std::string shownValue(const ToolkitState& tk, std::string_view record, int i) {
  if (isNullValue(tk, record, i)) return std::string(kNullText);
  std::string room;
  return std::string(fieldValue(tk, record, i, room));
}

}  // namespace toolkit
