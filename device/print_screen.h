// Printing a screen: the picture the monitor shows, scaled to the print size, sent to the
// system's print queue (`lp`, fed the picture as a PNG on its standard input, no shell) when
// there is one, else written to the first free numbered picture file PRINT001.PNG,
// PRINT002.PNG, ... in the current folder. Used by the screen-print service (printScreen) and
// by the print utility's "/PAGE" command.
//
// The environment variable QV3_PRINT_QUEUE, when set, names the print queue program in place
// of `lp` (a path, or a name looked up on PATH); set but empty, it means there is no queue,
// so every printout becomes a picture file. The test suites set it, so that no test can ever
// send a job to a real printer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "device/screen.h"

namespace device {

class Device;

// Print sizes as scale factors of the screen picture: the print utility's resolution option
// "/R" in dots per inch (R100 and below large = 3, R150 medium = 2, R300 small = 1).
inline constexpr int kDefaultPrintScale = 2;
int printScaleForResolution(int dotsPerInch);

// The screen as printed: width `scale` times the screen's, height three quarters of that (the
// 4:3 shape of the monitor, whatever the mode's pixel count), nearest pixel; dark on white,
// as a printed page of the screen was (printColour).
RgbImage printImage(const Screen& screen, int scale);

// A colour of the screen as the page shows it (0xRRGGBB): the screen's background (the
// colour most of the picture has) is the white paper; any other light colour has its
// lightness turned over, hue and strength kept, so white text prints black, yellow dark
// yellow and light grey dark grey; dark colours (red, dark blue, cyan) print as they are.
std::uint32_t printColour(std::uint32_t colour, std::uint32_t background);

// Where a print went, in the two lines of the print utility's message box and as one line
// for standard output.
struct PrintOutcome {
  bool printed = false;
  std::string line1, line2;
  std::string text() const { return line2.empty() ? line1 : line1 + " " + line2; }
};

// Prints the screen: to the print queue when there is one (line 2 then gives what the queue
// said of its job), else to the next numbered picture file. Not printed when neither took it.
PrintOutcome printScreenPicture(const Screen& screen, int scale);

// The PC's screen-print service: the device's screen at the default print size, printed as
// printScreenPicture prints it; says where on standard output and returns it.
PrintOutcome printScreen(Device& device);

// The longest line of the message boxes that say where a print or a capture went.
inline constexpr std::size_t kMessageLineWidth = 60;
// A path cut to at most `width` characters for a message line: its end, after "...".
std::string pathForMessage(const std::string& path, std::size_t width);

inline constexpr const char* kPrintQueueVariable = "QV3_PRINT_QUEUE";

// The print queue program to run: QV3_PRINT_QUEUE when set ("" for none), else `lp` when it
// is on PATH, else "".
std::string printQueueProgram();

// The first of PRINT001.PNG ... PRINT999.PNG that does not exist in the current folder, or ""
// when all do.
std::string nextPrintFileName();

}  // namespace device
