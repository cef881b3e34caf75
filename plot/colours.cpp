// The colour settings of the plot screen: the built-in palette table and the colour steps
// of the colour bar. EGA mode works with the sixteen standard attributes; VGA mode keeps the
// drawing attributes 0 (background), 1 (axes and box) and 2 (graph) and reprograms what
// they show from the table.
#include "plot/colours.h"

#include <array>

#include "toolkit/numbers.h"

namespace plot {

namespace {

struct Rgb {
  int red, green, blue;  // 6-bit levels, 0-63
};

// Entries 1 to 16 of the plot program's palette table (index 0 unused). Entries 2 and 7,
// and 5 and 13, are the same colour.
constexpr std::array<Rgb, 17> kPaletteTable{{
    {0, 0, 0},
    {0, 0, 0},    {63, 31, 0},  {0, 31, 0},   {0, 31, 31},  // 1 black, 2 orange, 3, 4
    {31, 0, 0},   {31, 0, 31},  {63, 31, 0},  {31, 31, 31}, // 5, 6, 7, 8 grey
    {11, 11, 11}, {0, 0, 63},   {0, 63, 0},   {0, 63, 63},  // 9, 10 blue, 11 green, 12
    {31, 0, 0},   {63, 0, 63},  {63, 63, 0},  {63, 63, 63}, // 13, 14, 15, 16 white
}};

int screenModeOf(const PlotContext& p) { return toolkit::roundToInt(p.tk.screenMode); }

// Wraps a colour number that stepped past the top of its range back to its bottom.
void wrap(int& value, int low, int high) {
  if (value > high) value = low;
}

void setEga(PlotState& st, int graph, int screen, int axes) {
  st.egaGraphColour = graph;
  st.egaScreenColour = screen;
  st.egaAxesColour = axes;
}

void setVga(PlotState& st, int axes, int screen, int graph) {
  st.vgaAxesColour = axes;
  st.vgaScreenColour = screen;
  st.vgaGraphColour = graph;
}

// Shows the three EGA colour numbers: graph on screen, the graph number copied for VGA.
void applyEga(PlotContext& p) {
  PlotState& st = p.st;
  p.console().setTextColour(st.egaGraphColour, st.egaScreenColour);
  st.vgaGraphColour = st.egaGraphColour;
}

// Points the VGA drawing attributes at their table entries: 1 axes, 2 graph, 0 screen.
void applyVga(PlotContext& p) {
  PlotState& st = p.st;
  device::Console& console = p.console();
  console.setPalette(1, paletteTableValue(st.vgaAxesColour));
  console.setPalette(2, paletteTableValue(st.vgaGraphColour));
  console.setPalette(0, paletteTableValue(st.vgaScreenColour));
  console.setTextColour(st.vgaGraphColour - 1);
}

}  // namespace

std::int64_t paletteTableValue(int entry) {
  if (entry < 1 || entry > 16) return 0;
  const Rgb& c = kPaletteTable[static_cast<std::size_t>(entry)];
  return 65536LL * c.blue + 256LL * c.green + c.red;
}

void changeColours(PlotContext& p, int selector) {
  PlotState& st = p.st;
  st.colourSelector = selector;
  switch (screenModeOf(p)) {
    case 9:
      switch (selector) {
        case 1: st.egaAxesColour += 4; break;
        case 2: st.egaScreenColour += 1; break;
        case 3: st.egaGraphColour += 1; break;
        case 4: setEga(st, 15, 0, 15); break;
        case 6: setEga(st, 15, 1, 11); break;
        default: break;
      }
      // A step past 15 starts again at 0: the axes, stepping by 4, run 11, 15, 0, 4, 8, 12, 0.
      wrap(st.egaScreenColour, 0, 15);
      wrap(st.egaGraphColour, 0, 15);
      wrap(st.egaAxesColour, 0, 15);
      applyEga(p);
      break;
    case 12:
      switch (selector) {
        case 1: st.vgaAxesColour += 1; break;
        case 2: st.vgaScreenColour += 1; break;
        case 3: st.vgaGraphColour += 1; break;
        case 4: setVga(st, 16, 1, 16); break;
        case 6: setVga(st, 8, 1, 11); break;
        default: break;
      }
      wrap(st.vgaScreenColour, 1, 16);
      wrap(st.vgaAxesColour, 1, 16);
      wrap(st.vgaGraphColour, 1, 16);
      applyVga(p);
      break;
    default:
      break;  // CGA and Hercules have no colour choice
  }
}

int savedColourMode(const std::array<int, 6>& saved) {
  // vgaAxes, vgaScreen, vgaGraph, egaGraph, egaScreen, egaAxes
  return saved[5] == 1 && saved[3] == 2 ? 12 : 9;
}

bool applySavedColours(PlotContext& p) {
  PlotState& st = p.st;
  if (!st.savedColoursLoaded) return false;
  const auto& c = st.savedColours;  // vgaAxes, vgaScreen, vgaGraph, egaGraph, egaScreen, egaAxes
  // The other mode's numbers are no colours this user chose here: the defaults stay.
  if (savedColourMode(c) != screenModeOf(p)) return false;
  auto inRange = [](int value, int low, int high) { return value >= low && value <= high; };
  switch (screenModeOf(p)) {
    case 9:
      // EGA shows the saved attributes directly.
      if (!inRange(c[3], 0, 15) || !inRange(c[4], 0, 15) || !inRange(c[5], 0, 15)) return false;
      setEga(st, c[3], c[4], c[5]);
      applyEga(p);
      return true;
    case 12:
      // VGA keeps drawing with attributes 1 and 2 and shows the saved table entries on them.
      if (!inRange(c[0], 1, 16) || !inRange(c[1], 1, 16) || !inRange(c[2], 1, 16)) return false;
      setVga(st, c[0], c[1], c[2]);
      applyVga(p);
      return true;
    default:
      return false;
  }
}

}  // namespace plot
