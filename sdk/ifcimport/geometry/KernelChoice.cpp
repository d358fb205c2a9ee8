#include "geometry/KernelChoice.h"

#include "geometry/MeshKernel.h"
#if HFN_HAVE_OCCT
#include "geometry/SolidKernel.h"
#endif

namespace ifcimport {

bool isModelerAvailable(unsigned modeler)
{
  return modeler == kMeshKernel || (modeler == kSolidKernel && HFN_HAVE_OCCT);
}

std::unique_ptr<GeometryKernel> makeKernel(unsigned modeler, Placements& placements, const Tessellation& tessellation,
                                           double angleUnit)
{
#if HFN_HAVE_OCCT
  if (modeler == kSolidKernel)
    return std::make_unique<SolidKernel>(placements, tessellation, angleUnit);
#endif
  return std::make_unique<MeshKernel>(placements, tessellation, angleUnit);
}

} // namespace ifcimport
