#pragma once
// Whether a point lies in a triangle, by the crossings of an upward ray: the test every reader
// of a region made of triangles uses, so that they agree on each point.

// Whether the side from (ax, ay) to (bx, by) passes above (x, y) within its half-open span of
// x, [min x, max x): a vertical side is never crossed.
inline bool hxGeSideAbove(double ax, double ay, double bx, double by, double x, double y)
{
  const bool inSpan = (x >= ax && x < bx) || (x >= bx && x < ax);
  return inSpan && ay + (x - ax) * (by - ay) / (bx - ax) > y;
}

// Whether (x, y) lies in the triangle a, b, c: an odd number of its sides passes above it. A
// point on a side two triangles share lies in one of them only, the one above the side (right
// of it where the side is vertical), so that triangles that tile a region hold each of its
// points once.
inline bool hxGeTriangleHolds(double ax, double ay, double bx, double by, double cx, double cy, double x, double y)
{
  return (int(hxGeSideAbove(ax, ay, bx, by, x, y)) + int(hxGeSideAbove(bx, by, cx, cy, x, y)) +
          int(hxGeSideAbove(cx, cy, ax, ay, x, y))) %
             2 ==
         1;
}
