#include "document/SceneWriter.h"

#include "io/TextConversion.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkMaterial.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkGeometryData.h"

#include <cmath>

namespace ifcimport {
namespace {

HxSkColorDef colorDef(std::uint32_t packed)
{
  return HxSkColorDef(HxSkRGBColor::fromPacked(packed & 0x00FFFFFF));
}

std::string entityName(const IfcRecord& product)
{
  const std::string name = textOf(product.arg(2));
  return name.empty() ? std::string(product.entity) + " #" + std::to_string(product.label) : name;
}

} // namespace

HxSkMaterialId SceneWriter::materialFor(const SurfaceColor& color)
{
  const int opacityStep = static_cast<int>(std::lround((1.0 - color.transparency) * 100.0));
  const auto key = std::make_pair(color.packed(), opacityStep);
  const auto found = m_materials.find(key);
  if (found != m_materials.end())
    return found->second;
  char name[48];
  std::snprintf(name, sizeof name, "IfcStyle %06X %d%%", color.packed(), opacityStep);
  const HxSkMaterialId id = m_database.createMaterial(toHxString(name));
  HxSkSmartPtr<HxSkMaterial> material = id.openObject(HxSk::kForWrite);
  material->setDiffuseColor(colorDef(color.packed()));
  material->setOpacity(opacityStep / 100.0);
  m_materials.emplace(key, id);
  return id;
}

SceneCounts SceneWriter::write(const std::string& modelName, const std::vector<ProductGeometry>& products,
                               std::map<std::uint64_t, HxSkEntityId>& entities)
{
  SceneCounts counts;
  counts.model = m_database.createModel(toHxString(modelName));
  HxSkSmartPtr<HxSkModel> model = counts.model.openObject(HxSk::kForWrite);
  for (const ProductGeometry& product : products)
  {
    if (product.items.empty())
      continue;
    bool drawn = false;
    for (const ItemGeometry& item : product.items)
      drawn = drawn || !item.mesh.isEmpty() || !item.lines.empty();
    if (!drawn)
      continue;
    const HxSkEntityId id = model->appendEntity(toHxString(entityName(*product.product)));
    HxSkSmartPtr<HxSkEntity> entity = id.openObject(HxSk::kForWrite);
    const std::optional<SurfaceColor>& first = product.colors.front();
    entity->setColor(colorDef(first ? first->packed() : m_defaultColor));
    if (first && first->transparency > 0.0)
      entity->setMaterial(materialFor(*first));
    for (std::size_t i = 0; i < product.items.size(); ++i)
    {
      const ItemGeometry& item = product.items[i];
      const std::optional<SurfaceColor>& color = product.colors[i];
      const bool ownColor = color && (!first || color->packed() != first->packed());
      if (!item.mesh.isEmpty())
      {
        std::vector<HxGePoint3d> points;
        points.reserve(item.mesh.points.size());
        for (const Vec3& p : item.mesh.points)
          points.emplace_back(p.x, p.y, p.z);
        std::vector<std::int32_t> faces;
        faces.reserve(item.mesh.triangles.size() * 4);
        for (const auto& t : item.mesh.triangles)
          faces.insert(faces.end(), {3, static_cast<std::int32_t>(t[0]), static_cast<std::int32_t>(t[1]),
                                     static_cast<std::int32_t>(t[2])});
        const HxSkGeometryDataId shell = entity->appendShell(points, faces);
        if (ownColor)
          shell.openObject(HxSk::kForWrite)->setColor(colorDef(color->packed()));
        counts.triangles += item.mesh.triangles.size();
      }
      for (const Polyline3& line : item.lines)
      {
        if (line.size() < 2)
          continue;
        std::vector<HxGePoint3d> points;
        for (const Vec3& p : line)
          points.emplace_back(p.x, p.y, p.z);
        entity->appendPolyline(points);
        ++counts.polylines;
      }
    }
    entities.emplace(product.product->label, id);
    ++counts.entities;
  }
  return counts;
}

} // namespace ifcimport
