// A saved plot written and read back: a plot state of any title, names, angles, step,
// options and colours saved as the options menu saves it, then read by the plot program
// (title, grouping name, view, options, colours) and by the front program (the head: tag,
// database and field names), each value as it was written (texts with line ends and Ctrl+Z
// as blanks; names but for the blanks around them).
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstring>

#include "front/front_state.h"
#include "front/saved_plot_chooser.h"
#include "device/files.h"
#include "plot/plot_state.h"
#include "plot/saved_plot.h"
#include "plot/startup.h"
#include "tests/fuzz/fuzz_support.h"
#include "toolkit/items.h"
#include "toolkit/text.h"

namespace {

std::string trimmed(std::string_view text) { return std::string(toolkit::trimBoth(text)); }
std::string written(std::string_view text) { return trimmed(toolkit::itemText(text)); }

// A finite single of any bit pattern (the view's angles and step never become infinite).
float finiteSingle(FuzzedDataProvider& in) {
  const std::uint32_t bits = in.ConsumeIntegral<std::uint32_t>();
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return std::isfinite(value) ? value : 0.0f;
}

std::string bitsOf(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return std::to_string(bits) + " (" + std::to_string(value) + ")";
}

// The same single read back (0 and -0 are one angle).
void expectSameSingle(const std::string& what, float wrote, float read) {
  if (!(wrote == read)) gyro_fuzz::mismatch(what, bitsOf(wrote), bitsOf(read));
}

// The programs' integers are 16-bit.
int integer(FuzzedDataProvider& in) { return in.ConsumeIntegralInRange(-32768, 32767); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const auto dev = gyro_fuzz::headlessDevice();
  plot::PlotContext p(*dev);
  plot::setStartValues(p);
  plot::PlotState& st = p.st;
  st.plotTitle = in.ConsumeRandomLengthString(60);
  st.databaseName = in.ConsumeRandomLengthString(40);
  st.xName = in.ConsumeRandomLengthString(12);
  st.yName = in.ConsumeRandomLengthString(12);
  st.zName = in.ConsumeRandomLengthString(12);
  st.groupName = in.ConsumeRandomLengthString(12);
  st.view.yaw = finiteSingle(in);
  st.view.roll = finiteSingle(in);
  st.view.pitch = finiteSingle(in);
  st.view.angleStep = finiteSingle(in);
  int* const options[] = {&st.showRaysFromOrigin, &st.showAxes,        &st.showBox,          &st.pointsAsDots,
                          &st.pointsAsCircles,    &st.pointsAsPatterns, &st.showRaysWithinBox};
  for (int* option : options) *option = integer(in);
  int* const colours[] = {&st.vgaAxesColour,   &st.vgaScreenColour,  &st.vgaGraphColour,
                          &st.egaGraphColour,  &st.egaScreenColour,  &st.egaAxesColour};
  for (int* colour : colours) *colour = integer(in);
  gyro_fuzz::writeScratch("R.GRF", plot::grfFileText(p));

  plot::PlotContext back(*dev);
  plot::setStartValues(back);
  try {
    plot::loadGrfFile(back, "R.GRF");
  } catch (const toolkit::ProgramError& error) {
    gyro_fuzz::mismatch("the saved plot", "a plot file", "error " + std::to_string(error.errorCode) + ": " + error.detail);
  }
  const plot::PlotState& b = back.st;
  gyro_fuzz::expectSame("the title", toolkit::itemText(st.plotTitle), b.plotTitle);
  gyro_fuzz::expectSame("the grouping name", written(st.groupName), trimmed(b.groupName));
  expectSameSingle("yaw", st.view.yaw, b.savedYaw);
  expectSameSingle("roll", st.view.roll, b.savedRoll);
  expectSameSingle("pitch", st.view.pitch, b.savedPitch);
  expectSameSingle("the angle step", st.view.angleStep, b.savedAngleStep);
  const int* const readOptions[] = {&b.showRaysFromOrigin, &b.showAxes,        &b.showBox,          &b.pointsAsDots,
                                    &b.pointsAsCircles,    &b.pointsAsPatterns, &b.showRaysWithinBox};
  // An option is on or off: any value but 0 reads as on.
  for (std::size_t k = 0; k < 7; ++k)
    gyro_fuzz::expectSame("option " + std::string(1, static_cast<char>('A' + k)), *options[k] != 0 ? "1" : "0",
                          std::to_string(*readOptions[k]));
  gyro_fuzz::expectSame("the auto-rotation code", "0", std::to_string(b.autoRotationCode));
  for (std::size_t k = 0; k < 6; ++k)
    gyro_fuzz::expectSame("colour " + std::to_string(k + 1), std::to_string(*colours[k]),
                          std::to_string(b.savedColours[k]));

  front::FrontContext f(*dev);
  std::vector<std::string> lines;
  if (!device::files::readTextLines("R.GRF", lines) || !front::takeSavedPlotLines(f, lines))
    gyro_fuzz::mismatch("the saved plot's head", "its lines", "too few");
  gyro_fuzz::expectSame("the module tag", "GYRO", f.st.plotFileTag);
  gyro_fuzz::expectSame("the head's database", written(st.databaseName), trimmed(f.st.savedDatabase));
  gyro_fuzz::expectSame("the head's X name", written(st.xName), trimmed(f.st.savedXName));
  gyro_fuzz::expectSame("the head's Y name", written(st.yName), trimmed(f.st.savedYName));
  gyro_fuzz::expectSame("the head's Z name", written(st.zName), trimmed(f.st.savedZName));
  gyro_fuzz::expectSame("the head's grouping name", written(st.groupName), trimmed(f.st.savedGroupName));
  return 0;
}
