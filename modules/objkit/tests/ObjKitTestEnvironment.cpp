// Registers the toolkit's classes once for every test, as the module's initApp does.
#include "module/HxObjKitClasses.h"

#include "dbroot/HxDbBaseDatabasePE.h"

#include <gtest/gtest.h>

namespace
{
class ObjKitEnvironment : public ::testing::Environment
{
public:
  void SetUp() override
  {
    ObjKit::registerObjKitClasses();
    HxDbBaseDatabasePE::rxInit();
  }
  void TearDown() override
  {
    HxDbBaseDatabasePE::rxUninit();
    ObjKit::unregisterObjKitClasses();
  }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ObjKitEnvironment);
} // namespace
