// The figures of an imported STEP or IGES scene that the CAD corpus test compares: parts walked
// through the blocks their inserts place.
#include "SceneFigures.h"

#include "kit/HxAnsiString.h"
#include "kit/HxCharMapper.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkFacetedData.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkPolylineData.h"
#include "lumiste/HxSkShellData.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace cadcorpus {
namespace {

// Blocks that place themselves again are no drawing's: the walk goes no deeper.
constexpr int kDeepestBlocks = 32;

// The length is passed along so that a zero byte in the text does not cut the copy short.
std::string utf8(const HxString& text)
{
  HxAnsiString out;
  HxCharMapper::unicodeToUtf8(text, out);
  return std::string(out.c_str(), std::size_t(out.getLength()));
}

std::string hex(const HxSkRGBColor& c)
{
  // Room for the hash sign, six digits and the closing zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.red, c.green, c.blue);
  return text;
}

// Minimum and maximum are reversed so that the first point replaces both: a 3 gives min(1e300, 3)
// and max(-1e300, 3). A part without points keeps this box, and merging it into another changes
// nothing there.
Box emptyBox()
{
  return {1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
}

void addPoint(Box& box, const HxGePoint3d& p)
{
  box = {std::min(box[0], p.x), std::min(box[1], p.y), std::min(box[2], p.z),
         std::max(box[3], p.x), std::max(box[4], p.y), std::max(box[5], p.z)};
}

// The colour the entity shows: its own, or its layer's.
void addColour(const HxSkColorDef& colour, const HxSkEntity& entity, std::vector<std::string>& out)
{
  // Another type of colour, or an inherited one on an entity without a layer, adds nothing, so the
  // list can stay empty.
  if (colour.getType() == HxSkColorDef::kColor)
    out.push_back(hex(colour.getColor()));
  else if (colour.getType() == HxSkColorDef::kInherited && !entity.getLayer().isNull())
    addColour(entity.getLayer().openObject()->getColor(), entity, out);
}

// Gathers the figures over all geometry of one entity. The transform takes the entity's points to
// the scene, still in the database's unit.
Part partOf(const HxSkEntityId& id, const HxGeMatrix3d& transform, double millimetres)
{
  const auto entity = id.openObject();
  Part part;
  part.name = utf8(entity->getName());
  part.box = emptyBox();
  addColour(entity->getColor(), *entity, part.colours);
  for (const HxSkGeometryDataId& geometry : entity->getGeometryDataList()) {
    const auto data = geometry.openObject();
    std::vector<HxGePoint3d> points;
    std::vector<std::int32_t> faces;
    if (data->getType() == HxSkGeometryData::kShell) {
      const auto shell = geometry.openAsShell();
      points = shell->getVertices();
      faces = shell->getFaces();
    } else if (data->getType() == HxSkGeometryData::kBrep) {
      const auto brep = geometry.openAsBrep();
      points = brep->getFacetVertices();
      faces = brep->getFacetFaces();
    } else if (data->getType() == HxSkGeometryData::kPolyline) {
      points = geometry.openAsPolyline()->getPoints();
    }
    // The colours its faces and its curves show of their own.
    if (!faces.empty() || data->getType() == HxSkGeometryData::kPolyline)
      addColour(data->getColor(), *entity, part.colours);
    // The list is read as four entries a triangle, a count and three vertex indices: 12 entries
    // give 3, and a remainder of fewer than four adds nothing.
    for (std::size_t i = 0; i + 3 < faces.size(); i += 4)
      ++part.triangles;
    for (const HxGePoint3d& p : points) {
      // Placed first and scaled after, because the transform's offsets are in the database's unit
      // too. In inches, a point at 1 moved by 2 lies at 3 * 25.4 = 76.2; scaled first it would
      // land at 27.4.
      const HxGePoint3d placed = transform.transformPoint(p);
      addPoint(part.box, HxGePoint3d(placed.x * millimetres, placed.y * millimetres, placed.z * millimetres));
    }
  }
  // unique drops equal neighbours only, so the sort has to come first.
  std::sort(part.colours.begin(), part.colours.end());
  part.colours.erase(std::unique(part.colours.begin(), part.colours.end()), part.colours.end());
  return part;
}

void collectParts(const std::vector<HxSkEntityId>& ids, const HxGeMatrix3d& transform, double millimetres, int depth,
                  std::vector<Part>& out)
{
  for (const HxSkEntityId& id : ids) {
    if (id.getType() == kHxSkInsert) {
      const auto insert = id.openObjectAsInsert();
      // The block's own transform goes on the right, so a point is placed within the block first
      // and then by the inserts around it. An insert yields no part itself, just those of its
      // block.
      if (depth < kDeepestBlocks)
        collectParts(insert->getBlock().openObject()->getEntities(), transform * insert->getBlockTransform(),
                     millimetres, depth + 1, out);
      continue;
    }
    out.push_back(partOf(id, transform, millimetres));
  }
}

} // namespace

// The parts hold copies of names and numbers, so the database may be removed once this returns.
// Parts of all models go into one list, in the order of the walk.
std::vector<Part> partsOf(const HxSkDatabase& database)
{
  std::vector<Part> parts;
  const double millimetres = millimetresPerUnit(database);
  for (const HxSkModelId& model : database.getModels())
    collectParts(model.openObject()->getEntities(), HxGeMatrix3d(), millimetres, 0, parts);
  return parts;
}

double millimetresPerUnit(const HxSkDatabase& database)
{
  // Keys must match the unit's spelling exactly, case included, and are compared as UTF-8 bytes,
  // which matters for "µm". "mi" and "mil" are far apart: a mile and a thousandth of an inch.
  static const std::map<std::string, double> units = {
      {"mm", 1.0},  {"cm", 10.0}, {"dm", 100.0}, {"m", 1000.0}, {"km", 1e6},       {"µm", 1e-3},
      {"nm", 1e-6}, {"in", 25.4}, {"ft", 304.8}, {"yd", 914.4}, {"mi", 1609344.0}, {"mil", 0.0254},
  };
  const auto found = units.find(utf8(database.getLengthUnit()));
  return found == units.end() ? 1.0 : found->second;
}

} // namespace cadcorpus
