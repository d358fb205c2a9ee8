// The solid kernel and Open CASCADE live in a module of their own, loaded only when an import
// chooses the solid kernel; a module that cannot be loaded fails that import plainly.
#include "ImportFixture.h"

#include "kit/HxRxDynamicLinker.h"

#include <link.h>
#include <stdlib.h>

#include <set>

using namespace ifcimport_test;

namespace {

// The paths of the objects mapped into the process.
std::vector<std::filesystem::path> loadedObjects()
{
  std::vector<std::filesystem::path> paths;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        if (info->dlpi_name && *info->dlpi_name)
          static_cast<std::vector<std::filesystem::path>*>(data)->emplace_back(info->dlpi_name);
        return 0;
      },
      &paths);
  return paths;
}

std::set<std::string> loadedFileNames()
{
  std::set<std::string> names;
  for (const std::filesystem::path& path : loadedObjects())
    names.insert(path.filename().string());
  return names;
}

bool isLoaded(const std::string& prefix)
{
  for (const std::string& name : loadedFileNames())
    if (name.rfind(prefix, 0) == 0)
      return true;
  return false;
}

bool openCascadeIsLoaded()
{
  return isLoaded("libTK") || isLoaded("IfcSolidKernel.so");
}

// A 2 m cube with a 1 x 1 m opening through it: the solid kernel subtracts exact solids.
std::string cubeWithOpening()
{
  return proxyFile("#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,2.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#52,2.,2.);\n"
                   "#52=IFCAXIS2PLACEMENT2D(#53,$);\n#53=IFCCARTESIANPOINT((1.,1.));\n"
                   "#80=IFCOPENINGELEMENT('2kTvXnbbzCWw8lcMd1dR4o',$,'hole',$,$,#20,#81,$,.OPENING.);\n"
                   "#81=IFCPRODUCTDEFINITIONSHAPE($,$,(#82));\n"
                   "#82=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#83));\n"
                   "#83=IFCEXTRUDEDAREASOLID(#84,#85,#12,4.);\n#84=IFCRECTANGLEPROFILEDEF(.AREA.,$,#52,1.,1.);\n"
                   "#85=IFCAXIS2PLACEMENT3D(#86,$,$);\n#86=IFCCARTESIANPOINT((0.,0.,-1.));\n"
                   "#87=IFCRELVOIDSELEMENT('3kTvXnbbzCWw8lcMd1dR4o',$,$,$,#40,#80);\n");
}

// HFN_MODULE_PATH set for the scope, and put back.
class ModulePath
{
public:
  explicit ModulePath(const std::string& folder)
  {
    const char* old = std::getenv("HFN_MODULE_PATH");
    m_had = old != nullptr;
    m_old = old ? old : "";
    ::setenv("HFN_MODULE_PATH", folder.c_str(), 1);
  }
  ~ModulePath() { m_had ? ::setenv("HFN_MODULE_PATH", m_old.c_str(), 1) : ::unsetenv("HFN_MODULE_PATH"); }

private:
  bool m_had = false;
  std::string m_old;
};

using SolidKernelLoading = IfcImport;

// Imports through the factory, which loads Ifc2Lumiste as the viewer does.
TEST_F(SolidKernelLoading, OpenCascadeIsLoadedOnlyWhenAnImportChoosesTheSolidKernel)
{
  if (!ifcimport::isModelerAvailable(ifcimport::kSolidKernel))
    GTEST_SKIP() << "this build has no solid kernel";
  ASSERT_FALSE(openCascadeIsLoaded()) << "the test binary links Open CASCADE";
  // The factory gives its load back after each import; the viewer's native-properties panel
  // keeps the module loaded as this load does, so that what it needs stays mapped.
  ASSERT_FALSE(hxrxDynamicLinker()->loadModule(HxString(L"Ifc2Lumiste"), false).isNull());
  const std::string path = cubeWithOpening();
  const double volume = 2.0 * 2.0 * 2.0 - 1.0 * 1.0 * 2.0;

  const HxSkDatabaseId meshed = importWith(path, ifcimport::kMeshKernel);
  ASSERT_FALSE(meshed.isNull());
  EXPECT_NEAR(shells(meshed).volume, volume, 1e-6);
  EXPECT_TRUE(isLoaded("Ifc2Lumiste.so"));
  EXPECT_FALSE(openCascadeIsLoaded());

  // The second solid import finds the module loaded by the first.
  for (int again = 0; again < 2; ++again) {
    const HxSkDatabaseId solid = importWith(path, ifcimport::kSolidKernel);
    ASSERT_FALSE(solid.isNull());
    const Shells s = shells(solid), m = shells(meshed);
    EXPECT_EQ(s.entities, m.entities);
    EXPECT_NEAR(s.volume, volume, 1e-6);
    EXPECT_TRUE(isLoaded("IfcSolidKernel.so"));
    EXPECT_TRUE(isLoaded("libTKBO.so"));
  }
  hxrxDynamicLinker()->unloadModule(HxString(L"Ifc2Lumiste"));
  std::filesystem::remove(path);
}

TEST_F(SolidKernelLoading, AMissingOrBrokenSolidKernelFailsThatImportPlainlyAndLosesNothing)
{
  if (!ifcimport::isModelerAvailable(ifcimport::kSolidKernel))
    GTEST_SKIP() << "this build has no solid kernel";
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("solid_kernels_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // A library cut short after its first bytes.
  const char elfStart[] = {0x7f, 'E', 'L', 'F', 2, 1, 1};
  std::ofstream(folder / "TruncatedKernel.so", std::ios::binary).write(elfStart, sizeof elfStart);
  struct Case
  {
    const wchar_t* module;
    std::string reason;
  };
  const Case cases[] = {{L"NoSuchSolidKernel", "no file NoSuchSolidKernel.so in the module folders"},
                        {L"TruncatedKernel", "TruncatedKernel.so"},
                        {L"KitTestNotAModule", "is not a kit module"}};
  const ModulePath modulePath(folder.string());

  const std::string path = cubeWithOpening();
  const bool mappedBefore = openCascadeIsLoaded();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const HxSkDatabaseId db = hxSkGetFactory().createDatabase();
    HxSkIfcImportParams params = paramsFor(ifcimport::kSolidKernel);
    try {
      ifcimport::IfcImporter(params, c.module).run(path, *db.openObject(HxSk::kForWrite), nullptr);
      ADD_FAILURE() << "the import went on without its modeler";
    } catch (const HxSkError& error) {
      const std::string text = ifcimport::toUtf8(error.description());
      EXPECT_EQ(error.code(), eHxSkImportFailed);
      EXPECT_EQ(text.rfind("The modeler \"HFN Solid Kernel\" cannot be loaded: ", 0), 0u) << text;
      EXPECT_NE(text.find(c.reason), std::string::npos) << text;
      EXPECT_NE(text.find("choose \"HFN Mesh Kernel\""), std::string::npos) << text;
    }
    // Nothing was written, and the same file still imports with the mesh kernel.
    EXPECT_TRUE(db.openObject()->getModels().empty());
    const HxSkIfcImportParams mesh = paramsFor(ifcimport::kMeshKernel);
    EXPECT_EQ(ifcimport::IfcImporter(mesh, c.module).run(path, *db.openObject(HxSk::kForWrite), nullptr).products, 1u);
  }
  EXPECT_EQ(openCascadeIsLoaded(), mappedBefore); // the failed loads left nothing mapped
  std::filesystem::remove(path);
  std::filesystem::remove_all(folder);
}

} // namespace
