// What the fuzz targets share: a scratch folder for the readers that take a file name, a
// headless device, the outcomes a reader may end in, and the stop on a broken round trip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "device/device.h"
#include "device/program_exit.h"
#include "toolkit/error_report.h"

namespace gyro_fuzz {

// The folder this fuzzing process works in: made under the system's temporary folder at the
// first call and made the current folder, so that the programs' relative names ("QV3.ini",
// "QVSWAP.ACE", "T.DBF") land in it; removed when the process ends.
const std::string& scratchFolder();

// Writes `bytes` as the file `name` of the scratch folder (replacing it).
void writeScratch(const std::string& name, std::string_view bytes);
// The whole file `name` of the scratch folder, or "" when there is none.
std::string readScratch(const std::string& name);
// Removes the file `name` of the scratch folder, if it is there.
void removeScratch(const std::string& name);

// A headless device whose key script answers `enters` message boxes with Enter and then ends
// (a wait beyond them ends the run as a used-up script does).
std::unique_ptr<device::Device> headlessDevice(int enters = 4);

// The input as text.
inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Runs `read`, taking the ways a program answers a bad file (its error report's
// toolkit::ProgramError, a device::ProgramExit from a message box or a used-up script) as a
// normal end. Every other exception leaves the target, and libFuzzer reports it as a crash.
// True when `read` returned normally.
template <class Read>
bool readsCleanly(Read&& read) {
  try {
    read();
    return true;
  } catch (const toolkit::ProgramError&) {
    return false;
  } catch (const device::ProgramExit&) {
    return false;
  }
}

// Stops the run (libFuzzer keeps the input) when a round trip did not give back what it
// wrote: `what` says which value, `wrote` and `read` what it was and what came back.
[[noreturn]] void mismatch(const std::string& what, std::string_view wrote, std::string_view read);
inline void expectSame(const std::string& what, std::string_view wrote, std::string_view read) {
  if (wrote != read) mismatch(what, wrote, read);
}

}  // namespace gyro_fuzz
