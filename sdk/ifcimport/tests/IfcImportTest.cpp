#include "document/IfcImporter.h"

#include "lumiste/HxSkLumiste.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

HxString hx(const std::string& ascii)
{
  return HxString(std::wstring(ascii.begin(), ascii.end()).c_str());
}

std::vector<std::string> sampleFiles()
{
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(HFN_SAMPLES_DIR) + "/ifc"))
    if (entry.path().extension() == ".ifc")
      files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

class IfcImport : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_EQ(hxSkInitialize(), eHxSkOk); }
  void TearDown() override { hxSkUninitialize(); }

  // Imports through the factory, as the viewer does; the triangle count of every shell.
  HxSkDatabaseId import(const std::string& path, HxSkIfcImportParams& params, HxSkResult& result)
  {
    return hxSkGetFactory().importFile(hx(path), &params, nullptr, &result);
  }

  static std::size_t triangles(const HxSkDatabaseId& db)
  {
    std::size_t count = 0;
    for (const HxSkModelId& model : db.openObject()->getModels())
      for (const HxSkEntityId& entity : model.openObject()->getEntities())
        for (const HxSkGeometryDataId& geometry : entity.openObject()->getGeometryDataList())
          if (const auto shell = geometry.openAsShell(); !shell.isNull())
            count += shell->getFacesCount();
    return count;
  }
};

TEST_F(IfcImport, EverySampleImportsWithTheMeshKernel)
{
  for (const std::string& path : sampleFiles())
  {
    HxSkIfcImportParams params;
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = import(path, params, result);
    ASSERT_FALSE(db.isNull()) << path << " result " << result;
    EXPECT_TRUE(hxSkSucceeded(result)) << path;
    const HxSkSmartPtr<HxSkDatabase> database = db.openObject();
    ASSERT_EQ(database->getModels().size(), 1u) << path;
    EXPECT_FALSE(database->getModels().front().openObject()->getEntities().empty()) << path;
    EXPECT_TRUE(database->getExtents().isValidExtents()) << path;
  }
}

} // namespace
