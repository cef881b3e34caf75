// A plot screen for tests: a headless device with a script, a fresh PlotContext in a chosen
// graphics mode at the home view, points added in model coordinates, and pixels read back
// in viewport coordinates.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "device/device.h"
#include "device/screen.h"
#include "plot/plot_drawing.h"
#include "plot/plot_state.h"
#include "plot/startup.h"
#include "plot/view_transform.h"
#include "tests/plot/screen_point_printer.h"

namespace plot_test {

// Lines joined with CR LF after each, as the suite's text files are written.
inline std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A swap-file head with `count` group labels L0, L1, ... and no data records.
inline std::vector<std::string> swapHeadWithLabels(int count) {
  std::vector<std::string> lines = {"A", "B", "C", "G", " " + std::to_string(count) + " "};
  for (int k = 0; k < count; ++k) lines.push_back("L" + std::to_string(k));
  lines.insert(lines.end(), {"IRIS.DBF", " 0 "});
  return lines;
}

class PlotScreen {
 public:
  explicit PlotScreen(int mode = 12, std::string_view script = "")
      : PlotScreen(mode, device::Device::headless(script)) {}
  // The same on a device of the test's own (a live backend, say).
  PlotScreen(int mode, std::unique_ptr<device::Device> device)
      : dev(std::move(device)), p(std::make_unique<plot::PlotContext>(*dev)) {
    plot::setStartValues(*p);
    p->tk.screenMode = mode;
    plot::setModeConstants(*p);
    p->console().setGraphicsMode(mode);
    plot::setPlotViewport(*p);
    // The colours the display starts with in VGA: axes attribute 1, graph shift 11.
    p->st.egaAxesColour = mode == 12 ? 1 : 11;
    p->st.vgaGraphColour = mode == 12 ? 11 : 15;
    p->st.points.clear();
  }

  plot::PlotState& st() { return p->st; }
  device::Screen& screen() { return dev->screen(); }

  // A point in model coordinates (already scaled).
  void addPoint(float x, float y, double z, float group = 1) {
    plot::PlotPoint pt;
    pt.x = x;
    pt.y = y;
    pt.z = z;
    pt.group = group;
    p->st.points.append(pt);
    p->st.pointCount = static_cast<std::int32_t>(p->st.points.size());
  }

  void setGroups(int count) {
    p->st.groupCount = count;
    p->st.groupLabels.assign(static_cast<std::size_t>(count) + 1, "");
    for (int k = 1; k <= count; ++k) p->st.groupLabels[static_cast<std::size_t>(k)] = "G" + std::to_string(k);
  }

  // Where a model point lands, in viewport pixels, at the current view.
  plot::ScreenPoint at(float x, float y, float z) {
    return plot::toScreen(plot::makeProjection(p->st.view), x, y, z);
  }
  // The attribute of a viewport pixel (the viewport starts at screen row 20).
  int pixel(int x, int y) const { return dev->screen().pixel(x, y + 20); }
  int pixel(plot::ScreenPoint s, int dx = 0, int dy = 0) const { return pixel(s.x + dx, s.y + dy); }

  std::unique_ptr<device::Device> dev;
  std::unique_ptr<plot::PlotContext> p;
};

}  // namespace plot_test
