// How a failing test prints a plot::ScreenPoint: "(x, y)" in viewport pixels, found by
// GoogleTest through argument-dependent lookup.
#pragma once

#include <ostream>

#include "plot/view_transform.h"

namespace plot {

inline std::ostream& operator<<(std::ostream& out, const ScreenPoint& p) {
  return out << '(' << p.x << ", " << p.y << ')';
}

}  // namespace plot
