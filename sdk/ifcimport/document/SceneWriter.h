#pragma once

#include "document/ProductGeometry.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkModel.h"

#include <map>
#include <optional>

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
// Products come one at a time, as they are built; the model stays open for writing until
// the writer goes.
class SceneWriter
{
public:
  // Makes the model that the products go to.
  SceneWriter(HxSkDatabase& database, std::uint32_t defaultColor, const std::string& modelName);

  // Turns the product's items into the arrays the scene takes and gives its space's
  // unstyled items their colour; changes nothing of the database, so the building threads
  // may prepare their products while the writer adds others.
  void prepare(ProductGeometry& product) const;
  // Adds the product's entity when it draws anything, marked with the product's instance,
  // and its id by product label (for the source-model tree) to entities; prepares the
  // product first when it is not.
  void add(ProductGeometry& product, std::map<std::uint64_t, HxSkEntityId>& entities);
  const SceneCounts& counts() const { return m_counts; }

private:
  HxSkMaterialId materialFor(const SurfaceColor& color);

  HxSkDatabase& m_database;
  std::uint32_t m_defaultColor;
  SceneCounts m_counts;
  HxSkSmartPtr<HxSkModel> m_model;
  std::map<std::pair<std::uint32_t, int>, HxSkMaterialId> m_materials;
  std::optional<HxSkRegAppId> m_instanceLinkApp; // registered with the first entity
};

} // namespace ifcimport
