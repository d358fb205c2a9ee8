// The faces of a hidden-line view that lie in front of a text or an image.
#include "export/HiddenLineRemover.h"

#include <algorithm>

namespace SX_PDF_2D_EXPORT {

std::vector<std::array<HxGePoint3d, 3>> HiddenLineRemover::coverOf(double minX, double minY, double maxX, double maxY,
                                                                   const HxGePoint3d& anchor) const
{
  std::vector<std::array<HxGePoint3d, 3>> cover;
  const double tolerance = 1e-7 * std::max(1.0, m_maxDepth - m_minDepth);
  for (const Triangle& t : m_triangles) {
    if (t.maxX < minX || t.minX > maxX || t.maxY < minY || t.minY > maxY)
      continue;
    // An item on the face itself (a label on a wall) stays in view.
    const double x = (std::max(minX, t.minX) + std::min(maxX, t.maxX)) / 2.0;
    const double y = (std::max(minY, t.minY) + std::min(maxY, t.maxY)) / 2.0;
    if (t.dzdx * x + t.dzdy * y + t.z0 > anchor.z + tolerance)
      cover.push_back({t.a, t.b, t.c});
  }
  return cover;
}

} // namespace SX_PDF_2D_EXPORT
