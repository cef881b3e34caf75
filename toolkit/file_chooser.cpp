// The file chooser.
//
// chooseFile runs until the user picks, types or cancels:
//   1. close the database; in reopen mode open databasePath again at once (step 7)
//   2-4. list the files of currentFolder matching the mask in a list menu below the
//        program heading, with three fixed entries first: Exit (Esc), new path (F2), name (F3)
//   3. no files: say so and ask for a new path; an empty answer cancels
//   5. act on the list: cancel, ask for a name, take an entry, or ask for a new path
//   6. a new path: a folder written with separators (or naming a folder here) gets one at
//      its end; list again
//   7. plot-file mode returns chosenEntry; database mode makes databasePath of it (".dbf"
//      added to a listed entry and to a typed name without extension, currentFolder put in
//      front of a bare name) and opens it with openDatabase
// The list's highlight and first visible entry are kept from one run to the next.
#include "toolkit/file_chooser.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "device/files.h"
#include "toolkit/dbf_header.h"
#include "toolkit/frames.h"
#include "toolkit/input_box.h"
#include "toolkit/list_menu.h"
#include "toolkit/message_box.h"
#include "toolkit/numbers.h"
#include "toolkit/text.h"

namespace toolkit {
namespace {

constexpr int kMaxFiles = 250;
constexpr int kFixedEntries = 3;        // Exit, new path, name
constexpr int kMaxListRows = 18;
constexpr int kInputWidth = 20;
constexpr std::size_t kTitleCharacters = 50;
constexpr int kHeadingColumns = 79;
constexpr const char* kDatabaseMask = "*.DBF";
constexpr char kTitleSeparator = '\xCD';  // double horizontal line

std::string ask(ToolkitState& tk, const char* prompt) {
  tk.inputWidth = kInputWidth;
  tk.messageLine1 = prompt;
  tk.messageLine2.clear();
  return std::string(trimRight(askInput(tk)));
}

// A folder written with separators ends with one, so that names can follow it directly.
// A name without any is a folder of this machine when one exists by that name ("data"
// means data/, as the list shows it); anything else, such as a bare drive "C:", is kept as
// it is.
void finishFolder(std::string& folder) {
  const auto last = folder.find_last_of("\\/");
  if (last == std::string::npos) {
    if (!folder.empty() && device::files::folderExists(folder)) folder += '/';
    return;
  }
  if (last + 1 == folder.size()) return;
  folder += folder[last];
}

// Sets up the list menu's fields for the entries of fileList.
void prepareList(ToolkitState& tk) {
  tk.buttonLabels.assign({"", "Exit this option        (Esc)", "Choose new path          (F2)",
                          "Enter choice by name     (F3)"});
  for (int i = 1; i <= tk.fileCount; ++i) tk.buttonLabels.emplace_back(trimRight(tk.fileList[i]));
  tk.menuItemCount = tk.fileCount + kFixedEntries;

  const int rows = std::min(tk.menuItemCount, kMaxListRows);
  tk.window.innerWidth = 0;
  tk.window.innerHeight = rows;
  tk.window.top = std::max(3, roundToInt((24.0 - rows / 2.0 - tk.menuItemCount) / 2.0));
  tk.window.left = 0;
  tk.letterSelect = 0;
  tk.windowTitle = tk.currentFolder.empty() ? "Current Directory" : "Path:" + tk.currentFolder;
  tk.windowFooter = "F2-Path F3-Enter Name Esc-End";
  tk.functionKeyMask = "X110000000";

  // Back where the last list was left, but never scrolled past the end of this one (a
  // shorter list after a change of folder would show rows with no entry).
  tk.selectedButton = tk.chooserSelectedButton;
  const double lastFirst = std::max(1, tk.menuItemCount - rows + 1);
  tk.initialFirstItem = std::min(tk.chooserFirstItem, lastFirst);
}

void drawHeading(ToolkitState& tk) {
  setWindowColour(tk);
  tk.console().placeCursor(1, 1);
  std::string heading = tk.programHeading.substr(0, std::min<std::size_t>(tk.programHeading.size(), kHeadingColumns));
  heading.resize(kHeadingColumns, ' ');
  tk.console().writeText(heading);
}

// Leaving the chooser without a choice: nothing open, no database named.
void cancel(ToolkitState& tk) {
  tk.chosenItem = 0;
  tk.chosenEntry.clear();
  tk.databasePath.clear();
}

// What one pass of the chooser ends with: a typed name (Chosen) or an entry of the list
// (Picked), which is a file's name without the mask's extension.
enum class Step { Cancel, Again, NewFolder, Chosen, Picked };

// No file matched: say so and ask for another folder; an empty answer cancels.
Step askForFolder(ToolkitState& tk) {
  tk.messageLine1 = tk.currentFolder.empty() ? "No files found" : "No files found in " + tk.currentFolder;
  tk.messageLine2.clear();
  showMessage(tk);
  tk.currentFolder = ask(tk, "Enter new Path");
  return tk.currentFolder.empty() ? Step::Cancel : Step::NewFolder;
}

// The list of files; leaves the choice in chosenEntry.
Step pickFromList(ToolkitState& tk) {
  prepareList(tk);
  drawHeading(tk);
  runListMenu(tk);
  tk.chooserSelectedButton = tk.selectedButton;
  tk.chooserFirstItem = tk.firstVisibleItem;

  // An enabled function key decides alone; otherwise the chosen entry does. A sideways
  // move out of the list is taken as Esc.
  int action = 1;   // 1 cancel, 2 new path, 3 a typed name, 4 and up: that entry
  if (tk.dialogExit == 1 || tk.dialogExit == 7) {
    action = 1;
  } else if (tk.functionKeyPressed == 2 || tk.functionKeyPressed == 3) {
    action = static_cast<int>(tk.functionKeyPressed);
  } else if (tk.dialogExit == 2) {
    action = roundToInt(tk.chosenItem);
  }
  if (action < 1 || action > tk.fileCount + kFixedEntries) action = 1;

  switch (action) {
    case 1:
      return Step::Cancel;
    case 2:
      tk.currentFolder = ask(tk, "Enter a new path for file");
      return Step::NewFolder;
    case 3:
      tk.chosenEntry = ask(tk, "Enter database choice by name");
      return tk.chosenEntry.empty() ? Step::Again : Step::Chosen;
    default:
      tk.chosenEntry = tk.fileList[action - kFixedEntries];
      return Step::Picked;
  }
}

}  // namespace

void buildFileList(ToolkitState& tk) {
  tk.fileCount = 0;
  tk.fileList.assign(1, "");
  const std::string mask = tk.plotFileMode && !tk.fileMask.empty() ? tk.fileMask : kDatabaseMask;
  for (const std::string& name : device::files::listMatching(tk.currentFolder, mask)) {
    if (tk.fileCount == kMaxFiles) break;
    // The name without its extension (a name such as "survey.2020.dbf" keeps its other
    // dots, so that it stays apart from "survey.2021.dbf" and opens again from its entry).
    std::string entry = name.substr(0, name.rfind('.'));
    if (tk.showFileTitles) {
      std::vector<std::string> lines;
      std::string title;
      if (device::files::readTextLines(tk.currentFolder + name, lines) && !lines.empty()) {
        title = lines[0].substr(0, std::min(lines[0].size(), kTitleCharacters));
      }
      entry += std::string(" ") + kTitleSeparator + " " + title;
    }
    tk.fileList.push_back(std::move(entry));
    ++tk.fileCount;
  }
  // Ascending character codes (std::string compares its bytes as unsigned).
  std::sort(tk.fileList.begin() + 1, tk.fileList.end());
}

void chooseFile(ToolkitState& tk) {
  bool picked = false;
  tk.chosenFromList = false;
  for (;;) {
    closeDatabase(tk);
    if (tk.reopenSilently) {
      tk.chosenEntry = tk.databasePath;
      break;
    }
    tk.chosenEntry.clear();
    resetTextScreen(tk);
    applyColourPair(tk, tk.colours.screen);
    tk.console().writeText("", true);
    buildFileList(tk);

    const Step step = tk.fileCount == 0 ? askForFolder(tk) : pickFromList(tk);
    if (step == Step::Cancel) {
      cancel(tk);
      return;
    }
    if (step == Step::Chosen || step == Step::Picked) {
      picked = step == Step::Picked;
      break;
    }
    if (step == Step::NewFolder) {
      finishFolder(tk.currentFolder);
      tk.console().clearScreen();
    }
  }

  tk.chosenFromList = picked;
  if (tk.plotFileMode) return;
  // A typed name is opened as typed when it has an extension; a listed table always gets
  // its ".dbf" back (names are found without regard to case).
  const bool asTyped = !picked && device::files::hasExtension(tk.chosenEntry);
  tk.databasePath = asTyped ? tk.chosenEntry : tk.chosenEntry + ".dbf";
  if (!device::files::hasFolder(tk.databasePath)) tk.databasePath = tk.currentFolder + tk.databasePath;
  openDatabase(tk);
}

void reopenDatabase(ToolkitState& tk) {
  tk.reopenSilently = true;
  chooseFile(tk);
  tk.reopenSilently = false;
  computeFieldOffsets(tk);
}

}  // namespace toolkit
