// The selection screen, the rules that turn a typed line into three fields, the grouping
// question, and the selection by name for a saved plot.
#include "front/field_selection.h"

#include "device/screen.h"
#include "front/front_text.h"
#include "toolkit/dbf_records.h"
#include "front/swap_file.h"
#include "toolkit/dbf_fields.h"
#include "toolkit/dbf_header.h"
#include "toolkit/file_chooser.h"
#include "toolkit/frames.h"
#include "toolkit/message_box.h"
#include "toolkit/numbers.h"

namespace front {
namespace {

constexpr int kFieldsPerRow = 6;
constexpr int kFieldColumnWidth = 13;

void newLine(device::Console& c) { c.writeText("", true); }

// The first column of slot s (1 to 6) of the field list.
int slotColumn(int s) { return kFieldColumnWidth * (s - 1) + 1; }

// A typed field number that names a numeric field of the open database.
bool isNumericFieldNumber(const toolkit::ToolkitState& tk, double v) {
  if (!(v > 0 && v <= tk.fieldCount)) return false;
  return toolkit::isNumericField(tk, static_cast<int>(v));
}

void take(FrontState& st, double v) {
  ++st.selectedCount;
  st.selectedFields[static_cast<std::size_t>(st.selectedCount)] = static_cast<int>(v);
}

void showSelectionPrompt(device::Console& c) {
  c.writeText("Enter 3 numeric fields #s to use (ie 1,3,2) (Enter cancels):", true);
  c.writeText("ENTER:");
}

// The grouping question, asked until the answer is empty or a field number.
void askGroupField(FrontContext& f) {
  device::Console& c = f.console();
  for (;;) {
    newLine(c);
    c.writeText("Enter a grouping variable by number or Enter for none:");
    const int g = evaluateGroupAnswer(f, c.readTypedLine());
    if (g >= 0) {
      f.st.groupField = g;
      return;
    }
    c.beep();
  }
}

void showNotFound(FrontContext& f, const std::string& name) {
  toolkit::showMessage(f.tk, "", "Could not find variable " + name + " in database");
}

}  // namespace

bool validateSelection(std::string_view text) {
  if (text.empty()) return false;
  for (char ch : text) {
    if (!((ch >= '0' && ch <= '9') || ch == ',')) return false;
  }
  return true;
}

SelectionOutcome evaluateSelection(FrontContext& f, std::string_view text) {
  FrontState& st = f.st;
  st.selectedCount = 0;
  if (!validateSelection(text)) return SelectionOutcome::Faulty;
  std::string_view rest = text;
  for (auto comma = rest.find(','); comma != std::string_view::npos; comma = rest.find(',')) {
    const double v = toolkit::numericValue(rest.substr(0, comma));
    if (isNumericFieldNumber(f.tk, v)) {
      take(st, v);
      if (st.selectedCount == 3) return SelectionOutcome::AskGroup;   // the rest is ignored
    }
    rest = rest.substr(comma + 1);
  }
  const double last = toolkit::numericValue(rest);
  if (!isNumericFieldNumber(f.tk, last)) return SelectionOutcome::Faulty;
  take(st, last);
  return SelectionOutcome::AskGroup;
}

int evaluateGroupAnswer(const FrontContext& f, std::string_view answer) {
  if (answer.empty()) return 0;
  const int g = toolkit::roundToInt(toolkit::numericValue(answer));
  return (g >= 1 && g <= f.tk.fieldCount) ? g : -1;
}

void drawSelectionScreen(FrontContext& f) {
  toolkit::ToolkitState& tk = f.tk;
  device::Console& c = f.console();
  toolkit::resetTextScreen(tk);
  toolkit::setWindowColour(tk);
  const std::string rule(80, '\xC4');
  std::string heading = "3D XYZ Data visualization";
  heading.append(72 - heading.size(), ' ');
  heading += "QUORVANT";
  // Each of the three rows fills the 80 columns, so the cursor wraps to the next row.
  c.placeCursor(1, 1);
  c.writeText(rule);
  c.writeText(heading);
  c.writeText(rule);
  toolkit::applyColourPair(tk, tk.colours.screen);
  c.placeCursor(4, 1);
  newLine(c);
  newLine(c);
  c.writeText("Database in use:" + tk.databasePath, true);
  newLine(c);
  c.writeText("Fields which are character/text signified by a *:", true);
  // Six entries to a row, each at the start of its 13-column slot. An entry that reaches the
  // next slot's column (a long number and name) pushes the next entry on to the slot after,
  // or to the next row, so that no entry is written over another; an entry that would run
  // past the row's end starts the next row.
  int slot = 1;   // the slot of the next entry on this row
  for (int k = 1; k <= tk.fieldCount; ++k) {
    std::string item = std::to_string(k) + ")";
    if (!toolkit::isNumericField(tk, k)) item += "*";
    item += tk.fieldNames[k];
    if (slot > 1) {
      const int cursor = c.cursorColumn();
      while (slot <= kFieldsPerRow && slotColumn(slot) <= cursor) ++slot;
      if (slot > kFieldsPerRow || slotColumn(slot) + static_cast<int>(item.size()) - 1 > device::kTextColumns) {
        newLine(c);
        slot = 1;
      }
    }
    c.placeCursor(c.cursorRow(), slotColumn(slot));
    c.writeText(item);
    if (++slot > kFieldsPerRow) {
      newLine(c);
      slot = 1;
    }
  }
  if (tk.fieldCount < 100) newLine(c);
  newLine(c);
}

void selectFields(FrontContext& f) {
  FrontState& st = f.st;
  device::Console& c = f.console();
  drawSelectionScreen(f);
  showSelectionPrompt(c);
  for (;;) {
    st.selectionText = c.readTypedLine();
    if (st.selectionText.empty()) return;
    if (evaluateSelection(f, st.selectionText) == SelectionOutcome::AskGroup) {
      askGroupField(f);
      if (st.selectedCount == 3) {
        runPlot(f);
        return;
      }
    }
    drawSelectionScreen(f);
    newLine(c);
    c.writeText("Error in selection, please try again", true);
    showSelectionPrompt(c);
  }
}

int findFieldByName(const FrontContext& f, std::string_view name) {
  const std::string_view wanted = trimBoth(name);
  for (int i = 1; i <= f.tk.fieldCount; ++i) {
    if (trimBoth(f.tk.fieldNames[i]) == wanted) return i;
  }
  return 0;
}

void selectFromSavedPlot(FrontContext& f) {
  toolkit::ToolkitState& tk = f.tk;
  FrontState& st = f.st;
  tk.databasePath = st.savedDatabase;
  toolkit::reopenDatabase(tk);
  toolkit::loadMissingCodes(f.tk);
  const std::string* names[] = {&st.savedXName, &st.savedYName, &st.savedZName};
  for (std::size_t k = 1; k <= 3; ++k) {
    st.selectedFields[k] = findFieldByName(f, *names[k - 1]);
    if (st.selectedFields[k] == 0) {
      showNotFound(f, *names[k - 1]);
      return;
    }
  }
  st.selectedCount = 3;
  if (trimBoth(st.savedGroupName) == "~~NONE") {
    st.groupField = 0;
  } else {
    st.groupField = findFieldByName(f, st.savedGroupName);
    if (st.groupField == 0) {
      showNotFound(f, st.savedGroupName);
      return;
    }
  }
  runPlot(f);
}

}  // namespace front
