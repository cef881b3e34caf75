// The turntable movie: frames drawn as the auto-rotation draws them, encoded as a GIF.
#include "plot/turntable.h"

#include <algorithm>
#include <cmath>

#include "device/files.h"
#include "device/gif.h"
#include "device/keys.h"
#include "device/png.h"
#include "device/screen.h"
#include "device/spin_pace.h"
#include "plot/button_bars.h"
#include "plot/export.h"
#include "plot/plot_drawing.h"
#include "plot/printing.h"
#include "plot/rotation_loop.h"
#include "plot/view_transform.h"
#include "toolkit/frames.h"
#include "toolkit/message_box.h"

namespace plot {

namespace {

// Below this step (in radians, a quarter of a degree) a turn would take thousands of frames.
constexpr float kSmallestStep = 0.25f / kRadiansToDegrees;
constexpr double kWholeTurn = 2.0 * 3.14159265358979323846;

}  // namespace

// The sign of the step is dropped, so both directions give the same count. The negated test also
// turns a NaN step into 0, which callers take as "no turntable". The count is rounded to the
// nearest whole frame: 2 degrees gives 180 frames and closes exactly, while 7 degrees gives 51
// (360 / 7 = 51.4), so the last frame stands at 350 degrees and the loop back to the first jumps
// 10 instead of 7. A step beyond two whole turns would round to 0, hence the minimum of 1.
int turntableFrameCount(float angleStep) {
  const double step = std::fabs(static_cast<double>(angleStep));
  if (!(step >= kSmallestStep)) return 0;
  return std::max(1, static_cast<int>(std::lround(kWholeTurn / step)));
}

AutoRotation turntableTurn(const PlotState& st) {
  if (st.lastAutoRotation.any()) return st.lastAutoRotation;
  AutoRotation yaw;
  yaw.yawUp = 1;
  return yaw;
}

double turntablePace() { return device::spinStepsPerSecond(); }

// Frame 0 is the starting view unturned; each later frame turns one step first, so n frames take n
// - 1 turns. Stopping through `afterFrame` still finishes the movie, and the result is then that
// of a shorter one. Only the three angles are put back at the end, and the plot is not redrawn
// here.
bool recordTurn(PlotContext& p, int frames, const std::function<bool(int recorded)>& afterFrame,
                TurntableMovie& movie, std::string* error) {
  PlotView& view = p.st.view;
  const PlotView start = view;
  const AutoRotation turn = turntableTurn(p.st);
  const double pace = turntablePace();

  prepareViewForPicture(p);
  device::IndexedImage picture = device::monitorShape(device::indexedImageOfScreen(p.dev.screen()), 1);
  // Size and palette are fixed by the first picture; later frames hand over only their pixels, so
  // they must keep both.
  device::GifMovieWriter writer(picture.width, picture.height, picture.palette);
  movie = TurntableMovie{};
  movie.width = picture.width;
  movie.height = picture.height;
  bool encoded = true;
  for (int k = 0; k < frames && encoded; ++k) {
    if (k > 0) {
      turnOneStep(view, turn);
      drawPlot(p);
      drawTitleLine(p);   // row 1 shows the progress between frames
      picture = device::monitorShape(device::indexedImageOfScreen(p.dev.screen()), 1);
    }
    encoded = writer.addFrame(picture.pixels.data(), device::gifFrameDelay(k, pace));
    if (encoded) movie.frames = k + 1;
    // The frame is counted before the callback runs, so a stop at frame 12 leaves 12 frames in the
    // movie.
    if (encoded && afterFrame && !afterFrame(k + 1)) break;
  }
  view.pitch = start.pitch;
  view.roll = start.roll;
  view.yaw = start.yaw;
  return writer.finish(movie.bytes, error);
}

void recordTurntable(PlotContext& p) {
  const int frames = turntableFrameCount(p.st.view.angleStep);
  if (frames == 0) {
    announce(p, "The step is too small for a turntable:", "press > for a larger step first");
    return;
  }
  const std::string name = askPictureName(p, "Enter GIF movie file name (.gif):", ".gif");
  if (name.empty()) {
    drawBarAndReadouts(p);
    return;
  }
  device::Console& con = p.console();
  auto progress = [&](int recorded) {
    toolkit::writeAt(p.tk, 1, 1, std::string(79, ' '));
    toolkit::writeAt(p.tk, 1, 1, "Frame " + std::to_string(recorded) + " of " + std::to_string(frames));
    // The last frame returns before the key is read, so Esc counts only while frames remain.
    if (recorded >= frames) return true;
    return con.readKey() != device::keys::kEsc;   // Esc stops, keeping what was recorded
  };
  TurntableMovie movie;
  std::string error;
  bool written = recordTurn(p, frames, progress, movie, &error);
  // The file is written only once the movie is finished; either step leaves its reason in the same
  // `error`.
  if (written) written = device::files::writeFileAtomically(name, movie.bytes, &error);
  if (!written) {
    announce(p, "GIF file named " + name + " not saved:", error);
    return;
  }
  const std::string size = std::to_string(movie.width) + " x " + std::to_string(movie.height) + " pixels";
  const std::string count = movie.frames == frames
                                ? std::to_string(frames) + " frames"
                                : std::to_string(movie.frames) + " of " + std::to_string(frames) + " frames";
  announce(p, "GIF file named " + name + " saved.", count + ", " + size);
}

}  // namespace plot
