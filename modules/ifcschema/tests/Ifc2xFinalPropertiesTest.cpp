// The reflection properties of IfcSchema2xFinal, from the same templates as
// IfcSchema4x1's: each member built once and handed back once, none without
// the properties asked for, and every property of every instance of the
// files read as the typed accessors hold it.
#include <gtest/gtest.h>

#include <string>

#include "Ifc2xFinalFiles.h"
#include "Ifc2x_FinalClassTable.h"
#include "Ifc2x_FinalRxProperties.h"
#include "PropertyWalk.h"

namespace {
using namespace HxIfc2x_final;

TEST(Ifc2xFinalPropertyLifecycle, EveryMemberIsBuiltOnceAndHandedBackOnceAtUninit)
{
  PropertyWalk::checkLifecycle(moduleObject(), entityClasses(), props, {1033, 535, 1});
}

TEST(Ifc2xFinalPropertyLifecycle, WithoutPropertiesNoMemberIsBuilt)
{
  PropertyWalk::checkWithoutProperties(moduleObject(), entityClasses(), props);
}

TEST(Ifc2xFinalPropertyLifecycle, EachAttributeHasAMemberFactory)
{
  PropertyWalk::checkMemberFactory<IfcActorTheActorProperty>(props, IfcActor::desc(), L"TheActor", L"IfcActor");
  PropertyWalk::checkMemberFactory<IfcCartesianPointCoordinatesProperty>(props, IfcCartesianPoint::desc(),
                                                                         L"Coordinates", nullptr);
}

// A single string is a wide string to its callers in the IfcRoot tree and 8-bit text
// elsewhere, whatever its schema type.
TEST(Ifc2xFinalPropertyLifecycle, SingleStringsAreWideOnlyInTheIfcRootTree)
{
  PropertyWalk::checkStringKinds({{IfcOrganizationNameProperty::createObject(IfcOrganization::desc()), false},
                                  {IfcRootNameProperty::createObject(IfcRoot::desc()), true}});
}

using Ifc2xFinalPropertyFiles = PropertyWalk::PropertyFilesTest;

TEST_P(Ifc2xFinalPropertyFiles, EveryPropertyReadsAsTheTypedAccessorHoldsIt)
{
  PropertyWalk::checkSample(*model, *moduleObject().getInstanceFactory(), ifc2xFinalPath(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(All, Ifc2xFinalPropertyFiles, testing::ValuesIn(kIfc2xFinalFiles));
} // namespace
