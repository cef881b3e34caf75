// Files as the programs name them: DOS names on this host.
//
// "\" and "/" both separate folders. A name is resolved case-insensitively, folder by folder,
// to what exists (QVSWAP.ACE, qvswap.ace and qvswap.ACE are one file); parts that match
// nothing are kept as written, so new files are created with the name as given. Only the
// last part of a name (after its last separator) decides whether it has an extension.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace device::files {

// The host path for a DOS name.
std::string hostPath(std::string_view name);
bool fileExists(std::string_view name);      // an existing regular file
bool folderExists(std::string_view name);

// Names compared as DOS compares them: letter case ignored.
bool sameIgnoringCase(std::string_view a, std::string_view b);

// True when the name carries a folder: it holds ":", "\" or "/".
bool hasFolder(std::string_view name);
// True when the last part of the name holds a ".".
bool hasExtension(std::string_view name);
// The last part of the name, after its last "\" or "/" ("tables/survey/columbus.dbf" ->
// "columbus.dbf").
std::string_view lastPart(std::string_view name);
// The name without the extension of its last part ("C:\DATA\TREES.DBF" -> "C:\DATA\TREES").
std::string withoutExtension(std::string_view name);

// The bare names (no folder) in `folder` (a DOS folder prefix, empty for the current one)
// that match `mask` ("*.DBF", "*.GRF", "QVSWAP.ACE"), case-insensitively, in directory order.
std::vector<std::string> listMatching(std::string_view folder, std::string_view mask);

// What tells one state of a file from another: the file itself (its device and inode), its
// size and the times of its last change of content and of state. A file written anew, or
// replaced by another under its name, has another stamp.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t sizeBytes = 0;
  std::int64_t modifiedNanoseconds = 0;
  std::int64_t changedNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};

// A file read in blocks of 32 bytes, numbered from 1: block b holds the bytes at offsets
// 32 * (b - 1) to 32 * b - 1. Buffered: sequential reads touch the disk in large pieces.
class BlockFile {
 public:
  static constexpr int kBlockSize = 32;
  using Block = std::array<std::uint8_t, kBlockSize>;

  BlockFile() = default;
  BlockFile(const BlockFile&) = delete;
  BlockFile& operator=(const BlockFile&) = delete;
  ~BlockFile();

  bool open(std::string_view name);
  void close();
  bool isOpen() const { return file_ != nullptr; }
  std::uint64_t sizeBytes() const { return size_; }
  // The file as it was when opened.
  const FileStamp& stamp() const { return stamp_; }
  // Reads block b into `out`; bytes past the end of the file read as 0. False when the block
  // starts at or past the end of the file.
  bool readBlock(std::uint64_t block, Block& out);
  // The bytes at offsets `offset` .. offset + length - 1 into `out`, as reading their blocks
  // one after the other from here would give them (`offset` a block's start): the blocks the
  // buffer holds from there, the others from the file, past its end (as it was opened, or as
  // it is now when it shrank since) 0. Before any block is read, simply the file's bytes from
  // any offset. The buffer is left as it is, so several threads may read at once. Returns how
  // many bytes the file gave: a block starting below offset + that count reads, one starting
  // at or past it does not. `failed`, when given, is set when the count stops short because
  // the file could not be read (an error of the disk, say), not because it ends there.
  std::size_t readSpan(std::uint64_t offset, std::size_t length, std::uint8_t* out, bool* failed = nullptr) const;

 private:
  std::FILE* file_ = nullptr;
  std::uint64_t size_ = 0;
  FileStamp stamp_;
  std::vector<std::uint8_t> buffer_;
  std::uint64_t bufferStart_ = 0;   // file offset of buffer_[0]
};

// The lines of a text file, with CR LF or LF line ends (a last line without one counts).
bool readTextLines(std::string_view name, std::vector<std::string>& lines);
// The whole file as bytes.
bool readWholeFile(std::string_view name, std::string& bytes);

// A file written piece by piece under a temporary name in its folder and renamed into place
// by commit(), so the old file stays whole when writing fails or stops half-way (the
// temporary file is removed when the writer goes without a commit). After the first failure
// nothing more is written; commit() then fails with its reason.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter();

  bool open(std::string_view name);   // false (failed()) when the temporary file cannot be made
  bool write(std::string_view bytes);
  // Renames the file into place; false with the reason in `error`.
  bool commit(std::string* error = nullptr);
  bool failed() const { return !failure_.empty(); }

 private:
  void fail(const char* what);
  void discard();

  int fd_ = -1;
  std::string path_, temp_;
  std::string failure_;   // the first failure, with its reason
};

// Writes the text to a temporary name in the same folder and renames it into place, so the
// old file stays whole when writing fails. False with the reason in `error`.
bool writeFileAtomically(std::string_view name, std::string_view bytes, std::string* error = nullptr);
// Writes the bytes over the file in place (for scratch files nobody else reads meanwhile).
bool writeWholeFile(std::string_view name, std::string_view bytes, std::string* error = nullptr);
// Joins lines with CR LF after each.
std::string joinCrLf(const std::vector<std::string>& lines);

}  // namespace device::files
