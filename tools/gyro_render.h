// gyro-render: a view of a table as a PNG, an SVG or a turntable GIF, from the command line,
// with no menus and no window. It runs the two programs' own code: the front program's
// extraction (header, records, ".mv" codes, the swap file written a piece at a time into a
// temporary folder of its own) and the plot program's reading of that file and its drawing,
// so its picture of a view is the plot program's picture of it, pixel for pixel, and neither
// the table nor the swap file is ever held whole.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plot/plot_state.h"

namespace gyro_render {

inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;        // an unreadable table or plot, a field that does not fit, ...
inline constexpr int kBadArgument = 2;   // the command line itself is wrong

enum class OutputKind { Png, Svg, Gif };

struct Options {
  bool help = false;
  std::string output;                 // -o: the picture; its extension gives the kind
  OutputKind kind = OutputKind::Png;
  std::string plotFile;               // a saved plot (.GRF) naming its table and fields
  std::string table;                  // or a table and its fields
  std::vector<std::string> fields;    // X, Y, Z and an optional grouping field: numbers or names
  int mode = 12;                      // 2, 3, 9 or 12
  int scale = 1;                      // PNG only
  std::optional<double> stepDegrees;
  std::optional<int> frames;
  std::optional<std::string> axis;    // "pitch", "roll" or "yaw"
  std::optional<std::string> title;   // UTF-8
  std::optional<std::string> display; // the "/D:" digits
  double pitchDegrees = 0, rollDegrees = 0, yawDegrees = 0;
};

// The --help text.
std::string usageText();

// The command line (without the program's name) into `options`; false with one line saying
// what is wrong.
bool parseArguments(const std::vector<std::string>& arguments, Options& options, std::string& error);

// Everything before the picture: the table read and the swap file written (in a temporary
// folder, removed before this returns), then the plot in `p` read from it and set up as the plot program sets up its first picture, with
// the command line's title, options and view. kDone, or a failure with one line in `error`.
int preparePlot(const Options& options, plot::PlotContext& p, std::string& error);

// Makes the picture; kDone, or kFailed / kBadArgument with one line in `error`. Nothing is
// written unless the whole picture is (a temporary file renamed into place).
int render(const Options& options, std::string& error);

// What main() runs: the help, or the picture; errors as "gyro-render: ..." on standard error.
int runGyroRender(int argc, char** argv);

}  // namespace gyro_render
