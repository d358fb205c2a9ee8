#include "geometry/MeshBoolean.h"
#include "geometry/MeshKernel.h"
#include "geometry/Triangulator.h"

#include <gtest/gtest.h>

using namespace ifcimport;

TEST(MeshKernel, ExtrudedRegionWithHoleEnclosesItsVolume)
{
  Region r;
  r.outer = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
  r.holes = {{{1, 1}, {1, 2}, {2, 2}, {2, 1}}};
  normalizeRegion(r);
  for (const double dz : {2.0, -2.0})
  {
    const Mesh m = extrudeRegion(r, {0, 0, dz > 0 ? 1.0 : -1.0}, std::fabs(dz));
    EXPECT_NEAR(m.volume(), (12.0 - 1.0) * 2.0, 1e-9) << dz;
  }
}
