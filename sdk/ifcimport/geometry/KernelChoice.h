#pragma once

#include "geometry/GeometryKernel.h"
#include "geometry/Placements.h"

#include "kit/HxString.h"

namespace ifcimport {

class SolidKernelModule;

// The modelers of the import, numbered as its parameters number them.
enum ModelerType : unsigned
{
  kMeshKernel = 0,
  kSpatialAcis = 1, // a third-party kernel that is not part of this build
  kSolidKernel = 2
};

// Whether this build has the modeler (the solid kernel's module was built).
bool isModelerAvailable(unsigned modeler);

// The kernels of one available modeler for the import's threads. Choosing the solid kernel
// loads its module the first time it is asked for; the module then stays loaded.
class KernelChoice
{
public:
  // Throws HxError saying why the solid kernel's module of that name cannot be loaded.
  explicit KernelChoice(unsigned modeler, const HxString& solidKernelModule);

  // A kernel for one thread.
  std::unique_ptr<GeometryKernel> make(Placements& placements, const Tessellation& tessellation,
                                       double angleUnit) const;

private:
  SolidKernelModule* m_solid = nullptr; // null for the mesh kernel
};

} // namespace ifcimport
