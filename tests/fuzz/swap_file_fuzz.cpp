// The plot program's reader of the swap file "QVSWAP.ACE": any text read as the swap file,
// whole and a piece at a time on three threads (the same state, or the same error at the same
// place; each point read again from the file the same), and what it read shown as the first
// picture shows it (scaled, bar and readouts, legend, every point), in one of the four
// graphics modes.
#include <cstring>
#include <string>

#include "device/thread_pool.h"
#include "plot/plot_drawing.h"
#include "plot/plot_state.h"
#include "plot/rotation_loop.h"
#include "plot/startup.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int kModes[] = {2, 3, 9, 12};

// What a reading left, to compare: the head, the points bit for bit, or the error.
std::string outcome(const plot::PlotState& st, const toolkit::ProgramError* error) {
  if (error != nullptr) {
    return "error " + std::to_string(error->errorCode) + " at " + std::to_string(error->location) + ": " + error->detail;
  }
  std::string out = st.xName + "|" + st.yName + "|" + st.zName + "|" + st.groupName + "|" +
                    std::to_string(st.groupCount) + "|" + st.databaseName + "|" + std::to_string(st.recordCount) +
                    "|" + std::to_string(st.pointCount) + "|";
  for (const std::string& label : st.groupLabels) out += label + ";";
  for (std::size_t i = 1; i <= st.points.size(); ++i) {
    const plot::PlotPoint p = st.points.at(i);
    char bytes[sizeof p.x + sizeof p.y + sizeof p.z + sizeof p.group + sizeof p.recordNumber];
    char* at = bytes;
    for (const auto& [value, length] : {std::pair<const void*, std::size_t>{&p.x, sizeof p.x}, {&p.y, sizeof p.y},
                                        {&p.z, sizeof p.z}, {&p.group, sizeof p.group},
                                        {&p.recordNumber, sizeof p.recordNumber}}) {
      std::memcpy(at, value, length);
      at += length;
    }
    out.append(bytes, sizeof bytes);
  }
  return out;
}

template <class Read>
std::string outcomeOf(plot::PlotState& st, const Read& read) {
  try {
    read();
  } catch (const toolkit::ProgramError& error) {
    return outcome(st, &error);
  }
  return outcome(st, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(gyro_fuzz::textOf(data, size));
  {
    plot::PlotState whole, pieces;
    const std::string wholeRead = outcomeOf(whole, [&] { plot::readSwapFile(whole, text); });
    gyro_fuzz::writeScratch("QVSWAP.ACE", text);
    static device::ThreadPool pool(3);
    const std::string piecesRead =
        outcomeOf(pieces, [&] { plot::loadSwapFile(pieces, "QVSWAP.ACE", pool, 1 + size % 61); });
    gyro_fuzz::expectSame("the swap file read in pieces", wholeRead, piecesRead);
    // A point read again from the places the reading noted is the point read (the first
    // hundred and the last).
    if (!pieces.swapPlaces.places.empty()) {
      for (std::int32_t i = 1; i <= pieces.pointCount; ++i) {
        if (i > 100 && i < pieces.pointCount) i = pieces.pointCount;
        plot::PlotPoint again;
        const plot::SwapRecordRead read = plot::readSwapRecord(pieces, "QVSWAP.ACE", i, again);
        const plot::PlotPoint point = pieces.points.at(static_cast<std::size_t>(i));
        const bool same = read == plot::SwapRecordRead::Read &&
                          std::memcmp(&again.x, &point.x, sizeof point.x) == 0 &&
                          std::memcmp(&again.y, &point.y, sizeof point.y) == 0 &&
                          std::memcmp(&again.z, &point.z, sizeof point.z) == 0 && again.group == point.group &&
                          again.recordNumber == point.recordNumber;
        if (!same) gyro_fuzz::mismatch("point " + std::to_string(i) + " read again", "the point read", "another");
      }
    }
  }

  const auto dev = gyro_fuzz::headlessDevice();
  plot::PlotContext p(*dev);
  plot::setStartValues(p);
  if (!gyro_fuzz::readsCleanly([&] { plot::readSwapFile(p.st, text); })) return 0;
  gyro_fuzz::readsCleanly([&] {
    p.tk.screenMode = kModes[size % 4];
    plot::setModeConstants(p);
    p.console().setGraphicsMode(p.screenMode());
    plot::preparePlotDisplay(p);
    plot::drawPlot(p);
  });
  return 0;
}
