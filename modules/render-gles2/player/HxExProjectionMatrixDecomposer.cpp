#include "HxExProjectionMatrixDecomposer.h"

HxGePoint3d HxExProjectionMatrixDecomposer::cameraTarget() const
{
  const HxGeMatrix3d& m = m_matrix;
  double target[3];
  for (int axis = 0; axis < 3; ++axis) {
    double dot = 0;
    for (int row = 0; row < 3; ++row)
      dot += m(row, 3) * m(row, axis);
    target[axis] = -dot;
  }
  return HxGePoint3d(target[0], target[1], target[2]);
}
