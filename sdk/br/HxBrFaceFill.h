#pragma once

#include "ge/HxGePoint2d.h"
#include "ge/HxGeVector2d.h"

#include <vector>

// One family of a face's hatch: parallel lines at an angle through a base point, repeated by an
// offset, drawn with their dashes (negative lengths are gaps; no dashes draw a solid line).
struct HxBrPatternLine
{
  double angle = 0.0;
  HxGePoint2d basePoint;
  HxGeVector2d offset;
  std::vector<double> dashes;
};

// How a face's hatch lies on the face: scaled, turned and moved in its parameter plane.
struct HxBrFillingAttributes
{
  double scale = 1.0;
  double angle = 0.0;
  HxGePoint2d origin;
};
