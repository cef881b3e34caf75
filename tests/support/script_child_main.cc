// A child program for the key-script tests: with a device made from the environment, as the
// suite's programs make theirs, it reads two keys and appends their names to the file named
// by QV3_RECORD, one line.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "device/device.h"
#include "device/keys.h"
#include "device/program_exit.h"

int main() {
  try {
    auto device = device::Device::fromEnvironment();
    std::string line;
    for (int taken = 0; taken < 2;) {
      const std::string key = device->console().readKey();
      if (key.empty()) continue;
      line += device::keys::keyName(key) + " ";
      ++taken;
    }
    if (const char* record = std::getenv("QV3_RECORD")) {
      if (std::FILE* out = std::fopen(record, "ab")) {
        std::fprintf(out, "%s\n", line.c_str());
        std::fclose(out);
      }
    }
    return 0;
  } catch (const device::ProgramExit& exit) {
    return exit.status;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
