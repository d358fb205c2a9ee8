#pragma once

#include "ge/HxGeMatrix3d.h"

// Pattern distances along lines in viewport pixels. A vertex goes to the view plane through the
// transform in force: with the perspective division in a perspective view, by the linear part
// alone in a parallel one (the translation drops out of every step).
class HxSrGL2StpLenHelper
{
public:
  HxSrGL2StpLenHelper(const HxGeMatrix3d& matrix, const float viewportPixels[2], bool perspective)
      : m_matrix(matrix), m_width(viewportPixels[0]), m_height(viewportPixels[1]), m_perspective(perspective)
  {}

  // The vertex on the view plane in normalised device units; false on the eye plane.
  bool perspectiveTransform(const double p[3], double out[2]) const;
  void orthoTransform(const double p[3], double out[2]) const;
  // Whichever of the two the view takes.
  bool transform(const double p[3], double out[2]) const;
  // The length in pixels of the step between two points on the view plane.
  double stepLength(const double a[2], const double b[2]) const;

private:
  const HxGeMatrix3d& m_matrix;
  double m_width, m_height;
  bool m_perspective;
};
