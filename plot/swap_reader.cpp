// The swap file's reading.
//
//   SwapItems, setField       the items of the file and the checks of a record's values, each
//                             failure an error report naming where it happened
//   readSwapHead              names, grouping, database, record count
//   readSwapFile              the whole text: the head, then the records item by item
//   SwapUnreadable, FileSource   the bytes of the file, and a failure to read them
//   loadSwapFile              the file a piece at a time: the head from the file's first piece,
//                             then waves of pieces (WaveText), each cut at line ends into
//                             slices whose items are read on the pool's threads (readItems),
//                             formed into records and checked there too (formRecords), and
//                             kept in order, with the places where the slices start
//   readSwapRecord            one record read again, from the place before it
//
// The records' items can be read in slices because the item reader never carries anything
// over a line end: after one, it stands between two items, whatever the items before were.
// So a slice that starts after a line end reads the same items the whole text does there,
// and only which item is which value of which record needs the slices before (their item
// counts). The first failure in the order of the text is the one reported, as the whole text
// reports it.
#include "plot/swap_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "device/files.h"
#include "toolkit/error_report.h"
#include "toolkit/items.h"
#include "toolkit/numbers.h"
#include "toolkit/text.h"

namespace plot {
namespace {

using toolkit::trimRight;

[[noreturn]] void swapFileError(int code, int location, std::string detail) {
  throw toolkit::ProgramError{code, location, "swap file: " + std::move(detail)};
}

// A number item missing: the text ended before it, or the item holds no number; `line` is the
// line the reader stands at after it.
std::string numberFailure(bool atEnd, const char* what, std::size_t line) {
  return std::string(atEnd ? "ends before " : "no number for ") + what + " (line " + std::to_string(line) + ")";
}
std::string tooManyDetail(std::int32_t recordCount) {
  return "more data records than the stated " + std::to_string(recordCount);
}

// The swap file's items, each failure an error report naming where it happened.
class SwapItems {
 public:
  explicit SwapItems(std::string text) : reader_(std::move(text)) {}

  bool atEnd() const { return reader_.atEnd(); }
  std::size_t position() const { return reader_.position(); }

  std::string text(int location, const char* what) {
    std::optional<std::string> item = reader_.readText();
    if (!item) swapFileError(kErrorPastEnd, location, std::string("ends before ") + what);
    return std::move(*item);
  }

  bool lastTextQuoted() const { return reader_.lastTextQuoted(); }

  double number(int location, const char* what) {
    const bool wasAtEnd = reader_.atEnd();
    std::optional<double> item = reader_.readNumber();
    if (!item) {
      swapFileError(wasAtEnd ? kErrorPastEnd : kErrorMalformed, location,
                    numberFailure(wasAtEnd, what, reader_.lineNumber()));
    }
    return *item;
  }

  // A whole number within the 32-bit range: rounded, halves to even.
  std::int32_t integer(int location, const char* what) {
    const std::int64_t value = toolkit::roundHalfEven(number(location, what));
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
      swapFileError(kErrorOverflow, location, std::string(what) + " out of range");
    }
    return static_cast<std::int32_t>(value);
  }

 private:
  toolkit::ItemReader reader_;
};

// The five values of a data record, in the order read.
constexpr const char* kFieldNames[5] = {"x", "y", "z", "group", "record number"};

// Value f of a record into the point: x, y, z and the group are kept, or turned, in single
// precision, so beyond that range they overflow; the record number is a whole number within
// the 32-bit range, rounded, halves to even.
void setField(PlotPoint& pt, int f, double value) {
  if (f < 4) {
    if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) {
      swapFileError(kErrorOverflow, kLocationSwapRecords, std::string(kFieldNames[f]) + " beyond single precision");
    }
    switch (f) {
      case 0: pt.x = static_cast<float>(value); break;
      case 1: pt.y = static_cast<float>(value); break;
      case 2: pt.z = value; break;   // its extent is kept in single precision
      default: pt.group = static_cast<float>(value); break;
    }
    return;
  }
  const std::int64_t number = toolkit::roundHalfEven(value);
  if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
    swapFileError(kErrorOverflow, kLocationSwapRecords, std::string(kFieldNames[f]) + " out of range");
  }
  pt.recordNumber = static_cast<std::int32_t>(number);
}

// Room for the points the file can hold: each record takes at least ten bytes (five one-digit
// numbers and their separators), so a stated count far beyond the file's size reserves no
// more than the file can fill.
std::size_t pointsToReserve(std::int32_t recordCount, std::uint64_t fileBytes) {
  if (recordCount <= 0) return 0;
  const std::uint64_t byFile = fileBytes / 10 + 1;
  return static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(recordCount), byFile));
}

void startPoints(PlotState& st, std::uint64_t fileBytes) {
  st.points.clear();
  st.points.reserve(pointsToReserve(st.recordCount, fileBytes));
  st.pointCount = 0;
}

void readSwapHead(PlotState& st, SwapItems& items) {
  st.xName = items.text(kLocationSwapHead, "the X name");
  st.yName = items.text(kLocationSwapHead, "the Y name");
  st.zName = items.text(kLocationSwapHead, "the Z name");
  st.groupName = items.text(kLocationSwapHead, "the grouping name");
  // Only a bare "~~NONE" marks no grouping; a grouping field of that name comes quoted.
  if (items.lastTextQuoted() || trimRight(st.groupName) != kNoGrouping) {
    const std::int32_t count = items.integer(kLocationSwapLabels, "the group count");
    if (count < 0 || count > kMaxGroupLabels) {
      swapFileError(kErrorSubscript, kLocationSwapLabels, std::to_string(count) + " group labels");
    }
    st.groupCount = count;
    st.groupLabels.assign(static_cast<std::size_t>(count) + 1, "");
    for (int k = 1; k <= count; ++k) {
      st.groupLabels[static_cast<std::size_t>(k)] = items.text(kLocationSwapLabels, "a group label");
    }
  } else {
    st.groupCount = 1;
    st.groupLabels.assign(2, "");
  }
  st.databaseName = items.text(kLocationSwapHead, "the database name");
  st.recordCount = items.integer(kLocationSwapHead, "the record count");
  if (st.recordCount < 0) {
    swapFileError(kErrorSubscript, kLocationSwapHead, "a negative record count " + std::to_string(st.recordCount));
  }
}

// A failure to find memory for the points is the error report's, as any other.
template <class Read>
void withMemoryReported(const Read& read) {
  try {
    read();
  } catch (const std::bad_alloc&) {
    swapFileError(kErrorOutOfMemory, kLocationSwapRecords, "too many records for memory");
  } catch (const std::length_error&) {
    swapFileError(kErrorOutOfMemory, kLocationSwapRecords, "too many records for memory");
  }
}

// --- the file a piece at a time -------------------------------------------------------------

// The file cannot be read at some point: the reading stops, and gives what a file that cannot
// be read at all gives.
struct SwapUnreadable {};

// The bytes at offset .. offset + length - 1 from the source; how many it gave.
std::size_t readFrom(const SwapSource& source, std::uint64_t offset, std::size_t length, char* out) {
  std::size_t given = 0;
  if (!source.read(offset, length, reinterpret_cast<std::uint8_t*>(out), given)) throw SwapUnreadable{};
  return given;
}

// The file loadSwapFile opened.
class FileSource final : public SwapSource {
 public:
  explicit FileSource(const device::files::BlockFile& file) : file_(file) {}
  std::uint64_t sizeBytes() const override { return file_.sizeBytes(); }
  bool read(std::uint64_t offset, std::size_t length, std::uint8_t* out, std::size_t& given) const override {
    bool failed = false;
    given = file_.readSpan(offset, length, out, &failed);
    return !failed;
  }

 private:
  const device::files::BlockFile& file_;
};

// A wave holds this many slices for each thread, and this much of the file at the most (the
// slices then read less each).
constexpr int kSlicesPerThread = 2;
constexpr std::size_t kWaveBytes = 16 << 20;
// The head is looked for in the file's first piece of this size, and in ones twice as large
// while it runs past them.
constexpr std::size_t kHeadBytes = 64 << 10;

constexpr char kEndOfFile = '\x1a';

// The lines the item reader has counted when it stands at `pos`: line ends before it (CR LF,
// LF, or a lone CR, also the text's last character), plus one. `textEnd` is where the text
// ends (the file's end, or its first Ctrl+Z). Only a failure's report needs it.
std::size_t lineAt(const SwapSource& file, std::uint64_t pos, std::uint64_t textEnd) {
  constexpr std::size_t kPiece = 1 << 20;
  std::size_t line = 1;
  for (std::uint64_t at = 0; at < pos; at += kPiece) {
    // One byte more than the piece, to see whether a CR is followed by an LF.
    const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, pos - at));
    std::vector<char> bytes(length + 1, 0);
    readFrom(file, at, length + 1, bytes.data());
    for (std::size_t k = 0; k < length; ++k) {
      if (bytes[k] == '\n') {
        ++line;
      } else if (bytes[k] == '\r' && (at + k + 1 >= textEnd || bytes[k + 1] != '\n')) {
        ++line;
      }
    }
  }
  return line;
}

// Reads the head from the file's first piece, in pieces twice as large while the head runs
// past them; returns where the records start.
std::uint64_t readHeadInPieces(PlotState& st, const SwapSource& file) {
  const std::uint64_t size = file.sizeBytes();
  for (std::size_t want = kHeadBytes;; want *= 2) {
    std::string piece(static_cast<std::size_t>(std::min<std::uint64_t>(want, size)), '\0');
    const std::size_t got = readFrom(file, 0, piece.size(), piece.data());
    // The piece is the whole text when it holds the whole file (or all the file now gives) or
    // a Ctrl+Z; else it is cut after its last line end, so that no item in it is cut short.
    const bool whole = got < want || got >= size || piece.find(kEndOfFile) != std::string::npos;
    piece.resize(got);
    if (!whole) {
      const std::size_t lineEnd = piece.rfind('\n');
      if (lineEnd == std::string::npos) continue;
      piece.resize(lineEnd + 1);
    }
    try {
      SwapItems items(std::move(piece));
      readSwapHead(st, items);
      return items.position();
    } catch (const toolkit::ProgramError& error) {
      // Past the piece's end is past the file's only when the piece is the whole text.
      if (whole || error.errorCode != kErrorPastEnd) throw;
    }
  }
}

// The items of one slice, and the records it forms.
struct Slice {
  std::size_t from = 0, to = 0;        // its text: the wave's bytes from .. to - 1
  std::vector<double> values;          // the values of its items
  bool malformed = false;              // ... then an item that holds no number, the last read
  std::uint64_t malformedEnd = 0;      // where the reading stands after it (a file offset)
  bool textEnds = false;               // a Ctrl+Z in the slice ends the text
  std::uint64_t textEnd = 0;           // where (a file offset)
  std::vector<PlotPoint> points;       // the records whose first item is in the slice
  bool failed = false;                 // a failure in them: the first
  toolkit::ProgramError failure;

  std::size_t items() const { return values.size() + (malformed ? 1 : 0); }
};

// Reads the slice's items; `start` is the file offset of the wave's first byte.
void readItems(std::string_view wave, std::uint64_t start, Slice& s) {
  s.values.clear();
  s.malformed = false;
  s.textEnds = false;
  std::string_view text = wave.substr(s.from, s.to - s.from);
  if (const std::size_t end = text.find(kEndOfFile); end != std::string_view::npos) {
    text = text.substr(0, end);
    s.textEnds = true;
    s.textEnd = start + s.from + end;
  }
  std::size_t pos = 0;
  double value = 0;
  for (;;) {
    switch (toolkit::readNumberItem(text, pos, value)) {
      case toolkit::NumberItem::End:
        return;
      case toolkit::NumberItem::Value:
        s.values.push_back(value);
        break;
      case toolkit::NumberItem::Malformed:
        s.malformed = true;
        s.malformedEnd = start + s.from + pos;
        return;
    }
  }
}

// The items of a wave, by their number in the whole file: those a record begun in an
// earlier wave left over, then each slice's.
struct WaveItems {
  const std::vector<double>& carried;  // items first .. first + carried.size() - 1
  const std::vector<Slice>& slices;
  std::vector<std::int64_t> firstOf;   // the number of each slice's first item
  std::int64_t first = 0;              // the number of the wave's first item
  std::int64_t end = 0;                // one past its last
  std::uint64_t textEnd = 0;           // where the text ends (a file offset), once it ends in this wave

  // Item t (first <= t < end): its value, or the slice whose malformed item it is.
  const Slice* malformedAt(std::int64_t t, std::size_t& slice) const {
    while (slice + 1 < slices.size() && t >= firstOf[slice + 1]) ++slice;
    const Slice& s = slices[slice];
    return t - firstOf[slice] == static_cast<std::int64_t>(s.values.size()) ? &s : nullptr;
  }
  double value(std::int64_t t, std::size_t slice) const {
    if (t < firstOf[0]) return carried[static_cast<std::size_t>(t - first)];
    return slices[slice].values[static_cast<std::size_t>(t - firstOf[slice])];
  }
};

// The records whose first item is in slice `k` (the carried items count as slice 0's), checked
// and formed into its points, up to its first failure or a record the wave ends inside (kept
// for the next one unless the text ends with this wave).
void formRecords(const WaveItems& items, std::size_t k, bool textEnds, const PlotState& st,
                 const SwapSource& file, Slice& s) {
  s.points.clear();
  s.failed = false;
  const std::int64_t from = k == 0 ? items.first : items.firstOf[k];
  const std::int64_t to = k + 1 < items.slices.size() ? items.firstOf[k + 1] : items.end;
  std::int64_t g = (from + 4) / 5 * 5;   // the first record's first item
  try {
    for (; g < to; g += 5) {
      if (g / 5 >= st.recordCount) swapFileError(kErrorSubscript, kLocationSwapRecords, tooManyDetail(st.recordCount));
      if (g + 5 > items.end && !textEnds) return;   // finished by the next wave
      PlotPoint pt;
      std::size_t slice = k;
      for (int f = 0; f < 5; ++f) {
        const std::int64_t t = g + f;
        if (t >= items.end) {
          // The reader stands at the text's end: every line end of the text counted.
          swapFileError(kErrorPastEnd, kLocationSwapRecords,
                        numberFailure(true, kFieldNames[f], lineAt(file, items.textEnd, items.textEnd)));
        }
        if (t >= items.firstOf[0]) {
          if (const Slice* bad = items.malformedAt(t, slice)) {
            swapFileError(kErrorMalformed, kLocationSwapRecords,
                          numberFailure(false, kFieldNames[f], lineAt(file, bad->malformedEnd, items.textEnd)));
          }
        }
        setField(pt, f, items.value(t, slice));
      }
      s.points.push_back(pt);
    }
  } catch (const toolkit::ProgramError& error) {
    s.failed = true;
    s.failure = error;
  }
}

// The part of the file a wave reads: what was left of the last line of the wave before, then
// up to `bytes` more, read in pieces on the pool's threads.
class WaveText {
 public:
  WaveText(const SwapSource& file, std::uint64_t start) : file_(file), start_(start) {}

  std::uint64_t start() const { return start_; }
  std::string_view text() const { return {bytes_.get(), size_}; }
  bool atFileEnd() const { return atEnd_; }

  void read(device::ThreadPool& pool, std::size_t bytes, std::size_t pieces) {
    const std::size_t kept = size_;
    const std::uint64_t from = start_ + kept;
    const std::uint64_t size = file_.sizeBytes();
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, size > from ? size - from : 0));
    if (kept + want > room_) {   // the room grows, and is not filled before it is read into
      room_ = std::max(kept + want, 2 * room_);
      std::unique_ptr<char[]> grown(new char[room_]);
      if (kept > 0) std::memcpy(grown.get(), bytes_.get(), kept);
      bytes_ = std::move(grown);
    }
    const std::size_t each = (want + pieces - 1) / std::max<std::size_t>(pieces, 1);
    std::vector<std::size_t> got(pieces, 0);
    pool.run(static_cast<int>(pieces), [&](int task) {
      const std::size_t at = static_cast<std::size_t>(task) * each;
      if (at >= want) return;
      const std::size_t length = std::min(each, want - at);
      got[static_cast<std::size_t>(task)] = readFrom(file_, from + at, length, bytes_.get() + kept + at);
    });
    // The text ends at the first piece the file did not give whole (it shrank since opened).
    std::size_t given = 0;
    for (std::size_t k = 0; k < pieces && given == k * each; ++k) given += got[k];
    given = std::min(given, want);
    size_ = kept + given;
    atEnd_ = given < want || from + given >= size;
  }

  // The first `used` bytes are read: the rest begins the next wave.
  void advance(std::size_t used) {
    if (used < size_) std::memmove(bytes_.get(), bytes_.get() + used, size_ - used);
    size_ -= used;
    start_ += used;
  }

 private:
  const SwapSource& file_;
  std::uint64_t start_;
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;    // bytes of text held
  std::size_t room_ = 0;    // bytes bytes_ has room for
  bool atEnd_ = false;
};

// Cuts [0, used) of the wave into slices of about equal size, each ending after a line end
// (the last at `used`).
void cutSlices(std::string_view text, std::size_t used, std::vector<Slice>& slices) {
  std::size_t from = 0;
  for (std::size_t k = 0; k < slices.size(); ++k) {
    std::size_t to = used;
    if (k + 1 < slices.size()) {
      to = std::max(from, used * (k + 1) / slices.size());
      if (to > 0 && to < used) {
        const void* lineEnd = std::memchr(text.data() + to - 1, '\n', used - (to - 1));
        to = lineEnd == nullptr ? used : static_cast<std::size_t>(static_cast<const char*>(lineEnd) - text.data()) + 1;
      }
    }
    slices[k].from = from;
    slices[k].to = to;
    from = to;
  }
}

void readRecordsInWaves(PlotState& st, const SwapSource& file, std::uint64_t dataStart, device::ThreadPool& pool,
                        std::size_t pieceBytes, std::vector<SwapPlace>& places) {
  startPoints(st, file.sizeBytes());
  const std::size_t sliceCount = static_cast<std::size_t>(kSlicesPerThread * pool.threads());
  const std::size_t waveBytes = std::min(kWaveBytes, std::max<std::size_t>(pieceBytes, 1) * sliceCount);
  std::vector<Slice> slices(sliceCount);
  std::vector<std::vector<PlotPoint>> batches;   // the slices' points, handed to the store
  WaveText wave(file, dataStart);
  std::vector<double> carried;   // the items of a record the last wave ended inside
  std::int64_t first = 0;        // the number of carried's first item
  for (bool ended = false; !ended;) {
    wave.read(pool, waveBytes, sliceCount);
    const std::string_view text = wave.text();
    std::size_t used = text.size();
    if (!wave.atFileEnd()) {
      const std::size_t lineEnd = text.rfind('\n');
      if (lineEnd == std::string_view::npos) continue;   // a line longer than the wave: read on
      used = lineEnd + 1;
    }
    cutSlices(text, used, slices);
    pool.run(static_cast<int>(sliceCount), [&](int k) { readItems(text, wave.start(), slices[static_cast<std::size_t>(k)]); });

    // The text ends at the first slice that ends it (a Ctrl+Z, an item that is no number);
    // the slices after it are not read.
    WaveItems items{carried, slices, std::vector<std::int64_t>(sliceCount), first, 0};
    bool cut = false;
    std::int64_t next = first + static_cast<std::int64_t>(carried.size());
    for (std::size_t k = 0; k < sliceCount; ++k) {
      items.firstOf[k] = next;
      if (cut) {
        slices[k].values.clear();
        slices[k].malformed = false;
      }
      next += static_cast<std::int64_t>(slices[k].items());
      cut = cut || slices[k].textEnds || slices[k].malformed;
    }
    items.end = next;
    for (std::size_t k = 0; k < sliceCount; ++k) {
      if (slices[k].items() > 0) places.push_back({wave.start() + slices[k].from, items.firstOf[k]});
    }
    ended = cut || (wave.atFileEnd() && used == text.size());
    items.textEnd = wave.start() + text.size();
    for (const Slice& s : slices) {
      if (s.textEnds) {
        items.textEnd = s.textEnd;
        break;
      }
    }

    pool.run(static_cast<int>(sliceCount), [&](int k) {
      formRecords(items, static_cast<std::size_t>(k), ended, st, file, slices[static_cast<std::size_t>(k)]);
    });
    batches.clear();
    const Slice* failed = nullptr;
    for (Slice& s : slices) {
      batches.push_back(std::move(s.points));
      if (s.failed) {
        failed = &s;
        break;
      }
    }
    st.points.appendBatches(batches, pool);
    if (failed != nullptr) throw failed->failure;
    for (std::size_t k = 0; k < batches.size(); ++k) slices[k].points = std::move(batches[k]);   // their room, for the next wave
    st.pointCount = static_cast<std::int32_t>(st.points.size());

    // A record the wave ended inside waits for the next one.
    const std::int64_t unfinished = items.end / 5 * 5;
    std::vector<double> left;
    for (std::int64_t t = std::max(unfinished, items.first); t < items.end; ++t) {
      std::size_t slice = 0;
      if (t >= items.firstOf[0]) items.malformedAt(t, slice);
      left.push_back(items.value(t, slice));
    }
    carried = std::move(left);
    first = std::max(unfinished, items.first);
    wave.advance(used);
  }
}

// A record read again is looked for in pieces of this size from the place before it.
constexpr std::size_t kRecordPieceBytes = 64 << 10;

}  // namespace

void readSwapFile(PlotState& st, std::string text) {
  const std::size_t fileBytes = text.size();
  st.swapPlaces = {};
  withMemoryReported([&] {
    SwapItems items(std::move(text));
    readSwapHead(st, items);
    startPoints(st, fileBytes);
    std::int32_t count = 0;
    while (!items.atEnd()) {
      if (count >= st.recordCount) swapFileError(kErrorSubscript, kLocationSwapRecords, tooManyDetail(st.recordCount));
      PlotPoint pt;
      for (int f = 0; f < 5; ++f) setField(pt, f, items.number(kLocationSwapRecords, kFieldNames[f]));
      st.points.append(pt);
      ++count;
    }
    st.pointCount = count;
  });
}

bool readSwapSource(PlotState& st, const SwapSource& source, device::ThreadPool& pool, std::size_t pieceBytes) {
  st.swapPlaces = {};
  std::vector<SwapPlace> places;
  try {
    withMemoryReported([&] {
      const std::uint64_t dataStart = readHeadInPieces(st, source);
      readRecordsInWaves(st, source, dataStart, pool, pieceBytes, places);
    });
  } catch (const SwapUnreadable&) {
    return false;
  }
  st.swapPlaces.places = std::move(places);
  return true;
}

bool loadSwapFile(PlotState& st, const std::string& name, device::ThreadPool& pool, std::size_t pieceBytes) {
  device::files::BlockFile file;
  if (!file.open(name)) return false;
  if (!readSwapSource(st, FileSource(file), pool, pieceBytes)) return false;
  st.swapPlaces.stamp = file.stamp();
  return true;
}

SwapRecordRead readSwapRecord(const PlotState& st, const std::string& name, std::int32_t pointNumber,
                              PlotPoint& point) {
  device::files::BlockFile file;
  if (!file.open(name)) return SwapRecordRead::Gone;
  const std::vector<SwapPlace>& places = st.swapPlaces.places;
  if (places.empty() || !(file.stamp() == st.swapPlaces.stamp)) return SwapRecordRead::Changed;
  if (pointNumber < 1 || pointNumber > st.pointCount) return SwapRecordRead::Changed;
  // The record's five items, from the last place at or before its first.
  const std::int64_t first = static_cast<std::int64_t>(pointNumber - 1) * 5;
  const auto after = std::upper_bound(places.begin(), places.end(), first,
                                      [](std::int64_t item, const SwapPlace& place) { return item < place.item; });
  if (after == places.begin()) return SwapRecordRead::Changed;
  std::uint64_t offset = (after - 1)->offset;
  std::int64_t item = (after - 1)->item;
  const FileSource source(file);
  const std::uint64_t size = file.sizeBytes();
  std::array<double, 5> values{};
  std::string piece;
  Slice slice;
  try {
    for (std::size_t want = kRecordPieceBytes; item < first + 5;) {
      if (offset >= size) return SwapRecordRead::Changed;
      piece.resize(static_cast<std::size_t>(std::min<std::uint64_t>(want, size - offset)));
      const std::size_t got = readFrom(source, offset, piece.size(), piece.data());
      // Read up to the piece's last line end, so that no item in it is cut short.
      const bool atEnd = got < piece.size() || offset + got >= size;
      std::size_t used = got;
      if (!atEnd) {
        const std::size_t lineEnd = std::string_view(piece.data(), got).rfind('\n');
        if (lineEnd == std::string_view::npos) {
          want *= 2;
          continue;
        }
        used = lineEnd + 1;
      }
      slice.from = 0;
      slice.to = used;
      readItems(piece, offset, slice);
      const std::int64_t count = static_cast<std::int64_t>(slice.values.size());
      for (std::int64_t t = std::max(item, first); t < std::min(item + count, first + 5); ++t) {
        values[static_cast<std::size_t>(t - first)] = slice.values[static_cast<std::size_t>(t - item)];
      }
      item += count;
      if (item < first + 5 && (slice.malformed || slice.textEnds || atEnd)) {
        return SwapRecordRead::Changed;   // the text ends before the record
      }
      offset += used;
    }
  } catch (const SwapUnreadable&) {
    return SwapRecordRead::Unreadable;
  }
  PlotPoint pt;
  try {
    for (int f = 0; f < 5; ++f) setField(pt, f, values[static_cast<std::size_t>(f)]);
  } catch (const toolkit::ProgramError&) {
    return SwapRecordRead::Changed;
  }
  // The file is the one read, unchanged; its record and group are the point's all the same.
  const std::size_t at = static_cast<std::size_t>(pointNumber);
  if (pt.recordNumber != st.points.recordNumber(at) || pt.group != st.points.group(at)) return SwapRecordRead::Changed;
  point = pt;
  return SwapRecordRead::Read;
}

}  // namespace plot
