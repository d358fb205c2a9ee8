#include "SdkSession.h"

#include "kit/HxRxDynamicLinker.h"

using ObjImport = SdkSession;

namespace {

std::string fixture(const std::string& name)
{
  return std::string(HFN_TEST_DATA_DIR) + "/" + name;
}

} // namespace

TEST_F(ObjImport, GroupsBecomeEntitiesThroughTheToolkit)
{
  HxSkObjImportParams params;
  params.setCalculateNormals(true);
  HxSkResult result = eHxSkOk;
  const HxSkDatabaseId db = hxSkGetFactory().importFile(hx(fixture("two_groups.obj")), &params, nullptr, &result);
  ASSERT_FALSE(db.isNull());
  EXPECT_EQ(result, eHxSkImportedWithWarnings); // the line written as a face is left out

  const auto entities = db.openObject()->getModels().at(0).openObject()->getEntities();
  ASSERT_EQ(entities.size(), 2u);
  const auto tri = entities[0].openObject();
  const auto quad = entities[1].openObject();
  EXPECT_EQ(ascii(tri->getName()), "tri");
  EXPECT_EQ(ascii(quad->getName()), "quad");
  EXPECT_EQ(quad->getColor(), HxSkColorDef(255, 0, 0)); // Kd of its material
  EXPECT_NE(tri->getColor(), quad->getColor());

  const auto shell = quad->getGeometryDataList().at(0).openAsShell();
  ASSERT_FALSE(shell.isNull());
  EXPECT_EQ(shell->getFacesCount(), 1u);
  EXPECT_EQ(shell->getFaces().at(0), 4);
  EXPECT_EQ(shell->getVertexNormals().size(), shell->getVertices().size());
  EXPECT_EQ(tri->getGeometryDataList().at(0).openAsShell()->getFacesCount(), 1u);
}

TEST_F(ObjImport, FailuresGiveTheirResult)
{
  struct Case
  {
    std::string path;
    HxSkResult result;
  };
  const Case cases[] = {
    {fixture("no_such_file.obj"), eHxSkCantOpenFile},
    {fixture("bad_index.obj"), eHxSkEmptyImport},
    {std::string(HFN_SAMPLES_DIR) + "/obj/tinyobjloader/models/invalid-face-definition.obj", eHxSkEmptyImport},
  };
  for (const Case& c : cases)
  {
    HxSkResult result = eHxSkOk;
    EXPECT_TRUE(hxSkGetFactory().importFile(hx(c.path), nullptr, nullptr, &result).isNull()) << c.path;
    EXPECT_EQ(result, c.result) << c.path;
  }
  // The toolkit is unloaded again after each import.
  EXPECT_FALSE(hxrxDynamicLinker()->isModuleLoaded(HxString(L"ObjKit")));
}
