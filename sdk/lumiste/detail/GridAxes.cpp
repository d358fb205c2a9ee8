/*
 * Derives a grid step from the extents of the stored geometry other than grids, and uses it to
 * fill in axis points left at the origin.
 */
#include "lumiste/detail/GridAxes.h"

#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/detail/PlacedExtents.h"

#include <cmath>

namespace lumiste {

double automaticGridStep(const SceneStore& store)
{
  HxGeExtents3d extents;
  for (const auto& [h, g] : store.geometries.all())
    if (g.type != GeometryType::Grid)
      extents.addExt(extentsOf(g, store));
  if (!extents.isValidExtents())
    return 1.0;
  const double diagonal = (extents.maxPoint() - extents.minPoint()).length();
  if (!(diagonal > 0.0) || !std::isfinite(diagonal))
    return 1.0;
  // Rounds a tenth of the diagonal down to a power of ten: a diagonal of 250 gives 25, whose
  // logarithm floors to 1, so the step is 10.
  return std::pow(10.0, std::floor(std::log10(diagonal / 10.0)));
}

} // namespace lumiste

namespace lumiste {

void resolveGridAxes(const SceneStore& store, HxGePoint3d& firstAxis, HxGePoint3d& secondAxis)
{
  if (!firstAxis.isEqualTo(HxGePoint3d::kOrigin) || !secondAxis.isEqualTo(HxGePoint3d::kOrigin))
    return;
  const double step = automaticGridStep(store);
  firstAxis = HxGePoint3d(step, 0.0, 0.0);
  secondAxis = HxGePoint3d(0.0, step, 0.0);
}

} // namespace lumiste
