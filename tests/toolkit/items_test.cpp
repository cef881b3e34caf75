// The free-format item reader over small texts shaped like the suite's files.
#include "toolkit/items.h"

#include <gtest/gtest.h>

namespace {

using toolkit::ItemReader;

TEST(ItemReader, TextItemsEndAtCommasAndLineEnds) {
  ItemReader r("  alpha , beta\r\n\"C:\\DATA, OLD\\\" junk, next\nlast  \n\n");
  EXPECT_EQ(r.readText(), "alpha");
  EXPECT_EQ(r.readText(), "beta");
  EXPECT_EQ(r.lineNumber(), 2u);
  EXPECT_EQ(r.readText(), "C:\\DATA, OLD\\");  // a comma inside quotes stays; the rest is skipped
  EXPECT_EQ(r.readText(), "next");
  EXPECT_EQ(r.readText(), "last");              // trailing blanks of a bare item dropped
  EXPECT_EQ(r.readText(), "");                  // an empty line is an empty item
  EXPECT_TRUE(r.atEnd());
  EXPECT_EQ(r.readText(), std::nullopt);
}

TEST(ItemReader, QuotedItemWithoutClosingQuoteEndsAtItsLine) {
  ItemReader r("\"open title\nsecond\n");
  EXPECT_EQ(r.readText(), "open title");
  EXPECT_EQ(r.readText(), "second");
}

TEST(ItemReader, DoubledQuotesInsideAQuotedItemAreOneQuote) {
  ItemReader r("\"\"\"A\"\"B\"\r\n\"\"\r\n\"x\"\"\" junk\r\nbare\"q\r\n");
  EXPECT_EQ(r.readText(), "\"A\"B");
  EXPECT_TRUE(r.lastTextQuoted());
  EXPECT_EQ(r.readText(), "") << "two quotes alone are an empty quoted item";
  EXPECT_EQ(r.readText(), "x\"");
  EXPECT_EQ(r.readText(), "bare\"q") << "a quote inside a bare item is a character";
  EXPECT_FALSE(r.lastTextQuoted());
}

// Every text written by the item writer reads back as it was (but for the blanks around a
// bare item), and the item after it stays in its place.
TEST(TextItem, WritesWhatTheReaderGivesBack) {
  struct Case {
    std::string text, written, read;
  };
  const Case cases[] = {
      {"PLAIN", "PLAIN", "PLAIN"},
      {"SMITH, J", "\"SMITH, J\"", "SMITH, J"},
      {"\"A\"B", "\"\"\"A\"\"B\"", "\"A\"B"},
      {"  \"A", "\"  \"\"A\"", "  \"A"},
      {"A\"B", "A\"B", "A\"B"},
      {"\tT", "\"\tT\"", "\tT"},
      {"T\t ", "\"T\t \"", "T\t "},
      {"     2", "     2", "2"},          // a numeric field's right-aligned label keeps its bytes
      {"A\rB\nC\x1a" "D", "A B C D", "A B C D"},
      {"L\r\n", "L  ", "L"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toolkit::textItem(c.text), c.written) << c.text;
    ItemReader r(c.written + "\r\nNEXT\r\n");
    EXPECT_EQ(r.readText(), c.read) << c.text;
    EXPECT_EQ(r.readText(), "NEXT") << c.text;
  }
  EXPECT_EQ(toolkit::textItem("~~NONE", true), "\"~~NONE\"");
}

TEST(ItemReader, ReadsTheSwapFileShape) {
  // Group labels may be empty lines; numbers are written " 12.5 ,-4 ".
  ItemReader r("X\r\nY\r\nZ\r\nKIND\r\n 2 \r\n\r\n   7\r\nC:\\T.DBF\r\n 3 \r\n 12.5 , 3 ,-4 , 2 , 17 \r\n"
               " 1E-07 , 1.234568E+07 ,\r\n .5 , 1 , 2 \r\n");
  for (const char* name : {"X", "Y", "Z", "KIND"}) EXPECT_EQ(r.readText(), name);
  EXPECT_EQ(r.readNumber(), 2);
  EXPECT_EQ(r.readText(), "");
  EXPECT_EQ(r.readText(), "7");  // leading blanks of a label are skipped like any item's
  EXPECT_EQ(r.readText(), "C:\\T.DBF");
  EXPECT_EQ(r.readNumber(), 3);
  for (double v : {12.5, 3.0, -4.0, 2.0, 17.0}) EXPECT_EQ(r.readNumber(), v);
  // A record that runs over two lines is read the same way.
  for (double v : {1e-7, 1.234568e7, 0.5, 1.0, 2.0}) EXPECT_DOUBLE_EQ(r.readNumber().value_or(-1), v);
  EXPECT_TRUE(r.atEnd());
  EXPECT_EQ(r.readNumber(), std::nullopt);
}

TEST(ItemReader, NumberItems) {
  struct Case {
    const char* text;
    std::optional<double> first;
    std::optional<double> second;
  };
  const Case cases[] = {
      {"12abc,5", 12, 5},          // read as far as it forms a number, the rest skipped
      {"1.5D2x\n-3", 150, -3},     // D exponent like E
      {"12 abc,5", 12, std::nullopt},  // a blank ends the number; "abc" is the next item
      {"2E,4", 2, 4},              // an E without digits is not part of the number
      {"abc,7", std::nullopt, 7},  // malformed item, then the next one
      {"\"5\",6", std::nullopt, 6},
      {" ,8", std::nullopt, 8},    // an empty item holds no number
      {"\n\n  9\n", 9, std::nullopt},
      {"+.25 -1", 0.25, -1},
      {" 7 ,\n 8", 7, 8},
      {"1\x1a" "2", 1, std::nullopt},  // Ctrl+Z ends a DOS text
  };
  for (const auto& c : cases) {
    ItemReader r(c.text);
    EXPECT_EQ(r.readNumber(), c.first) << "text \"" << c.text << "\"";
    EXPECT_EQ(r.readNumber(), c.second) << "text \"" << c.text << "\"";
  }
}

TEST(ItemReader, NumbersSideBySideInPrintZones) {
  // The six colour numbers of a saved plot, each started in a 14-column zone, then more.
  ItemReader r(" 14            1             15            4             1             14 \r\n\"t\"\r\n");
  for (double v : {14.0, 1.0, 15.0, 4.0, 1.0, 14.0}) EXPECT_EQ(r.readNumber(), v);
  EXPECT_EQ(r.readText(), "t");
  EXPECT_TRUE(r.atEnd());
}

TEST(ItemReader, ReadLineTakesTheRestOfTheLineWhole) {
  // Thirteen items one per line, then a fourteenth line read whole.
  ItemReader r("C:\\DATA\\\r\n 12 \r\nLPT1:2,3  , x\r\nafter");
  EXPECT_EQ(r.readText(), "C:\\DATA\\");
  EXPECT_EQ(r.readNumber(), 12);
  EXPECT_EQ(r.readLine(), "LPT1:2,3  , x");
  EXPECT_EQ(r.lineNumber(), 4u);
  EXPECT_EQ(r.readLine(), "after");
  EXPECT_EQ(r.readLine(), std::nullopt);

  ItemReader mid("a,b c,d\n");
  EXPECT_EQ(mid.readText(), "a");
  EXPECT_EQ(mid.readLine(), "b c,d");
}

}  // namespace
