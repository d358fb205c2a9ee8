// Late-bound access of IfcSchema2x3 instances: every attribute of every
// IFC2X3 sample instance; which reads check the model's access.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Ifc2x3ClassTable.h"
#include "Ifc2x3Entities.h"
#include "Ifc2x3Samples.h"
#include "LateBoundWalk.h"
#include "SchemaModelFixture.h"
#include "sdai/HxDAIDaiException.h"

namespace {
using namespace HxIfc2x3;

using Ifc2x3LateBound = SchemaModelTest;

// Runs one test per sample; the string parameter is the sample's file name below the ifc2x3
// directory.
class Ifc2x3LateBoundSamples : public SchemaModelTest, public testing::WithParamInterface<std::string>
{};

TEST_P(Ifc2x3LateBoundSamples, EveryAttributeReadsTestsAndPutsBackAsTheTypedAccessorsHoldIt)
{
  // The walk gets the class table, the fixture's model and the module's factory, so that it can
  // fill the model from the sample and check each instance by its class.
  LateBoundWalk::checkSample(entityClasses(), *model, *moduleObject().getInstanceFactory(),
                             std::string(HFN_SAMPLES_DIR) + "/ifc2x3/" + GetParam());
}

INSTANTIATE_TEST_SUITE_P(All, Ifc2x3LateBoundSamples, testing::ValuesIn(kIfc2x3Samples));

// Every instantiable class checks a read by name, also an IfcWall, whose
// supertypes above it are abstract.
TEST_F(Ifc2x3LateBound, ReadsByNameCheckTheAccessOfEveryInstantiableClass)
{
  HxSmartPtr<IfcWall> wall = create<IfcWall>();
  // Set while the model still accepts writes, so the later read is refused although the attribute
  // has a value.
  wall->setName("kept");
  HxSmartPtr<IfcActorRole> role = create<IfcActorRole>();
  HxSmartPtr<IfcBuilding> building = create<IfcBuilding>();
  // From here on the model gives no access, and each read below must throw.
  model->close();
  // The unknown name is refused with the same code as the known ones, 190, which shows that access
  // is checked before the name is looked up.
  const struct
  {
    const char* what;
    std::function<void()> read;
    bool refused;
  } cases[] = {
      {"wall, inherited attribute", [&] { wall->getAttr("name"); }, true},
      {"actor role, own attribute", [&] { role->getAttr("role"); }, true},
      {"actor role, unknown name", [&] { role->getAttr("nosuchname"); }, true},
      {"building, inherited attribute", [&] { building->getAttr("name"); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.read();
      // Reached only when the read did not throw.
      EXPECT_FALSE(c.refused);
    } catch (const HxDAI::DaiException& e) {
      EXPECT_TRUE(c.refused);
      EXPECT_EQ(e.code(), 190u);
      EXPECT_STREQ(e.function(), "getAttr");
    }
  }
  // Undoes the close() above, so the test leaves the model open.
  model->openReadWrite();
}
} // namespace
