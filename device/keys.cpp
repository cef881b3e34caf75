// Key names of the key script and of test output. The codes are those of the PC BIOS keyboard
// service (INT 16h, function 0): a character, or 0 followed by the key's scan code.
#include "device/keys.h"

#include "device/files.h"

#include <string>
#include <cstdio>
#include <vector>

namespace device::keys {
namespace {

// Translates between key names and the key strings programs receive, through one table shared by
// both directions. keyFromName searches it by name, ignoring case; keyName searches it by key and
// composes a text for keys not listed.
struct NamedKey {
  const char* name;
  std::string key;
};

const std::vector<NamedKey>& namedKeys() {
  // Built once, on the first call, and then shared by reference.
  static const std::vector<NamedKey> table = [] {
    std::vector<NamedKey> t = {
        {"Enter", kEnter},         {"Esc", kEsc},           {"Space", kSpace},
        {"Tab", kTab},             {"Backspace", kBackspace}, {"Up", kUp},
        {"Down", kDown},           {"Left", kLeft},         {"Right", kRight},
        {"Home", kHome},           {"End", kEnd},           {"PgUp", kPgUp},
        {"PgDn", kPgDn},           {"Ins", kIns},           {"Del", kDel},
        {"Ctrl+Up", kCtrlUp},      {"Ctrl+Down", kCtrlDown}, {"Ctrl+Left", kCtrlLeft},
        {"Ctrl+Right", kCtrlRight}, {"Ctrl+PgUp", kCtrlPgUp}, {"Ctrl+PgDn", kCtrlPgDn},
    };
    static const char* const fNames[] = {"F1", "F2", "F3", "F4", "F5",
                                         "F6", "F7", "F8", "F9", "F10"};
    // Names count from 0 and keys from 1: F1 gets scan code 59, F10 gets 68.
    for (int n = 1; n <= 10; ++n) t.push_back({fNames[n - 1], function(n)});
    return t;
  }();
  return table;
}

}  // namespace

std::string keyFromName(std::string_view name) {
  for (const NamedKey& k : namedKeys()) {
    if (files::sameIgnoringCase(name, k.name)) return k.key;
  }
  // Empty can mean unknown because no listed key is empty; the script reader then tries its other
  // items.
  return "";
}

std::string keyName(std::string_view key) {
  if (key.empty()) return "(no key)";
  for (const NamedKey& k : namedKeys()) {
    if (key == k.key) return k.name;
  }
  char buffer[32];
  if (key.size() == 2 && key[0] == '\0') {
    // The unsigned cast keeps codes above 127 positive, as in "scan 133".
    std::snprintf(buffer, sizeof buffer, "scan %d", static_cast<unsigned char>(key[1]));
    return buffer;
  }
  if (key.size() == 1) {
    const auto c = static_cast<unsigned char>(key[0]);
    // Space never gets here, as the table names it.
    if (c >= 32 && c < 127) return std::string("'") + key[0] + "'";
    std::snprintf(buffer, sizeof buffer, "char %d", c);
    return buffer;
  }
  return "\"" + std::string(key) + "\"";
}

}  // namespace device::keys
