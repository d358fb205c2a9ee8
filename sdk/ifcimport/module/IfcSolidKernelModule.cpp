// The module "IfcSolidKernel": the solid kernel and the Open CASCADE libraries it links,
// loaded by the importer when an import chooses the solid kernel.
#include "geometry/SolidKernel.h"
#include "geometry/SolidKernelModule.h"

namespace ifcimport {

class IfcSolidKernelModule : public SolidKernelModule
{
public:
  void initApp() override {}
  void uninitApp() override {}

  std::unique_ptr<GeometryKernel> makeKernel(Placements& placements, const Tessellation& tessellation,
                                             double angleUnit) override
  {
    return std::make_unique<SolidKernel>(placements, tessellation, angleUnit);
  }
};

} // namespace ifcimport

HX_DEFINE_DYNAMIC_MODULE(ifcimport::IfcSolidKernelModule)
