// The host module "IfcHub.dll": loading it registers the entity base and
// the display-as attribute, schema modules register with it by name.
#include <gtest/gtest.h>

#include "ifchub/HxIfcEntity.h"
#include "ifchub/HxIfcHubModule.h"
#include "ifchub/HxIfcRxDisplayAsAttribute.h"
#include "kit/HxRxDynamicLinker.h"

namespace
{
// Gives null when the load fails or the module is of another class. The smart pointer ends with
// this function, so callers rely on the linker to keep the module loaded while they use the plain
// pointer.
HxIfc::HxIfcHubModule* loadHub()
{
  HxRxModulePtr module = hxrxDynamicLinker()->loadModule(HxString(L"IfcHub.dll"), true);
  return dynamic_cast<HxIfc::HxIfcHubModule*>(module.get());
}

TEST(HxIfcHubModule, RegistersTheEntityBaseUnderTheSdaiInstance)
{
  ASSERT_NE(loadHub(), nullptr);
  HxRxClass* entity = HxIfc::HxIfcEntity::desc();
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(HxAnsiString(entity->name()), "HxIfc::HxIfcEntity");
  EXPECT_EQ(entity->myParent(), HxDAI::ApplicationInstance::desc());
  EXPECT_FALSE(entity->create()) << "no object is made of the base itself";
}

TEST(HxIfcHubModule, DisplayAsAttributeKeepsItsFlags)
{
  ASSERT_NE(loadHub(), nullptr);
  // All four pairs of flags are tried; the two mixed ones would show the arguments swapped.
  for (bool byType : {false, true})
  {
    for (bool byName : {false, true})
    {
      HxSmartPtr<HxIfcRxDisplayAsAttribute> attribute = HxIfcRxDisplayAsAttribute::createObject(byType, byName);
      EXPECT_EQ(attribute->byEntityType(), byType);
      EXPECT_EQ(attribute->byName(), byName);
      EXPECT_TRUE(attribute->isKindOf(HxRxAttribute::desc()));
    }
  }
}

TEST(HxIfcHubModule, KnowsWhichModuleServesASchema)
{
  HxIfc::HxIfcHubModule* hub = loadHub();
  ASSERT_NE(hub, nullptr);
  EXPECT_FALSE(hub->wantsRxProperties());
  // Loading is what registers the schema module with the hub: the test makes no such call for it,
  // yet the lookup by name below finds it.
  HxRxModulePtr tiny = hxrxDynamicLinker()->loadModule(HxString(L"IfcSchemaTiny"), true);
  ASSERT_TRUE(tiny);
  EXPECT_EQ(hub->registeredModule("IfcSchemaTiny"), "IfcSchemaTiny");
  EXPECT_EQ(hub->registeredModule("IfcSchemaNone"), "");
  // A null module has to be taken without a crash, so returning from the call is the whole check.
  hub->registerSchemaModule(nullptr);
}
}  // namespace
