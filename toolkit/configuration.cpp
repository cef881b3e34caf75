// "QV3.ini", line by line:
//   1      the data folder, put directly in front of file names
//   2      the screen mode (2 CGA, 3 Hercules, 9 EGA, 12 VGA)
//   3-10   the colour scheme: foreground and background of screen, window, hot key, highlight
//   11-12  numbers not used
//   13     the printer setting, such as "LPT1:"
//   14     the printer line: the kind after its first ":", the port after its first ","
#include "toolkit/configuration.h"

#include <optional>
#include <string>

#include "toolkit/items.h"
#include "toolkit/numbers.h"

namespace toolkit {

bool readConfiguration(ToolkitState& tk, std::string_view text) {
  ItemReader reader{std::string(text)};
  std::optional<std::string> folder = reader.readText();
  if (!folder) return false;
  double numbers[11] = {};
  for (double& value : numbers) {   // lines 2 to 12
    std::optional<double> item = reader.readNumber();
    if (!item) return false;
    value = *item;
  }
  std::optional<std::string> printer = reader.readText();
  if (!printer) return false;
  std::optional<std::string> line14 = reader.readLine();
  if (!line14) return false;

  tk.dataFolder = *folder;
  tk.configuredScreenMode = numbers[0];
  tk.colours.screen = {numbers[1], numbers[2]};
  tk.colours.window = {numbers[3], numbers[4]};
  tk.colours.hotKey = {numbers[5], numbers[6]};
  tk.colours.highlight = {numbers[7], numbers[8]};
  tk.printerSetting = *printer;
  const std::string_view printerLine = *line14;
  const std::size_t colon = printerLine.find(':');
  tk.printerKind = colon == std::string_view::npos ? 0 : numericValue(printerLine.substr(colon + 1));
  const std::size_t comma = printerLine.find(',');
  tk.printerPort = comma == std::string_view::npos ? 1 : numericValue(printerLine.substr(comma + 1));
  return true;
}

}  // namespace toolkit
