// DOS file names on this host, block reads, text files.
//
//   hostPath, fileExists, folderExists, listMatching   DOS names and masks looked up here
//   hasFolder, hasExtension, lastPart, withoutExtension   the parts of a name
//   BlockFile                  32-byte block reads through a buffer; readSpan, many blocks at
//                              once from any thread
//   readWholeFile, readTextLines, writeWholeFile, joinCrLf   text files
//   AtomicFileWriter, writeFileAtomically   a file written under a temporary name, then
//                              renamed into place
//
// A DOS name such as "C:\DATA\trees.dbf" is taken apart at "\" and "/"; each part is looked
// up case-insensitively in the folder reached so far. The first part that matches nothing
// ends the lookup, and it and the rest are kept as written (a file about to be created).
#include "device/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace device::files {
namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;

bool isSeparator(char c) { return c == '\\' || c == '/'; }

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// The entry of `folder` whose name equals `part` ignoring case, or "" when none does. An
// entry spelt exactly as asked is preferred.
std::string findEntry(const std::string& folder, const std::string& part) {
  const std::string base = folder.empty() ? "." : folder;
  if (exists(base + "/" + part)) return part;
  DIR* dir = ::opendir(base.c_str());
  if (dir == nullptr) return "";
  std::string found;
  while (const dirent* entry = ::readdir(dir)) {
    if (sameIgnoringCase(entry->d_name, part)) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// Where the last part of a name begins.
std::size_t lastPartStart(std::string_view name) {
  for (std::size_t i = name.size(); i > 0; --i) {
    if (isSeparator(name[i - 1])) return i;
  }
  return 0;
}

// A DOS mask ("*" any run, "?" any one character) against a name, ignoring case; "*.*"
// matches every name, as it does on DOS.
bool matchesMask(std::string_view name, std::string_view mask) {
  if (mask == "*.*") return true;
  std::size_t n = 0, m = 0, starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || lower(mask[m]) == lower(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (starMask != std::string_view::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

bool isRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

std::string hostPath(std::string_view name) {
  std::string resolved;
  std::size_t pos = 0;
  if (!name.empty() && isSeparator(name[0])) {
    resolved = "/";
    while (pos < name.size() && isSeparator(name[pos])) ++pos;
  }
  bool resolving = true;
  bool first = true;
  while (pos < name.size()) {
    std::size_t end = pos;
    while (end < name.size() && !isSeparator(name[end])) ++end;
    std::string part(name.substr(pos, end - pos));
    if (!part.empty()) {
      if (resolving && part != "." && part != "..") {
        std::string entry = findEntry(resolved, part);
        if (entry.empty()) {
          resolving = false;
        } else {
          part = std::move(entry);
        }
      }
      if (!first && resolved != "/") resolved += '/';
      resolved += part;
      first = false;
    }
    pos = end;
    if (pos < name.size()) {
      ++pos;
      if (pos == name.size() && !resolved.empty() && resolved != "/") resolved += '/';
    }
  }
  return resolved;
}

bool fileExists(std::string_view name) { return isRegularFile(hostPath(name)); }

bool folderExists(std::string_view name) {
  struct stat info {};
  const std::string path = name.empty() ? "." : hostPath(name);
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool hasFolder(std::string_view name) {
  return name.find_first_of(":\\/") != std::string_view::npos;
}

bool hasExtension(std::string_view name) {
  return name.find('.', lastPartStart(name)) != std::string_view::npos;
}

std::string_view lastPart(std::string_view name) { return name.substr(lastPartStart(name)); }

std::string withoutExtension(std::string_view name) {
  const std::size_t start = lastPartStart(name);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot < start) return std::string(name);
  return std::string(name.substr(0, dot));
}

std::vector<std::string> listMatching(std::string_view folder, std::string_view mask) {
  std::vector<std::string> names;
  std::string base = folder.empty() ? "." : hostPath(folder);
  if (base.empty()) base = ".";
  DIR* dir = ::opendir(base.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (!matchesMask(name, mask)) continue;
    if (isRegularFile(base + "/" + name)) names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

// --- BlockFile ---------------------------------------------------------------------------

BlockFile::~BlockFile() { close(); }

bool BlockFile::open(std::string_view name) {
  close();
  const std::string path = hostPath(name);
  if (!isRegularFile(path)) return false;
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) return false;
  struct stat info {};
  if (::fstat(::fileno(file_), &info) != 0) {
    close();
    return false;
  }
  size_ = static_cast<std::uint64_t>(info.st_size);
  constexpr std::int64_t kBillion = 1000000000;
  stamp_ = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino), size_,
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * kBillion + info.st_mtim.tv_nsec,
            static_cast<std::int64_t>(info.st_ctim.tv_sec) * kBillion + info.st_ctim.tv_nsec};
  buffer_.clear();
  bufferStart_ = 0;
  return true;
}

void BlockFile::close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  size_ = 0;
  stamp_ = {};
  buffer_.clear();
  bufferStart_ = 0;
}

bool BlockFile::readBlock(std::uint64_t block, Block& out) {
  if (file_ == nullptr || block == 0) return false;
  const std::uint64_t offset = (block - 1) * kBlockSize;
  if (offset >= size_) return false;
  const std::uint64_t wanted = std::min<std::uint64_t>(kBlockSize, size_ - offset);
  if (offset < bufferStart_ || offset + wanted > bufferStart_ + buffer_.size()) {
    // Refill from this block on: sequential reads then find the next blocks in memory.
    const std::uint64_t length = std::min<std::uint64_t>(kBufferBytes, size_ - offset);
    buffer_.resize(length);
    bufferStart_ = offset;
    if (::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) {
      buffer_.clear();
      return false;
    }
    const std::size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    buffer_.resize(got);
    if (got < wanted) {
      // The file shrank since it was opened.
      out.fill(0);
      std::copy(buffer_.begin(), buffer_.end(), out.begin());
      return got > 0;
    }
  }
  out.fill(0);
  const auto from = buffer_.begin() + static_cast<std::ptrdiff_t>(offset - bufferStart_);
  std::copy(from, from + static_cast<std::ptrdiff_t>(wanted), out.begin());
  return true;
}

std::size_t BlockFile::readSpan(std::uint64_t offset, std::size_t length, std::uint8_t* out, bool* failed) const {
  // The blocks the buffer holds whole are taken from it, as readBlock takes them; the others
  // from the file as it is now. What the file gives ends at the first byte it does not give.
  const std::uint64_t end = offset + length;
  const std::uint64_t limit = std::min<std::uint64_t>(end, size_);
  std::uint64_t heldFrom = bufferStart_;
  std::uint64_t heldTo = bufferStart_ + buffer_.size();
  if (heldTo < size_) heldTo = heldFrom + (heldTo - heldFrom) / kBlockSize * kBlockSize;
  heldFrom = std::clamp(heldFrom, offset, std::max(offset, limit));
  heldTo = std::clamp(heldTo, heldFrom, std::max(heldFrom, limit));
  std::uint64_t at = offset;   // the bytes before it are given
  if (failed != nullptr) *failed = false;
  const auto fresh = [&](std::uint64_t to) {
    const int fd = file_ != nullptr ? ::fileno(file_) : -1;
    while (at < to) {
      const ssize_t n = ::pread(fd, out + (at - offset), static_cast<std::size_t>(to - at), static_cast<off_t>(at));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && failed != nullptr) *failed = true;   // it cannot be read
      if (n <= 0) return false;   // the file shrank since it was opened, or cannot be read
      at += static_cast<std::uint64_t>(n);
    }
    return true;
  };
  if (file_ != nullptr && fresh(heldFrom)) {
    if (heldTo > heldFrom) {
      std::memcpy(out + (heldFrom - offset), buffer_.data() + (heldFrom - bufferStart_),
                  static_cast<std::size_t>(heldTo - heldFrom));
    }
    at = heldTo;
    fresh(limit);
  }
  std::fill(out + (at - offset), out + length, std::uint8_t{0});
  return static_cast<std::size_t>(at - offset);
}

// --- text files --------------------------------------------------------------------------

bool readWholeFile(std::string_view name, std::string& bytes) {
  bytes.clear();
  const std::string path = hostPath(name);
  if (!isRegularFile(path)) return false;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return false;
  char chunk[16384];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, got);
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  return !failed;
}

bool readTextLines(std::string_view name, std::vector<std::string>& lines) {
  lines.clear();
  std::string bytes;
  if (!readWholeFile(name, bytes)) return false;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    const bool lastLine = end == std::string::npos;
    if (lastLine) end = bytes.size();
    std::size_t stop = end;
    if (stop > start && bytes[stop - 1] == '\r') --stop;
    lines.push_back(bytes.substr(start, stop - start));
    if (lastLine) break;
    start = end + 1;
  }
  return true;
}

bool writeWholeFile(std::string_view name, std::string_view bytes, std::string* error) {
  const std::string path = hostPath(name);
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    if (error != nullptr) *error = std::string("cannot create the file: ") + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  const bool closed = std::fclose(out) == 0;
  if ((!written || !closed) && error != nullptr) *error = "cannot write the file";
  return written && closed;
}

std::string joinCrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

// --- AtomicFileWriter --------------------------------------------------------------------

AtomicFileWriter::~AtomicFileWriter() { discard(); }

void AtomicFileWriter::fail(const char* what) {
  if (failure_.empty()) failure_ = std::string(what) + ": " + std::strerror(errno);
}

void AtomicFileWriter::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool AtomicFileWriter::open(std::string_view name) {
  discard();
  failure_.clear();
  path_ = hostPath(name);
  const std::size_t slash = path_.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  std::string temp = folder + "." + base + ".tmpXXXXXX";
  fd_ = ::mkstemp(temp.data());
  if (fd_ < 0) {
    fail("cannot create a file beside it");
    return false;
  }
  temp_ = std::move(temp);
  // mkstemp makes the file private; give it the mode a new file (or the old one) would have.
  struct stat old {};
  mode_t mode = 0;
  if (::stat(path_.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd_, mode);
  return true;
}

bool AtomicFileWriter::write(std::string_view bytes) {
  if (failed()) return false;
  if (fd_ < 0) {
    errno = EBADF;
    fail("cannot write");
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      fail("cannot write");
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool AtomicFileWriter::commit(std::string* error) {
  const auto report = [&] {
    if (error != nullptr) *error = failure_;
    discard();
    return false;
  };
  if (failed()) return report();
  if (fd_ < 0) {
    errno = EBADF;
    fail("cannot write");
    return report();
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    fail("cannot write");
    return report();
  }
  if (::rename(temp_.c_str(), path_.c_str()) != 0) {
    fail("cannot replace the file");
    return report();
  }
  temp_.clear();
  return true;
}

bool writeFileAtomically(std::string_view name, std::string_view bytes, std::string* error) {
  AtomicFileWriter file;
  if (file.open(name)) file.write(bytes);
  return file.commit(error);
}

}  // namespace device::files
