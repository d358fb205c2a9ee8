#include "vectorizer/EntityVectorizer.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkSubEntityData.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkMeshData.h"
#include "lumiste/HxSkPointCloudData.h"
#include "lumiste/HxSkPolylineData.h"
#include "lumiste/HxSkShellData.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace lumistedevice {
namespace {

bool shaded(int mode) { return mode >= HxSkGsView::kFlatShaded; }
bool withEdges(int mode) { return mode <= HxSkGsView::kHiddenLine || mode >= HxSkGsView::kFlatShadedWithWireframe; }
bool gouraud(int mode)
{
  return mode == HxSkGsView::kGouraudShaded || mode == HxSkGsView::kGouraudShadedWithWireframe;
}

std::uint32_t packed(const HxSkRGBColor& c) { return c.packed(); }

// The colour a colour definition shows on the device; a default colour shows as index 7.
std::uint32_t resolve(const HxSkColorDef& color, const HxSkEntity& entity, const VectorizeContext& context)
{
  HxSkSmartPtr<HxSkGsDevice> device = context.device.openObject();
  switch (color.getType())
  {
  case HxSkColorDef::kColor: return packed(color.getColor());
  case HxSkColorDef::kIndexed: return packed(device->getPaletteColor(std::uint8_t(color.getColorIndex())));
  case HxSkColorDef::kInherited:
    if (const HxSkLayerId layer = entity.getLayer(); !layer.isNull())
    {
      const HxSkColorDef layerColor = layer.openObject()->getColor();
      if (layerColor.getType() != HxSkColorDef::kInherited)
        return resolve(layerColor, entity, context);
    }
    break;
  default: break;
  }
  return packed(device->getPaletteColor(7));
}

void addVertex(std::vector<float>& out, const HxGePoint3d& p)
{
  out.push_back(float(p.x));
  out.push_back(float(p.y));
  out.push_back(float(p.z));
}

void addNormal(std::vector<float>& out, const HxGeVector3d& n)
{
  out.push_back(float(n.x));
  out.push_back(float(n.y));
  out.push_back(float(n.z));
}

// Faces as vertex index lists: a shell's faces, or a mesh's quads.
using Faces = std::vector<std::vector<std::int32_t>>;

Faces shellFaces(const std::vector<std::int32_t>& list)
{
  Faces faces;
  for (std::size_t i = 0; i < list.size();)
  {
    const std::size_t n = std::size_t(std::abs(list[i]));
    faces.emplace_back(list.begin() + std::ptrdiff_t(i + 1), list.begin() + std::ptrdiff_t(i + 1 + n));
    i += n + 1;
  }
  return faces;
}

Faces meshFaces(std::uint32_t rows, std::uint32_t columns)
{
  Faces faces;
  for (std::uint32_t r = 0; r + 1 < rows; ++r)
    for (std::uint32_t c = 0; c + 1 < columns; ++c)
    {
      const std::int32_t a = std::int32_t(r * columns + c);
      faces.push_back({a, a + 1, a + std::int32_t(columns) + 1, a + std::int32_t(columns)});
    }
  return faces;
}

HxGeVector3d faceNormal(const std::vector<HxGePoint3d>& v, const std::vector<std::int32_t>& face)
{
  // Newell's method: robust for any planar polygon.
  HxGeVector3d n;
  for (std::size_t i = 0; i < face.size(); ++i)
  {
    const HxGePoint3d& a = v[std::size_t(face[i])];
    const HxGePoint3d& b = v[std::size_t(face[(i + 1) % face.size()])];
    n += HxGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
  }
  return n.normal();
}

void addTriangles(const std::vector<HxGePoint3d>& v, const Faces& faces, std::vector<HxGeVector3d> vertexNormals,
                  bool smooth, DisplayBatch& batch)
{
  std::vector<HxGeVector3d> normals(faces.size());
  for (std::size_t f = 0; f < faces.size(); ++f)
    normals[f] = faceNormal(v, faces[f]);
  if (smooth && vertexNormals.size() != v.size())
  {
    vertexNormals.assign(v.size(), HxGeVector3d());
    for (std::size_t f = 0; f < faces.size(); ++f)
      for (std::int32_t i : faces[f])
        vertexNormals[std::size_t(i)] += normals[f];
    for (HxGeVector3d& n : vertexNormals)
      n = n.normal();
  }
  for (std::size_t f = 0; f < faces.size(); ++f)
  {
    const std::vector<std::int32_t>& face = faces[f];
    for (std::size_t k = 1; k + 1 < face.size(); ++k)
      for (std::int32_t i : {face[0], face[k], face[k + 1]})
      {
        addVertex(batch.positions, v[std::size_t(i)]);
        addNormal(batch.normals, smooth ? vertexNormals[std::size_t(i)] : normals[f]);
      }
  }
}

void addEdges(const std::vector<HxGePoint3d>& v, const Faces& faces, DisplayBatch& batch)
{
  // Each edge once, however many faces share it.
  std::set<std::pair<std::int32_t, std::int32_t>> seen;
  for (const std::vector<std::int32_t>& face : faces)
    for (std::size_t k = 0; k < face.size(); ++k)
    {
      std::int32_t a = face[k], b = face[(k + 1) % face.size()];
      if (!seen.insert({std::min(a, b), std::max(a, b)}).second)
        continue;
      addVertex(batch.positions, v[std::size_t(a)]);
      addVertex(batch.positions, v[std::size_t(b)]);
    }
}

void vectorizeFaces(const std::vector<HxGePoint3d>& v, const Faces& faces, const std::vector<HxGeVector3d>& normals,
                    std::uint32_t color, const VectorizeContext& context, DisplayEntity& out)
{
  const int mode = context.renderMode;
  if (shaded(mode) || mode == HxSkGsView::kHiddenLine)
  {
    DisplayBatch fill;
    fill.kind = DisplayBatch::kTriangles;
    fill.color = mode == HxSkGsView::kHiddenLine ? context.background : color;
    addTriangles(v, faces, normals, gouraud(mode), fill);
    out.batches.push_back(std::move(fill));
  }
  if (withEdges(mode))
  {
    DisplayBatch edges;
    edges.kind = DisplayBatch::kLines;
    edges.color = color;
    addEdges(v, faces, edges);
    out.batches.push_back(std::move(edges));
  }
}

// Nested inserts deeper than this are left out; the database refuses blocks that place
// themselves, so only a very deep tree of blocks reaches it.
constexpr int kMaxBlockDepth = 64;

void vectorizeBlock(const HxSkBlockId& block, const HxGeMatrix3d& transform, const VectorizeContext& context,
                    DisplayEntity& out, int depth);

void vectorizeGeometry(const HxSkGeometryDataId& id, const HxSkEntity& entity, const VectorizeContext& context,
                       DisplayEntity& out, int depth = 0)
{
  HxSkSmartPtr<HxSkGeometryData> geometry = id.openObject();
  const HxSkColorDef own = geometry->getColor();
  const std::uint32_t color =
      resolve(own.getType() == HxSkColorDef::kDefault ? entity.getColor() : own, entity, context);
  switch (id.getType())
  {
  case HxSkGeometryData::kShell:
  {
    HxSkSmartPtr<HxSkShellData> shell = id.openAsShell();
    vectorizeFaces(shell->getVertices(), shellFaces(shell->getFaces()), shell->getVertexNormals(), color, context, out);
    break;
  }
  case HxSkGeometryData::kMesh:
  {
    HxSkSmartPtr<HxSkMeshData> mesh = id.openAsMesh();
    vectorizeFaces(mesh->getVertices(), meshFaces(mesh->getRows(), mesh->getColumns()), {}, color, context, out);
    break;
  }
  case HxSkGeometryData::kPolyline:
  case HxSkGeometryData::kPolygon:
  {
    const std::vector<HxGePoint3d> points = id.getType() == HxSkGeometryData::kPolyline
                                                ? id.openAsPolyline()->getPoints()
                                                : id.openAsPolygon()->getPoints();
    DisplayBatch lines;
    lines.kind = DisplayBatch::kLines;
    lines.color = color;
    const bool closed = id.getType() == HxSkGeometryData::kPolygon;
    for (std::size_t i = 0; i + 1 < points.size() + (closed ? 1 : 0); ++i)
    {
      addVertex(lines.positions, points[i]);
      addVertex(lines.positions, points[(i + 1) % points.size()]);
    }
    out.batches.push_back(std::move(lines));
    break;
  }
  case HxSkGeometryData::kPointCloud:
  {
    HxSkSmartPtr<HxSkPointCloudData> cloud = id.openAsPointCloud();
    DisplayBatch points;
    points.kind = DisplayBatch::kPoints;
    points.color = color;
    for (const HxGePoint3d& p : cloud->getPoints())
      addVertex(points.positions, p);
    for (const HxSkRGBColor& c : cloud->getColors())
      points.colors.push_back(c.packed());
    out.batches.push_back(std::move(points));
    break;
  }
  case HxSkGeometryData::kSubEntity:
    for (const HxSkGeometryDataId& child : id.openAsSubEntity()->getGeometryDataList())
      vectorizeGeometry(child, entity, context, out, depth);
    break;
  case HxSkGeometryData::kSubInsert:
    // In the entity's own coordinates.
    vectorizeBlock(id.openAsInsert()->getBlock(), HxGeMatrix3d(), context, out, depth + 1);
    break;
  default: break; // grids, circles and the rest are drawn by the tools that own them
  }
}

// The batches moved by the transform: positions as points, normals as directions.
void transformBatches(std::vector<DisplayBatch>& batches, const HxGeMatrix3d& transform)
{
  for (DisplayBatch& batch : batches)
  {
    for (std::size_t i = 0; i + 2 < batch.positions.size(); i += 3)
    {
      const HxGePoint3d p =
          transform.transformPoint(HxGePoint3d(batch.positions[i], batch.positions[i + 1], batch.positions[i + 2]));
      batch.positions[i] = float(p.x);
      batch.positions[i + 1] = float(p.y);
      batch.positions[i + 2] = float(p.z);
    }
    for (std::size_t i = 0; i + 2 < batch.normals.size(); i += 3)
    {
      HxGeVector3d n = transform.transformVector(HxGeVector3d(batch.normals[i], batch.normals[i + 1], batch.normals[i + 2]));
      n.normalizeGetLength();
      batch.normals[i] = float(n.x);
      batch.normals[i + 1] = float(n.y);
      batch.normals[i + 2] = float(n.z);
    }
  }
}

void vectorizeEntityInto(const HxSkEntityId& entityId, const VectorizeContext& context, DisplayEntity& out, int depth)
{
  HxSkSmartPtr<HxSkEntity> entity = entityId.openObject();
  if (entityId.getType() == kHxSkInsert)
  {
    HxSkSmartPtr<HxSkInsert> insert = entityId.openObjectAsInsert();
    vectorizeBlock(insert->getBlock(), insert->getBlockTransform(), context, out, depth + 1);
    return;
  }
  for (const HxSkGeometryDataId& geometry : entity->getGeometryDataList())
    vectorizeGeometry(geometry, *entity, context, out, depth);
}

// The visible entities of the block, moved into place.
void vectorizeBlock(const HxSkBlockId& block, const HxGeMatrix3d& transform, const VectorizeContext& context,
                    DisplayEntity& out, int depth)
{
  if (block.isNull() || depth > kMaxBlockDepth)
    return;
  DisplayEntity placed;
  for (const HxSkEntityId& entity : block.openObject()->getEntities())
    if (entity.openObject()->getVisibility())
      vectorizeEntityInto(entity, context, placed, depth);
  transformBatches(placed.batches, transform);
  for (DisplayBatch& batch : placed.batches)
    out.batches.push_back(std::move(batch));
}

} // namespace

namespace {

std::uint64_t serialWithin(const HxSkEntityId& entity, int depth)
{
  std::uint64_t serial = entity.getChangeSerial();
  if (entity.getType() != kHxSkInsert || depth > kMaxBlockDepth)
    return serial;
  const HxSkBlockId block = entity.openObjectAsInsert()->getBlock();
  if (!block.isNull())
    for (const HxSkEntityId& inner : block.openObject()->getEntities())
      serial = serial * 31 + serialWithin(inner, depth + 1);
  return serial;
}

} // namespace

std::uint64_t displaySerial(const HxSkEntityId& entity)
{
  return serialWithin(entity, 0);
}

DisplayEntity vectorizeEntity(const HxSkEntityId& entityId, const VectorizeContext& context)
{
  DisplayEntity out;
  out.entity = entityId.getHandle();
  out.changeSerial = displaySerial(entityId);
  vectorizeEntityInto(entityId, context, out, 0);
  return out;
}

} // namespace lumistedevice
