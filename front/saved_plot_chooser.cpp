// Saved plots: chooser, the reading of a plot file's head, and the road to the plot.
//
// The head of a plot file as the front program reads it, one line each:
//   1 title (ignored here)   2 module tag ("GYRO")   3 database
//   4-6 X, Y and Z field names   7 grouping field name or "~~NONE"
// A plot of another module has three more lines after the database, which are passed over.
#include "front/saved_plot_chooser.h"

#include <vector>

#include "device/files.h"
#include "device/program_exit.h"
#include "front/field_selection.h"
#include "front/front_text.h"
#include "toolkit/file_chooser.h"
#include "toolkit/message_box.h"

namespace front {
namespace {

constexpr const char* kModuleTag = "GYRO";
constexpr const char* kTitleSeparator = "\xCD";   // between a plot's name and its title

}  // namespace

std::string plotPathFromEntry(const FrontContext& f, std::string_view entry) {
  std::string name(trimRight(entry.substr(0, entry.find(kTitleSeparator))));
  // A listed plot comes without its ".GRF" but may keep dots of its own ("survey.2020");
  // a typed name is taken as typed when it has an extension.
  if (f.tk.chosenFromList || !device::files::hasExtension(name)) name += ".GRF";
  if (!device::files::hasFolder(name)) name = f.tk.currentFolder + name;
  return name;
}

bool takeSavedPlotLines(FrontContext& f, const std::vector<std::string>& lines) {
  FrontState& st = f.st;
  if (lines.size() < 6) return false;
  const std::string tag(unquoted(lines[1]));
  if (tag == kModuleTag && lines.size() < 7) return false;
  st.plotFileTag = tag;
  st.savedDatabase = std::string(unquoted(lines[2]));
  if (tag == kModuleTag) {
    st.savedXName = std::string(unquoted(lines[3]));
    st.savedYName = std::string(unquoted(lines[4]));
    st.savedZName = std::string(unquoted(lines[5]));
    st.savedGroupName = std::string(unquoted(lines[6]));
  }
  st.grfMode = 1;
  return true;
}

void readSavedPlot(FrontContext& f) {
  std::vector<std::string> lines;
  if (device::files::readTextLines(f.st.grfPath, lines) && takeSavedPlotLines(f, lines)) return;
  toolkit::showMessage(f.tk, "Error, perhaps file named " + f.st.grfPath,
                       "Could not be found. Please correct and try again.");
  f.console().clearScreen();
  throw device::ProgramExit{0};
}

void chooseSavedPlot(FrontContext& f) {
  toolkit::ToolkitState& tk = f.tk;
  FrontState& st = f.st;
  if (st.startedWithPlotFile == 0) {
    st.grfMode = 0;
    tk.plotFileMode = true;
    tk.fileMask = "*.GRF";
    tk.showFileTitles = true;
    tk.chosenEntry.clear();   // a chooser left without a choice gives an empty text
    toolkit::chooseFile(tk);
    tk.plotFileMode = false;
    tk.fileMask.clear();
    tk.showFileTitles = false;
    if (trimBoth(tk.chosenEntry).empty()) {
      tk.databaseOpen = 0;   // the chooser closed the database's file
      return;
    }
    st.grfPath = plotPathFromEntry(f, tk.chosenEntry);
  }
  readSavedPlot(f);
}

void showSavedPlot(FrontContext& f) {
  FrontState& st = f.st;
  if (st.grfMode != 0) {
    if (st.plotFileTag == kModuleTag) {
      selectFromSavedPlot(f);
    } else if (st.startedWithPlotFile == 0) {
      // Picked in the chooser, which closed the database: nothing is in use any more.
      f.tk.databasePath.clear();
      f.tk.databaseOpen = 0;
    }
  }
  st.grfMode = 0;
  st.startedWithPlotFile = 0;
  st.grfPath.clear();   // later plots are new plots, not this saved one
}

}  // namespace front
