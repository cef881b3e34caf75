// The plot screen's bars and readouts, the command wait and the command step.
//
//   applyMovementKey               the movement and rotation keys
//   showColourSettings             the colour bar's settings shown again after a change
//   buttonLetter, barButtonAt      a button's hot letter; which button a click column hits
//   legendItemAt                   which key-legend entry a click row hits
//   buildMainBar, buildColourBar   the labels of the two bars
//   drawBarAndReadouts, redrawBar  the bar, the legend and the angle-step readout drawn
//   waitForPlotCommand             a key, a click or (auto-rotating) no key, left in pendingKey;
//                                  the plot area's drags and clicks and the wheel (explore.cpp)
//   handlePlotCommand              one command carried out
#include "plot/button_bars.h"

#include <algorithm>
#include <string>

#include "device/files.h"
#include "device/keys.h"
#include "device/mouse.h"
#include "device/screen.h"
#include "plot/colours.h"
#include "plot/explore.h"
#include "plot/export.h"
#include "plot/options_menu.h"
#include "plot/plot_drawing.h"
#include "plot/printing.h"
#include "plot/rotation_loop.h"
#include "plot/turntable.h"
#include "plot/view_transform.h"
#include "toolkit/help_launch.h"
#include "toolkit/numbers.h"
#include "toolkit/text.h"

namespace plot {

namespace {

namespace keys = device::keys;

void setButtons(PlotContext& p, std::initializer_list<const char*> labels) {
  toolkit::ToolkitState& tk = p.tk;
  tk.buttonLabels.assign(1, "");
  for (const char* label : labels) tk.buttonLabels.emplace_back(label);
  tk.buttonCount = static_cast<int>(labels.size());
}

using toolkit::upperCase;

// The movement keys and the keys that start an auto-rotation (which also clear the plot).
void applyMovementKey(PlotContext& p, const std::string& key) {
  PlotState& st = p.st;
  PlotView& v = st.view;
  auto startTurning = [&](int AutoRotation::*flag) {
    st.autoRotation.*flag = 1;
    p.console().clearScreen();
  };
  if (key == keys::kUp) v.pitch += v.angleStep;
  else if (key == keys::kDown) v.pitch -= v.angleStep;
  else if (key == keys::kRight) v.roll -= v.angleStep;
  else if (key == keys::kLeft) v.roll += v.angleStep;
  else if (key == keys::kPgUp) v.yaw += v.angleStep;
  else if (key == keys::kPgDn) v.yaw -= v.angleStep;
  else if (key == keys::kCtrlUp) startTurning(&AutoRotation::pitchUp);
  else if (key == keys::kCtrlDown) startTurning(&AutoRotation::pitchDown);
  else if (key == keys::kCtrlRight) startTurning(&AutoRotation::rollDown);
  else if (key == keys::kCtrlLeft) startTurning(&AutoRotation::rollUp);
  else if (key == keys::kCtrlPgUp) startTurning(&AutoRotation::yawUp);
  else if (key == keys::kCtrlPgDn) startTurning(&AutoRotation::yawDown);
  else if (key == "+") {
    v.plotSize += 10.0f;
    scalePoints(st);
  } else if (key == "-") {
    v.plotSize -= 10.0f;
    scalePoints(st);
  } else if (key == "<") {
    v.stepBase -= kStepBaseChange;
    v.angleStep = v.stepBase * 5.0f;
  } else if (key == ">") {
    v.stepBase += kStepBaseChange;
    v.angleStep = v.stepBase * 5.0f;
  } else if (key == keys::kHome) {
    setHomeView(v);
  }
}

// Setting the graphics mode again brings back the standard palette: the colour settings in
// force are shown again (VGA: the table entries of attributes 1, 2 and 0; EGA: the
// background attribute).
void showColourSettings(PlotContext& p) {
  const PlotState& st = p.st;
  device::Console& con = p.console();
  if (p.screenMode() == 12) {
    con.setPalette(1, paletteTableValue(st.vgaAxesColour));
    con.setPalette(2, paletteTableValue(st.vgaGraphColour));
    con.setPalette(0, paletteTableValue(st.vgaScreenColour));
  } else if (p.screenMode() == 9) {
    con.setTextColour(st.egaGraphColour, st.egaScreenColour);
  }
}

}  // namespace

char buttonLetter(std::string_view label) {
  if (label.size() < 3) return ' ';
  return upperCase(label[2]);
}

int barButtonAt(const std::vector<int>& startColumns, int buttonCount, int barEndColumn, int column) {
  if (column > barEndColumn) return 0;
  int chosen = 0;
  for (int b = 1; b <= buttonCount && static_cast<std::size_t>(b) < startColumns.size(); ++b) {
    if (startColumns[static_cast<std::size_t>(b)] <= column) chosen = b;
  }
  return chosen;
}

int legendItemAt(int mode, int row) {
  const float r = static_cast<float>(row);
  float item;
  if (mode == 12) item = r / 4.0f - 1.0f;
  else if (mode == 2) item = r / 2.05f - 1.0f;
  else item = r / 3.5f - 1.0f;
  return static_cast<int>(toolkit::roundHalfEven(static_cast<double>(item)));
}

int barRowLimitFor(int mode) {
  switch (mode) {
    case 2: return 2;   // text row 1 is pixel lines 0-7: pointer rows 1 (0-3) and 2 (4-7)
    case 3: return 3;   // pixel lines 0-13: pointer rows 1 to 3
    default: return 4;
  }
}

void buildMainBar(PlotContext& p) {
  const int mode = p.screenMode();
  if (mode == 9 || mode == 12) {
    setButtons(p, {"< Exit >", "< print >", "< cap/PCX >", "< get colors >", "< help >", "< options >"});
    p.st.pcxAvailable = 1;
  } else {
    setButtons(p, {"< Exit >", "< print >", "< help >", "< options >"});
  }
}

void buildColourBar(PlotContext& p) {
  setButtons(p, {"< Menu >", "< axes >", "< screen >", "< graph >", "< default >", "< b&w >", "< help >"});
}

void printStepReadout(PlotContext& p) {
  device::Console& con = p.console();
  con.placeCursor(kReadoutRow, kLegendColumn);
  con.writeFormatted(kReadoutTemplate, static_cast<double>(p.st.view.angleStep * kRadiansToDegrees));
}

void drawBarAndReadouts(PlotContext& p) {
  toolkit::ToolkitState& tk = p.tk;
  PlotState& st = p.st;
  device::Console& con = p.console();
  const int mode = p.screenMode();

  con.setGraphicsMode(mode);
  showColourSettings(p);
  con.resetViewport();
  con.clearScreen();
  setPlotViewport(p);

  tk.buttonStartColumns.assign(1, 0);
  con.placeCursor(1, 1);
  con.writeText(std::string(80, ' '));
  con.placeCursor(1, 1);
  tk.barEndColumn = 1;
  if (tk.textOverlay != 1) return;

  if (mode > 3) con.setTextColour(15);
  for (int b = 1; b <= tk.buttonCount; ++b) {
    tk.buttonStartColumns.push_back(con.cursorColumn());
    con.writeText(tk.buttonLabels[static_cast<std::size_t>(b)]);
  }
  // The bar's end is where its last label ended, whatever is printed after it.
  tk.barEndColumn = con.cursorColumn();

  for (std::size_t item = 1; item <= kKeyLegend.size(); ++item) {
    con.placeCursor(2 * static_cast<int>(item) + 2, kLegendColumn);
    con.writeText(kKeyLegend[item - 1].text);
  }
  con.setTextColour(15);
  printStepReadout(p);

  if (mode == 12) {
    con.placeCursor(26, 65);
    con.writeText("X=" + st.xName);
    con.placeCursor(27, 65);
    con.writeText("Y=" + st.yName);
    con.placeCursor(28, 65);
    con.writeText("Z=" + st.zName);
    con.placeCursor(29, 64);
    con.writeText("BY=" + st.groupName);
    if (showsTableName(st, mode)) {
      // The table's file name without its folder, ending at column 73 when it is short
      // enough; it starts right of the plot area (whose redraw would wipe the top of any
      // character inside it) and is cut at column 80.
      const std::string_view name = device::files::lastPart(st.databaseName);
      const int column = std::max(kRightOfPlotColumn, 74 - static_cast<int>(name.size()));
      con.placeCursor(30, column);
      con.writeText(name.substr(0, static_cast<std::size_t>(device::kTextColumns + 1 - column)));
    }
  }
}

namespace {

// The labels of the bar barMode names.
void buildBarOfMode(PlotContext& p) {
  if (p.st.barMode == 1) buildMainBar(p);
  else buildColourBar(p);
}

// The button a command chose (0 for none), for a right click to repeat.
void rememberButton(PlotContext& p, int button) {
  p.st.lastButton = button;
  p.st.lastButtonBar = p.st.barMode;
}

}  // namespace

void redrawBar(PlotContext& p) {
  buildBarOfMode(p);
  drawBarAndReadouts(p);
}

void waitForPlotCommand(PlotContext& p) {
  toolkit::ToolkitState& tk = p.tk;
  device::Mouse& mouse = p.dev.mouse();
  device::Console& con = p.console();
  mouse.mouseShow();
  mouse.mouseLimit(1, 1, 80, 180);
  for (;;) {
    device::MouseState at = mouse.mousePoll();
    countWheelNotches(p, at);
    if (at.right != 0) {
      while (at.right != 0) at = mouse.mousePoll();
      // A right click repeats the last button while its bar is shown; after any other
      // command (or none) it is no command.
      const int last = p.st.lastButton;
      if (last >= 1 && last <= tk.buttonCount && p.st.lastButtonBar == p.st.barMode) {
        tk.pendingKey = std::string(1, tk.buttonLabels[static_cast<std::size_t>(last)][2]);
        tk.selectedButton = last;
        break;
      }
      continue;
    }
    // A press in the plot area turns the cloud while held, or picks a point (explore.cpp).
    if (at.left != 0 && inPlotArea(p, at)) {
      if (followPointer(p, at)) break;
      continue;
    }
    bool clicked = false;
    while (at.left != 0) {
      clicked = true;
      at = mouse.mousePoll();
    }
    int button = 0;
    int legendItem = 0;
    if (clicked && at.row <= p.st.barRowLimit) {
      button = barButtonAt(tk.buttonStartColumns, tk.buttonCount, tk.barEndColumn, at.column);
    }
    if (clicked && at.column >= kLegendColumn) legendItem = legendItemAt(p.screenMode(), at.row);
    if (button != 0) {
      tk.pendingKey = std::string(1, tk.buttonLabels[static_cast<std::size_t>(button)][2]);
      tk.selectedButton = button;
      rememberButton(p, button);
      break;
    }
    if (legendItem >= 1 && legendItem <= static_cast<int>(kKeyLegend.size())) {
      tk.pendingKey = std::string(kKeyLegend[static_cast<std::size_t>(legendItem - 1)].key);
      rememberButton(p, 0);
      break;
    }
    // A notch of the wheel is "+" or "-".
    if (takeWheelNotch(p)) {
      rememberButton(p, 0);
      break;
    }
    const std::string key = con.readKey();
    if (key.empty()) {
      // An auto-rotation takes its step when its pace says so; until then keys and clicks
      // are watched for as usual.
      if (p.st.autoRotation.any() && p.dev.spinStepDue()) {
        tk.pendingKey.clear();
        break;
      }
      continue;
    }
    tk.pendingKey = key;
    int matched = 0;
    if (key != keys::kEnter && key != keys::kEsc && key != keys::kSpace) {
      const std::string upper = upperCase(key);
      for (int b = 1; b <= tk.buttonCount; ++b) {
        if (upper.size() == 1 && upper[0] == buttonLetter(tk.buttonLabels[static_cast<std::size_t>(b)])) {
          tk.selectedButton = b;
          matched = b;
          break;
        }
      }
    }
    rememberButton(p, matched);
    break;
  }
  mouse.mouseHide();
}

void handlePlotCommand(PlotContext& p) {
  toolkit::ToolkitState& tk = p.tk;
  PlotState& st = p.st;
  device::Console& con = p.console();
  for (;;) {
    // 1. The bar of the mode, and one command.
    st.exitRequested = 0;
    buildBarOfMode(p);
    tk.selectedButton = 1;
    waitForPlotCommand(p);
    // The pointer in the plot area: a drag has turned the view, or a click picked a point.
    if (takePointerAction(p)) return;

    // 2. No key: one step of the auto-rotation that is running.
    if (tk.pendingKey.empty()) {
      turnOneStep(st.view, st.autoRotation);
      st.redrawNeeded = 1;
      return;
    }

    // 3. Any key stops the auto-rotation (the turntable remembers which one ran), then takes
    // its own effect.
    if (st.autoRotation.any()) st.lastAutoRotation = st.autoRotation;
    st.autoRotation.clear();
    applyMovementKey(p, tk.pendingKey);

    // 4.-5.
    printStepReadout(p);
    tk.pendingKey = upperCase(tk.pendingKey);
    if (tk.pendingKey == keys::kEsc || tk.pendingKey == "E") st.exitRequested = 1;

    // 6. Space hides or shows the bar, legend and readouts (from the next full frame on).
    if (tk.pendingKey == keys::kSpace) {
      con.placeCursor(1, 1);
      con.writeText(std::string(79, ' '));
      tk.textOverlay = tk.textOverlay == 1 ? 0 : 1;
      continue;
    }

    // Finding a record acts in either bar and leaves it as it is.
    if (runExploreKey(p)) return;

    // Sharing the view acts in either bar and leaves it as it is: X exports the view, T
    // records a turntable.
    if (tk.pendingKey == "X") {
      exportView(p);
      return;
    }
    if (tk.pendingKey == "T") {
      recordTurntable(p);
      return;
    }

    // 7. The button's letter; the first button's when none was chosen.
    const int selected = tk.selectedButton >= 1 && tk.selectedButton <= tk.buttonCount ? tk.selectedButton : 1;
    const char letter = buttonLetter(tk.buttonLabels[static_cast<std::size_t>(selected)]);
    tk.pendingKey = std::string(1, letter);

    // 8. Help.
    if (letter == 'H') {
      tk.helpTopic = std::string(kHelpTopic);
      toolkit::launchHelp(tk);
      redrawBar(p);
      return;
    }

    if (st.barMode == 1) {
      // 9. The main bar.
      switch (letter) {
        case 'G':
          st.barMode = 2;
          redrawBar(p);
          return;
        case 'O':
          runOptionsMenu(p);
          redrawBar(p);
          st.redrawNeeded = 1;
          return;
        case 'C':
          if (st.pcxAvailable) capturePlot(p);
          return;
        case 'P':
          printPlot(p);
          return;
        default:
          return;
      }
    }

    // 10. The colour bar.
    switch (letter) {
      case 'M':
        st.barMode = 1;
        redrawBar(p);
        return;
      case 'G':
        changeColours(p, 3);
        return;
      case 'S':
        changeColours(p, 2);
        // In VGA the palette shows the new screen colour at once: no redraw, next command.
        if (p.screenMode() == 12) continue;
        return;
      case 'A':
        changeColours(p, 1);
        return;
      case 'B':
        changeColours(p, 4);
        return;
      case 'D':
        changeColours(p, 6);
        return;
      default:
        return;
    }
  }
}

}  // namespace plot
