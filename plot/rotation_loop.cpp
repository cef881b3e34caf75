// The rotation loop. While an auto-rotation runs, the command wait returns with no key when
// nothing is waiting and the device says a step is due, the command step turns the view by
// one angleStep, and the loop redraws. Headless (and under a key script) every empty key read
// is a step, so the plot turns as fast as it can be drawn; in a window the steps keep the
// device's spin pace (device/spin_pace.h), whatever the display and the number of points.
#include "plot/rotation_loop.h"

#include "plot/button_bars.h"
#include "plot/colours.h"
#include "plot/explore.h"
#include "plot/plot_drawing.h"
#include "plot/printing.h"
#include "plot/view_transform.h"

namespace plot {

void preparePlotDisplay(PlotContext& p) {
  PlotState& st = p.st;
  setPlotViewport(p);

  if (p.screenMode() == 12) {
    st.egaAxesColour = 1;
    st.egaGraphColour = 2;
  } else {
    st.egaAxesColour = 11;
    st.egaGraphColour = 15;
    st.egaScreenColour = 1;
  }
  st.colourSelector = 6;
  changeColours(p, 6);
  applySavedColours(p);

  st.view.plotSize = kStartPlotSize;
  scalePoints(st);

  st.view.stepBase = kStepBase;
  if (st.grfLoaded == 0) {
    st.view.pitch = kHomePitch;
    st.view.roll = kHomeRoll;
    st.view.yaw = kHomeYaw;
    st.view.angleStep = 5.0f * st.view.stepBase;
  } else {
    st.view.pitch = st.savedPitch;
    st.view.roll = st.savedRoll;
    st.view.yaw = st.savedYaw;
    st.view.angleStep = st.savedAngleStep;
  }

  buildMainBar(p);
  drawBarAndReadouts(p);
  st.firstPass = 0;
}

void turnOneStep(PlotView& v, const AutoRotation& a) {
  if (a.pitchUp) v.pitch += v.angleStep;
  else if (a.pitchDown) v.pitch -= v.angleStep;
  else if (a.rollDown) v.roll -= v.angleStep;
  else if (a.rollUp) v.roll += v.angleStep;
  else if (a.yawUp) v.yaw += v.angleStep;
  else if (a.yawDown) v.yaw -= v.angleStep;
}

void runPlotLoop(PlotContext& p) {
  PlotState& st = p.st;
  preparePlotDisplay(p);
  for (;;) {
    if (st.firstPass == 0) {
      st.firstPass = 1;   // the first picture is drawn without waiting for a command
    } else {
      handlePlotCommand(p);
      if (st.redrawNeeded == 1) {
        st.redrawNeeded = 0;
      } else if (st.exitRequested == 1) {
        return;
      }
    }
    drawPlot(p);
    if (printAfterFirstDraw(p)) return;   // "/P": one picture, one print, the end
  }
}

}  // namespace plot
