// The table the benchmarks measure: `records` records of three numeric fields (X, Y, Z) and
// a character field (LABEL, ten distinct values), written as toolkit::DbfWriter writes them
// but streamed, so a table of ten million records costs neither its size in memory nor a
// formatting of every value.
#pragma once

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "toolkit/dbf_writer.h"

namespace bench {

// A new folder under the system's temporary folder, named from `stem`; empty (after a line on
// standard error) when it cannot be made.
inline std::filesystem::path makeBenchFolder(const char* stem) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return {};
  }
  return pattern;
}

// Record r: X = (r mod 1000) / 7 and Y = -(r mod 977) * 1.5 with three decimals, Z = r mod
// 100000, LABEL = "group" followed by r mod 10.
inline bool writeLargeTable(const std::string& path, long records, std::string* error) {
  const std::vector<toolkit::DbfField> fields = {
      {"X", 'N', 10, 3}, {"Y", 'N', 10, 3}, {"Z", 'N', 10, 3}, {"LABEL", 'C', 12, 0}};
  toolkit::DbfLayout layout;
  layout.recordCount = records;
  layout.endMark = false;
  const std::string head = toolkit::DbfWriter(fields, layout).bytes();
  // The few distinct field texts, as the writer pads them.
  auto texts = [&](std::size_t field, long count, auto value) {
    std::vector<std::string> out;
    char text[32];
    for (long v = 0; v < count; ++v) {
      value(text, sizeof text, v);
      out.push_back(toolkit::dbfFieldText(fields[field], text));
    }
    return out;
  };
  const auto xs = texts(0, 1000, [](char* t, std::size_t n, long v) { std::snprintf(t, n, "%.3f", static_cast<double>(v) / 7.0); });
  const auto ys = texts(1, 977, [](char* t, std::size_t n, long v) { std::snprintf(t, n, "%.3f", -static_cast<double>(v) * 1.5); });
  const auto labels = texts(3, 10, [](char* t, std::size_t n, long v) { std::snprintf(t, n, "group%ld", v); });

  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    if (error != nullptr) *error = "cannot write " + path;
    return false;
  }
  bool ok = std::fwrite(head.data(), 1, head.size(), out) == head.size();
  std::string block;
  constexpr std::size_t kRecordBytes = 43;
  for (long r = 1; r <= records && ok; ++r) {
    char record[kRecordBytes];
    char* p = record;
    *p++ = ' ';
    std::memcpy(p, xs[static_cast<std::size_t>(r % 1000)].data(), 10);
    std::memcpy(p + 10, ys[static_cast<std::size_t>(r % 977)].data(), 10);
    char z[16];
    const char* zEnd = std::to_chars(z, z + sizeof z, r % 100000).ptr;
    const auto zLength = static_cast<std::size_t>(zEnd - z);
    std::memset(p + 20, ' ', 10 - zLength);
    std::memcpy(p + 30 - zLength, z, zLength);
    std::memcpy(p + 30, labels[static_cast<std::size_t>(r % 10)].data(), 12);
    block.append(record, kRecordBytes);
    if (block.size() >= (1 << 20) || r == records) {
      ok = std::fwrite(block.data(), 1, block.size(), out) == block.size();
      block.clear();
    }
  }
  ok = ok && std::fputc(0x1A, out) != EOF;
  ok = std::fclose(out) == 0 && ok;
  if (!ok && error != nullptr) *error = "cannot write " + path;
  return ok;
}

}  // namespace bench
