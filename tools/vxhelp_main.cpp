// vxhelp: the suite's help viewer, in the least form the two programs need. A text-mode
// viewer on the device layer, so it shows in the window of its parent's display or runs
// headless under the parent's key script:
//
//   vxhelp FILE /NN [/KTOPIC]
//
// FILE is the help file, looked for in the current folder and then beside this program. NN is
// the colour code background * 16 + foreground of the text (white on blue is 31). TOPIC is a
// topic key such as ##3DPLOT; without /K (or when the file has no such topic) the first topic
// is shown. Up/Down, PgUp/PgDn and Home/End scroll, Left/Right step to the previous and next
// topic, Esc ends.
//
// The help file's topics are read by tools/help_file.h.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "device/commands.h"
#include "device/console.h"
#include "device/device.h"
#include "device/files.h"
#include "device/keys.h"
#include "device/program_exit.h"
#include "device/screen.h"
#include "toolkit/text.h"
#include "tools/help_file.h"

namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr int kFirstTextRow = 2;
constexpr int kTextRows = kRows - 2;   // between the title bar and the key hint
constexpr double kIdleSeconds = 0.02;

struct Request {
  std::string file;
  int colourCode = 7;  // grey on black
  std::string topic;
};

// "FILE /NN /KTOPIC": the first word is the file; each option starts with "/".
Request parseArguments(const std::string& line) {
  Request request;
  std::size_t at = line.find_first_not_of(' ');
  if (at == std::string::npos) return request;
  std::size_t end = line.find_first_of(" /", at);
  request.file = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
  for (at = line.find('/', at + request.file.size()); at != std::string::npos;
       at = line.find('/', at + 1)) {
    const std::size_t stop = std::min(line.find(' ', at), line.size());
    const std::string option = line.substr(at + 1, stop - at - 1);
    if (!option.empty() && (option[0] == 'K' || option[0] == 'k')) {
      request.topic = option.substr(1);
    } else if (!option.empty() && std::all_of(option.begin(), option.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      // The code's low eight bits, taken digit by digit so that no number of digits overflows.
      int code = 0;
      for (char digit : option) code = (code * 10 + (digit - '0')) & 0xFF;
      request.colourCode = code;
    }
  }
  return request;
}

// The help file in the current folder, else beside this program; "" when neither has it.
std::string locateHelpFile(const std::string& name) {
  if (name.empty()) return {};
  if (device::files::fileExists(name)) return device::files::hostPath(name);
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::string beside = self.parent_path().string() + "/" + name;
    if (device::files::fileExists(beside)) return device::files::hostPath(beside);
  }
  return {};
}

class Viewer {
 public:
  Viewer(device::Device& dev, int colourCode) : dev_(dev), screen_(dev.screen()) {
    const int foreground = colourCode & 0x0F;
    const int background = (colourCode >> 4) & 0x0F;
    textAttr_ = static_cast<std::uint8_t>(colourCode);
    barAttr_ = static_cast<std::uint8_t>((foreground & 7) << 4 | background);
    dev_.console().setTextMode();
    screen_.cursorVisible = false;
  }

  // Shows the topics from `first` until Esc.
  void run(const std::vector<tools::HelpTopic>& topics, std::size_t first, const std::string& note) {
    std::size_t current = first;
    int top = 0;
    std::string heading = note;
    for (;;) {
      const tools::HelpTopic& topic = topics[current];
      const int count = static_cast<int>(topic.lines.size());
      const int lastTop = std::max(0, count - kTextRows);
      top = std::clamp(top, 0, lastTop);
      drawTopic(topic, top, heading);
      const std::string key = waitForKey();
      if (key == device::keys::kEsc) return;
      const int before = top;
      const std::size_t topicBefore = current;
      if (key == device::keys::kUp) --top;
      if (key == device::keys::kDown) ++top;
      if (key == device::keys::kPgUp) top -= kTextRows - 1;
      if (key == device::keys::kPgDn) top += kTextRows - 1;
      if (key == device::keys::kHome) top = 0;
      if (key == device::keys::kEnd) top = lastTop;
      if (key == device::keys::kRight && current + 1 < topics.size()) ++current;
      if (key == device::keys::kLeft && current > 0) --current;
      if (current != topicBefore) {
        top = 0;
        heading.clear();
      } else if (top != before) {
        heading.clear();
      }
    }
  }

  // The one screen shown when the help file cannot be found.
  void runMissing(const std::string& name) {
    clear();
    bar(1, " Help");
    bar(kRows, " Esc: end");
    centre(11, "The help file " + name + " cannot be found.");
    centre(13, "It belongs in the current folder or beside the programs.");
    centre(15, "Press Esc to return.");
    while (waitForKey() != device::keys::kEsc) {
    }
  }

 private:
  std::string waitForKey() {
    for (;;) {
      std::string key = dev_.console().readKey();
      if (!key.empty()) return key;
      dev_.sleep(kIdleSeconds);
    }
  }

  void put(int row, int column, const std::string& text, std::uint8_t attr) {
    for (std::size_t i = 0; i < text.size() && column + static_cast<int>(i) <= kColumns; ++i)
      screen_.cell(row, column + static_cast<int>(i)) = {static_cast<std::uint8_t>(text[i]), attr};
  }
  void clear() {
    for (int row = 1; row <= kRows; ++row) put(row, 1, std::string(kColumns, ' '), textAttr_);
    screen_.touch();
  }
  void bar(int row, std::string text) {
    text.resize(kColumns, ' ');
    put(row, 1, text, barAttr_);
  }
  void centre(int row, const std::string& text) {
    const int column = std::max(1, (kColumns - static_cast<int>(text.size())) / 2 + 1);
    put(row, column, text, textAttr_);
  }

  void drawTopic(const tools::HelpTopic& topic, int top, const std::string& heading) {
    clear();
    bar(1, " " + (heading.empty() ? topic.title : heading));
    const int count = static_cast<int>(topic.lines.size());
    for (int r = 0; r < kTextRows && top + r < count; ++r)
      put(kFirstTextRow + r, 2, topic.lines[static_cast<std::size_t>(top + r)], textAttr_);
    std::string where;
    if (count > 0) {
      where = "Lines " + std::to_string(top + 1) + "-" + std::to_string(std::min(count, top + kTextRows)) +
              " of " + std::to_string(count) + " ";
    }
    std::string hint = " \x18\x19 PgUp PgDn Home End: scroll  \x1B\x1A: topic  Esc: end";
    hint.resize(std::max(hint.size() + 1, static_cast<std::size_t>(kColumns) - where.size()), ' ');
    bar(kRows, hint + where);
    screen_.touch();
  }

  device::Device& dev_;
  device::Screen& screen_;
  std::uint8_t textAttr_ = 0x07;
  std::uint8_t barAttr_ = 0x70;
};

int view(device::Device& dev, const Request& request) {
  Viewer viewer(dev, request.colourCode);
  const std::string path = locateHelpFile(request.file);
  std::string text;
  std::vector<tools::HelpTopic> topics;
  if (!path.empty() && device::files::readWholeFile(path, text)) topics = tools::parseHelpFile(text);
  if (topics.empty()) {
    viewer.runMissing(request.file.empty() ? "(none named)" : request.file);
    return 0;
  }
  std::size_t first = 0;
  std::string note;
  if (!request.topic.empty()) {
    std::string wanted = toolkit::upperCase(request.topic);
    if (wanted.rfind("##", 0) != 0) wanted = "##" + wanted;
    const auto found = std::find_if(topics.begin(), topics.end(),
                                    [&](const tools::HelpTopic& t) { return toolkit::upperCase(t.key) == wanted; });
    if (found != topics.end()) {
      first = static_cast<std::size_t>(found - topics.begin());
    } else {
      note = "No topic " + request.topic + " in " + request.file + ": " + topics[0].title;
    }
  }
  viewer.run(topics, first, note);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Request request = parseArguments(device::programCommandLine(argc, argv));
  const std::unique_ptr<device::Device> dev = device::Device::forProgram("vxhelp");
  if (!dev) return 1;
  try {
    return view(*dev, request);
  } catch (const device::ProgramExit& exit) {
    return exit.status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vxhelp: %s\n", e.what());
    return 1;
  }
}
