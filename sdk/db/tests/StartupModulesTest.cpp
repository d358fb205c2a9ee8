#include "db/HxDbHostAppServices.h"
#include "db/HxDbInitialize.h"
#include "lumiste/HxSkFactory.h"
#include "wf/HxWfModule.h"

#include "gs/HxGsModule.h"
#include "kit/HxError.h"
#include "kit/HxRxDynamicLinker.h"

#include <gtest/gtest.h>

namespace {

HxRxModulePtr load(const wchar_t* name)
{
  return hxrxDynamicLinker()->loadModule(HxString(name), true);
}

bool unload(const wchar_t* name)
{
  return hxrxDynamicLinker()->unloadModule(HxString(name));
}

int loads(const wchar_t* name)
{
  return hxrxDynamicLinker()->moduleLoadCount(HxString(name));
}

// The start-up order: Lumiste SDK, drawing-database kit, then the modules by name.
class StartupModules : public ::testing::Test
{
protected:
  void SetUp() override
  {
    hxSkInitialize();
    hxInitialize(nullptr, &m_hostApp);
  }
  void TearDown() override
  {
    hxUninitialize();
    hxSkUninitialize();
  }

  HxDbHostAppServices m_hostApp;
};

} // namespace

TEST_F(StartupModules, LoadByNameAndUnload)
{
  for (const wchar_t* name : {L"SX_Wf", L"ExLumisteDevice.sxv", L"SX_DbEntities", L"SX_DynBlocks"}) {
    const HxRxModulePtr module = load(name);
    ASSERT_FALSE(module.isNull()) << hxrxDynamicLinker()->lastErrorText().c_str();
    EXPECT_EQ(loads(name), 1);
  }
  {
    // SX_Wf took the kit's host-application services and takes the ones it is given.
    // (A module pointer must be gone before its module is unloaded.)
    const HxRxModulePtr wf = hxrxDynamicLinker()->getModule(HxString(L"SX_Wf"));
    auto* storage = static_cast<HxWfModule*>(wf.get());
    EXPECT_EQ(storage->hostAppServices(), &m_hostApp);
    HxDbHostAppServices other;
    storage->initialize(&other);
    EXPECT_EQ(storage->hostAppServices(), &other);
    storage->initialize(&m_hostApp);
  }
  // The dynamic blocks hold a load of the entity module.
  EXPECT_EQ(loads(L"SX_DbEntities"), 2);

  for (const wchar_t* name : {L"SX_DynBlocks", L"SX_DbEntities", L"ExLumisteDevice.sxv", L"SX_Wf"})
    EXPECT_TRUE(unload(name)) << name;
  for (const wchar_t* name : {L"SX_Wf", L"ExLumisteDevice.sxv", L"SX_DbEntities", L"SX_DynBlocks"})
    EXPECT_FALSE(hxrxDynamicLinker()->isModuleLoaded(HxString(name)));
}

// The device module is a graphics-system module: each device it makes offers the settings a
// layout's drawing reads, and it makes no pictures.
TEST_F(StartupModules, DeviceModuleMakesLayoutDevices)
{
  {
    const HxSmartPtr<HxGsModule> module = HxGsModule::cast(load(L"ExLumisteDevice.sxv").get());
    ASSERT_FALSE(module.isNull());
    const HxGsBaseVectorizeDevicePtr first = module->createDevice();
    const HxGsBaseVectorizeDevicePtr second = module->createDevice();
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(&first->properties(), &second->properties()) << "each device is new";
    EXPECT_EQ(first->properties().keys(), (std::vector<HxString>{L"ModelName", L"SkDatabaseID", L"WriteUserData"}));
    EXPECT_TRUE(module->createBitmapDevice().isNull());
  }
  EXPECT_TRUE(unload(L"ExLumisteDevice.sxv"));
}

TEST(StartupModulesOutOfOrder, DeviceModuleNeedsTheLumisteSdk)
{
  EXPECT_THROW(hxrxDynamicLinker()->loadModule(HxString(L"ExLumisteDevice.sxv"), true), HxError);
  EXPECT_FALSE(hxrxDynamicLinker()->isModuleLoaded(HxString(L"ExLumisteDevice.sxv")));
  // Without the drawing-database kit the storage loads without host-application services.
  {
    const HxRxModulePtr wf = load(L"SX_Wf");
    ASSERT_FALSE(wf.isNull());
    EXPECT_EQ(static_cast<HxWfModule*>(wf.get())->hostAppServices(), nullptr);
  }
  EXPECT_TRUE(unload(L"SX_Wf"));
}
