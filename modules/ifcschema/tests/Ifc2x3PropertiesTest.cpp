// The reflection properties of IfcSchema2x3, from the same templates as
// IfcSchema4x1's: each member built once and handed back once, none without
// the properties asked for, and every property of every instance of the
// files read as the typed accessors hold it.
#include <gtest/gtest.h>

#include <string>

#include "Ifc2x3Samples.h"
#include "Ifc2x3ClassTable.h"
#include "Ifc2x3RxProperties.h"
#include "PropertyWalk.h"

namespace {
using namespace HxIfc2x3;

TEST(Ifc2x3PropertyLifecycle, EveryMemberIsBuiltOnceAndHandedBackOnceAtUninit)
{
  PropertyWalk::checkLifecycle(moduleObject(), entityClasses(), props, {1435, 521, 2});
}

TEST(Ifc2x3PropertyLifecycle, WithoutPropertiesNoMemberIsBuilt)
{
  PropertyWalk::checkWithoutProperties(moduleObject(), entityClasses(), props);
}

TEST(Ifc2x3PropertyLifecycle, EachAttributeHasAMemberFactory)
{
  PropertyWalk::checkMemberFactory<IfcActorTheActorProperty>(props, IfcActor::desc(), L"TheActor", L"IfcActor");
  PropertyWalk::checkMemberFactory<IfcCartesianPointCoordinatesProperty>(props, IfcCartesianPoint::desc(),
                                                                         L"Coordinates", nullptr);
}

// A single string is a wide string to its callers in the IfcRoot tree and 8-bit text
// elsewhere, whatever its schema type.
TEST(Ifc2x3PropertyLifecycle, SingleStringsAreWideOnlyInTheIfcRootTree)
{
  PropertyWalk::checkStringKinds(
      {{IfcRepresentationRepresentationIdentifierProperty::createObject(IfcRepresentation::desc()), false},
       {IfcTimeSeriesNameProperty::createObject(IfcTimeSeries::desc()), false},
       {IfcRootNameProperty::createObject(IfcRoot::desc()), true},
       {IfcRelConnectsWithRealizingElementsConnectionTypeProperty::createObject(
            IfcRelConnectsWithRealizingElements::desc()),
        true}});
}

// A derived attribute is computed, never held: it gets no member, beside the
// members of the same entity's explicit attributes.
TEST(Ifc2x3PropertyLifecycle, DerivedAttributesHaveNoMembers)
{
  PropertyWalk::hub().setWantsRxProperties(true);
  moduleObject().initApp();
  const struct
  {
    HxRxClass* cls;
    const wchar_t* derived;
    const wchar_t* explicitAttribute;
  } cases[] = {
      {IfcStructuralLinearActionVarying::desc(), L"VaryingAppliedLoads", L"SubsequentAppliedLoads"},
      {IfcStructuralPlanarActionVarying::desc(), L"VaryingAppliedLoads", L"SubsequentAppliedLoads"},
      {IfcShellBasedSurfaceModel::desc(), L"Dim", L"SbsmBoundary"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(HxAnsiString(c.derived).c_str());
    EXPECT_FALSE(hxrxFindMember(c.cls, HxString(c.derived)));
    EXPECT_TRUE(hxrxFindMember(c.cls, HxString(c.explicitAttribute)));
  }
  // Declaring nothing but a derived attribute, it has no member constructor.
  const HxRxMemberCollection* solid = IfcSolidModel::desc()->members();
  EXPECT_TRUE(!solid || solid->count() == 0);
  moduleObject().uninitApp();
  PropertyWalk::hub().setWantsRxProperties(false);
}

using Ifc2x3PropertyFiles = PropertyWalk::PropertyFilesTest;

TEST_P(Ifc2x3PropertyFiles, EveryPropertyReadsAsTheTypedAccessorHoldsIt)
{
  PropertyWalk::checkSample(*model, *moduleObject().getInstanceFactory(),
                            std::string(HFN_SAMPLES_DIR) + "/ifc2x3/" + GetParam());
}

INSTANTIATE_TEST_SUITE_P(All, Ifc2x3PropertyFiles, testing::ValuesIn(kIfc2x3Samples));
} // namespace
