#pragma once
// Whether a closed loop of points in a plane is convex: it turns the same way at every corner
// and goes round once.

#include <cstddef>

// Whether the loop of `count` points, point(i) the i-th with members x and y, turns left (or
// goes straight) at every corner and goes round once: its edges run left and right, and up and
// down, at most twice each way round. A star of five points turns left at every corner, and a
// triangle gone round twice does, but both go round more than once.
template <class PointAt>
bool hxGeIsConvexLoop(std::size_t count, PointAt&& point)
{
  int xTurns = 0, yTurns = 0, xWay = 0, yWay = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const auto a = point(k), b = point((k + 1) % count), c = point((k + 2) % count);
    if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) < 0)
      return false;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const int x = (dx > 0) - (dx < 0), y = (dy > 0) - (dy < 0);
    if (x != 0) {
      xTurns += xWay != 0 && x != xWay;
      xWay = x;
    }
    if (y != 0) {
      yTurns += yWay != 0 && y != yWay;
      yWay = y;
    }
  }
  // Counted round from the first edge, the change back to it at the end is not counted.
  return xTurns <= 2 && yTurns <= 2;
}
