#include "document/SceneWriter.h"

#include "document/InstanceLinks.h"
#include "io/TextConversion.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkError.h"
#include "lumiste/HxSkMaterial.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkGeometryData.h"

#include <array>
#include <cmath>
#include <type_traits>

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

// How clear an unstyled space is drawn, so that the rooms do not hide what they hold.
constexpr double kSpaceTransparency = 0.7;

SurfaceColor unpacked(std::uint32_t packed, double transparency)
{
  return {(packed & 0xFF) / 255.0, (packed >> 8 & 0xFF) / 255.0, (packed >> 16 & 0xFF) / 255.0, transparency};
}

// The colour of an unstyled space: the default colour, clear.
void colorSpace(ProductGeometry& product, std::uint32_t defaultColor)
{
  if (product.product->is("IFCSPACE"))
    for (std::optional<SurfaceColor>& c : product.colors)
      if (!c)
        c = unpacked(defaultColor, kSpaceTransparency);
}

// Each building thread converts its points through one buffer, since a prepared geometry
// keeps a copy of its own; a buffer grown past a large item is given back.
constexpr std::size_t kKeptBufferPoints = 1 << 16;

void scenePoints(const std::vector<Vec3>& points, std::vector<HxGePoint3d>& out)
{
  if (out.capacity() > kKeptBufferPoints)
    out = std::vector<HxGePoint3d>();
  out.clear();
  out.reserve(points.size());
  for (const Vec3& p : points)
    out.emplace_back(p.x, p.y, p.z);
}

// The scene store reads the kernel's points and triangles where they lie: as triples of doubles
// and of corners.
static_assert(sizeof(Vec3) == 3 * sizeof(double) && std::is_standard_layout_v<Vec3>);
static_assert(sizeof(std::array<std::uint32_t, 3>) == 3 * sizeof(std::uint32_t));

void prepareSurface(const Mesh& mesh, SceneItem& out)
{
  out.triangles = mesh.triangles.size();
  try {
    out.shell = HxSkPreparedGeometry::shellOfTriangles(
        reinterpret_cast<const double*>(mesh.points.data()), mesh.points.size(),
        reinterpret_cast<const std::uint32_t*>(mesh.triangles.data()), mesh.triangles.size());
    return;
  } catch (const HxSkError&) {}
  scenePoints(mesh.points, out.points);
  out.faces.reserve(mesh.triangles.size() * 4);
  for (const auto& t : mesh.triangles)
    out.faces.insert(out.faces.end(), {3, static_cast<std::int32_t>(t[0]), static_cast<std::int32_t>(t[1]),
                                       static_cast<std::int32_t>(t[2])});
}

void prepareLines(const std::vector<Polyline3>& lines, SceneItem& out)
{
  thread_local std::vector<HxGePoint3d> points;
  for (const Polyline3& line : lines) {
    if (line.size() < 2)
      continue;
    scenePoints(line, points);
    // The lines after one refused stay unchecked too, so that they keep their order.
    if (out.uncheckedLines.empty()) {
      try {
        out.lines.push_back(HxSkPreparedGeometry::polyline(points));
        continue;
      } catch (const HxSkError&) {}
    }
    out.uncheckedLines.push_back(points);
  }
}

SceneItem sceneItemOf(ItemGeometry& item)
{
  SceneItem out;
  out.surface = !item.mesh.isEmpty();
  if (out.surface)
    prepareSurface(item.mesh, out);
  prepareLines(item.lines, out);
  item.mesh = Mesh();
  item.lines = std::vector<Polyline3>();
  return out;
}

// Products that are no body of matter: spatial structure (the site's terrain, buildings,
// storeys, rooms), what is cut away (openings) and what only annotates. A section cuts their
// volumes open instead of capping them.
bool solidBody(const IfcRecord& product)
{
  static const char* const kNotSolid[] = {"IFCSITE",           "IFCBUILDING",
                                          "IFCBUILDINGSTOREY", "IFCSPACE",
                                          "IFCSPATIALZONE",    "IFCEXTERNALSPATIALELEMENT",
                                          "IFCOPENINGELEMENT", "IFCOPENINGSTANDARDCASE",
                                          "IFCVOIDINGFEATURE", "IFCANNOTATION",
                                          "IFCVIRTUALELEMENT", "IFCGRID"};
  for (const char* name : kNotSolid)
    if (product.is(name))
      return false;
  return true;
}

// The entity takes the colour of its first surface; of its first line when it has none.
std::size_t leadingItem(const ProductGeometry& product)
{
  for (std::size_t i = 0; i < product.sceneItems.size(); ++i)
    if (product.sceneItems[i].surface)
      return i;
  return 0;
}

// Whether every surface of the product is as clear as its leading one. Only then is the
// entity made clear through its material: an opaque geometry cannot undo its entity's
// material, so the clear surfaces of a mixed product carry their own transparency.
bool equallyClear(const ProductGeometry& product, const std::vector<std::optional<SurfaceColor>>& colors,
                  double leading)
{
  for (std::size_t i = 0; i < product.sceneItems.size(); ++i)
    if (product.sceneItems[i].surface && std::fabs((colors[i] ? colors[i]->transparency : 0.0) - leading) > 1e-9)
      return false;
  return true;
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

SceneWriter::SceneWriter(HxSkDatabase& database, std::uint32_t defaultColor, const std::string& modelName)
    : m_database(database), m_defaultColor(defaultColor)
{
  m_counts.model = m_database.createModel(toHxString(modelName));
  m_model = m_counts.model.openObject(HxSk::kForWrite);
}

void SceneWriter::prepare(ProductGeometry& product) const
{
  if (product.preparedForScene)
    return;
  colorSpace(product, m_defaultColor);
  product.sceneName = toHxString(entityName(*product.product));
  product.sceneItems.reserve(product.items.size());
  for (ItemGeometry& item : product.items)
    product.sceneItems.push_back(sceneItemOf(item));
  product.preparedForScene = true;
}

void SceneWriter::add(ProductGeometry& product, std::map<std::uint64_t, HxSkEntityId>& entities)
{
  prepare(product);
  bool drawn = false;
  for (const SceneItem& item : product.sceneItems)
    drawn = drawn || item.surface || !item.lines.empty() || !item.uncheckedLines.empty();
  if (!drawn)
    return;
  SceneCounts& counts = m_counts;
  const HxSkEntityId id = m_model->appendEntity(product.sceneName);
  HxSkSmartPtr<HxSkEntity> entity = id.openObject(HxSk::kForWrite);
  const std::vector<std::optional<SurfaceColor>>& colors = product.colors;
  const std::optional<SurfaceColor>& first = colors[leadingItem(product)];
  entity->setColor(colorDef(first ? first->packed() : m_defaultColor));
  entity->setSolidBody(solidBody(*product.product));
  // Rooms stand where the walls, floors and furniture are: drawn from the start they hide the
  // building. They come in hidden, kept in the model for the user to show.
  if (product.product->is("IFCSPACE"))
    entity->setVisibility(false);
  const double leading = first ? first->transparency : 0.0;
  const double entityTransparency = equallyClear(product, colors, leading) ? leading : 0.0;
  if (entityTransparency > 0.0)
    entity->setMaterial(materialFor(*first));
  for (std::size_t i = 0; i < product.sceneItems.size(); ++i) {
    SceneItem& item = product.sceneItems[i];
    const std::optional<SurfaceColor>& color = colors[i];
    const bool ownColor = color && (!first || color->packed() != first->packed());
    const bool ownTransparency = color && std::fabs(color->transparency - entityTransparency) > 1e-9;
    if (item.surface) {
      const HxSkGeometryDataId shell = item.shell.isEmpty() ? entity->appendShell(item.points, item.faces)
                                                            : entity->appendPrepared(std::move(item.shell));
      if (ownColor || ownTransparency) {
        HxSkSmartPtr<HxSkGeometryData> data = shell.openObject(HxSk::kForWrite);
        if (ownColor)
          data->setColor(colorDef(color->packed()));
        if (ownTransparency)
          data->setTransparency(color->transparency);
      }
      counts.triangles += item.triangles;
    }
    for (HxSkPreparedGeometry& line : item.lines)
      entity->appendPrepared(std::move(line));
    for (const std::vector<HxGePoint3d>& line : item.uncheckedLines)
      entity->appendPolyline(line);
    counts.polylines += item.lines.size() + item.uncheckedLines.size();
  }
  if (!m_instanceLinkApp)
    m_instanceLinkApp = m_database.registerApp(kInstanceLinkApp);
  recordInstanceLink(*entity, *m_instanceLinkApp, *product.product);
  entities.emplace(product.product->label, id);
  ++counts.entities;
}

} // namespace ifcimport
