#include "plot/printing.h"

namespace plot {

void drawTitleLine(PlotContext&) {}
void capturePlot(PlotContext&) {}
void printPlot(PlotContext&) {}
void choosePrintSize(PlotContext&) {}
bool printAfterFirstDraw(PlotContext& p) {
  if (p.st.printOnStart == 0) return false;
  p.st.printOnStart = 0;
  return true;
}

}  // namespace plot
