#pragma once

// What the STEP and IGES import tests share: files of the test data, copies of them written
// for a test (cut, or with a line changed), and the scene's entities with their shells.

#include "document/CadImporter.h"
#include "io/OcctText.h"

#include "lumiste/HxSkLumiste.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace dtkimport_test {

// How much longer the address sanitizer makes Open CASCADE's reading take; time limits that
// tell seconds from minutes allow for it.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSanitizerSlowdown = 3.0;
#else
constexpr double kSanitizerSlowdown = 1.0;
#endif

inline std::string dataFile(const std::string& name)
{
  return std::string(HFN_TEST_DATA_DIR) + "/" + name;
}

inline std::string sampleFile(const std::string& name)
{
  return std::string(HFN_SOURCE_DIR) + "/tests/samples/" + name;
}

inline std::string readText(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the text to a new file of that extension in the temporary folder; its path.
inline std::string writeTemp(const std::string& text, const std::string& extension)
{
  static int counter = 0;
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("dtkimport_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + extension))
                               .string();
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

inline std::string replaced(std::string text, const std::string& from, const std::string& to)
{
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

inline std::string narrow(const HxString& text)
{
  return dtkimport::toUtf8(text);
}

// The facets of a shell or B-rep geometry; empty for other kinds.
struct Triangles
{
  std::vector<HxGePoint3d> points;
  std::vector<std::int32_t> faces;
};

inline Triangles trianglesOf(const HxSkGeometryDataId& geometry)
{
  switch (geometry.openObject()->getType()) {
  case HxSkGeometryData::kShell: {
    const auto shell = geometry.openAsShell();
    return {shell->getVertices(), shell->getFaces()};
  }
  case HxSkGeometryData::kBrep: {
    const auto brep = geometry.openAsBrep();
    return {brep->getFacetVertices(), brep->getFacetFaces()};
  }
  default: return {};
  }
}

// An entity of the scene with what the tests look at.
struct EntityView
{
  HxSkEntityId id;
  std::string name;
  HxSkColorDef color;
  std::string layer;
  std::size_t triangles = 0;
  std::vector<HxSkColorDef> geometryColors; // of the shells, in order
  std::vector<int> geometryTypes;
  HxGePoint3d low{1e300, 1e300, 1e300}, high{-1e300, -1e300, -1e300};
  double area = 0.0;
};

// The entity with what the tests look at, its points moved by the transform.
inline EntityView viewOf(const HxSkEntityId& id, const HxGeMatrix3d& transform)
{
  const auto entity = id.openObject();
  EntityView v;
  v.id = id;
  v.name = narrow(entity->getName());
  v.color = entity->getColor();
  if (!entity->getLayer().isNull())
    v.layer = narrow(entity->getLayer().openObject()->getName());
  for (const HxSkGeometryDataId& geometry : entity->getGeometryDataList()) {
    const auto data = geometry.openObject();
    v.geometryTypes.push_back(int(data->getType()));
    Triangles mesh = trianglesOf(geometry);
    if (mesh.faces.empty())
      continue;
    v.geometryColors.push_back(data->getColor());
    for (HxGePoint3d& p : mesh.points)
      p = transform.transformPoint(p);
    const auto& points = mesh.points;
    const auto& faces = mesh.faces;
    for (std::size_t i = 0; i + 3 < faces.size(); i += 4) {
      const HxGePoint3d a = points[faces[i + 1]], b = points[faces[i + 2]], c = points[faces[i + 3]];
      for (const HxGePoint3d& p : {a, b, c}) {
        v.low = {std::min(v.low.x, p.x), std::min(v.low.y, p.y), std::min(v.low.z, p.z)};
        v.high = {std::max(v.high.x, p.x), std::max(v.high.y, p.y), std::max(v.high.z, p.z)};
      }
      v.area += ((b - a).crossProduct(c - a)).length() / 2.0;
      ++v.triangles;
    }
  }
  return v;
}

// The entities a container draws, those of each insert's block placed by it in its place.
inline void collectEntities(const std::vector<HxSkEntityId>& ids, const HxGeMatrix3d& transform,
                            std::vector<EntityView>& out)
{
  for (const HxSkEntityId& id : ids) {
    if (id.getType() == kHxSkInsert) {
      const auto insert = id.openObjectAsInsert();
      collectEntities(insert->getBlock().openObject()->getEntities(), transform * insert->getBlockTransform(), out);
      continue;
    }
    out.push_back(viewOf(id, transform));
  }
}

// Every part the scene draws, in the models' order, with the parts of blocks at each of
// their inserts.
inline std::vector<EntityView> entities(const HxSkDatabaseId& db)
{
  std::vector<EntityView> out;
  for (const HxSkModelId& model : db.openObject()->getModels())
    collectEntities(model.openObject()->getEntities(), HxGeMatrix3d(), out);
  return out;
}

// The entity of that name; the test fails where there is none.
inline EntityView named(const std::vector<EntityView>& scene, const std::string& name)
{
  for (const EntityView& e : scene)
    if (e.name == name)
      return e;
  ADD_FAILURE() << "no entity " << name;
  return EntityView();
}

class CadImport : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_EQ(hxSkInitialize(), eHxSkOk); }
  void TearDown() override { hxSkUninitialize(); }

  // The file imported through the factory and the module; null where it failed.
  static HxSkDatabaseId import(const std::string& path, HxSkMCADImportParams& params, HxSkResult& result)
  {
    return hxSkGetFactory().importFile(dtkimport::toHxString(path), &params, nullptr, &result);
  }

  static HxSkDatabaseId import(const std::string& path)
  {
    HxSkMCADImportParams params;
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = import(path, params, result);
    EXPECT_EQ(result, eHxSkOk) << path;
    return db;
  }

  // The text of the error an import raises; empty when it succeeds.
  static std::string importError(const std::string& path, HxSkResult* code = nullptr)
  {
    HxSkMCADImportParams params;
    try {
      HxSkDatabaseId db = hxSkGetFactory().importFile(dtkimport::toHxString(path), &params, nullptr, nullptr);
      hxSkGetFactory().removeDatabase(db);
    } catch (const HxSkError& e) {
      if (code)
        *code = e.code();
      return narrow(e.description());
    }
    return std::string();
  }

  // The importer itself, for its report.
  static dtkimport::CadImportReport report(const std::string& path, const HxSkMCADImportParams& params = {})
  {
    HxSkDatabaseId db = hxSkGetFactory().createDatabase();
    dtkimport::CadImportReport r = dtkimport::CadImporter(params).run(path, *db.openObject(HxSk::kForWrite), nullptr);
    hxSkGetFactory().removeDatabase(db);
    return r;
  }
};

} // namespace dtkimport_test
