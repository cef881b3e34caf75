// The framed, scrolling list menu of both programs.
//
// Contents: set-up (window geometry from the entries, title and footer), settling the first
// visible entry F and the bar row C after each request, redrawing rows, bar and scroll
// thumb, and reading one input (a click or a key) per pass.
#include "toolkit/list_menu.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "device/keys.h"
#include "device/screen.h"
#include "toolkit/frames.h"
#include "toolkit/help_launch.h"
#include "toolkit/numbers.h"
#include "toolkit/text.h"

namespace toolkit {

namespace {

constexpr char kMarkedEntry = static_cast<char>(255);
constexpr int kThumbCode = 176;
constexpr int kDefaultRows = 24;
constexpr int kLastListRow = 23;    // top + rows may not pass this
constexpr int kMenuBarColumnsPerMenu = 10;
constexpr int kHelpMenuNumber = 7;  // a click on row 1 right of the seventh menu acts as F1

// The menu's working values for one run.
struct Menu {
  int n = 0;               // entries
  int top = 1, left = 1;   // window corner
  int w = 0, v = 0;        // entry width, visible rows
  bool scrolling = false;
  double first = 1;        // F, the entry shown in the first row
  int bar = 1;             // C, the bar's row inside the window
  int thumbRow = 0;        // where the thumb was last drawn, 0 for none
  // Requests of the last input, settled before the next redraw.
  bool jump = false;
  double jumpFraction = 0;
  bool pageUp = false, pageDown = false, end = false;
  bool chosen = false;
  bool clicked = false;    // chosen by a click: a short pause shows the bar on it first
};

const std::string& entry(const ToolkitState& tk, int i) {
  static const std::string kNone;
  if (i < 1 || static_cast<std::size_t>(i) >= tk.buttonLabels.size()) return kNone;
  return tk.buttonLabels[static_cast<std::size_t>(i)];
}

int length(const std::string& text) { return static_cast<int>(text.size()); }

// Entry text as shown: a marked entry without its mark, padded with blanks and cut to w.
std::string shownText(const std::string& text, int w) {
  std::string shown = !text.empty() && text[0] == kMarkedEntry ? text.substr(1) : text;
  shown.resize(static_cast<std::size_t>(std::max(w, 0)), ' ');
  return shown;
}

int entryIndex(double value) { return roundToInt(value); }

void setUp(ToolkitState& tk, Menu& m) {
  tk.dialogExit = 0;
  m.thumbRow = 0;
  m.n = std::max(tk.menuItemCount, 0);
  m.w = tk.window.innerWidth;
  m.v = tk.window.innerHeight;
  m.top = tk.window.top;
  m.left = tk.window.left;

  if (m.w == 0)
    for (int i = 1; i <= m.n; ++i) m.w = std::max(m.w, length(entry(tk, i)));
  if (m.top == 0) m.top = 1;
  if (m.v == 0) m.v = kDefaultRows;
  if (m.top + m.v > kLastListRow) m.top = 1;
  if (m.top + m.v > kLastListRow) m.v = kLastListRow - m.top;
  if (m.n < m.v) m.v = m.n;
  m.scrolling = m.v < m.n;
  if (m.w < 5)
    for (int i = 1; i <= m.n; ++i)
      if (length(entry(tk, i)) > m.w) m.w = length(entry(tk, i)) + 2;
  if (length(tk.windowTitle) + 2 > m.w) m.w = length(tk.windowTitle) + 2;
  if (length(tk.windowFooter) + 2 > m.w) m.w = length(tk.windowFooter) + 2;
  if (m.w > 68) {
    m.w = 76 - m.left;
    if (m.w > 76) m.w = 76;
  }
  m.w = std::max(m.w, 1);  // a window placed far right keeps at least one column
  if (m.left == 0) m.left = (78 - m.w) / 2;

  tk.window = WindowRect{m.top, m.left, m.w, m.v};
  drawListFrame(tk);

  m.first = 1;
  if (tk.initialFirstItem > 0) {
    // Kept whole and inside the list, so that a list shorter than the last one still fills.
    m.first = std::clamp<double>(entryIndex(tk.initialFirstItem), 1, std::max(1, m.n - m.v + 1));
    tk.initialFirstItem = 0;
  }
  m.bar = tk.selectedButton;
  if (m.bar < 1 || m.bar > m.v) m.bar = 1;
}

// Applies the pending requests and keeps F and C inside the list.
void settle(Menu& m) {
  const int n = m.n, v = m.v;
  auto keepEndInside = [&] {
    if (m.first + v - 1 > n) m.first = n - v + 1;
  };
  for (;;) {
    if (m.jump) {
      if (m.jumpFraction < 0.1) {
        m.first = 1;
        m.bar = 1;
      } else {
        if (m.jumpFraction > 0.9) m.bar = v;
        // The first entry is kept whole, so every row shows its own entry.
        m.first = entryIndex(static_cast<float>(n) * static_cast<float>(m.jumpFraction));
        if (m.first < 1) m.first = 1;
        keepEndInside();
      }
      m.jump = false;
      m.pageUp = false;
      continue;
    }
    if (m.pageUp) {
      m.first -= v / 2;
      if (m.first < 1) m.first = 1;
      m.pageUp = false;
      continue;
    }
    if (m.pageDown) {
      m.first += v / 2;
      keepEndInside();
      m.pageDown = false;
      continue;
    }
    if (m.end) {
      m.first = n - v + 1;
      m.bar = v < n ? v : 1;
      keepEndInside();
      m.end = false;
      continue;
    }
    if (v < 1) {  // nothing to show: no bar to move
      m.bar = 1;
      m.first = 1;
      return;
    }
    if (m.bar < 1) {
      if (v >= n) {
        m.bar = v;
      } else {
        m.first = std::max(1.0, m.first - (std::abs(m.bar) + 1));
        m.bar = 1;
      }
      continue;
    }
    if (m.bar > v) {
      m.first += 1;
      m.bar = v < n ? v : 1;
      keepEndInside();
      continue;
    }
    return;
  }
}

void redraw(ToolkitState& tk, Menu& m) {
  device::Console& console = tk.console();
  for (int r = 1; r <= m.v; ++r) {
    const int i = entryIndex(m.first) + r - 1;
    setWindowColour(tk);
    if (i > m.n) {
      writeAt(tk, m.top + r, m.left + 1, std::string(static_cast<std::size_t>(m.w), ' '));
      continue;
    }
    const std::string& text = entry(tk, i);
    if (!text.empty() && text[0] == kMarkedEntry) applyColourPair(tk, tk.colours.hotKey);
    writeAt(tk, m.top + r, m.left + 1, shownText(text, m.w));
  }
  if (m.v >= 1) {
    console.placeCursor(m.top + m.bar, m.left + 1, true);
    applyColourPair(tk, tk.colours.highlight);
    writeAt(tk, m.top + m.bar, m.left + 1, shownText(entry(tk, entryIndex(m.first) + m.bar - 1), m.w));
    setWindowColour(tk);
  }
  if (m.scrolling && m.v >= 3) {  // the thumb runs between the two arrows
    const int row = scrollThumbRow(m.top, m.v, m.first, m.n);
    if (m.thumbRow > m.top) writeAt(tk, m.thumbRow, m.left + m.w + 1, std::string(1, static_cast<char>(kVerticalLine)));
    writeAt(tk, row, m.left + m.w + 1, std::string(1, static_cast<char>(kThumbCode)));
    m.thumbRow = row;
  }
  applyColourPair(tk, tk.colours.screen);
}

void moveSideways(ToolkitState& tk, Menu& m, int step) {
  tk.menuBarIndex += step;
  tk.dialogExit = 7;
  m.bar = 1;
}

enum class Outcome { Next, Help };

// One input: a click or a key. Help asks for the help viewer and a new start of the menu.
Outcome takeInput(ToolkitState& tk, Menu& m) {
  device::Mouse& mouse = tk.mouse();
  namespace keys = device::keys;
  mouse.mouseLimit(m.top + 1, m.left, m.top + m.v, m.left + m.w + 1);
  mouse.mouseLimit(1, 1, 60, 80);
  mouse.mouseShow();
  const int current = entryIndex(m.first) + m.bar - 1;

  for (;;) {
    device::MouseState at;
    if (mouse.detectClick(at)) {
      if (at.row == 1) {
        tk.functionKeyPressed = 0;
        if (at.column / kMenuBarColumnsPerMenu + 1 > kHelpMenuNumber) return Outcome::Help;
        moveSideways(tk, m, +1);
        return Outcome::Next;
      }
      const bool inArea = at.row >= m.top + 1 && at.row <= m.top + m.v && at.column >= m.left &&
                          at.column <= m.left + m.w + 1;
      if (!inArea) continue;
      tk.functionKeyPressed = 0;
      if (at.column == m.left + m.w + 1) {
        if (at.row == m.top + 1) {
          m.bar -= 1;
        } else if (at.row == m.top + m.v) {
          m.bar += 1;
        } else {
          m.jump = true;
          m.jumpFraction = static_cast<double>(static_cast<float>(at.row - m.top - 2) / static_cast<float>(m.v));
        }
        return Outcome::Next;
      }
      m.bar = at.row - m.top;
      tk.chosenItem = entryIndex(m.first) + m.bar - 1;
      m.chosen = true;
      m.clicked = true;
      return Outcome::Next;
    }

    const std::string key = tk.console().readKey();
    if (key.empty()) continue;
    tk.pendingKey = key;
    tk.functionKeyPressed = 0;
    if (key == keys::kUp) {
      m.bar -= 1;
    } else if (key == keys::kDown) {
      m.bar += 1;
    } else if (key == keys::kPgUp) {
      m.pageUp = true;
    } else if (key == keys::kPgDn) {
      m.pageDown = true;
    } else if (key == keys::kEnd) {
      m.end = true;
    } else if (key == keys::kHome) {
      m.bar = 1;
      m.first = 1;
    } else if (key == keys::kLeft) {
      moveSideways(tk, m, -1);
    } else if (key == keys::kRight) {
      moveSideways(tk, m, +1);
    } else if (key == keys::kEsc) {
      tk.dialogExit = 1;
    } else if (key == keys::kEnter) {
      if (m.n < 1) return Outcome::Next;   // an empty list has nothing to choose
      tk.dialogExit = 2;
      tk.chosenItem = current;
    } else if (key == keys::function(1)) {
      return Outcome::Help;
    } else if (key.size() == 2 && key[0] == '\0' && key[1] >= keys::function(1)[1] &&
               key[1] <= keys::function(10)[1]) {
      const int k = key[1] - keys::function(1)[1] + 1;
      const bool enabled = k == 2 || k == 3 || k == 4 || k == 5 || k == 9 || k == 10;
      if (enabled && static_cast<std::size_t>(k) <= tk.functionKeyMask.size() &&
          tk.functionKeyMask[static_cast<std::size_t>(k - 1)] == '1')
        tk.functionKeyPressed = k;
    } else if (tk.letterSelect != 0 && key.size() == 1) {
      const char wanted = upperCase(key[0]);
      for (int i = 1; i <= m.n; ++i) {
        const std::string& text = entry(tk, i);
        if (text.empty() || text[0] != wanted) continue;  // an empty entry cannot be matched
        // Letter choice serves menus whose entries all fit; should the entry lie outside
        // the rows shown, the list is moved so that it shows.
        if (i < entryIndex(m.first) || i > entryIndex(m.first) + m.v - 1)
          m.first = std::max(1, std::min(i, m.n - m.v + 1));
        m.bar = i - entryIndex(m.first) + 1;
        tk.chosenItem = i;
        m.chosen = true;
        break;
      }
    }
    return Outcome::Next;
  }
}

}  // namespace

int scrollThumbRow(int top, int visibleRows, double firstItem, int itemCount) {
  const int span = itemCount - visibleRows;
  int offset = 0;
  if (span > 0)
    offset = static_cast<int>(std::floor(static_cast<float>(visibleRows) * static_cast<float>(firstItem) /
                                         static_cast<float>(span)));
  int row = top + 1 + offset;
  row = std::max(row, top + 2);
  row = std::min(row, top + visibleRows - 1);
  return row;
}

void runListMenu(ToolkitState& tk) {
  // Drawing the frame consumes the title and footer; they are kept for a redraw after help.
  const std::string title = tk.windowTitle, footer = tk.windowFooter;
  Menu m;
  setUp(tk, m);
  for (;;) {
    settle(m);
    redraw(tk, m);
    if (m.chosen) {
      if (m.clicked) tk.console().playTone(30000, 2);  // so the bar is seen on the chosen entry
      tk.dialogExit = 2;
      break;
    }
    const Outcome outcome = takeInput(tk, m);
    if (outcome == Outcome::Help) {
      // The help viewer takes the whole screen: the caller's screen around the list (its
      // title bar, status line, heading) comes back as it was, and the list is drawn again
      // from set-up with its title and footer; the bar row stays.
      const std::vector<device::TextCell> behind = tk.console().saveText();
      launchHelp(tk);
      tk.console().restoreText(behind);
      tk.windowTitle = title;
      tk.windowFooter = footer;
      tk.selectedButton = m.bar;
      m = Menu{};
      setUp(tk, m);
      continue;
    }
    tk.mouse().mouseLimit(1, 1, 60, 80);
    if (tk.dialogExit > 0 || tk.functionKeyPressed > 0) break;
  }
  tk.selectedButton = m.bar;
  tk.firstVisibleItem = m.first;
  tk.letterSelect = 0;
  tk.mouse().mouseHide();
}

}  // namespace toolkit
