#pragma once
// Three axes of a view: x, y (up) and z (toward the eye).

#include "ge/HxGeVector3d.h"

struct HxSrVisOrthoBasis {
  HxGeVector3d xAxis = HxGeVector3d::kXAxis;
  HxGeVector3d yAxis = HxGeVector3d::kYAxis;
  HxGeVector3d zAxis = HxGeVector3d::kZAxis;

  // z = unit direction, y = unit up (not made perpendicular), x = unit (y x z); an axis
  // that cannot be normalised becomes the world axis of its name.
  HxSrVisOrthoBasis& makeBasis(const HxGeVector3d& direction, const HxGeVector3d& up);
};
