// A batch of marks for Console::drawMarks: many points, each stamped with a small shape in
// its colour and optionally joined by rays, drawn exactly as if one by one with setPixel,
// drawCircle, drawTurtle and drawLine in the order of the points, each over the ones before.
//
// How it is drawn: the shapes are turned into pixel stamps once per batch, and the points are
// cut into consecutive slices, one for each of the device's worker threads. The first slice
// draws on the screen; every later one draws at the same time on a layer of its own, of the
// viewport's size, which starts with no pixel set. The layers are then laid over the screen
// in the order of their slices, a band of rows on each thread: a pixel takes the colour of
// the last slice that set it, and within a slice the last point set it last, so every pixel
// ends with the colour of the last point that covers it. The same picture with any number of
// threads, for no work per point beyond the drawing itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "device/console.h"

namespace device {

// One shape of a batch.
struct MarkShape {
  enum class Kind : std::uint8_t {
    Pixel,    // setPixel(x, y, colour): also leaves the pen there
    Circle,   // drawCircle(x, y, radius, colour)
    Marker,   // setPixel(x, y, 0), then the turtle program from there with the pen colour set
              // to the look's colour (0-15) first; with no program, the pixel at 0 alone
  };
  Kind kind = Kind::Pixel;
  int radius = 0;                          // Circle
  const TurtleProgram* marker = nullptr;   // Marker; must outlive the drawMarks call
};

// How a point looks: its colour and which of the batch's shapes it takes.
struct MarkLook {
  int colour = 0;
  std::uint8_t shape = 0;
};

// A point's position as one pair: the form of a batch whose points were put in an order of
// their own (a sort writes each pair where the order takes it, and the batch reads them there,
// in place). Four bytes, so that a cache line holds sixteen whole ones.
struct MarkPosition {
  std::int16_t x = 0;
  std::int16_t y = 0;
};
static_assert(sizeof(MarkPosition) == 4);

struct MarkBatch {
  std::size_t count = 0;
  const std::int16_t* x = nullptr;      // the points, in viewport pixels (count of each)
  const std::int16_t* y = nullptr;
  const std::uint8_t* look = nullptr;   // each point's index into looks; nullptr: look 0 for all
  // The positions as pairs instead (count of them): when set, x and y are not read.
  const MarkPosition* positions = nullptr;
  std::span<const MarkLook> looks;      // at most 256; a point whose look is missing draws no mark
  // The points from number laterLooksFrom on (from 0) take their looks, by the same index,
  // from laterLooks instead: a batch whose points change looks partway, as the farther and the
  // nearer half of a depth order do. Past count: looks alone.
  std::size_t laterLooksFrom = SIZE_MAX;
  std::span<const MarkLook> laterLooks;   // at most 256
  std::span<const MarkShape> shapes;    // at most 256
  // After each point's mark: a ray from the origin to the point, then a ray from the point to
  // its own end (rayEndX[i], rayEndY[i]); both drawn as drawLine draws them, in rayColour.
  bool rayFromOrigin = false;
  int originX = 0, originY = 0;
  const std::int16_t* rayEndX = nullptr;   // nullptr: no second ray
  const std::int16_t* rayEndY = nullptr;
  int rayColour = 7;
};

}  // namespace device
