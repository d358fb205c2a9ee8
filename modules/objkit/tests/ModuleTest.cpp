// The toolkit as its callers meet it: loaded by name through the kit loader and used
// through the public interfaces only.
#include "ObjKitTestSupport.h"

#include "objtoolkit/HxObjKitModule.h"

#include "kit/HxRxDynamicLinker.h"

#include <sys/stat.h>

using namespace ObjKit;
using namespace ObjKitTest;

namespace
{
// Loads the toolkit afresh for every test and unloads it afterwards. Setup and teardown mirror
// each other: the test database is registered before the module loads and unregistered after it is
// gone.
class ModuleTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    registerTestDatabase();
    m_pModule = hxrxDynamicLinker()->loadModule(L"ObjKit", false);
    ASSERT_FALSE(m_pModule.isNull());
  }
  void TearDown() override
  {
    // The fixture's own reference has to go first, so that the expected load count of 1 is not
    // raised by it. Local smart pointers of the test body are already destroyed when TearDown
    // runs, so they no longer hold objects of the module when it is unloaded.
    m_pModule.release();
    EXPECT_EQ(hxrxDynamicLinker()->moduleLoadCount(L"ObjKit"), 1);
    hxrxDynamicLinker()->unloadModule(L"ObjKit");
    EXPECT_FALSE(hxrxDynamicLinker()->isModuleLoaded(L"ObjKit"));
    unregisterTestDatabase();
  }
  // The cast is unchecked; it relies on SetUp having loaded the ObjKit module and stopped the test
  // if the pointer was null.
  HxObjKitModule& toolkit() { return *static_cast<HxObjKitModule*>(m_pModule.get()); }

  HxRxModulePtr m_pModule;
};

TEST_F(ModuleTest, CreatesObjectsOfItsRegisteredClasses)
{
  EXPECT_EQ(toolkit().moduleName(), HxString(L"ObjKit"));
  const wchar_t* classes[] = {L"HxMtlOptions", L"HxMtlExportImpl", L"HxObjDbImpl", L"HxObjGroupIteratorImpl"};
  for (const wchar_t* name : classes)
    EXPECT_NE(hxrxFindClass(name), nullptr) << HxString(name).toStdString();
  // Asking for the interface class by name must produce an object of the implementing class.
  HxRxObjectPtr pDb = hxrxCreateObject(L"HxObjDb");
  ASSERT_FALSE(pDb.isNull());
  EXPECT_EQ(pDb->isA(), hxrxFindClass(L"HxObjDbImpl"));
  // The count is taken before queryX because that call hands out a reference of its own: it must
  // rise by one, and the caller has to give it back with release().
  const long refs = pDb->numRefs();
  HxRxObject* pCast = pDb->queryX(hxrxFindClass(L"HxObjDb"));
  EXPECT_EQ(pCast, pDb.get());
  EXPECT_EQ(pDb->numRefs(), refs + 1);
  pCast->release();
  EXPECT_FALSE(toolkit().createMtlExporter().isNull());
  try
  {
    // Loading the module has already registered its classes, so a second call must fail with
    // kExtendedError.
    toolkit().initApp();
    ADD_FAILURE() << "a second initApp registered the classes again";
  }
  catch (const HxError& e)
  {
    EXPECT_EQ(e.code(), kExtendedError);
  }
}

TEST_F(ModuleTest, ImportsWritesAndReadsBackThroughTheInterfaces)
{
  const HxString folder = freshFolder("module_round_trip");
  HxSmartPtr<HxObjImport> pImporter = toolkit().createObjImporter();
  ASSERT_EQ(pImporter->importFile(dataPath("cube.obj"), nullptr), kOk);
  EXPECT_EQ(pImporter->getDrawingName(), HxString(L"cube.obj"));
  HxSmartPtr<HxObjDb> pDb = pImporter->getObjDb();
  HxSmartPtr<HxObjExport> pWriter = toolkit().createObjExporter();
  pWriter->setObjDb(pDb);
  ASSERT_EQ(pWriter->exportFile(folder + L"cube.obj", L"copy"), 0u);

  HxSmartPtr<HxObjImport> pReader = toolkit().createObjImporter();
  ASSERT_EQ(pReader->importFile(folder + L"cube.obj", nullptr), kOk);
  HxSmartPtr<HxObjDb> pCopy = pReader->getObjDb();
  HxSmartPtr<HxObjGroupIterator> pOriginalGroups = pDb->createGroupsIterator();
  HxSmartPtr<HxObjGroupIterator> pCopyGroups = pCopy->createGroupsIterator();
  unsigned compared = 0;
  // Walks the groups of the original and of the written copy side by side. Empty groups are passed
  // over on both sides, so the two documents may differ in how many they have, while the filled
  // ones must come in the same order.
  for (; !pOriginalGroups->done(); pOriginalGroups->step(true))
  {
    HxSmartPtr<HxObjGroup> pGroup = pOriginalGroups->element();
    if (pGroup->isEmpty())
      continue;
    while (pCopyGroups->element()->isEmpty())
      pCopyGroups->step(true);
    HxSmartPtr<HxObjGroup> pCopyGroup = pCopyGroups->element();
    EXPECT_EQ(pCopyGroup->getGroupName(), pGroup->getGroupName());
    HxArray<HxGePoint3d> v1, v2;
    HxArray<HxGePoint2d> t1, t2;
    HxArray<HxGeVector3d> n1, n2;
    HxArray<unsigned> f1, f2;
    HxArray<HxSmartPtr<HxMtl>> m1, m2;
    ASSERT_EQ(pGroup->getGroupShell(v1, t1, n1, f1, m1), kOk);
    ASSERT_EQ(pCopyGroup->getGroupShell(v2, t2, n2, f2, m2), kOk);
    EXPECT_EQ(std::vector<HxGePoint3d>(v1.begin(), v1.end()), std::vector<HxGePoint3d>(v2.begin(), v2.end()));
    EXPECT_EQ(std::vector<unsigned>(f1.begin(), f1.end()), std::vector<unsigned>(f2.begin(), f2.end()));
    // The copy must come back with one material for the group, which is held against the first
    // material of the original by name and colour.
    ASSERT_EQ(m2.size(), 1u);
    EXPECT_EQ(m2[0]->getName(), m1[0]->getName());
    double r1, g1, b1, r2, g2, b2, factor;
    HxString file;
    m1[0]->getDiffuseReflectivity(r1, g1, b1, file, factor);
    m2[0]->getDiffuseReflectivity(r2, g2, b2, file, factor);
    EXPECT_EQ(r1, r2);
    EXPECT_EQ(g1, g2);
    pCopyGroups->step(true);
    ++compared;
  }
  // Without this count the test would also pass if the loop found only empty groups and compared
  // nothing.
  EXPECT_EQ(compared, 6u);
}

TEST_F(ModuleTest, ExportsThroughTheDocumentFiller)
{
  const HxString folder = freshFolder("module_export");
  HxSmartPtr<TestDatabase> pDb = newTestDatabase();
  const TwoTriangles triangles;
  // The lambda keeps a reference to triangles, which therefore has to be declared before the
  // drawing and outlive it.
  const TestDrawable drawing([&](HxGiWorldDraw& wd) { triangles.draw(wd); });
  HxObjExportOptions options;
  options.m_useObjDb = true;
  ASSERT_EQ(toolkit().exportObj(pDb.get(), &drawing, folder + L"filled.obj", &options), kOk);
  HxSmartPtr<HxObjImport> pReader = toolkit().createObjImporter();
  ASSERT_EQ(pReader->importFile(folder + L"filled.obj", nullptr), kOk);
  HxSmartPtr<HxObjGroupIterator> pGroups = pReader->getObjDb()->createGroupsIterator();
  // Group 0 is the default group an import starts with, so the first group written to the file is
  // number 1.
  ASSERT_TRUE(pGroups->seek(1u));
  HxArray<HxGePoint3d> vertices;
  HxArray<HxGePoint2d> texCoords;
  HxArray<HxGeVector3d> normals;
  HxArray<unsigned> faces;
  HxArray<HxSmartPtr<HxMtl>> materials;
  ASSERT_EQ(pGroups->element()->getGroupShell(vertices, texCoords, normals, faces, materials), kOk);
  EXPECT_EQ(pGroups->element()->getGroupName(), HxString(L"Object_1"));
  EXPECT_EQ(vertices.size(), 4u);
  // Each face is stored as its corner count followed by indices from 0: 3, 0 1 2 and then 3, 0 2
  // 3. The two triangles share an edge, which is why 4 vertices suffice and not 6.
  EXPECT_EQ(std::vector<unsigned>(faces.begin(), faces.end()), (std::vector<unsigned>{3, 0, 1, 2, 3, 0, 2, 3}));

  writeFile(folder + L"locked.obj", "keep");
  ::chmod((folder + L"locked.obj").toStdString().c_str(), 0444);
  // Some accounts, such as root, can write the file in spite of mode 0444; the check is then left
  // out because the export would not fail.
  if (::access((folder + L"locked.obj").toStdString().c_str(), W_OK) != 0)
  {
    EXPECT_EQ(toolkit().exportObj(pDb.get(), &drawing, folder + L"locked.obj", nullptr), kFileAccessError);
    // A failed export must leave the existing file as it was.
    EXPECT_EQ(readFile(folder + L"locked.obj"), "keep");
  }
  // An object that is no database must be answered with a result code. The call after it has no
  // result to check: it only has to return with a null material database and the same unsuitable
  // object.
  HxSmartPtr<HxRxObject> pNotADatabase = hxrxCreateObject(L"HxMtlOptions");
  EXPECT_EQ(toolkit().exportObj(pNotADatabase.get(), folder + L"x.obj", nullptr), kFileAccessError);
  toolkit().updateTexturesPaths(HxSmartPtr<HxMtlDb>(), pNotADatabase.get(), folder, nullptr);
}
} // namespace
