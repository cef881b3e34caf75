// The plot the benchmarks turn: `count` points of a fixed linear congruential sequence (data
// values 0 .. 1000, ten groups), shown as circles with axes and box on the VGA screen (mode
// 12), as the plot display has it once started, on a device of the benchmark's choosing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "device/device.h"
#include "plot/button_bars.h"
#include "plot/plot_drawing.h"
#include "plot/plot_state.h"
#include "plot/startup.h"
#include "plot/view_transform.h"

namespace bench {

// A fixed linear congruential sequence: data values in 0 .. 1000.
struct Sequence {
  std::uint32_t state = 12345;
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>((state >> 8) % 100000) / 100.0f;
  }
};

struct PlotScene {
  PlotScene(int count, std::unique_ptr<device::Device> device)
      : dev(std::move(device)), p(std::make_unique<plot::PlotContext>(*dev)) {
    plot::setStartValues(*p);
    p->tk.screenMode = 12;
    plot::setModeConstants(*p);
    p->console().setGraphicsMode(12);
    plot::setPlotViewport(*p);
    plot::PlotState& st = p->st;
    st.showBox = 1;
    st.egaAxesColour = 1;
    st.vgaGraphColour = 11;
    st.groupCount = 10;
    st.groupLabels.assign(11, "LABEL");
    Sequence seq;
    st.points.clear();
    st.points.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
      plot::PlotPoint pt;
      pt.x = seq.next();
      pt.y = seq.next();
      pt.z = seq.next();
      pt.group = static_cast<float>(i % 10 + 1);
      pt.recordNumber = i;
      st.points.append(pt);
    }
    st.pointCount = count;
    plot::scalePoints(st);
    plot::buildMainBar(*p);
    plot::drawBarAndReadouts(*p);
  }
  // On a headless device running `script`.
  explicit PlotScene(int count, std::string_view script = "")
      : PlotScene(count, device::Device::headless(script)) {}

  std::unique_ptr<device::Device> dev;
  std::unique_ptr<plot::PlotContext> p;
};

}  // namespace bench
