// The swap file read a piece at a time on several threads gives what its whole text gives:
// the same state from a good file, and from a damaged one the same error at the same place
// (code, location, and the detail with its line), wherever the pieces and slices are cut; a
// file that cannot be read at some point is not read at all; a point read again later from
// the same file is the point read, and from a file gone or changed none.
#include "plot/swap_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "device/thread_pool.h"
#include "tests/plot/plot_fixture.h"
#include "tests/support/temp_folder.h"
#include "toolkit/error_report.h"

namespace plot {
namespace {

using plot_test::crlf;

// What a reading left: the state's head and points, or the error report's error.
std::string outcomeOf(const PlotState& st, const toolkit::ProgramError* error) {
  std::ostringstream out;
  if (error != nullptr) {
    out << "error " << error->errorCode << " at " << error->location << ": " << error->detail;
    return out.str();
  }
  out << st.xName << "|" << st.yName << "|" << st.zName << "|" << st.groupName << "|" << st.groupCount << "|";
  for (const std::string& label : st.groupLabels) out << label << ";";
  out << "|" << st.databaseName << "|" << st.recordCount << "|" << st.pointCount << "\n";
  out.precision(17);
  for (std::size_t i = 1; i <= st.points.size(); ++i) {
    const PlotPoint p = st.points.at(i);
    out << p.x << " " << p.y << " " << p.z << " " << p.group << " " << p.recordNumber << "\n";
  }
  return out.str();
}

std::string readWhole(const std::string& text) {
  PlotState st;
  try {
    readSwapFile(st, text);
  } catch (const toolkit::ProgramError& error) {
    return outcomeOf(st, &error);
  }
  return outcomeOf(st, nullptr);
}

// How the file is cut: threads, and the bytes a slice reads.
struct Cut {
  int threads;
  std::size_t pieceBytes;
};

std::string readInPieces(const gyro_test::TempFolder& folder, const std::string& text, const Cut& cut) {
  folder.write("QVSWAP.ACE", text);
  device::ThreadPool pool(cut.threads);
  PlotState st;
  try {
    EXPECT_TRUE(loadSwapFile(st, "QVSWAP.ACE", pool, cut.pieceBytes));
  } catch (const toolkit::ProgramError& error) {
    return outcomeOf(st, &error);
  }
  return outcomeOf(st, nullptr);
}

const Cut kCuts[] = {{1, kSwapPieceBytes}, {1, 1}, {2, 7}, {3, 64}, {7, 13}, {device::usableCores(), kSwapPieceBytes}};

// Every cut reads what the whole text reads.
void expectSameInPieces(const gyro_test::TempFolder& folder, const std::string& what, const std::string& text) {
  const std::string whole = readWhole(text);
  for (const Cut& cut : kCuts) {
    EXPECT_EQ(readInPieces(folder, text, cut), whole)
        << what << ", " << cut.threads << " threads, slices of " << cut.pieceBytes << " bytes";
  }
}

std::string records(int count, int groups, const char* lineEnd = "\r\n") {
  std::string out;
  for (int r = 1; r <= count; ++r) {
    out += " " + std::to_string(r % 97) + ".25 ,-" + std::to_string(r * 3) + " , " + std::to_string(r) + "E-03 , " +
           std::to_string(1 + r % groups) + " , " + std::to_string(r * 2) + " " + lineEnd;
  }
  return out;
}

const std::string kHead = crlf({"SEPAL", "WIDTH", "PETAL", "SPECIES", " 3 ", "\"A,B\"", "C", "", "IRIS.DBF", " 5000 "});
const std::string kPlainHead = crlf({"X", "Y", "Z", "~~NONE", "T.DBF", " 5000 "});

// Good files of every form the reader takes.
struct NamedText {
  const char* what;
  std::string text;
};
std::vector<NamedText> goodFiles() {
  return {
      {"grouped", kHead + records(800, 3)},
      {"ungrouped, LF line ends", kPlainHead + records(500, 1, "\n")},
      {"lone CR line ends", kPlainHead + records(300, 1, "\r")},
      {"no record", kPlainHead},
      {"no line end at the end", kPlainHead + " 1 , 2 , 3 , 1 , 1"},
      {"records on the record count's line and over several lines",
       crlf({"X", "Y", "Z", "~~NONE", "T.DBF", " 9 , 1 , 2", "3 ,", "1 , 7 , 4 , 5 , 6 , 1 , 8", "", "  ",
             " 7 8 9 1 9 "})},
      {"blank lines and blanks between the records", kPlainHead + "\r\n\r\n   \r\n" + records(50, 1) + "\r\n \t \r\n"},
      {"a Ctrl+Z after the records", kPlainHead + records(40, 1) + "\x1a" + "garbage, 1, 2"},
      {"text right after the numbers skipped", kPlainHead + " 1x, 2yy ,3zz, 1 , 1 \r\n 4 , 5 , 6 , 1 , 2 \r\n"},
      {"exponents with D and no digits", kPlainHead + " 1D2 , 2E , 3e-1 , 1 , 1 \r\n"},
  };
}

TEST(SwapReaderTest, GoodFilesReadTheSameInPieces) {
  gyro_test::TempFolder folder;
  for (const NamedText& c : goodFiles()) {
    EXPECT_EQ(readWhole(c.text).rfind("error", 0), std::string::npos) << c.what << ": " << readWhole(c.text);
    expectSameInPieces(folder, c.what, c.text);
  }
}

TEST(SwapReaderTest, DamagedFilesFailTheSameInPieces) {
  gyro_test::TempFolder folder;
  const std::string few = crlf({"X", "Y", "Z", "~~NONE", "T.DBF", " 300 "});
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"cut before the record count", crlf({"A", "B", "C", "~~NONE", "T.DBF"})},
      {"record count no number", crlf({"A", "B", "C", "~~NONE", "T.DBF", "many"})},
      {"more than 20 labels", crlf(plot_test::swapHeadWithLabels(21))},
      {"a negative record count", crlf({"A", "B", "C", "~~NONE", "T.DBF", " -3 "})},
      {"a record beyond the count", few + records(301, 1)},
      {"a record beyond the count that is no number", few + records(300, 1) + " x , 1 \r\n"},
      {"a record cut short", few + records(200, 1) + " 1 , 2 , 3 \r\n\r\n"},
      {"a record cut short by a Ctrl+Z", few + records(200, 1) + " 1 , 2 , 3 \x1a , 4 , 5"},
      {"a Ctrl+Z in the head", crlf({"X", "Y", "Z", "~~NONE", "T.DBF"}) + "\x1a" + " 5 \r\n 1 , 2 , 3 , 1 , 1 \r\n"},
      {"text after a number and a blank", few + records(20, 1) + " 1 x, 2 , 3 , 1 , 1 \r\n"},
      {"an item that is no number", few + records(150, 1) + " 1 , x , 3 , 1 , 1 \r\n" + records(10, 1)},
      {"an item that is no number after a lone CR", few + records(99, 1, "\r") + " 1 , 2 , -, 1 , 1 \r\n"},
      {"a last item that is no number", few + records(150, 1) + " 1 , 2 , 3 , 1 , +"},
      {"no number after blanks", few + records(120, 1) + " 1 , 2   abc \r\n"},
      {"a record number beyond 32 bits", few + records(250, 1) + " 1 , 2 , 3 , 1 , 3000000000 \r\n"},
      {"an x beyond single precision", few + records(3, 1) + " 1E+39 , 2 , 3 , 1 , 1 \r\n"},
      {"a z beyond single precision", few + records(280, 1) + " 1 , 2 , -1E+999 , 1 , 1 \r\n"},
      {"two failures: the first counts", few + records(100, 1) + " 1 , 2 , 1E+39 , 1 , 1 \r\n 1 , x \r\n"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(readWhole(c.text).rfind("error", 0), std::string::npos) << c.what << ": the whole text fails";
    expectSameInPieces(folder, c.what, c.text);
  }
}

// The place a failure names, as the whole text names it: the line the reader stands at.
TEST(SwapReaderTest, FailuresNameTheirLine) {
  gyro_test::TempFolder folder;
  const std::string head = crlf({"X", "Y", "Z", "~~NONE", "T.DBF", " 300 "});
  struct Case {
    std::string text;
    const char* outcome;
  };
  const Case cases[] = {
      {head + " 1 , 2 , 3 \r\n\r\n", "error 62 at 130: swap file: ends before group (line 9)"},
      {head + " 1 , 2 , 3 , 1 , 1 \r\n 1 , x , 3 , 1 , 1 \r\n", "error 13 at 130: swap file: no number for y (line 8)"},
      {head + " 1 , 2 , 3 , 1 , 1 \r 1 , 2 , 3 , 1 , 1 \r 1 , 2 ,\r", "error 62 at 130: swap file: ends before z (line 10)"},
      {crlf({"X", "Y", "Z", "~~NONE", "T.DBF"}), "error 62 at 110: swap file: ends before the record count (line 6)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readWhole(c.text), c.outcome);
    for (const Cut& cut : kCuts) EXPECT_EQ(readInPieces(folder, c.text, cut), c.outcome) << cut.threads << " threads";
  }
}

// Good files changed at random (bytes replaced, inserted, cut short): whatever the whole text
// gives, the pieces give.
TEST(SwapReaderTest, RandomDamageReadsTheSameInPieces) {
  gyro_test::TempFolder folder;
  const std::string good = kHead + records(60, 3);
  const std::string noise = "0123456789,.-+EeD\" \r\n\t~x\x1a";
  std::mt19937 random(2027);
  for (int round = 0; round < 150; ++round) {
    std::string text = good;
    const int changes = 1 + static_cast<int>(random() % 5);
    for (int k = 0; k < changes; ++k) {
      const std::size_t at = random() % text.size();
      if (random() % 3 == 0) {
        text.insert(at, 1, noise[random() % noise.size()]);
      } else {
        text[at] = noise[random() % noise.size()];
      }
    }
    if (round % 4 == 0) text.resize(random() % text.size());
    const std::string whole = readWhole(text);
    for (const Cut& cut : {Cut{2, 5}, Cut{3, 40}}) {
      ASSERT_EQ(readInPieces(folder, text, cut), whole) << "round " << round << ": " << testing::PrintToString(text);
    }
  }
}

// The file's bytes as a disk gives them that cannot read them from `failAt` on: a read that
// needs a byte there or after it (before the file's end) fails.
class FailingSource final : public SwapSource {
 public:
  FailingSource(std::string bytes, std::uint64_t failAt) : bytes_(std::move(bytes)), failAt_(failAt) {}
  std::uint64_t sizeBytes() const override { return bytes_.size(); }
  bool read(std::uint64_t offset, std::size_t length, std::uint8_t* out, std::size_t& given) const override {
    const std::uint64_t end = std::min<std::uint64_t>(offset + length, bytes_.size());
    if (end > failAt_) return false;
    given = offset < end ? static_cast<std::size_t>(end - offset) : 0;
    std::fill(out, out + length, std::uint8_t{0});
    if (given > 0) std::memcpy(out, bytes_.data() + offset, given);
    return true;
  }

 private:
  std::string bytes_;
  std::uint64_t failAt_;
};

// A read that fails anywhere, in the head, in the first or a later piece, at the last byte,
// fails the whole reading, as the whole text's failed read does, whatever the cut; never a
// plot of the records before it. Nor the error report of a damaged file, where the bytes it
// would have read cannot be read.
TEST(SwapReaderTest, AReadThatFailsAnywhereFailsTheReading) {
  const std::string text = kHead + records(800, 3);
  const std::uint64_t size = text.size();
  const std::uint64_t places[] = {0, 10, kHead.size() + 1, size / 3, size / 2 + 17, size - 40, size - 1};
  for (const Cut& cut : kCuts) {
    device::ThreadPool pool(cut.threads);
    for (const std::uint64_t failAt : places) {
      SCOPED_TRACE(testing::Message() << cut.threads << " threads, slices of " << cut.pieceBytes
                                      << " bytes, unreadable from byte " << failAt);
      PlotState st;
      bool read = true;
      EXPECT_NO_THROW(read = readSwapSource(st, FailingSource(text, failAt), pool, cut.pieceBytes));
      EXPECT_FALSE(read);
    }
    // Read whole, the same bytes give the plot.
    PlotState st;
    EXPECT_TRUE(readSwapSource(st, FailingSource(text, size), pool, cut.pieceBytes));
    EXPECT_EQ(outcomeOf(st, nullptr), readWhole(text));
  }
  // A record cut short before the unreadable part: the reading fails as unreadable, not as
  // a damaged file.
  const std::string cutShort = kPlainHead + records(200, 1) + " 1 , 2 , 3 \r\n\r\n";
  device::ThreadPool pool(2);
  PlotState st;
  EXPECT_FALSE(readSwapSource(st, FailingSource(cutShort, cutShort.size() - 1), pool, 64));
}

// Every point read again from the file, from wherever the reading left a place, gives the
// values, group and record number the reading gave, however the file was cut when read.
TEST(SwapReaderTest, APointReadAgainIsThePointRead) {
  gyro_test::TempFolder folder;
  for (const NamedText& c : goodFiles()) {
    for (const Cut& cut : kCuts) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << cut.threads << " threads, slices of " << cut.pieceBytes);
      folder.write("QVSWAP.ACE", c.text);
      device::ThreadPool pool(cut.threads);
      PlotState st;
      ASSERT_TRUE(loadSwapFile(st, "QVSWAP.ACE", pool, cut.pieceBytes));
      EXPECT_EQ(st.swapPlaces.places.empty(), st.pointCount == 0);
      for (std::int32_t i = 1; i <= st.pointCount; ++i) {
        PlotPoint again;
        ASSERT_EQ(readSwapRecord(st, "qvswap.ace", i, again), SwapRecordRead::Read) << "point " << i;
        const PlotPoint read = st.points.at(static_cast<std::size_t>(i));
        EXPECT_EQ(again.x, read.x) << "point " << i;
        EXPECT_EQ(again.y, read.y) << "point " << i;
        EXPECT_EQ(again.z, read.z) << "point " << i;
        EXPECT_EQ(again.group, read.group) << "point " << i;
        EXPECT_EQ(again.recordNumber, read.recordNumber) << "point " << i;
      }
    }
  }
}

// A file gone, or changed since it was read (written anew, even to the same size), gives no
// values: never those of another file.
TEST(SwapReaderTest, APointOfAFileGoneOrChangedIsNotReadAgain) {
  gyro_test::TempFolder folder;
  const std::string text = kPlainHead + records(100, 1);
  folder.write("QVSWAP.ACE", text);
  device::ThreadPool pool(2);
  PlotState st;
  ASSERT_TRUE(loadSwapFile(st, "QVSWAP.ACE", pool, 256));
  PlotPoint again;
  ASSERT_EQ(readSwapRecord(st, "QVSWAP.ACE", 50, again), SwapRecordRead::Read);

  const std::filesystem::path path = folder.path() / "QVSWAP.ACE";
  const auto written = std::filesystem::last_write_time(path);
  std::string same = text;
  same[same.size() - 10] = same[same.size() - 10] == '1' ? '2' : '1';
  folder.write("QVSWAP.ACE", same);   // in place, the same size, another time
  std::filesystem::last_write_time(path, written + std::chrono::seconds(5));
  EXPECT_EQ(readSwapRecord(st, "QVSWAP.ACE", 100, again), SwapRecordRead::Changed);

  folder.write("QVSWAP.ACE", text + records(1, 1));
  EXPECT_EQ(readSwapRecord(st, "QVSWAP.ACE", 1, again), SwapRecordRead::Changed);

  std::filesystem::remove(path);
  EXPECT_EQ(readSwapRecord(st, "QVSWAP.ACE", 1, again), SwapRecordRead::Gone);

  // Read from a text there is no file to read again.
  folder.write("QVSWAP.ACE", text);
  PlotState fromText;
  readSwapFile(fromText, text);
  EXPECT_EQ(readSwapRecord(fromText, "QVSWAP.ACE", 1, again), SwapRecordRead::Changed);
}

TEST(SwapReaderTest, AMissingFileIsNotRead) {
  gyro_test::TempFolder folder;
  device::ThreadPool pool(2);
  PlotState st;
  EXPECT_FALSE(loadSwapFile(st, "QVSWAP.ACE", pool));
}

}  // namespace
}  // namespace plot
