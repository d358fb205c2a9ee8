#pragma once

#include "geometry/GeometryKernel.h"
#include "geometry/Placements.h"

#include "kit/HxRxModule.h"

#include <memory>

namespace ifcimport {

// The module the solid kernel lives in, with Open CASCADE behind it: loaded only when an
// import asks for the solid kernel, so that imports with the mesh kernel never map it.
inline constexpr const wchar_t* kSolidKernelModule = L"IfcSolidKernel";

// The module object of "IfcSolidKernel". The importer loads the module by name and casts its
// object to this interface, as the factory does with import modules.
class SolidKernelModule : public HxRxModule
{
public:
  // A solid kernel for one thread; it uses the module's code, so the module stays loaded
  // while the kernel and the solids it made live.
  virtual std::unique_ptr<GeometryKernel> makeKernel(Placements& placements, const Tessellation& tessellation,
                                                     double angleUnit) = 0;
};

} // namespace ifcimport
