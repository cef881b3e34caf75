// The options menu of the plot screen: the seven display options (A-G, a check mark before
// each one that is on), saving the plot (H), the title of printouts and captures (I), and
// leaving (X). The menu is redrawn after every choice until the user leaves it; every change
// stays (there is no cancel). It leaves the screen in text mode: the caller redraws the bar
// and the plot.
#include "plot/options_menu.h"

#include <array>
#include <string>

#include "plot/printing.h"
#include "plot/saved_plot.h"
#include "toolkit/frames.h"
#include "toolkit/input_box.h"
#include "toolkit/list_menu.h"
#include "toolkit/text.h"

namespace plot {

namespace {

constexpr char kCheckMark = '\xFB';   // code page 437 character 251
constexpr int kExitEntry = 10;
constexpr int kTitleWidth = 50;   // the title box's field

// "Display rays within box" turns the view to these angles (radians: -290, 415 and -100
// degrees), from which the box and its rays are seen well.
constexpr float kRaysWithinBoxYaw = -5.0614548f;
constexpr float kRaysWithinBoxRoll = 7.2431178f;
constexpr float kRaysWithinBoxPitch = -1.7453290f;

std::string optionLine(char letter, int value, const char* text) {
  return std::string(1, letter) + ")" + (value != 0 ? kCheckMark : ' ') + text;
}

void fillMenu(PlotContext& p) {
  const PlotState& st = p.st;
  toolkit::ToolkitState& tk = p.tk;
  tk.buttonLabels = {
      "",
      optionLine('A', st.showRaysFromOrigin, "Display rays from origin"),
      optionLine('B', st.showAxes, "Display X Y Z axes"),
      optionLine('C', st.showBox, "Display box"),
      optionLine('D', st.pointsAsDots, "Display points as dots"),
      optionLine('E', st.pointsAsCircles, "Display points as circles"),
      optionLine('F', st.pointsAsPatterns, "Display points as patterns"),
      optionLine('G', st.showRaysWithinBox, "Display rays within box"),
      "H) Save plot as a .GRF file",
      "I) Define a Print/PCX Title for plot",
      "X) Exit this option",
  };
  tk.buttonCount = kExitEntry;
  tk.menuItemCount = kExitEntry;
  tk.window = toolkit::WindowRect{6, 0, 0, 10};   // top 6, centred, as wide as the entries
  tk.letterSelect = 0;
  tk.windowTitle = "3D Gyro Options";
  tk.windowFooter = "Choose Option or Press Esc";
  tk.selectedButton = kExitEntry;
}

int toggled(int value) { return value == 0 ? 1 : 0; }

void setPointStyle(PlotState& st, int dots, int circles, int patterns) {
  st.pointsAsDots = dots;
  st.pointsAsCircles = circles;
  st.pointsAsPatterns = patterns;
}

void askTitle(PlotContext& p) {
  toolkit::ToolkitState& tk = p.tk;
  tk.messageLine1 = "Enter a title to be placed on the plot when you";
  tk.messageLine2 = "print or capture this graph.";
  tk.inputWidth = kTitleWidth;
  tk.inputPreset = p.st.plotTitle;
  tk.inputPresetSet = 1;
  // Esc gives an empty text, and so an empty title.
  const std::string typed(toolkit::trimBoth(toolkit::askInput(tk)));
  // A title longer than the field (from a saved plot) shows cut; taken back unchanged, it
  // stays whole.
  const std::string_view preset = toolkit::trimRight(p.st.plotTitle);   // as the box shows it, cut
  const bool unchanged = tk.dialogExit != 7 && preset.size() > static_cast<std::size_t>(kTitleWidth) &&
                         typed == toolkit::trimBoth(preset.substr(0, kTitleWidth));
  p.st.plotTitle = unchanged ? std::string(toolkit::trimBoth(preset)) : typed;
}

void actOn(PlotContext& p, int entry) {
  PlotState& st = p.st;
  switch (entry) {
    case 1: st.showRaysFromOrigin = toggled(st.showRaysFromOrigin); break;
    case 2: st.showAxes = toggled(st.showAxes); break;
    case 3: st.showBox = toggled(st.showBox); break;
    case 4: setPointStyle(st, 1, 0, 0); break;
    case 5: setPointStyle(st, 0, 1, 0); break;
    case 6: setPointStyle(st, 0, 0, 1); break;
    case 7:
      if (st.showRaysWithinBox != 0) {
        st.showRaysWithinBox = 0;
      } else {
        st.showRaysWithinBox = 1;
        st.showBox = 1;
        st.showAxes = 0;
        st.view.yaw = kRaysWithinBoxYaw;
        st.view.roll = kRaysWithinBoxRoll;
        st.view.pitch = kRaysWithinBoxPitch;
      }
      break;
    case 8: saveGrfFile(p); break;
    case 9: askTitle(p); break;
    default: break;
  }
}

}  // namespace

void runOptionsMenu(PlotContext& p) {
  toolkit::ToolkitState& tk = p.tk;
  for (;;) {
    toolkit::resetTextScreen(tk);
    fillMenu(p);
    writeCentredRow1(p, "Current title:" + p.st.plotTitle);
    toolkit::runListMenu(tk);
    // All ten entries are shown at once, so the bar's row is the entry number. A sideways
    // move (Left, Right, a click on row 1) chooses nothing: the menu stays. Every other way
    // the menu ends but Esc acts on the entry under the bar.
    if (tk.dialogExit == 7) continue;
    if (tk.selectedButton == kExitEntry || tk.dialogExit == 1) return;
    actOn(p, tk.selectedButton);
  }
}

}  // namespace plot
