// DOS names on this host: case-insensitive resolution, extensions, masks, block reads and
// text files.
#include "device/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/temp_folder.h"

namespace device::files {
namespace {

// The temporary folder acts as the current directory while it exists, so the relative names below
// resolve inside it. The files are created in mixed case so that a lookup which merely passed the
// name through would fail on a case-sensitive host.
TEST(FilesTest, NamesResolveIgnoringCaseFolderByFolder) {
  gyro_test::TempFolder folder;
  std::filesystem::create_directories(folder.path() / "Data" / "Sub");
  folder.write("QVSWAP.ACE", "swap");
  folder.write("Data/Sub/Trees.dbf", "trees");
  struct Case {
    const char* name;
    const char* host;
  };
  const Case cases[] = {
      {"QVSWAP.ACE", "QVSWAP.ACE"},
      {"qvswap.ace", "QVSWAP.ACE"},
      {"qvswap.ACE", "QVSWAP.ACE"},
      {"DATA\\SUB\\TREES.DBF", "Data/Sub/Trees.dbf"},
      {"data/sub\\trees.DBF", "Data/Sub/Trees.dbf"},
      {"DATA\\NEW\\Trees.dbf", "Data/NEW/Trees.dbf"},     // the rest kept as written
      {"data\\NEWFILE.GRF", "Data/NEWFILE.GRF"},
      {"C:\\QV3\\DATA.DBF", "C:/QV3/DATA.DBF"},            // no such drive: as written
      {"DATA\\", "Data/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The name is matched part by part against the disk. "DATA\NEW\Trees.dbf" finds "Data" and
    // takes its spelling, but "NEW" does not exist, so that part and the rest stay as given and
    // only the separators change. A trailing separator survives, which keeps a folder name
    // recognisable as one.
    EXPECT_EQ(hostPath(c.name), c.host);
  }
  EXPECT_EQ(hostPath(folder.path().string() + "/data/SUB/trees.dbf"),
            folder.path().string() + "/Data/Sub/Trees.dbf");
  EXPECT_TRUE(fileExists("qvswap.ace"));
  EXPECT_TRUE(fileExists("DATA\\SUB\\TREES.DBF"));
  // The two checks exclude each other: an existing folder is no file, and an existing file is no
  // folder.
  EXPECT_FALSE(fileExists("DATA\\SUB"));
  EXPECT_TRUE(folderExists("data\\sub"));
  EXPECT_FALSE(folderExists("QVSWAP.ACE"));
  std::string bytes;
  EXPECT_TRUE(readWholeFile("Data\\sub\\TREES.dbf", bytes));
  EXPECT_EQ(bytes, "trees");
}

// These functions work on the text alone, since none of the names exist on disk. A dot inside a
// folder name is no extension, so "DIR.X/NAME" has none, and "PLOT.V1.GRF" loses just ".GRF". A
// drive prefix counts as a folder but is not split off: "A:PLOT.GRF" is its own last part.
TEST(FilesTest, OnlyTheLastPartOfANameHasAnExtension) {
  struct Case {
    const char* name;
    bool folder, extension;
    const char* bare;
    const char* last;
  };
  const Case cases[] = {
      {"TREES", false, false, "TREES", "TREES"},
      {"TREES.DBF", false, true, "TREES", "TREES.DBF"},
      {"DIR.X/NAME", true, false, "DIR.X/NAME", "NAME"},
      {"C:\\DIR.X\\NAME", true, false, "C:\\DIR.X\\NAME", "NAME"},
      {"C:\\DATA\\TREES.DBF", true, true, "C:\\DATA\\TREES", "TREES.DBF"},
      {"A:PLOT.GRF", true, true, "A:PLOT", "A:PLOT.GRF"},
      {"..\\PLOT.V1.GRF", true, true, "..\\PLOT.V1", "PLOT.V1.GRF"},
      {"tables/survey/", true, false, "tables/survey/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hasFolder(c.name), c.folder);
    EXPECT_EQ(hasExtension(c.name), c.extension);
    EXPECT_EQ(withoutExtension(c.name), c.bare);
    EXPECT_EQ(lastPart(c.name), c.last);
  }
}

TEST(FilesTest, MasksMatchRegularFilesIgnoringCase) {
  gyro_test::TempFolder folder;
  for (const char* name : {"TREES.DBF", "birds.dbf", "Fish.Dbf", "NOTES.TXT", "A.DBF.BAK", "QVSWAP.ACE"})
    folder.write(name, "x");
  // A folder whose name fits "*.DBF" must stay out of the results, as listings hold regular files.
  std::filesystem::create_directory(folder.path() / "FOLDER.DBF");
  std::filesystem::create_directory(folder.path() / "Sub");
  folder.write("Sub/PLOT1.GRF", "x");
  folder.write("Sub/plot22.grf", "x");
  struct Case {
    const char* folder;
    const char* mask;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"", "*.DBF", {"TREES.DBF", "birds.dbf", "Fish.Dbf"}},
      {"", "qvswap.ace", {"QVSWAP.ACE"}},
      {"", "?????.DBF", {"TREES.DBF", "birds.dbf"}},
      {"SUB\\", "*.grf", {"PLOT1.GRF", "plot22.grf"}},
      {"sub", "PLOT?.GRF", {"PLOT1.GRF"}},
      {"NOWHERE\\", "*.*", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " " + c.mask);
    std::vector<std::string> found = listMatching(c.folder, c.mask);
    // Both lists are sorted because the order of a listing is not part of what is tested.
    std::sort(found.begin(), found.end());
    std::vector<std::string> expected = c.names;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
  }
  // The six files written at the top level; the two folders and the contents of Sub do not count.
  EXPECT_EQ(listMatching("", "*.*").size(), 6u);
}

TEST(FilesTest, BlocksAreReadAcrossTheBufferAndTheLastIsZeroFilled) {
  gyro_test::TempFolder folder;
  // 70 000 bytes: more than one 64 KiB buffer, and a last block of 16 bytes.
  std::string bytes(70000, '\0');
  // The i / 251 term breaks the 256-byte period of i * 7, so a block taken from the wrong offset
  // shows up: byte 0 is 0, while byte 256 is (1792 + 1) & 0xFF = 1.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  folder.write("BIG.DBF", bytes);
  BlockFile file;
  // A failed open must leave the object usable, as the same one opens the real file next.
  ASSERT_FALSE(file.open("MISSING.DBF"));
  ASSERT_TRUE(file.open("big.dbf"));
  EXPECT_EQ(file.sizeBytes(), 70000u);
  const std::uint64_t blocks = (70000 + 31) / 32;   // 2188
  BlockFile::Block block{};
  const auto expectBlock = [&](std::uint64_t b) {
    SCOPED_TRACE(testing::Message() << "block " << b);
    ASSERT_TRUE(file.readBlock(b, block));
    for (std::size_t k = 0; k < 32; ++k) {
      // Blocks count from 1, so block 2049 starts at byte 65536. Bytes past the end are expected
      // as 0: block 2188 starts at 69984 and has 16 real bytes.
      const std::size_t at = (b - 1) * 32 + k;
      const std::uint8_t want = at < bytes.size() ? static_cast<std::uint8_t>(bytes[at]) : 0;
      ASSERT_EQ(block[k], want) << "byte " << k;
    }
  };
  for (std::uint64_t b = 1; b <= blocks; ++b) expectBlock(b);   // sequential, over 64 KiB
  expectBlock(3);                                                // back again
  expectBlock(2048);                                             // the block at 65504
  expectBlock(2049);                                             // the block at 65536
  expectBlock(blocks);
  // Block 2189 would start at 70016, past the end, so it fails instead of coming back as zeros.
  // Block 0 does not exist.
  EXPECT_FALSE(file.readBlock(blocks + 1, block));
  EXPECT_FALSE(file.readBlock(0, block));
  file.close();
  EXPECT_FALSE(file.readBlock(1, block));
}

TEST(FilesTest, TextFilesReadWithEitherLineEndAndWriteCrLf) {
  gyro_test::TempFolder folder;
  struct Case {
    const char* bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo\n", {"one", "two"}},
      {"one\r\ntwo", {"one", "two"}},
      {"a\n\n b \r\n", {"a", "", " b "}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    folder.write("QV3.ini", c.bytes);
    // The old entry proves that reading replaces the list instead of appending to it, even when
    // the file is empty.
    std::vector<std::string> lines{"stale"};
    ASSERT_TRUE(readTextLines("qv3.INI", lines));
    // Blank lines and surrounding spaces are kept, and a final line end does not add an empty
    // line.
    EXPECT_EQ(lines, c.lines);
  }
  std::vector<std::string> lines;
  EXPECT_FALSE(readTextLines("NONE.INI", lines));

  std::string error;
  ASSERT_TRUE(writeFileAtomically("pass.ace", joinCrLf({"C:\\DATA\\", "TREES.DBF"}), &error)) << error;
  EXPECT_EQ(folder.read("PASS.ACE").empty() ? folder.read("pass.ace") : folder.read("PASS.ACE"),
            "C:\\DATA\\\r\nTREES.DBF\r\n");
  // Replacing keeps one file and leaves no temporary behind.
  ASSERT_TRUE(writeFileAtomically("PASS.ACE", "new", &error)) << error;
  // The replacement was asked for as "PASS.ACE" but lands in the existing "pass.ace", so the
  // writer resolves case like the readers do.
  EXPECT_EQ(folder.read("pass.ace"), "new");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++entries;
  EXPECT_EQ(entries, 2u);   // QV3.ini and pass.ace
  // A missing folder is not created; the write fails and gives a reason.
  EXPECT_FALSE(writeFileAtomically("NOFOLDER\\X.TXT", "x", &error));
  EXPECT_FALSE(error.empty());
}

// A span gives the bytes its blocks give one after the other, and says where the file stopped
// giving them: past its end, and past where it was cut after it was opened (the blocks the
// buffer already holds are read from there, as block reads take them).
TEST(FilesTest, SpansReadWhatTheirBlocksRead) {
  gyro_test::TempFolder folder;
  // More than two buffers of 64 KiB (131072 bytes), so a long span has to go through several
  // refills.
  std::string bytes(140000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 13 + i / 509) & 0xFF);
  struct Case {
    const char* what;
    std::uintmax_t cutTo;   // the file's size after it is opened (0: not cut)
  };
  // 40001 lies within the bytes already buffered, and 100003 leaves 3 bytes in block 3126. 99968
  // is 3124 * 32, so the cut file ends exactly with a block.
  for (const Case& c : {Case{"whole", 0}, Case{"cut in the buffer's reach", 40001}, Case{"cut past it", 100003},
                        Case{"cut at a block", 99968}}) {
    // The ranges cover part blocks, the buffer's edge (block 2040 starts at 65248), a span longer
    // than a buffer, and the end of the file: from block 4375, at 139968, 32 of the 64 bytes
    // exist. Block 5000 lies wholly past the end.
    for (const auto& [first, length] : {std::pair<std::uint64_t, std::size_t>{1, 32}, {3, 100}, {1200, 100},
                                        {2040, 700}, {2047, 70000}, {3000, 5000}, {4370, 200}, {4375, 64},
                                        {5000, 10}}) {
      SCOPED_TRACE(testing::Message() << c.what << ": from block " << first << ", " << length << " bytes");
      // Two readers whose buffers hold the file's first 64 KiB, then the cut.
      folder.write("BIG.DBF", bytes);
      // The readers are separate so that the span cannot move the buffer from which the block
      // reads are served.
      BlockFile spans, blocks;
      BlockFile::Block block{};
      ASSERT_TRUE(spans.open("BIG.DBF") && spans.readBlock(1, block));
      ASSERT_TRUE(blocks.open("BIG.DBF") && blocks.readBlock(1, block));
      if (c.cutTo != 0) std::filesystem::resize_file(folder.path() / "BIG.DBF", c.cutTo);

      // The filler exposes bytes that the span left untouched: the whole of out is compared, so
      // what lies past the end must have been set to 0.
      std::vector<std::uint8_t> out(length, 0xEE);
      const std::size_t given = spans.readSpan((first - 1) * 32, length, out.data());
      // Block by block: the same bytes, and a block reads exactly when it starts before what
      // the span was given (the first that does not read ends the reading).
      bool reading = true;
      for (std::size_t at = 0; at < length; at += 32) {
        // Once a block fails, the short circuit stops further reads, and the remaining blocks are
        // compared as zeros.
        reading = reading && blocks.readBlock(first + at / 32, block);
        EXPECT_EQ(reading, at < given) << "block " << first + at / 32;
        if (!reading) block.fill(0);
        // The second bound handles a length that is no multiple of 32: for 100 bytes, the fourth
        // block is compared over its first 4 bytes.
        for (std::size_t k = 0; k < 32 && at + k < length; ++k) {
          ASSERT_EQ(out[at + k], block[k]) << "byte " << at + k;
        }
      }
    }
  }
}

TEST(FilesTest, AWriterInPiecesReplacesTheFileOnlyWhenCommitted) {
  gyro_test::TempFolder folder;
  folder.write("QVSWAP.ACE", "old");
  const auto entries = [&] {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++n;
    return n;
  };
  {
    // The inner scope destroys this writer without a commit, which has to discard the pieces
    // already written.
    AtomicFileWriter file;
    ASSERT_TRUE(file.open("qvswap.ace"));
    EXPECT_TRUE(file.write("one "));
    EXPECT_TRUE(file.write("two"));
    EXPECT_EQ(folder.read("QVSWAP.ACE"), "old") << "the old file stays until the commit";
    // The second entry is the temporary file, which sits in the same folder as its target until
    // the commit.
    EXPECT_EQ(entries(), 2u);
  }
  EXPECT_EQ(folder.read("QVSWAP.ACE"), "old") << "no commit, no change";
  EXPECT_EQ(entries(), 1u) << "and nothing left behind";

  AtomicFileWriter file;
  ASSERT_TRUE(file.open("QVSWAP.ACE"));
  file.write("one ");
  file.write("two");
  std::string error;
  ASSERT_TRUE(file.commit(&error)) << error;
  EXPECT_EQ(folder.read("QVSWAP.ACE"), "one two");
  // Counted while the writer is still alive, so it is the commit, not the destructor, that removes
  // the temporary name.
  EXPECT_EQ(entries(), 1u);

  // After a failed open the writer refuses further calls, and commit still reports the original
  // reason, so a caller may check the commit alone.
  AtomicFileWriter nowhere;
  EXPECT_FALSE(nowhere.open("NOFOLDER\\X.TXT"));
  EXPECT_FALSE(nowhere.write("x"));
  EXPECT_FALSE(nowhere.commit(&error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

}  // namespace
}  // namespace device::files
