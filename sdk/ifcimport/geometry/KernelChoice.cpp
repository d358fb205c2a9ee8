/*
 * Picks the geometry kernel by modeler number: the constructor settles the choice once, and make()
 * then builds kernels from it.
 */
#include "geometry/KernelChoice.h"

#include "geometry/MeshKernel.h"
#include "geometry/SolidKernelModule.h"

#include "kit/HxRxDynamicLinker.h"

namespace ifcimport {

bool isModelerAvailable(unsigned modeler)
{
  // In a build without the solid kernel, 2 is refused just as 1 or 7 is.
  return modeler == kMeshKernel || (modeler == kSolidKernel && HFN_HAVE_SOLID_KERNEL);
}

KernelChoice::KernelChoice(unsigned modeler, const HxString& solidKernelModule)
{
  // Availability is not checked here: 1 would also leave m_solid null and make() would give mesh
  // kernels.
  if (modeler != kSolidKernel)
    return;
  // One load is taken the first time and kept: later imports find the module loaded.
  HxRxDynamicLinker* linker = hxrxDynamicLinker();
  HxRxModulePtr module = linker->getModule(solidKernelModule);
  if (!module)
    module = linker->loadModule(solidKernelModule, false);
  // A plain pointer that owns nothing: it relies on the module staying loaded.
  m_solid = static_cast<SolidKernelModule*>(module.get());
}

std::unique_ptr<GeometryKernel> KernelChoice::make(Placements& placements, const Tessellation& tessellation,
                                                   double angleUnit) const
{
  if (m_solid)
    return m_solid->makeKernel(placements, tessellation, angleUnit);
  return std::make_unique<MeshKernel>(placements, tessellation, angleUnit);
}

} // namespace ifcimport
