// The message box and the yes/no dialog: a framed box on rows 10-16 over whatever is on the
// screen, left there when the dialog closes (the caller redraws its own screen).
#include "toolkit/message_box.h"

#include <algorithm>
#include <string>

#include "device/keys.h"
#include "toolkit/frames.h"

namespace toolkit {

namespace {

constexpr int kBoxTop = 10, kBoxInnerHeight = 5;
constexpr int kLine1Row = 12, kLine2Row = 13, kLine3Row = 14;
const std::string kOkButton = "< OK >";
const std::string kYesNoButtons = "< yes >   < No >?";
constexpr double kNoticePollSeconds = 0.01;   // between the looks at keys and mouse

int length(const std::string& text) { return static_cast<int>(text.size()); }

// Frame and lines; the cursor ends after the last line written.
void drawBox(ToolkitState& tk) {
  const int w = std::max({length(tk.messageLine1), length(tk.messageLine2), length(tk.messageLine3)});
  setWindowColour(tk);
  tk.window.left = (80 - w - 12) / 2;
  tk.window.innerWidth = std::max(w + 10, 15);
  tk.window.top = kBoxTop;
  tk.window.innerHeight = kBoxInnerHeight;
  fitDialogOnScreen(tk);
  drawDialogFrame(tk);
  auto line = [&](const std::string& text, int row) {
    writeInside(tk, row, (tk.window.innerWidth - length(text)) / 2 + tk.window.left, text);
  };
  line(tk.messageLine1, kLine1Row);
  if (!tk.messageLine2.empty()) line(tk.messageLine2, kLine2Row);
  if (!tk.messageLine3.empty()) line(tk.messageLine3, kLine3Row);
}

}  // namespace

void showMessage(ToolkitState& tk) {
  drawBox(tk);
  if (!tk.noWait) {
    writeInside(tk, kLine3Row, (tk.window.innerWidth - length(kOkButton)) / 2 + tk.window.left, kOkButton);
    tk.dialogExit = 0;
    device::Mouse& mouse = tk.mouse();
    mouse.mouseLimit(1, 1, 24, 80);
    mouse.mouseShow();
    for (;;) {
      device::MouseState at;
      if (mouse.detectClick(at)) break;
      const std::string key = tk.console().readKey();
      if (key.empty()) continue;
      tk.pendingKey = key;
      if (key == device::keys::kEsc) tk.dialogExit = 1;
      break;
    }
    tk.messageLine1.clear();
    tk.messageLine2.clear();
    mouse.mouseHide();
    return;
  }
  tk.messageLine1.clear();
  tk.messageLine2.clear();
}

namespace {

// The window colours are text-mode colours (black on grey as a rule), and on a graphics
// screen a glyph's cell has no background of its own: black glyphs on black cells would
// vanish into the picture. A box this program puts over a picture is white on black.
class ColoursOverPicture {
 public:
  explicit ColoursOverPicture(ToolkitState& tk) : tk_(tk), saved_(tk.colours.window) {
    // White on the text background in force: in EGA mode the text background is what
    // attribute 0 shows, so the picture's own background stays as it is.
    if (tk.device().screen().isGraphics())
      tk.colours.window = {15, static_cast<double>(tk.console().textBackground())};
  }
  ~ColoursOverPicture() { tk_.colours.window = saved_; }
  ColoursOverPicture(const ColoursOverPicture&) = delete;
  ColoursOverPicture& operator=(const ColoursOverPicture&) = delete;

 private:
  ToolkitState& tk_;
  ColourPair saved_;
};

}  // namespace

void showMessageOverPicture(ToolkitState& tk, const std::string& line1, const std::string& line2) {
  const ColoursOverPicture colours(tk);
  showMessage(tk, line1, line2);
}

void showNotice(ToolkitState& tk, double seconds) {
  {
    const ColoursOverPicture colours(tk);
    drawBox(tk);
  }
  tk.messageLine1.clear();
  tk.messageLine2.clear();
  device::Device& dev = tk.device();
  if (!(seconds > 0)) {
    dev.showScreen();
    return;
  }
  const double end = dev.now() + seconds;
  while (dev.now() < end) {
    device::MouseState at;
    if (tk.mouse().detectClick(at)) break;
    if (!dev.takeKeyIfAny().empty()) break;
    dev.sleep(kNoticePollSeconds);
  }
}

void drawMessage(ToolkitState& tk) {
  tk.noWait = true;
  showMessage(tk);
  tk.noWait = false;
}

void showMessage(ToolkitState& tk, const std::string& line1, const std::string& line2) {
  tk.messageLine1 = line1;
  tk.messageLine2 = line2;
  showMessage(tk);
}

int askYesNo(ToolkitState& tk) {
  tk.messageLine3 = kYesNoButtons;
  tk.dialogExit = 0;
  drawMessage(tk);
  device::Mouse& mouse = tk.mouse();
  mouse.mouseLimit(1, 1, 60, 80);
  mouse.mouseShow();
  // The buttons' row is where the cursor stands after the "?"; each zone runs from the cell
  // after its button's "<" to its ">".
  const int buttonRow = tk.console().cursorRow();
  const int p = tk.console().cursorColumn();
  bool yes = false;
  for (;;) {
    device::MouseState at;
    if (mouse.detectClick(at)) {
      if (at.row != buttonRow) continue;
      if (at.column >= p - 16 && at.column <= p - 11) {
        yes = true;
        break;
      }
      if (at.column >= p - 6 && at.column <= p - 2) break;
      continue;
    }
    const std::string key = tk.console().readKey();
    if (key.empty()) continue;
    tk.pendingKey = key;
    if (key == "Y" || key == "y") {
      yes = true;
      break;
    }
    if (key == "N" || key == "n" || key == device::keys::kEnter) break;
    if (key == device::keys::kEsc) {
      tk.dialogExit = 7;
      break;
    }
  }
  tk.yesAnswer = yes ? 1 : 0;
  tk.messageLine3.clear();
  mouse.mouseHide();
  return tk.yesAnswer;
}

}  // namespace toolkit
