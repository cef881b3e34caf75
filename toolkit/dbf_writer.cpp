// A small dBASE III table writer.
#include "toolkit/dbf_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace toolkit {
namespace {

// Records are encoded into body_ as they are added, while the header is built afresh by each
// bytes() call, so the stored count and lengths reflect what was added up to then. save() writes
// that same string to disk. Layout overrides can make the header state numbers that differ from
// the records behind it.
constexpr int kHeaderBytes = 32;
constexpr int kDescriptorBytes = 32;
constexpr char kTerminator = 13;
constexpr char kEndMark = 0x1A;

// Stores the lowest byte first over bytes that must already exist in out; 300 in two bytes becomes
// 0x2C, 0x01.
void putLittle(std::string& out, std::size_t at, std::uint64_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out[at + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

bool isNumberField(char type) { return type == 'N' || type == 'F'; }

}  // namespace

std::string dbfFieldText(const DbfField& field, std::string_view value) {
  const auto width = static_cast<std::size_t>(field.length);
  if (value.size() >= width) return std::string(value.substr(0, width));
  std::string out(width, ' ');
  // The value is shorter than the field here, so the subtraction cannot wrap: "42" in a numeric
  // field of length 5 starts at position 3.
  const std::size_t at = isNumberField(field.type) ? width - value.size() : 0;
  std::copy(value.begin(), value.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
  return out;
}

DbfWriter::DbfWriter(std::vector<DbfField> fields, DbfLayout layout)
    : fields_(std::move(fields)), layout_(layout) {}

int DbfWriter::recordBytes() const {
  if (layout_.storedRecordLength >= 0) return layout_.storedRecordLength;
  int length = 1 + layout_.extraRecordBytes;
  for (const DbfField& f : fields_) length += f.length;
  return length;
}

int DbfWriter::headerBytes() const {
  if (layout_.headerLength >= 0) return layout_.headerLength;
  // Two fields with the default single extra byte give 32 + 64 + 1 + 1 = 98.
  return kHeaderBytes + kDescriptorBytes * static_cast<int>(fields_.size()) + 1 +
         layout_.extraHeaderBytes;
}

void DbfWriter::addRecord(const std::vector<std::string>& values, char deletionByte) {
  body_.push_back(deletionByte);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    // Fields without a value become blanks, and values beyond the last field are ignored.
    body_ += dbfFieldText(fields_[i], i < values.size() ? std::string_view(values[i]) : "");
  }
  body_.append(static_cast<std::size_t>(std::max(0, layout_.extraRecordBytes)), ' ');
  ++records_;
}

void DbfWriter::addRawRecord(std::string_view bytes) {
  // The length is not compared with recordBytes(); whatever is passed counts as one record.
  body_ += bytes;
  ++records_;
}

std::string DbfWriter::bytes() const {
  // The descriptors and terminator are always written whole; a header length set smaller
  // than they need (a damaged header) only changes the number stored.
  const std::size_t described = kHeaderBytes + kDescriptorBytes * fields_.size() + 1;
  const std::size_t natural = described + static_cast<std::size_t>(std::max(0, layout_.extraHeaderBytes));
  const std::size_t headerSize =
      layout_.headerLength >= 0 ? std::max<std::size_t>(described, static_cast<std::size_t>(layout_.headerLength))
                                : natural;
  // The zero fill supplies the padding after short names, the descriptor bytes not set below and
  // any gap between terminator and data.
  std::string out(headerSize, '\0');
  out[0] = static_cast<char>(layout_.version);
  out[1] = static_cast<char>(layout_.year);
  out[2] = static_cast<char>(layout_.month);
  out[3] = static_cast<char>(layout_.day);
  const std::int64_t count = layout_.recordCount >= 0 ? layout_.recordCount : records_;
  putLittle(out, 4, static_cast<std::uint64_t>(count), 4);
  putLittle(out, 8, static_cast<std::uint64_t>(headerBytes()), 2);
  putLittle(out, 10, static_cast<std::uint64_t>(recordBytes()), 2);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const DbfField& f = fields_[i];
    const std::size_t at = kHeaderBytes + kDescriptorBytes * i;
    // A name of 11 or more characters fills all 11 bytes and leaves no zero before the type byte.
    const std::size_t nameLength = std::min<std::size_t>(f.name.size(), 11);
    std::memcpy(&out[at], f.name.data(), nameLength);
    out[at + 11] = f.type;
    out[at + 16] = static_cast<char>(f.length);
    out[at + 17] = static_cast<char>(f.decimals);
  }
  // Directly behind the last descriptor, ahead of any extra header bytes: offset 96 for two
  // fields.
  out[described - 1] = kTerminator;
  out += body_;
  if (layout_.endMark) out.push_back(kEndMark);
  return out;
}

bool DbfWriter::save(const std::string& hostPath, std::string* error) const {
  const std::string data = bytes();
  std::FILE* file = std::fopen(hostPath.c_str(), "wb");
  if (file == nullptr) {
    if (error != nullptr) *error = hostPath + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
  // Closing flushes buffered data, so a full disk may show up only here; it runs even after a
  // short write, to release the file.
  const bool closed = std::fclose(file) == 0;
  if (!(written && closed) && error != nullptr) *error = hostPath + ": write failed";
  return written && closed;
}

}  // namespace toolkit
