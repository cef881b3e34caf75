// A screen handed to a child program (the print utility works on the screen its parent left):
// written to the file named by QV3_SCREEN before the child starts, read back by the child.
#pragma once

#include <string>

#include "device/screen.h"

namespace device {

inline constexpr const char* kScreenFileVariable = "QV3_SCREEN";

bool writeScreenFile(const Screen& screen, const std::string& path);
bool readScreenFile(const std::string& path, Screen& screen);

}  // namespace device
