/*
 * Draws meshed parts into a scene database: meshes become entities made of shells and polylines,
 * and blocks are placed by inserts. The constructor creates the model and keeps it open for
 * writing; a null block id sends a new entity or insert there. Both add and place go through
 * applyStyle, which takes layers and materials from maps filled on first use, so a layer has to be
 * defined before a part names it. Mesh points and insert positions are scaled by the same unit
 * factor, which keeps blocks and their placements in step.
 */
#include "document/CadSceneWriter.h"

#include "io/OcctText.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkMaterial.h"
#include "lumiste/HxSkShellData.h"

#include <cmath>
#include <cstdio>

namespace dtkimport {
namespace {

HxSkColorDef colorDef(std::uint32_t packed)
{
  // The upper byte is masked off, so only the 24 colour bits reach the database.
  return HxSkColorDef(HxSkRGBColor::fromPacked(packed & 0x00FFFFFF));
}

} // namespace

// Lengths are multiplied by the inverse of the file's unit: with inches (25.4) a length of 50.8 mm
// becomes 2. A zero, negative, infinite or NaN unit fails the test and leaves the numbers in
// millimetres.
CadSceneWriter::CadSceneWriter(HxSkDatabase& database, const std::string& modelName, bool brepAsBrep,
                               double facetResolution, double millimetres)
    : m_database(database),
      m_brepAsBrep(brepAsBrep),
      m_facetResolution(facetResolution),
      m_perMillimetre(millimetres > 0.0 && std::isfinite(millimetres) ? 1.0 / millimetres : 1.0)
{
  m_counts.model = m_database.createModel(toHxString(modelName));
  m_model = m_counts.model.openObject(HxSk::kForWrite);
}

void CadSceneWriter::defineLayer(const std::string& name, const LayerStyle& style)
{
  // Stored before layerFor runs, which reads the style from this map and applies it only the first
  // time it meets the name.
  m_layerStyles[name] = style;
  // Every layer of the file is in the table, also those only faces or shells are on.
  layerFor(name);
}

HxSkLayerId CadSceneWriter::layerFor(const std::string& name)
{
  const auto found = m_layers.find(name);
  if (found != m_layers.end())
    return found->second;
  // The database's own layer "0" is taken as it is, with the file's look.
  HxSkLayerId id = m_database.findLayer(toHxString(name));
  if (id.isNull())
    id = m_database.createLayer(toHxString(name));
  // A name that was not defined gets a default entry here: visible, with no colour of its own.
  const LayerStyle& style = m_layerStyles[name];
  HxSkSmartPtr<HxSkLayer> layer = id.openObject(HxSk::kForWrite);
  if (style.color)
    layer->setColor(colorDef(style.color->packed));
  layer->setVisible(style.visible);
  m_layers.emplace(name, id);
  return id;
}

HxSkMaterialId CadSceneWriter::materialFor(const MeshColor& color)
{
  // Opacity is rounded to whole percent so that it can be part of the map key: a transparency of
  // 0.254 gives 74.6, so 75, and shares its material with 0.25.
  const int opacityStep = static_cast<int>(std::lround((1.0 - color.transparency) * 100.0));
  const auto key = std::make_pair(color.packed, opacityStep);
  const auto found = m_materials.find(key);
  if (found != m_materials.end())
    return found->second;
  char name[48];
  std::snprintf(name, sizeof name, "CadColor %06X %d%%", color.packed, opacityStep);
  const HxSkMaterialId id = m_database.createMaterial(toHxString(name));
  HxSkSmartPtr<HxSkMaterial> material = id.openObject(HxSk::kForWrite);
  material->setDiffuseColor(colorDef(color.packed));
  material->setOpacity(opacityStep / 100.0);
  m_materials.emplace(key, id);
  return id;
}

HxSkEntityId CadSceneWriter::appendTo(const HxSkBlockId& into, const std::string& name)
{
  if (into.isNull())
    return m_model->appendEntity(toHxString(name));
  return into.openObject(HxSk::kForWrite)->appendEntity(toHxString(name));
}

HxSkEntityId CadSceneWriter::appendInsertTo(const HxSkBlockId& into, const HxSkBlockId& block, const std::string& name)
{
  if (into.isNull())
    return m_model->appendInsert(block, toHxString(name));
  return into.openObject(HxSk::kForWrite)->appendInsert(block, toHxString(name));
}

void CadSceneWriter::applyStyle(HxSkEntity& entity, const PartStyle& style)
{
  // The part's own colour wins, then its layer's, then the default grey. The lookup adds an empty
  // style for an unknown layer, so a part on one falls through to the grey.
  const bool layerColored = !style.layer.empty() && m_layerStyles[style.layer].color.has_value();
  if (style.color)
    entity.setColor(colorDef(style.color->packed));
  else if (layerColored)
    entity.setColor(HxSkColorDef::byLayer());
  else
    entity.setColor(colorDef(kDefaultColor));
  if (style.color && style.color->transparency > 0.0)
    entity.setMaterial(materialFor(*style.color));
  if (!style.layer.empty())
    entity.setLayer(layerFor(style.layer));
}

std::vector<HxGePoint3d> CadSceneWriter::inFileUnits(const std::vector<HxGePoint3d>& points) const
{
  // The exact comparison holds because the factor is exactly 1.0 for a millimetre file and for a
  // rejected unit.
  if (m_perMillimetre == 1.0)
    return points;
  std::vector<HxGePoint3d> scaled;
  scaled.reserve(points.size());
  for (const HxGePoint3d& p : points)
    scaled.emplace_back(p.x * m_perMillimetre, p.y * m_perMillimetre, p.z * m_perMillimetre);
  return scaled;
}

HxSkBlockId CadSceneWriter::createBlock(const std::string& name)
{
  ++m_counts.blocks;
  return m_database.createBlock(toHxString(name));
}

void CadSceneWriter::removeBlock(const HxSkBlockId& block)
{
  // Takes back the count made in createBlock. The counter is unsigned, so the block has to be one
  // that was counted there.
  --m_counts.blocks;
  m_database.removeBlock(block);
}

HxSkEntityId CadSceneWriter::place(const std::string& name, const HxSkBlockId& block, const gp_Trsf& placement,
                                   const PartStyle& style, const HxSkBlockId& into)
{
  // The placement is s * R + t with R a rotation: the insert's normal is R's z axis, and its
  // rotation about it takes the normal's plane x axis to R's x axis.
  const gp_Mat& r = placement.HVectorialPart();
  // The columns of R are the images of the axes: the first is where x goes, the third where z
  // goes. HVectorialPart leaves the scale out, so both have length 1.
  const HxGeVector3d xTurned(r(1, 1), r(2, 1), r(3, 1));
  const HxGeVector3d normal(r(1, 3), r(2, 3), r(3, 3));
  const HxGeMatrix3d plane = HxGeMatrix3d::planeToWorld(normal);
  const HxGeVector3d planeX = plane.transformVector(HxGeVector3d(1, 0, 0));
  const HxGeVector3d planeY = plane.transformVector(HxGeVector3d(0, 1, 0));
  const double scale = placement.ScaleFactor();
  // The translation is a length and needs the unit factor, as the block's points did; the scale is
  // a ratio and does not.
  const gp_XYZ at = placement.TranslationPart() * m_perMillimetre;
  const HxSkEntityId id = appendInsertTo(into, block, name);
  HxSkSmartPtr<HxSkInsert> insert = id.openObjectAsInsert(HxSk::kForWrite);
  insert->setNormal(normal);
  // The dot products are the sine and cosine of the turn, so atan2 gives its signed angle over the
  // full circle. With plane axes along world x and y, a quarter turn about z has xTurned (0, 1, 0)
  // and gives atan2(1, 0), 90 degrees.
  insert->setRotation(std::atan2(xTurned.dotProduct(planeY), xTurned.dotProduct(planeX)));
  insert->setScaleFactors(HxGeScale3d(scale, scale, scale));
  insert->setPosition(HxGePoint3d(at.X(), at.Y(), at.Z()));
  applyStyle(*insert, style);
  ++m_counts.inserts;
  return id;
}

HxSkEntityId CadSceneWriter::add(const std::string& name, const ShapeMesh& mesh, const PartStyle& style,
                                 const HxSkBlockId& into)
{
  // Counted before the empty test, so a part whose faces all failed to mesh still shows up in the
  // counts.
  m_counts.unmeshedFaces += mesh.unmeshedFaces;
  if (mesh.isEmpty())
    return HxSkEntityId();
  const HxSkEntityId id = appendTo(into, name);
  HxSkSmartPtr<HxSkEntity> entity = id.openObject(HxSk::kForWrite);
  applyStyle(*entity, style);
  for (const FaceGroup& group : mesh.groups) {
    const std::vector<HxGePoint3d> points = inFileUnits(group.points);
    const HxSkGeometryDataId shell = m_brepAsBrep ? entity->appendBrep(points, group.faces, m_facetResolution)
                                                  : entity->appendShell(points, group.faces);
    // Faces of their own colour keep it over the part's.
    if (group.color && (!style.color || *group.color != *style.color)) {
      HxSkSmartPtr<HxSkGeometryData> data = shell.openObject(HxSk::kForWrite);
      data->setColor(colorDef(group.color->packed));
      if (group.color->transparency > 0.0)
        data->setTransparency(group.color->transparency);
    }
    // The wireframe draws the faces' own edges, not the creases of their cut.
    if (!m_brepAsBrep && !group.edgeVisibilities.empty())
      shell.openAsShell(HxSk::kForWrite)->setEdgeVisibilities(group.edgeVisibilities);
    // Each triangle takes four entries of the face list, so 12 entries count as 3 triangles.
    m_counts.triangles += group.faces.size() / 4;
  }
  for (const MeshCurve& curve : mesh.curves) {
    const HxSkGeometryDataId polyline = entity->appendPolyline(inFileUnits(curve.points));
    // Curves of their own colour keep it over the part's.
    if (curve.color && (!style.color || *curve.color != *style.color)) {
      HxSkSmartPtr<HxSkGeometryData> data = polyline.openObject(HxSk::kForWrite);
      data->setColor(colorDef(curve.color->packed));
      if (curve.color->transparency > 0.0)
        data->setTransparency(curve.color->transparency);
    }
    ++m_counts.curves;
  }
  // Reached only by a mesh that is not empty, so a part that draws nothing is not counted.
  ++m_counts.entities;
  return id;
}

} // namespace dtkimport
