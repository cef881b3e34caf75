// A plot ready to be shared, for the export and turntable tests: a headless device with a
// key script, the plot program's reading of a small swap file, and its first picture, as the
// rotation loop draws it; a temporary current folder for the files written.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "device/device.h"
#include "device/png.h"
#include "device/screen.h"
#include "plot/button_bars.h"
#include "plot/export.h"
#include "plot/plot_drawing.h"
#include "plot/plot_state.h"
#include "plot/rotation_loop.h"
#include "plot/startup.h"
#include "tests/plot/plot_fixture.h"
#include "tests/support/screen_reader.h"
#include "tests/support/temp_folder.h"

namespace plot_test {

// Nine records in three groups, spread over the cube.
inline std::string sharingSwapText() {
  return crlf({"LENGTH", "WIDTH", "HEIGHT", "KIND", " 3 ", "ASH", "ELM", "OAK", "TREES.DBF", " 9 ",
               " 1 , 2 , 3 , 1 , 1 ", " 4 , 1 , 2 , 1 , 2 ", " 2 , 5 , 1 , 1 , 3 ",
               " 6 , 3 , 5 , 2 , 4 ", " 5 , 6 , 4 , 2 , 5 ", " 3 , 4 , 6 , 2 , 6 ",
               " 7 , 7 , 7 , 3 , 7 ", " 8 , 2 , 6 , 3 , 8 ", " 9 , 9 , 1 , 3 , 9 "});
}

class SharingScreen {
 public:
  explicit SharingScreen(int mode = 12, std::string_view script = "", const std::string& swap = sharingSwapText())
      : dev(device::Device::headless(script)), p(std::make_unique<plot::PlotContext>(*dev)) {
    plot::setStartValues(*p);
    plot::readSwapFile(p->st, swap);
    p->st.plotTitle = p->st.xName + " by " + p->st.yName + " by " + p->st.zName;
    p->tk.screenMode = mode;
    plot::setModeConstants(*p);
    p->console().setGraphicsMode(mode);
    plot::preparePlotDisplay(*p);
    plot::drawPlot(*p);
  }

  plot::PlotState& st() { return p->st; }
  device::Screen& screen() { return dev->screen(); }
  std::string row(int r) const { return testsupport::rowText(dev->screen(), r); }

  // The picture a file is made of, as the monitor shows it at 1x (prepared afresh).
  device::IndexedImage picture() {
    plot::prepareViewForPicture(*p);
    return device::monitorShape(device::indexedImageOfScreen(dev->screen()), 1);
  }

  gyro_test::TempFolder folder;
  std::unique_ptr<device::Device> dev;
  std::unique_ptr<plot::PlotContext> p;
};

}  // namespace plot_test
