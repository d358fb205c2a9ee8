#pragma once

#include "document/ProductGeometry.h"

#include "lumiste/HxSkDatabase.h"

#include <map>

namespace ifcimport {

struct SceneCounts
{
  std::size_t entities = 0;
  std::size_t triangles = 0;
  std::size_t polylines = 0;
  HxSkModelId model;
};

// Puts the products' geometry into a scene database: one model, one entity per product
// with shells and polylines, coloured by style; transparent styles become materials.
class SceneWriter
{
public:
  SceneWriter(HxSkDatabase& database, std::uint32_t defaultColor) : m_database(database), m_defaultColor(defaultColor) {}

  // The entity ids by product label, for the source-model tree.
  SceneCounts write(const std::string& modelName, const std::vector<ProductGeometry>& products,
                    std::map<std::uint64_t, HxSkEntityId>& entities);

private:
  HxSkMaterialId materialFor(const SurfaceColor& color);

  HxSkDatabase& m_database;
  std::uint32_t m_defaultColor;
  std::map<std::pair<std::uint32_t, int>, HxSkMaterialId> m_materials;
};

} // namespace ifcimport
