// The key-script reader (QV3_KEYS), and the script played as a program plays it: key reads
// and mouse polls in turn, through the mouse driver, in a text or a graphics mode. Snaps and
// text dumps are left out, since they would write files the script names.
#include <algorithm>

#include "device/backend.h"
#include "device/console.h"
#include "device/device.h"
#include "device/key_script.h"
#include "device/mouse.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Enough steps for every item of a short script; an idle count may ask for far more.
constexpr int kMostSteps = 4000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<device::ScriptItem> items;
  try {
    items = device::parseKeyScript(gyro_fuzz::textOf(data, size));
  } catch (const device::ScriptError&) {
    return 0;
  }
  std::erase_if(items, [](const device::ScriptItem& item) {
    return item.kind == device::ScriptItem::Kind::Snap || item.kind == device::ScriptItem::Kind::Text;
  });
  device::Device dev(device::createHeadlessBackend(), std::move(items), size % 3 != 0);
  gyro_fuzz::readsCleanly([&] {
    if (size % 2 == 0) dev.console().setGraphicsMode(12);
    dev.mouse().mouseReset();
    // Up to the script's end: a read past it would end the run, saying so on standard error.
    for (int step = 0; step < kMostSteps; ++step) {
      if (dev.scriptPosition() >= dev.script().size() && dev.scriptIdleLeft() == 0) break;
      static_cast<void>(dev.console().readKey());
      device::MouseState at;
      static_cast<void>(dev.mouse().detectClick(at));
      static_cast<void>(dev.mouse().mousePoll());
    }
  });
  return 0;
}
