// Late-bound access of IfcSchema2xFinal instances: every attribute of every
// instance of the hand-written IFC2X_FINAL files, the aggregates only this
// schema has among them.
#include <gtest/gtest.h>

#include <string>

#include "Ifc2xFinalFiles.h"
#include "Ifc2x_FinalClassTable.h"
#include "Ifc2x_FinalEntities.h"
#include "LateBoundWalk.h"
#include "SchemaModelFixture.h"

namespace
{
using namespace HxIfc2x_final;

class Ifc2xFinalLateBoundFiles : public SchemaModelTest, public testing::WithParamInterface<std::string>
{
};

TEST_P(Ifc2xFinalLateBoundFiles, EveryAttributeReadsTestsAndPutsBackAsTheTypedAccessorsHoldIt)
{
  LateBoundWalk::checkSample(entityClasses(), *model, *moduleObject().getInstanceFactory(), ifc2xFinalPath(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(All, Ifc2xFinalLateBoundFiles, testing::ValuesIn(kIfc2xFinalFiles),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param.substr(0, info.param.find('.'));
                         });
}  // namespace
