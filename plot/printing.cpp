// Printing and capture of the plot screen. The print utility works on the screen as this
// program leaves it, so both first turn the screen into the printout: the title on row 1 and
// the legend column blanked (drawTitleLine). A capture asks for the picture file's name on
// row 1; a print on a printer of kind 2 in EGA or VGA mode asks for the size on a bar of
// three buttons. Afterwards the bar and readouts are drawn again (the rotation loop redraws
// the plot).
#include "plot/printing.h"

#include <string>

#include "device/console.h"
#include "device/files.h"
#include "device/keys.h"
#include "device/mouse.h"
#include "plot/button_bars.h"
#include "plot/plot_drawing.h"
#include "plot/saved_plot.h"
#include "toolkit/frames.h"
#include "toolkit/message_box.h"
#include "toolkit/numbers.h"
#include "toolkit/print_command.h"
#include "toolkit/text.h"

namespace plot {

namespace {

constexpr int kSmall = 1, kMedium = 2, kLarge = 3;   // the size buttons, in bar order

void blankRow1(PlotContext& p, int count) {
  p.console().placeCursor(1, 1);
  p.console().writeText(std::string(static_cast<std::size_t>(count), ' '));
}

void writeAt(PlotContext& p, int row, int column, const std::string& text) {
  p.console().placeCursor(row, column);
  p.console().writeText(text);
}

void runUtility(PlotContext& p, int capture) {
  p.tk.captureMode = capture;
  toolkit::runPrintUtility(p.tk);
  p.tk.captureMode = 0;
}

}  // namespace

void writeCentredRow1(PlotContext& p, const std::string& text) {
  // Column (80 - length) / 2, rounded halves to even; a line too long for that starts at
  // column 1 and is cut at the screen's edge.
  const int column = toolkit::roundToInt((80.0 - static_cast<double>(text.size())) / 2);
  if (column >= 1) {
    writeAt(p, 1, column, text);
  } else {
    writeAt(p, 1, 1, text.substr(0, 80));
  }
}

void drawTitleLine(PlotContext& p) {
  blankRow1(p, 79);
  writeCentredRow1(p, p.st.plotTitle);
  // The key legend and the step readout vanish; VGA's field names below row 25 stay.
  for (int row = 2; row <= 25; ++row) writeAt(p, row, 64, std::string(16, ' '));
}

std::string pictureFileName(std::string_view typed, std::string_view extension) {
  std::string name(toolkit::trimBoth(typed));
  // The name is used as a file name in the current folder; nothing but the extension is
  // added, and only the last part of the name counts ("my.d/pic" becomes "my.d/pic.PCX").
  if (!name.empty() && !device::files::hasExtension(name)) name += extension;
  return name;
}

std::string askPictureName(PlotContext& p, std::string_view prompt, std::string_view extension) {
  for (;;) {
    blankRow1(p, 78);
    writeAt(p, 1, 1, std::string(prompt));
    std::string name = pictureFileName(p.console().readTypedLine(), extension);
    blankRow1(p, 60);
    if (name.empty() || !device::files::fileExists(name)) return name;
    // An existing picture is replaced only on Yes (Enter and Esc mean No, which asks for a
    // name again). The question is the plot save's, on the text screen; the plot screen is
    // drawn again either way, before the picture is taken or the name asked for.
    toolkit::resetTextScreen(p.tk);
    p.tk.messageLine1 = "The file " + name + " exists, continue anyway";
    p.tk.messageLine2.clear();
    const int yes = toolkit::askYesNo(p.tk);
    drawBarAndReadouts(p);
    drawPlot(p);
    if (yes == 1) return name;
  }
}

void capturePlot(PlotContext& p) {
  const std::string name = askPictureName(p, "Enter PCX save file name (.PCX):", ".PCX");
  if (name.empty()) {
    drawBarAndReadouts(p);
    return;
  }
  drawTitleLine(p);
  p.tk.pcxFileName = name;
  runUtility(p, 1);
  drawBarAndReadouts(p);
}

void printPlot(PlotContext& p) {
  toolkit::ToolkitState& tk = p.tk;
  blankRow1(p, 74);
  if (tk.printerKind == 2 && tk.screenMode >= 9) {
    tk.buttonLabels = {"", "< Small >", "< Medium >", "< Large >"};
    tk.buttonCount = 3;
    writeAt(p, 1, 1, "Print size:");
    tk.selectedButton = kSmall;
    choosePrintSize(p);
    tk.printSize = tk.selectedButton == kMedium ? 2 : tk.selectedButton == kLarge ? 1 : 3;
    blankRow1(p, 74);
  }
  buildMainBar(p);
  drawTitleLine(p);
  runUtility(p, 0);
  drawBarAndReadouts(p);
}

void choosePrintSize(PlotContext& p) {
  toolkit::ToolkitState& tk = p.tk;
  device::Console& console = p.console();
  device::Mouse& mouse = tk.mouse();

  tk.buttonStartColumns = {0};
  if (tk.textOverlay == 1) {
    if (tk.screenMode > 3) console.setTextColour(15);
    for (int i = 1; i <= tk.buttonCount; ++i) {
      tk.buttonStartColumns.push_back(console.cursorColumn());
      console.writeText(tk.buttonLabels[static_cast<std::size_t>(i)]);
    }
  }
  tk.barEndColumn = console.cursorColumn();

  mouse.mouseShow();
  mouse.mouseLimit(1, 1, 80, 180);
  for (;;) {
    device::MouseState at = mouse.mousePoll();
    if (at.right != 0) {
      while ((at = mouse.mousePoll()).right != 0) {
      }
      break;
    }
    if (at.left != 0) {
      while ((at = mouse.mousePoll()).left != 0) {
      }
      // With the bar hidden no start columns were recorded, and a click chooses nothing.
      const int button = at.row <= p.st.barRowLimit
                             ? barButtonAt(tk.buttonStartColumns, tk.buttonCount, tk.barEndColumn, at.column)
                             : 0;
      if (button > 0) {
        tk.selectedButton = button;
        break;
      }
      if (at.row > p.st.barRowLimit) break;
      continue;
    }
    std::string key = console.readKey();
    if (key.empty()) continue;
    if (key == device::keys::kEnter || key == device::keys::kEsc || key == device::keys::kSpace) break;
    if (key.size() == 1) {
      const char letter = toolkit::upperCase(key[0]);
      if (letter == 'S') tk.selectedButton = kSmall;
      if (letter == 'M') tk.selectedButton = kMedium;
      if (letter == 'L') tk.selectedButton = kLarge;
    }
    break;
  }
  mouse.mouseHide();
}

bool printAfterFirstDraw(PlotContext& p) {
  if (p.st.printOnStart == 0) return false;
  p.st.printOnStart = 0;
  drawTitleLine(p);
  // The program ends right after: the utility tells where the print went without waiting.
  p.tk.printUnattended = true;
  runUtility(p, 0);
  p.tk.printUnattended = false;
  return true;
}

}  // namespace plot
