// The generated code tables against the codes that other schema modules and
// files rely on; the generator checks the full tables, these pin the header.
#include <gtest/gtest.h>

#include <set>

#include "ifchub/HxIfcAttribute.h"
#include "ifchub/HxIfcEntityType.h"

namespace
{
// A constant paired with the number it must keep: value comes from the header, expected is written
// out here, and name only labels a failure.
struct Code
{
  const char* name;
  std::int32_t value;
  std::int32_t expected;
};

TEST(HxIfcCodes, EntityTypesKeepTheirNumbers)
{
  // IfcIShapeProfileDef 483 and IfcIshapeProfileDef 484 differ in the case of one letter and must
  // stay two separate codes.
  const Code cases[] = {
    {"Ifc2DCompositeCurve", HxIfc::kIfc2DCompositeCurve, 0},
    {"IfcActionRequest", HxIfc::kIfcActionRequest, 1},
    {"IfcActionTimeControl", HxIfc::kIfcActionTimeControl, 2},
    {"IfcAlignment2DHorizontal", HxIfc::kIfcAlignment2DHorizontal, 25},
    {"IfcBeam", HxIfc::kIfcBeam, 74},
    {"IfcBSplineCurve", HxIfc::kIfcBSplineCurve, 99},
    {"IfcIShapeProfileDef", HxIfc::kIfcIShapeProfileDef, 483},
    {"IfcIshapeProfileDef", HxIfc::kIfcIshapeProfileDef, 484},
    {"IfcRoot", HxIfc::kIfcRoot, 822},
    {"IfcWallStandardCase", HxIfc::kIfcWallStandardCase, 1059},
    {"IfcZone", HxIfc::kIfcZone, 1077},
    {"IfcZShapeProfileDef", HxIfc::kIfcZShapeProfileDef, 1078},
  };
  for (const Code& c : cases)
    EXPECT_EQ(c.value, c.expected) << c.name;
  // The highest code sampled is 1078 and the end is one past it, so a code added at the tail
  // leaves the cases above unchanged and shows up here.
  EXPECT_EQ(HxIfc::kHxIfcEntityTypeEnd, 1079);
}

TEST(HxIfcCodes, AttributesKeepTheirNumbers)
{
  // Id and ID, ModelOrDraughting and ModelorDraughting, UrlReference and URLReference are pairs
  // that a table ignoring case would merge.
  const Code cases[] = {
    {"AccessState", HxIfc::kAttrAccessState, 0},
    {"Axis1", HxIfc::kAttrAxis1, 81},
    {"DeltaT_Constant", HxIfc::kAttrDeltaT_Constant, 310},
    {"Id", HxIfc::kAttrId, 572},
    {"ID", HxIfc::kAttrID, 573},
    {"ModelOrDraughting", HxIfc::kAttrModelOrDraughting, 829},
    {"ModelorDraughting", HxIfc::kAttrModelorDraughting, 830},
    {"Name", HxIfc::kAttrName, 859},
    {"UrlReference", HxIfc::kAttrUrlReference, 1547},
    {"URLReference", HxIfc::kAttrURLReference, 1548},
    {"WWWHomePageURL", HxIfc::kAttrWWWHomePageURL, 1657},
    {"Zone", HxIfc::kAttrZone, 1669},
  };
  for (const Code& c : cases)
    EXPECT_EQ(c.value, c.expected) << c.name;
  // One past kAttrZone, 1669, for the same reason as the entity types' end.
  EXPECT_EQ(HxIfc::kHxIfcAttributeEnd, 1670);
}
}  // namespace
