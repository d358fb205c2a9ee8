// Select value wrappers: each setter names its member type as the schema
// spells it, and the member's test then answers true, whatever the case.
#include <gtest/gtest.h>

#include "Ifc4x1Entities.h"
#include "Ifc4x1Module.h"
#include "Ifc4x1SelectTypes.h"

// C linkage carries no parameter types, so the linker cannot notice if this declaration and the
// definition drift apart.
extern "C" HxRxModule* hxrxCreateModuleObject(void* sysData, const wchar_t* moduleName);

namespace
{
class Ifc4x1SelectWrapper : public testing::Test
{
protected:
  // Runs once, before the first test of the suite. getSchemaDef is called for its effect alone,
  // since its result is dropped.
  static void SetUpTestSuite()
  {
    module().initApp();
    module().getSchemaDef();
  }
  static void TearDownTestSuite() { module().uninitApp(); }
  // Asks the factory again on each call, so initApp and uninitApp pair up only while the factory
  // hands back the same object. The cast is unchecked.
  static HxExpSchemaModule& module()
  {
    return *static_cast<HxExpSchemaModule*>(hxrxCreateModuleObject(nullptr, L"IfcSchema4x1"));
  }
};

TEST_F(Ifc4x1SelectWrapper, EverySetterIsSeenByItsOwnTestOnly)
{
  HxDAI::Select select = HxIfc4x1::IfcValue::createEmptySelect();
  ASSERT_EQ(select.getSchemaType(), HxIfc4x1::IfcValueTypeProvider::SchemaType());
  // The comparison above would also hold for two null types, so this rules that case out.
  ASSERT_NE(select.getSchemaType(), nullptr);
  HxIfc4x1::IfcValue value(select);

  value.setIfcLabel(HxAnsiString("wall"));
  EXPECT_TRUE(value.isIfcLabel());
  EXPECT_FALSE(value.isIfcText());
  EXPECT_FALSE(value.isIfcIdentifier());

  // A select holds one member at a time: the count replaces the label set before it.
  value.setIfcCountMeasure(2.0);
  EXPECT_TRUE(value.isIfcCountMeasure());
  EXPECT_FALSE(value.isIfcLabel());

  value.setIfcInteger(3);
  EXPECT_TRUE(value.isIfcInteger());
  value.setIfcBoolean(HxDAI::kBooleanTrue);
  EXPECT_TRUE(value.isIfcBoolean());
  // Unknown is a value like true and false, so it leaves the select set.
  value.setIfcLogical(HxDAI::kLogicalUnknown);
  EXPECT_TRUE(value.isIfcLogical());
  value.setIfcComplexNumber(HxArray<double>{1.0, 2.0});
  EXPECT_TRUE(value.isIfcComplexNumber());
}

TEST_F(Ifc4x1SelectWrapper, EntityMembersReferToInstancesAndNullClears)
{
  HxSmartPtr<HxIfc4x1::IfcPerson> person(HxIfc4x1::IfcPerson::pseudoConstructor());
  ASSERT_TRUE(person);
  HxDAI::Select select = HxIfc4x1::IfcActorSelect::createEmptySelect();
  HxIfc4x1::IfcActorSelect actor(select);
  actor.setIfcPerson(person.get());
  EXPECT_TRUE(select.exists());
  EXPECT_TRUE(actor.isIfcPerson());
  EXPECT_FALSE(actor.isIfcOrganization());
  // A null instance empties the whole select, even through the setter of a member other than the
  // one it holds.
  actor.setIfcOrganization(nullptr);
  EXPECT_FALSE(select.exists());
  EXPECT_FALSE(actor.isIfcPerson());
}

TEST_F(Ifc4x1SelectWrapper, NullStyleStoresNothing)
{
  HxDAI::Select select = HxIfc4x1::IfcPresentationStyleSelect::createEmptySelect();
  HxIfc4x1::IfcPresentationStyleSelect style(select);
  // An enumerator is passed here, not a null pointer, and the select still stays empty, so the
  // member's test cannot tell that the setter ran.
  style.setIfcNullStyle(HxIfc4x1::kIfcNullStyle_NULL);
  EXPECT_FALSE(select.exists());
  EXPECT_FALSE(style.isIfcNullStyle());
}
}  // namespace
