#pragma once

#include "dbroot/HxDbBaseDatabasePE.h"
#include "db/HxDbBaseHostAppServices.h"
#include "gi/HxGiDrawable.h"
#include "gi/HxGiRasterImage.h"

#include <functional>
#include <map>
#include <vector>

namespace ObjKitTest
{

// A drawing database for exports: its materials, its host services and the views of its
// active layout.
class TestDatabase : public HxRxObject
{
  HX_DECLARE_MEMBERS(TestDatabase);

  HxDbBaseHostAppServices m_hostApp;
  std::map<const HxDbStub*, HxGiMaterialTraitsData> m_materials;
  // Drawables of the active layout, one view each.
  std::vector<const HxGiDrawable*> m_layoutViews;
};

// Registers the test database class and its protocol extension.
void registerTestDatabase();
void unregisterTestDatabase();
HxSmartPtr<TestDatabase> newTestDatabase();

// A drawable that draws through a function.
class TestDrawable : public HxGiDrawable
{
public:
  explicit TestDrawable(std::function<void(HxGiWorldDraw&)> draw) : m_draw(std::move(draw)) {}
  void worldDraw(HxGiWorldDraw* pWorldDraw) const override { m_draw(*pWorldDraw); }

private:
  std::function<void(HxGiWorldDraw&)> m_draw;
};

// A material id of the test database.
HxDbStub* materialId(int n);

// Two triangles sharing an edge, with vertex normals and per-vertex mapping coordinates.
struct TwoTriangles
{
  HxGePoint3d vertices[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  int faces[8] = {3, 0, 1, 2, 3, 0, 2, 3};
  HxGeVector3d normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  HxGePoint3d mapping[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  HxGiVertexData vertexData;
  TwoTriangles()
  {
    vertexData.setNormals(normals);
    vertexData.setMappingCoords(mapping);
  }
  void draw(HxGiWorldDraw& wd, const HxGiFaceData* pFaceData = nullptr) const
  {
    wd.geometry().shell(4, vertices, 8, faces, nullptr, pFaceData, &vertexData);
  }
};

} // namespace ObjKitTest
