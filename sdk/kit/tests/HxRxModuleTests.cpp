/*
 * Checks how long a module made by createModule lives: a destructor counter shows that it goes
 * with its last reference, or at once through deleteModule.
 */
#include <gtest/gtest.h>

#include "kit/HxRxPseudoStaticModule.h"

namespace {

int g_destroyed = 0;

class InnerModule : public HxRxModule {
public:
  ~InnerModule() override { ++g_destroyed; }
  void initApp() override {}
  void uninitApp() override {}
};

TEST(HxRxPseudoStaticModuleTest, LivesUntilItsLastReleaseAndAnswersAsAModule)
{
  g_destroyed = 0;
  HxRxModule* module = HxRxPseudoStaticModule<InnerModule, HxRxModule>::createModule(L"Inner");
  EXPECT_EQ(module->numRefs(), 0);
  EXPECT_EQ(module->moduleName(), HxString(L"Inner"));
  EXPECT_EQ(module->sysData(), nullptr);
  {
    HxRxModulePtr held(module);
    HxSmartPtr<HxRxModule> cast = HxRxModule::cast(held.get());
    EXPECT_EQ(cast.get(), module);
    EXPECT_EQ(module->numRefs(), 2);
  }
  EXPECT_EQ(g_destroyed, 1);

  HxRxModule* other = HxRxPseudoStaticModule<InnerModule, HxRxModule>::createModule(L"Other");
  // No reference was taken on this module, so deleteModule alone has to destroy it, raising the
  // count from 1 to 2.
  other->deleteModule();
  EXPECT_EQ(g_destroyed, 2);
}

} // namespace
