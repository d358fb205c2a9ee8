// IfcSchema4x1 as the IFC core meets it: loaded by name through the kit's
// loader, registered with the host, reached only through its interfaces, and
// unloaded with every class it registered removed again.
#include <gtest/gtest.h>

#include "ifchub/HxIfcEntity.h"
#include "ifchub/HxIfcHubModule.h"
#include "kit/HxRxClass.h"
#include "kit/HxRxDynamicLinker.h"
#include "kit/HxRxMemberCollection.h"
#include "sdai/HxDAIInstanceFactory.h"
#include "sdai/HxDAISchema.h"

namespace
{
// Loading, unloading and the check for being loaded all use this same name.
const HxString kModule(L"IfcSchema4x1");

HxSmartPtr<HxExpSchemaModule> loadSchemaModule()
{
  // The callers check the result before they use it.
  HxRxModulePtr module = hxrxDynamicLinker()->loadModule(kModule, false);
  return HxSmartPtr<HxExpSchemaModule>(module);
}

TEST(Ifc4x1Load, LoadsByNameAndRegistersWithTheHost)
{
  HxSmartPtr<HxExpSchemaModule> module = loadSchemaModule();
  ASSERT_TRUE(module);
  EXPECT_EQ(module->schemaName(), "IfcSchema4x1");
  // Asks for a module that is already loaded and does not load it, so a result here shows that
  // loading the schema module brought the host in.
  auto* hub = dynamic_cast<HxIfc::HxIfcHubModule*>(
      hxrxDynamicLinker()->getModule(HxString(L"IfcHub.dll")).get());
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->registeredModule("IfcSchema4x1"), "IfcSchema4x1");

  HxSmartPtr<HxDAI::Schema> schema = module->getSchemaDef();
  ASSERT_TRUE(schema);
  EXPECT_EQ(schema->entities().size(), 801u);
  HxSmartPtr<HxDAI::ApplicationInstance> wall = module->getInstanceFactory()->createEntityInstance("ifcwall");
  ASSERT_TRUE(wall);
  EXPECT_EQ(HxAnsiString(wall->isA()->name()), "HxIfc4x1::IfcWall");
  auto* entity = dynamic_cast<HxIfc::HxIfcEntity*>(wall.get());
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(entity->type(), HxIfc::kIfcWall);
  // Compares addresses: the instance must refer to the very definition held by the schema, not to
  // an equal copy.
  EXPECT_EQ(entity->getInstanceType(), schema->find(HxAnsiString("ifcwall")).get());
}

TEST(Ifc4x1Load, UnloadRemovesEveryClassItRegistered)
{
  // The returned pointer is a temporary, so no reference to the module is held when the unloading
  // starts.
  ASSERT_TRUE(loadSchemaModule());
  // Checked first, since finding no class after the unload proves something only if it was there
  // before.
  ASSERT_NE(hxrxFindClass(HxString(L"HxIfc4x1::IfcRoot")), nullptr);
  ASSERT_NE(hxrxFindClass(HxString(L"HxIfc4x1InstanceFactory")), nullptr);
  // Repeats because earlier tests may have loaded the module too. The assertion ends the test if
  // an unload is refused, so the loop cannot run forever.
  while (hxrxDynamicLinker()->isModuleLoaded(kModule))
    ASSERT_TRUE(hxrxDynamicLinker()->unloadModule(kModule));
  for (const wchar_t* name : {L"HxIfc4x1::IfcRoot", L"HxIfc4x1::IfcWall", L"HxIfc4x1::IfcZone",
                              L"HxIfc4x1::IfcActorRole", L"HxIfc4x1InstanceFactory"})
    EXPECT_EQ(hxrxFindClass(HxString(name)), nullptr);
  EXPECT_NE(hxrxFindClass(HxString(L"HxIfc::HxIfcEntity")), nullptr) << "the host stays";

  // Loading registers the same class names again, so a class left behind would get in the way
  // here.
  HxSmartPtr<HxExpSchemaModule> again = loadSchemaModule();
  ASSERT_TRUE(again) << "a module unloaded cleanly loads again";
  EXPECT_TRUE(again->getInstanceFactory()->createEntityInstance("ifcbeam"));
}

TEST(Ifc4x1Load, LoadsThePropertyModuleOnlyWhenTheHostAsksForProperties)
{
  for (bool wanted : {false, true})
  {
    // Both modules have to be gone at the start of each pass, or the check below would see what an
    // earlier load left.
    while (hxrxDynamicLinker()->isModuleLoaded(kModule))
      hxrxDynamicLinker()->unloadModule(kModule);
    while (hxrxDynamicLinker()->isModuleLoaded(HxString(L"RxPropKit")))
      hxrxDynamicLinker()->unloadModule(HxString(L"RxPropKit"));
    auto* hub = dynamic_cast<HxIfc::HxIfcHubModule*>(
        hxrxDynamicLinker()->loadModule(HxString(L"IfcHub.dll"), true).get());
    ASSERT_NE(hub, nullptr);
    // Has to come before the schema module is loaded, because the wish is acted on during that
    // load. This is why the host is loaded on its own first.
    hub->setWantsRxProperties(wanted);
    HxSmartPtr<HxExpSchemaModule> module = loadSchemaModule();
    ASSERT_TRUE(module);
    EXPECT_EQ(hxrxDynamicLinker()->isModuleLoaded(HxString(L"RxPropKit")), wanted);
    const HxRxClass* wall = hxrxFindClass(HxString(L"HxIfc4x1::IfcWall"));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(bool(hxrxFindMember(wall, HxString(L"GlobalId"))), wanted);
    // The host outlives this test, so the flag is put back for whichever test runs next.
    hub->setWantsRxProperties(false);
  }
}
}  // namespace
