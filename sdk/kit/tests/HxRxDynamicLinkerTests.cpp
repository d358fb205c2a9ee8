#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "KitTestProbe.h"
#include "kit/HxRxClass.h"
#include "kit/HxRxDictionary.h"
#include "kit/HxRxDynamicLinker.h"

namespace {

class RecordingProbe : public KitTestProbe
{
public:
  void record(const wchar_t* event) override { events.push_back(event); }
  std::vector<std::wstring> events;
};

using Events = std::vector<std::wstring>;

class HxRxDynamicLinkerTest : public ::testing::Test
{
protected:
  void SetUp() override { hxrxServiceDictionary()->putAt(kKitTestProbeName, &probe); }
  void TearDown() override
  {
    while (hxrxDynamicLinker()->isModuleLoaded(L"KitTestModule"))
      hxrxDynamicLinker()->unloadModule(L"KitTestModule");
    hxrxServiceDictionary()->remove(kKitTestProbeName);
  }

  HxStaticRxObject<RecordingProbe> probe;
};

TEST_F(HxRxDynamicLinkerTest, LoadsByNameCreatesOnceAndUnloadsAfterTheLastLoad)
{
  HxRxDynamicLinker* linker = hxrxDynamicLinker();
  HxRxModulePtr first = linker->loadModule(L"KitTestModule.sxv", false);
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(probe.events, (Events{L"created", L"initApp"}));
  EXPECT_EQ(first->moduleName(), HxString(L"KitTestModule.sxv"));
  EXPECT_NE(hxrxFindClass(L"KitTestModuleThing"), nullptr);
  EXPECT_TRUE(first->isKindOf(HxRxModule::desc()));

  // Other spellings of the name reach the same module; nothing is created again.
  HxRxModulePtr second = linker->loadModule(L"KitTestModule", false);
  HxRxModulePtr third = linker->loadModule(L"KitTestModule.dll", false);
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(first.get(), third.get());
  EXPECT_EQ(linker->moduleLoadCount(L"KitTestModule"), 3);
  EXPECT_EQ(probe.events.size(), 2u);
  first = second = third = nullptr;

  EXPECT_TRUE(linker->unloadModule(L"KitTestModule"));
  EXPECT_TRUE(linker->unloadModule(L"KitTestModule"));
  EXPECT_EQ(probe.events.size(), 2u) << "still loaded once";
  EXPECT_TRUE(linker->unloadModule(L"KitTestModule.sxv"));
  EXPECT_EQ(probe.events, (Events{L"created", L"initApp", L"uninitApp", L"destroyed"}));
  EXPECT_FALSE(linker->isModuleLoaded(L"KitTestModule"));
  EXPECT_EQ(hxrxFindClass(L"KitTestModuleThing"), nullptr);
  EXPECT_FALSE(linker->unloadModule(L"KitTestModule"));

  // A new load starts the module afresh.
  EXPECT_FALSE(linker->loadModule(L"KitTestModule").isNull());
  EXPECT_EQ(probe.events.size(), 6u);
}

TEST_F(HxRxDynamicLinkerTest, ExportsKeepOneModuleObjectUntilItIsForgotten)
{
  HxString path = hxrxDynamicLinker()->findModuleFile(L"KitTestModule");
  ASSERT_FALSE(path.isEmpty());
  void* handle = dlopen(path.toStdString().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr);
  auto getVersion = reinterpret_cast<HxRxGetAPIVersionFunc>(dlsym(handle, "hxrxGetAPIVersion"));
  auto create = reinterpret_cast<HxRxCreateModuleObjectFunc>(dlsym(handle, "hxrxCreateModuleObject"));
  auto forget = reinterpret_cast<HxRxDeleteModuleObjectFunc>(dlsym(handle, "deleteModuleObject"));
  ASSERT_TRUE(getVersion && create && forget);

  int version[4] = {-1, -1, -1, -1};
  getVersion(version[0], version[1], version[2], version[3]);
  EXPECT_EQ(std::vector<int>(version, version + 4), (std::vector<int>{22, 8, 0, 0}));

  int data = 0;
  HxRxModule* first = create(&data, L"First");
  HxRxModule* again = create(nullptr, L"Second");
  EXPECT_EQ(first, again);
  EXPECT_EQ(first->moduleName(), HxString(L"First"));
  EXPECT_EQ(first->sysData(), &data);
  first->addRef();
  first->release();
  first->release();
  EXPECT_EQ(first->numRefs(), -1) << "the count never ends a module object's life";

  forget();
  HxRxModule* fresh = create(nullptr, L"Third");
  EXPECT_NE(fresh, first);
  EXPECT_EQ(fresh->moduleName(), HxString(L"Third"));
  first->deleteModule();
  EXPECT_EQ(create(nullptr, L"Fourth"), fresh) << "deleting a forgotten object keeps its successor";
  fresh->deleteModule();
  EXPECT_EQ(probe.events, (Events{L"created", L"created", L"destroyed", L"destroyed"}));
  dlclose(handle);
}

TEST_F(HxRxDynamicLinkerTest, ModulesThatCannotBeLoadedGiveClearErrors)
{
  struct Case
  {
    const wchar_t* name;
    HxResult code;
    const wchar_t* mentions;
  };
  const Case cases[] = {
      {L"KitTestNoSuchModule", kFileNotFound, L"KitTestNoSuchModule.so"},
      {L"KitTestNotAModule.tx", kInvalidInput, L"not a kit module"},
      {L"../modules/KitTestModule", kInvalidInput, L"not given as a path"},
      {L"/tmp/KitTestModule", kInvalidInput, L"not given as a path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(HxString(c.name).toStdString());
    EXPECT_TRUE(hxrxDynamicLinker()->loadModule(c.name).isNull()) << "silent loads answer empty";
    EXPECT_NE(hxrxDynamicLinker()->lastErrorText().find(c.mentions), -1);
    try {
      hxrxLoadModule(c.name);
      ADD_FAILURE() << "expected HxError";
    } catch (const HxError& error) {
      EXPECT_EQ(error.code(), c.code);
      EXPECT_NE(error.description().find(c.name), -1);
      EXPECT_NE(error.description().find(c.mentions), -1);
    }
    EXPECT_FALSE(hxrxDynamicLinker()->isModuleLoaded(c.name));
  }
}

TEST_F(HxRxDynamicLinkerTest, AModuleThatFailsToStartIsUnloadedAndItsErrorPassesOn)
{
  hxrxServiceDictionary()->putAt(kKitTestFailInitName, &probe);
  for (bool silent : {true, false}) {
    probe.events.clear();
    try {
      hxrxDynamicLinker()->loadModule(L"KitTestModule", silent);
      ADD_FAILURE() << "initApp's error must pass on";
    } catch (const HxError& error) {
      EXPECT_EQ(error.code(), kExtendedError);
      EXPECT_EQ(error.description(), HxString(L"The test module was asked not to start"));
    }
    EXPECT_EQ(probe.events, (Events{L"created", L"destroyed"}));
    EXPECT_FALSE(hxrxDynamicLinker()->isModuleLoaded(L"KitTestModule"));
  }
  hxrxServiceDictionary()->remove(kKitTestFailInitName);
  EXPECT_FALSE(hxrxDynamicLinker()->loadModule(L"KitTestModule").isNull());
}

TEST_F(HxRxDynamicLinkerTest, FindsModulesInSettingFoldersButNeverInTheWorkingDirectory)
{
  char pattern[] = "/tmp/kit_modules_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string folder = pattern;
  std::string source = hxrxDynamicLinker()->findModuleFile(L"KitTestModule").toStdString();
  ASSERT_EQ(std::system(("cp '" + source + "' '" + folder + "/KitTestElsewhere.so'").c_str()), 0);
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
  ASSERT_EQ(chdir(folder.c_str()), 0);

  unsetenv("HFN_MODULE_PATH");
  EXPECT_TRUE(hxrxDynamicLinker()->loadModule(L"KitTestElsewhere").isNull())
      << "the working directory is no module folder";
  setenv("HFN_MODULE_PATH", ".", 1);
  EXPECT_TRUE(hxrxDynamicLinker()->loadModule(L"KitTestElsewhere").isNull()) << "nor is a relative setting";
  setenv("HFN_MODULE_PATH", ("/nonexistent:" + folder).c_str(), 1);
  HxRxModulePtr module = hxrxDynamicLinker()->loadModule(L"KitTestElsewhere.drx");
  unsetenv("HFN_MODULE_PATH");
  ASSERT_EQ(chdir(previous), 0);
  ASSERT_FALSE(module.isNull());
  EXPECT_EQ(module->moduleName(), HxString(L"KitTestElsewhere.drx"));
  module = nullptr;
  EXPECT_TRUE(hxrxDynamicLinker()->unloadModule(L"KitTestElsewhere"));
  EXPECT_EQ(probe.events, (Events{L"created", L"initApp", L"uninitApp", L"destroyed"}));
  std::system(("rm -rf '" + folder + "'").c_str());
}

TEST_F(HxRxDynamicLinkerTest, SearchesOnlyTheModuleFolderAndAbsoluteSettingFolders)
{
  setenv("HFN_MODULE_PATH", ":relative/dir:/opt/hfn-a::/opt/hfn-b", 1);
  std::vector<HxString> folders = hxrxDynamicLinker()->searchFolders();
  unsetenv("HFN_MODULE_PATH");
  std::vector<HxString> expected{HxString(HFN_MODULE_DIR), HxString(L"/opt/hfn-a"), HxString(L"/opt/hfn-b")};
  EXPECT_EQ(folders, expected);
}

} // namespace
