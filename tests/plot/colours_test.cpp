// The colour steps of the colour bar in EGA and VGA mode, and the palette they show.
#include "plot/colours.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "device/device.h"

namespace {

// Starts a headless plot screen in a chosen mode, sends it colour-bar selectors or saved colour
// numbers, and compares the plot state, the palette and the console's text colours with worked-out
// values. In mode 12 a step picks another table entry for palette attribute 0, 1 or 2, while in
// mode 9 it changes the attribute numbers themselves. Every fixture test calls start() first,
// because the device and context do not exist until then. Palette numbers hold blue times 65536,
// green times 256 and red, each from 0 to 63.
constexpr std::int64_t kBlack = 0;
constexpr std::int64_t kGrey = 65536 * 31 + 256 * 31 + 31;
constexpr std::int64_t kGreen = 256 * 63;
constexpr std::int64_t kWhite = 65536 * 63 + 256 * 63 + 63;

// A plot screen in the given mode, with the starting colours the display sets before it
// applies the defaults.
class ColoursTest : public ::testing::Test {
 protected:
  // Can be called again within a test to get a fresh screen and state. The ASSERT inside leaves
  // only this function when it fails, so the calling test carries on.
  void start(int mode) {
    // The context is built on the device, so it goes before the assignment below destroys the old
    // device.
    ctx.reset();
    dev = device::Device::headless("");
    ctx = std::make_unique<plot::PlotContext>(*dev);
    ctx->tk.screenMode = mode;
    ASSERT_TRUE(dev->console().setGraphicsMode(mode));
    if (mode == 12) {
      st().egaAxesColour = 1;
      st().egaGraphColour = 2;
    } else {
      st().egaAxesColour = 11;
      st().egaGraphColour = 15;
      st().egaScreenColour = 1;
    }
    // Selector 6 applies the defaults and needs the mode and the starting attributes set above.
    plot::changeColours(*ctx, 6);
  }
  plot::PlotState& st() { return ctx->st; }
  std::int64_t palette(int attribute) { return dev->screen().palette()[attribute]; }

  // Declared before ctx so that it is destroyed after it.
  std::unique_ptr<device::Device> dev;
  std::unique_ptr<plot::PlotContext> ctx;
};

// The six colour numbers in the order of a plot file's line 20.
std::array<int, 6> colourNumbers(const plot::PlotState& st) {
  // The EGA half runs graph, screen, axes, the reverse of the VGA half. savedColours uses the same
  // order, so this result can be assigned to it directly.
  return {st.vgaAxesColour, st.vgaScreenColour, st.vgaGraphColour, st.egaGraphColour, st.egaScreenColour,
          st.egaAxesColour};
}

TEST(PaletteTable, EntriesAreBlueGreenRedNumbers) {
  EXPECT_EQ(plot::paletteTableValue(1), kBlack);
  EXPECT_EQ(plot::paletteTableValue(2), 256 * 31 + 63);          // 63, 31, 0
  EXPECT_EQ(plot::paletteTableValue(8), kGrey);
  EXPECT_EQ(plot::paletteTableValue(10), 65536 * 63);            // blue
  EXPECT_EQ(plot::paletteTableValue(11), kGreen);
  EXPECT_EQ(plot::paletteTableValue(16), kWhite);
  // Two entries may hold the same colour, so an entry number cannot be told from a palette value.
  EXPECT_EQ(plot::paletteTableValue(2), plot::paletteTableValue(7));
  EXPECT_EQ(plot::paletteTableValue(5), plot::paletteTableValue(13));
}

TEST_F(ColoursTest, VgaDefaultIsGreenOnBlackWithGreyAxes) {
  start(12);
  EXPECT_EQ(st().colourSelector, 6);
  EXPECT_EQ(palette(0), kBlack);
  EXPECT_EQ(palette(1), kGrey);
  EXPECT_EQ(palette(2), kGreen);
  EXPECT_EQ(dev->console().textForeground(), 10);   // the graph entry - 1
  // The drawing attributes themselves do not move.
  EXPECT_EQ(st().egaAxesColour, 1);
  EXPECT_EQ(st().egaGraphColour, 2);
}

TEST_F(ColoursTest, VgaScreenSixteenTimesRunsThroughTheTableBackToBlack) {
  start(12);
  for (int press = 1; press <= 16; ++press) {
    SCOPED_TRACE(press);
    plot::changeColours(*ctx, 2);
    // The screen starts at entry 1: press 1 gives 2, press 15 gives 16, and press 16 wraps to 1,
    // since the table has no entry 0.
    const int expected = press == 16 ? 1 : press + 1;
    EXPECT_EQ(st().vgaScreenColour, expected);
    EXPECT_EQ(palette(0), plot::paletteTableValue(expected));
    EXPECT_EQ(palette(1), kGrey);
  }
  EXPECT_EQ(st().colourSelector, 2);
}

TEST_F(ColoursTest, VgaBlackAndWhiteThenDefault) {
  start(12);
  plot::changeColours(*ctx, 3);
  plot::changeColours(*ctx, 1);
  // One step on from the defaults: graph 11 to 12, axes 8 to 9.
  EXPECT_EQ(st().vgaGraphColour, 12);
  EXPECT_EQ(st().vgaAxesColour, 9);
  plot::changeColours(*ctx, 4);
  EXPECT_EQ(st().colourSelector, 4);
  EXPECT_EQ(palette(1), kWhite);
  EXPECT_EQ(palette(2), kWhite);
  EXPECT_EQ(palette(0), kBlack);
  plot::changeColours(*ctx, 6);
  EXPECT_EQ(palette(1), kGrey);
  EXPECT_EQ(palette(2), kGreen);
  EXPECT_EQ(palette(0), kBlack);
  // Stepping past entry 16 comes back to entry 1.
  plot::changeColours(*ctx, 4);
  // Black and white left the graph at entry 16, so this step wraps.
  plot::changeColours(*ctx, 3);
  EXPECT_EQ(st().vgaGraphColour, 1);
}

TEST_F(ColoursTest, EgaAxesStepByFourAndWrapToZero) {
  start(9);
  EXPECT_EQ(st().egaAxesColour, 11);
  std::vector<int> seen;
  for (int press = 0; press < 6; ++press) {
    plot::changeColours(*ctx, 1);
    seen.push_back(st().egaAxesColour);
  }
  // Going past 15 restarts at 0 and does not keep the remainder: 15 + 4 = 19 gives 0, not 3. From
  // then on the steps stay on multiples of four.
  EXPECT_EQ(seen, (std::vector<int>{15, 0, 4, 8, 12, 0}));
}

TEST_F(ColoursTest, EgaScreenGraphBlackAndWhiteAndDefault) {
  start(9);
  EXPECT_EQ(dev->console().textForeground(), 15);
  EXPECT_EQ(dev->console().textBackground(), 1);
  for (int press = 0; press < 15; ++press) plot::changeColours(*ctx, 2);
  EXPECT_EQ(st().egaScreenColour, 0);               // 1 + 15 = 16 is past 15
  plot::changeColours(*ctx, 3);
  // The graph steps by one: 15 + 1 = 16 is past 15, so it becomes 0.
  EXPECT_EQ(st().egaGraphColour, 0);
  EXPECT_EQ(st().vgaGraphColour, 0);                // the graph number is copied
  EXPECT_EQ(dev->console().textForeground(), 0);
  EXPECT_EQ(dev->console().textBackground(), 0);
  plot::changeColours(*ctx, 4);
  EXPECT_EQ(st().egaGraphColour, 15);
  EXPECT_EQ(st().egaScreenColour, 0);
  EXPECT_EQ(st().egaAxesColour, 15);
  plot::changeColours(*ctx, 6);
  EXPECT_EQ(st().egaGraphColour, 15);
  EXPECT_EQ(st().egaScreenColour, 1);
  EXPECT_EQ(st().egaAxesColour, 11);
  EXPECT_EQ(dev->console().textBackground(), 1);
}

TEST_F(ColoursTest, CgaAndHerculesChangeNothing) {
  for (int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    start(mode);
    // A copy, as st() returns a reference to the state the selectors work on.
    const plot::PlotState before = st();
    const device::Palette paletteBefore = dev->screen().palette();
    for (int selector : {1, 2, 3, 4, 6}) plot::changeColours(*ctx, selector);
    EXPECT_EQ(colourNumbers(st()), colourNumbers(before));
    EXPECT_EQ(dev->screen().palette(), paletteBefore);
  }
}

TEST_F(ColoursTest, SavedColoursReplaceTheDefaultsOfTheirMode) {
  start(12);
  EXPECT_FALSE(plot::applySavedColours(*ctx));      // no plot file read
  st().savedColoursLoaded = true;
  // Axes 16, screen 10 and graph 3 are table entries; the last three are EGA graph, screen and
  // axes attributes.
  st().savedColours = {16, 10, 3, 2, 0, 1};         // saved on a VGA display
  EXPECT_TRUE(plot::applySavedColours(*ctx));
  EXPECT_EQ(palette(1), kWhite);
  EXPECT_EQ(palette(0), plot::paletteTableValue(10));
  EXPECT_EQ(palette(2), plot::paletteTableValue(3));
  EXPECT_EQ(st().egaAxesColour, 1);                 // still drawn with attributes 1 and 2
  plot::changeColours(*ctx, 6);                     // "< default >" still restores
  // Entry 1 again, not the saved 10: loading saved colours does not redefine the defaults.
  EXPECT_EQ(palette(0), kBlack);

  start(9);
  st().savedColoursLoaded = true;
  st().savedColours = {11, 10, 4, 4, 7, 8};
  EXPECT_TRUE(plot::applySavedColours(*ctx));
  EXPECT_EQ(st().egaGraphColour, 4);
  EXPECT_EQ(st().egaScreenColour, 7);
  EXPECT_EQ(st().egaAxesColour, 8);
  EXPECT_EQ(dev->console().textBackground(), 7);

  start(12);
  st().savedColoursLoaded = true;
  st().savedColours = {0, 10, 3, 2, 0, 1};          // 0 is no table entry
  // One bad number rejects the whole set, so the axes stay at their default grey.
  EXPECT_FALSE(plot::applySavedColours(*ctx));
  EXPECT_EQ(palette(1), kGrey);
}

// A plot shows the colours its user chose in the mode it is shown in, and that mode's
// defaults when it was saved in the other one: never the untouched numbers of the other mode.
TEST_F(ColoursTest, SavedColoursOfTheOtherModeLeaveTheDefaults) {
  struct Case {
    const char* what;
    int savedIn, shownIn;
    std::vector<int> steps;   // colour-bar selectors used before saving
  };
  const Case cases[] = {
      {"EGA plot in VGA", 9, 12, {2, 1}},  {"VGA plot in EGA", 12, 9, {2, 1}},
      {"VGA plot in VGA", 12, 12, {2, 1}}, {"EGA plot in EGA", 9, 9, {2, 1}},
      {"CGA plot in EGA", 2, 9, {}},       {"CGA plot in VGA", 2, 12, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(c.savedIn);
    for (int selector : c.steps) plot::changeColours(*ctx, selector);
    // The state and its numbers are copied out here because the next start() destroys this
    // context.
    const plot::PlotState chosen = st();
    const std::array<int, 6> saved = colourNumbers(st());

    start(c.shownIn);
    const plot::PlotState defaults = st();
    const device::Palette defaultPalette = dev->screen().palette();
    st().savedColoursLoaded = true;
    st().savedColours = saved;
    const bool sameMode = c.savedIn == c.shownIn;
    // The saved numbers alone must reveal their mode, and they are applied exactly when it is the
    // mode now shown.
    EXPECT_EQ(plot::applySavedColours(*ctx), plot::savedColourMode(saved) == c.shownIn);
    // With steps 2 and 1, an EGA plot shown in EGA must return with screen 2 and axes 15; shown in
    // VGA it must keep the VGA defaults.
    const plot::PlotState& want = sameMode ? chosen : defaults;
    EXPECT_EQ(colourNumbers(st()), colourNumbers(want));
    if (!sameMode) {
      EXPECT_EQ(dev->screen().palette(), defaultPalette);
      EXPECT_EQ(dev->console().textBackground(), defaults.egaScreenColour) << "EGA: the background attribute";
    }
  }
}

}  // namespace
