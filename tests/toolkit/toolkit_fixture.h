// A fresh headless device with a key script and the toolkit state of one program run.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "device/device.h"
#include "tests/support/screen_reader.h"
#include "toolkit/frames.h"
#include "toolkit/toolkit_state.h"

namespace toolkit_test {

struct Session {
  explicit Session(std::string_view script, toolkit::Program program = toolkit::Program::Front)
      : dev(device::Device::headless(script)), tk(*dev, program) {
    toolkit::resetTextScreen(tk);
  }
  const device::Screen& screen() const { return dev->screen(); }
  std::string row(int r) const { return testsupport::rowText(dev->screen(), r); }
  std::string span(int r, int first, int last) const { return testsupport::rowSpan(dev->screen(), r, first, last); }
  int ch(int r, int c) const { return testsupport::charAt(dev->screen(), r, c); }
  std::string colours(int r, int first, int last) const {
    return testsupport::coloursOf(dev->screen(), r, first, last);
  }
  std::string dump() const { return testsupport::screenDump(dev->screen()); }

  std::unique_ptr<device::Device> dev;
  toolkit::ToolkitState tk;
};

// `count` copies of one colour pair, as coloursOf() writes them.
inline std::string repeatColours(const std::string& pair, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += (i ? " " : "") + pair;
  return out;
}

inline std::string chars(int count, int code) { return std::string(static_cast<std::size_t>(count), static_cast<char>(code)); }

}  // namespace toolkit_test
