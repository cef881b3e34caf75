// Record access and missing-value codes of the open database.
#include "toolkit/dbf_records.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "device/files.h"
#include "toolkit/dbf_fields.h"
#include "toolkit/error_report.h"
#include "toolkit/file_chooser.h"
#include "toolkit/numbers.h"
#include "toolkit/text.h"

namespace toolkit {
namespace {

using device::files::BlockFile;

// Reading the database failed where the header promised data: the error report's code for
// a device input/output error, at this routine.
constexpr int kReadErrorCode = 57;
constexpr int kReadRecordLocation = 2700;

// The code file's name for a database: its name without the extension, then ".mv"; a bare
// name is looked for in the chooser's folder. Empty when the database name has no extension.
std::string codeFileName(const ToolkitState& tk) {
  if (!device::files::hasExtension(tk.databasePath)) return {};
  std::string name = device::files::withoutExtension(tk.databasePath) + ".mv";
  if (!device::files::hasFolder(name)) name = tk.currentFolder + name;
  return name;
}

}  // namespace

bool readRecord(ToolkitState& tk, std::int32_t r, std::string& text, bool& deleted) {
  if (r < 1 || r > tk.recordsInFile || !tk.databaseFile.isOpen()) return false;

  constexpr int kBlock = BlockFile::kBlockSize;
  const auto need = static_cast<std::size_t>(tk.recordLength);  // deletion byte + fields
  const std::uint64_t o = static_cast<std::uint64_t>(tk.dataStart) +
                          static_cast<std::uint64_t>(r - 1) *
                              static_cast<std::uint64_t>(tk.storedRecordLength);
  std::uint64_t b = o / kBlock + 1;
  std::size_t from = o % kBlock;   // first byte of the record inside block b

  text.resize(need - 1);
  char* out = text.data();
  BlockFile::Block block;
  std::size_t gathered = 0;        // bytes of the record taken so far, deletion byte included
  while (gathered < need) {
    if (!tk.databaseFile.readBlock(b, block)) throw pastEndError(tk, r);
    std::size_t take = std::min<std::size_t>(kBlock - from, need - gathered);
    const auto* bytes = block.data() + from;
    if (gathered == 0) {
      deleted = bytes[0] != ' ';
      ++bytes;
      --take;
      ++gathered;
    }
    std::memcpy(out + (gathered - 1), bytes, take);
    gathered += take;
    from = 0;
    ++b;
  }
  return true;
}

ProgramError pastEndError(const ToolkitState& tk, std::int32_t r) {
  return {kReadErrorCode, kReadRecordLocation, "record " + std::to_string(r) + " lies past the end of " + tk.databasePath};
}

void RecordRun::read(const ToolkitState& tk, std::int32_t first, std::int32_t count) {
  constexpr std::uint64_t kBlock = BlockFile::kBlockSize;
  first_ = first;
  readable_ = 0;
  stride_ = static_cast<std::size_t>(std::max(tk.storedRecordLength, 0));
  const auto need = static_cast<std::size_t>(tk.recordLength);   // deletion byte + fields
  textLength_ = need - 1;
  if (count <= 0 || need == 0) return;
  // From the start of the first record's block, so that what the file gives is counted
  // from a block's start, as block reads count it.
  const std::uint64_t start = static_cast<std::uint64_t>(tk.dataStart) +
                              static_cast<std::uint64_t>(first - 1) * stride_;
  const std::uint64_t blockStart = start / kBlock * kBlock;
  lead_ = static_cast<std::size_t>(start - blockStart);
  const std::size_t length = lead_ + static_cast<std::size_t>(count - 1) * stride_ + need;
  bytes_.resize(length);
  const std::uint64_t end = blockStart + tk.databaseFile.readSpan(blockStart, length, bytes_.data());
  // Record r reads when the block holding its last byte does: block reads stop at the first
  // block that starts where the file gave no more.
  for (std::int32_t r = first; r < first + count; ++r) {
    const std::uint64_t last = blockStart + offsetOf(r) + need - 1;
    if (last / kBlock * kBlock >= end) break;
    ++readable_;
  }
}

void trimFieldNames(ToolkitState& tk) {
  for (int i = 1; i <= tk.fieldCount; ++i) tk.fieldNames[i] = std::string(trimBoth(tk.fieldNames[i]));
}

void reopenKeepingCodes(ToolkitState& tk) {
  reopenDatabase(tk);
  if (tk.missingCodesLoaded != 0) trimFieldNames(tk);
}

void loadMissingCodes(ToolkitState& tk) {
  tk.missingCodesLoaded = 0;
  const std::string name = codeFileName(tk);
  if (name.empty() || !device::files::fileExists(name)) return;

  const std::string noCode(1, kNoCodeMark);
  tk.missingCodes.assign(static_cast<std::size_t>(tk.fieldCount) + 1, noCode);
  tk.missingCodes[0].clear();
  trimFieldNames(tk);
  std::vector<std::string> upperNames(static_cast<std::size_t>(tk.fieldCount) + 1);
  for (int i = 1; i <= tk.fieldCount; ++i) upperNames[i] = upperCase(tk.fieldNames[i]);

  std::vector<std::string> lines;
  if (!device::files::readTextLines(name, lines)) return;
  for (const std::string& raw : lines) {
    const std::string line = upperCase(raw);
    const auto colon = line.find(':');
    if (colon == std::string::npos) break;
    const std::string_view text(line);
    const std::string_view field = trimBoth(text.substr(0, colon));
    const std::string_view code = trimBoth(text.substr(colon + 1));
    int found = 0;
    for (int i = 1; i <= tk.fieldCount; ++i) {
      if (upperNames[i] == field) found = i;   // of several with one name, the last counts
    }
    if (found == 0) break;
    tk.missingCodes[found] = code.empty() ? noCode : std::string(code);
  }
  tk.missingCodesLoaded = 1;
}

bool isMissing(const ToolkitState& tk, int i, std::string_view text) {
  if (tk.missingCodesLoaded == 0 || i < 1 || i >= static_cast<int>(tk.missingCodes.size()) ||
      i > tk.fieldCount) {
    return false;
  }
  const std::string& code = tk.missingCodes[i];
  if (code.size() == 1 && code[0] == kNoCodeMark) return false;
  if (isNumericField(tk, i)) {
    return singlePrecision(numericValue(text)) == singlePrecision(numericValue(code));
  }
  // The code was read upper-cased: the text matches it whatever its letter case, but with
  // every character, trailing blanks included.
  return sameUpperCase(text, code);
}

}  // namespace toolkit
