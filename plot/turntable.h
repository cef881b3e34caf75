// The turntable: one whole turn of the view recorded as an animated GIF that loops, the "T"
// command of the plot screen. It turns at the current step about the axis of the last
// auto-rotation (yaw when none ran), one step a frame, each frame the picture as drawn with
// the title line, shown for one tick of the spin pace; the view is put back afterwards.
#pragma once

#include <functional>
#include <string>

#include "plot/plot_state.h"

namespace plot {

// The frames of one whole turn at `angleStep` radians: 360 degrees over the step, rounded;
// 0 when the step is under a quarter of a degree (too small for a turn worth recording).
int turntableFrameCount(float angleStep);

// The turn a turntable follows: the last auto-rotation that ran, or yaw up when none did.
AutoRotation turntableTurn(const PlotState& st);

// Frames a second: the spin pace of the auto-rotation (QV3_SPIN_RATE, 18.2 by default).
double turntablePace();

struct TurntableMovie {
  std::string bytes;     // the GIF file
  int frames = 0;        // frames recorded
  int width = 0, height = 0;
};

// Records up to `frames` frames, starting from the view as it stands: frame 1 is that view,
// each next one turned one step further. After each frame `afterFrame(recorded)` is called;
// when it returns false the recording stops there, keeping what it has. The view is put back
// where it started. False, with the reason, when the movie cannot be encoded.
bool recordTurn(PlotContext& p, int frames, const std::function<bool(int recorded)>& afterFrame,
                TurntableMovie& movie, std::string* error = nullptr);

// The "T" command: the file name, the recording with its progress on the bar row ("Frame 12
// of 72"; Esc stops), the file, and a message saying what was written.
void recordTurntable(PlotContext& p);

}  // namespace plot
