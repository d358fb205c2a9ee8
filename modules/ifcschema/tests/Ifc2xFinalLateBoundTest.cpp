// Late-bound access of IfcSchema2xFinal instances: every attribute of every
// instance of the hand-written IFC2X_FINAL files, the aggregates only this
// schema has among them; whole puts into those aggregates.
#include <gtest/gtest.h>

#include <string>

#include "Ifc2xFinalFiles.h"
#include "Ifc2x_FinalClassTable.h"
#include "Ifc2x_FinalEntities.h"
#include "LateBoundWalk.h"
#include "SchemaModelFixture.h"
#include "sdai/HxDAIEnum.h"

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
using Ifc2xFinalAggregatePut = SchemaModelTest;

HxDAI::Enum riskType(const char* item)
{
  HxDAI::Enum value(IfcWorkOrderRiskTypeEnumTypeProvider::SchemaType());
  EXPECT_TRUE(value.setTextValue(item)) << item;
  return value;
}

// A put takes every item or none: a refused item keeps the old items whole.
// A string bag keeps repeats, a string set and an enumeration set keep each
// item once, and an enumeration set takes only items of its own type.
TEST_F(Ifc2xFinalAggregatePut, AWholePutTakesEveryItemOrNone)
{
  HxSmartPtr<IfcMaintenanceWorkOrder> order = create<IfcMaintenanceWorkOrder>();
  HxSmartPtr<IfcLaborResource> labor = create<IfcLaborResource>();
  const HxArray<HxAnsiString> strings{HxAnsiString("oil"), HxAnsiString("rag"), HxAnsiString("oil")};

  ASSERT_TRUE(order->putAttr("sparestoolsequipmentconsumables", HxRxValue(strings)));
  EXPECT_EQ(order->sparesToolsEquipmentConsumables().items().size(), 3u);
  ASSERT_TRUE(labor->putAttr("skillset", HxRxValue(strings)));
  EXPECT_EQ(labor->skillSet().items().size(), 2u);

  const HxArray<HxRxValue> mixed{HxRxValue(HxAnsiString("tape")), HxRxValue()};
  EXPECT_FALSE(order->putAttr("sparestoolsequipmentconsumables", HxRxValue(mixed)));
  EXPECT_EQ(order->sparesToolsEquipmentConsumables().items().size(), 3u);
  EXPECT_FALSE(labor->putAttr("skillset", HxRxValue(mixed)));
  EXPECT_EQ(labor->skillSet().items().size(), 2u);

  const HxArray<HxDAI::Enum> risks{riskType("HAZARDS"), riskType("INSURANCE"), riskType("HAZARDS")};
  ASSERT_TRUE(order->putAttr("workorderrisktype", HxRxValue(risks)));
  EXPECT_EQ(order->workOrderRiskType().items().size(), 2u);
  HxDAI::Enum foreign(IfcRiskTypeEnumTypeProvider::SchemaType());
  ASSERT_TRUE(foreign.setTextValue("HAZARD"));
  EXPECT_FALSE(order->putAttr("workorderrisktype", HxRxValue(HxArray<HxDAI::Enum>{riskType("USERDEFINED"), foreign})));
  ASSERT_EQ(order->workOrderRiskType().items().size(), 2u);
  EXPECT_EQ(order->workOrderRiskType().items()[0].getTextValue(), HxAnsiString("HAZARDS"));
}
}  // namespace
