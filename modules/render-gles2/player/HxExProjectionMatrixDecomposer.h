#pragma once
// Reads a viewing matrix as the coordinate system it is: its origin and axes, and the point
// the view is centred on.

#include "ge/HxGeMatrix3d.h"
#include "ge/HxGePoint3d.h"

class HxExProjectionMatrixDecomposer
{
public:
  explicit HxExProjectionMatrixDecomposer(const HxGeMatrix3d& matrix) : m_matrix(matrix) {}

  // The matrix's origin expressed in its own axes and negated: for a world-to-eye matrix, the
  // world point the eye's space starts from, the camera's target.
  HxGePoint3d cameraTarget() const;

private:
  HxGeMatrix3d m_matrix;
};
