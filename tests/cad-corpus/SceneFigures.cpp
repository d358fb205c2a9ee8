// The figures of an imported scene that the CAD corpus test compares: parts walked through the
// blocks their inserts place, and a drawing's entities by DXF kind.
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
#include "lumiste/HxSkTextData.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace cadcorpus {
namespace {

// Blocks that place themselves again are no drawing's: the walk goes no deeper.
constexpr int kDeepestBlocks = 32;

std::string utf8(const HxString& text)
{
  HxAnsiString out;
  HxCharMapper::unicodeToUtf8(text, out);
  return std::string(out.c_str(), std::size_t(out.getLength()));
}

std::string hex(const HxSkRGBColor& c)
{
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.red, c.green, c.blue);
  return text;
}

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
  if (colour.getType() == HxSkColorDef::kColor)
    out.push_back(hex(colour.getColor()));
  else if (colour.getType() == HxSkColorDef::kInherited && !entity.getLayer().isNull())
    addColour(entity.getLayer().openObject()->getColor(), entity, out);
}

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
    if (!faces.empty())
      addColour(data->getColor(), *entity, part.colours);
    for (std::size_t i = 0; i + 3 < faces.size(); i += 4)
      ++part.triangles;
    for (const HxGePoint3d& p : points) {
      const HxGePoint3d placed = transform.transformPoint(p);
      addPoint(part.box, HxGePoint3d(placed.x * millimetres, placed.y * millimetres, placed.z * millimetres));
    }
  }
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
      if (depth < kDeepestBlocks)
        collectParts(insert->getBlock().openObject()->getEntities(), transform * insert->getBlockTransform(),
                     millimetres, depth + 1, out);
      continue;
    }
    out.push_back(partOf(id, transform, millimetres));
  }
}

// The DXF kind of a scene entity, which the drawing import names by its class.
std::string dxfKind(const std::string& className)
{
  static const std::map<std::string, std::string> kinds = {
      {"AcDbLine", "LINE"},
      {"AcDbPolyline", "LWPOLYLINE"},
      {"AcDb2dPolyline", "POLYLINE"},
      {"AcDb3dPolyline", "POLYLINE"},
      {"AcDbPolyFaceMesh", "POLYLINE"},
      {"AcDbPolygonMesh", "POLYLINE"},
      {"AcDbArc", "ARC"},
      {"AcDbCircle", "CIRCLE"},
      {"AcDbEllipse", "ELLIPSE"},
      {"AcDbFace", "3DFACE"},
      {"AcDbFcf", "TOLERANCE"},
      {"AcDbHatch", "HATCH"},
      {"AcDbLeader", "LEADER"},
      {"AcDbMLeader", "MULTILEADER"},
      {"AcDbMText", "MTEXT"},
      {"AcDbMline", "MLINE"},
      {"AcDbPoint", "POINT"},
      {"AcDbRasterImage", "IMAGE"},
      {"AcDbRay", "RAY"},
      {"AcDbSolid", "SOLID"},
      {"AcDbSpline", "SPLINE"},
      {"AcDbSubDMesh", "MESH"},
      {"AcDbText", "TEXT"},
      {"AcDbWipeout", "WIPEOUT"},
      {"AcDbXline", "XLINE"},
      {"AcDbDimension", "DIMENSION"},
      {"AcDbTable", "ACAD_TABLE"},
      {"AcDbAttribute", "ATTRIB"},
      {"AcDbAttributeDefinition", "ATTDEF"},
      {"AcDbViewport", "VIEWPORT"},
      {"AcDbRegion", "REGION"},
      {"AcDb3dSolid", "3DSOLID"},
      {"AcDbBody", "BODY"},
      {"AcDbShape", "SHAPE"},
      {"AcDbPdfReference", "PDFUNDERLAY"},
      {"AcDbTrace", "TRACE"},
      {"AcDbOle2Frame", "OLE2FRAME"},
      {"AcDbBlockReference", "INSERT"},
      {"AcDbMInsertBlock", "INSERT"},
      {"AcDbArcDimension", "ARC_DIMENSION"},
      {"AcDbRadialDimensionLarge", "LARGE_RADIAL_DIMENSION"},
  };
  const auto found = kinds.find(className);
  return found == kinds.end() ? className : found->second;
}

// The texts an entity shows, in the order of its geometry.
std::vector<std::string> textsOf(const HxSkEntity& entity)
{
  std::vector<std::string> texts;
  for (const HxSkGeometryDataId& geometry : entity.getGeometryDataList())
    if (geometry.openObject()->getType() == HxSkGeometryData::kText)
      texts.push_back(utf8(geometry.openAsText()->getString()));
  return texts;
}

// The value a dimension's block shows: the first number among its texts.
bool dimensionValue(const HxSkBlockId& block, double& value)
{
  for (const HxSkEntityId& id : block.openObject()->getEntities()) {
    if (id.getType() == kHxSkInsert)
      continue;
    for (const std::string& text : textsOf(*id.openObject())) {
      const std::size_t digit = text.find_first_of("0123456789");
      if (digit == std::string::npos)
        continue;
      std::string number = text.substr(digit);
      std::replace(number.begin(), number.end(), ',', '.');
      value = std::strtod(number.c_str(), nullptr);
      if (digit > 0 && text[digit - 1] == '-')
        value = -value;
      return true;
    }
  }
  return false;
}

void collectLayout(const std::vector<HxSkEntityId>& ids, int depth, Layout& out)
{
  for (const HxSkEntityId& id : ids) {
    const auto entity = id.openObject();
    const std::string kind = dxfKind(utf8(entity->getName()));
    if (id.getType() == kHxSkInsert) {
      const HxSkBlockId block = id.openObjectAsInsert()->getBlock();
      // Block references are exploded into what their blocks place; dimensions and tables are
      // entities of their own, drawn by a block.
      if (kind == "INSERT") {
        if (depth < kDeepestBlocks)
          collectLayout(block.openObject()->getEntities(), depth + 1, out);
        continue;
      }
      ++out.entities[kind];
      double value = 0.0;
      if (kind.find("DIMENSION") != std::string::npos && dimensionValue(block, value))
        out.dimensions.push_back(value);
      continue;
    }
    ++out.entities[kind];
    if (kind == "TEXT" || kind == "ATTRIB" || kind == "ATTDEF")
      for (const std::string& text : textsOf(*entity))
        out.texts.push_back(text);
  }
}

} // namespace

std::vector<Part> partsOf(const HxSkDatabase& database)
{
  std::vector<Part> parts;
  const double millimetres = millimetresPerUnit(database);
  for (const HxSkModelId& model : database.getModels())
    collectParts(model.openObject()->getEntities(), HxGeMatrix3d(), millimetres, 0, parts);
  return parts;
}

std::map<std::string, Layout> layoutsOf(const HxSkDatabase& database)
{
  std::map<std::string, Layout> layouts;
  for (const HxSkModelId& model : database.getModels()) {
    const auto open = model.openObject();
    Layout& layout = layouts[utf8(open->getName())];
    collectLayout(open->getEntities(), 0, layout);
    std::sort(layout.texts.begin(), layout.texts.end());
    std::sort(layout.dimensions.begin(), layout.dimensions.end());
  }
  return layouts;
}

bool modelExtents(const HxSkDatabase& database, Box& box)
{
  const std::vector<HxSkModelId> models = database.getModels();
  if (models.empty())
    return false;
  const HxGeExtents3d extents = models.front().openObject()->getExtents();
  if (!extents.isValidExtents())
    return false;
  box = {extents.minPoint().x, extents.minPoint().y, extents.minPoint().z,
         extents.maxPoint().x, extents.maxPoint().y, extents.maxPoint().z};
  return true;
}

double millimetresPerUnit(const HxSkDatabase& database)
{
  static const std::map<std::string, double> units = {
      {"mm", 1.0},  {"cm", 10.0}, {"dm", 100.0}, {"m", 1000.0}, {"km", 1e6},       {"µm", 1e-3},
      {"nm", 1e-6}, {"in", 25.4}, {"ft", 304.8}, {"yd", 914.4}, {"mi", 1609344.0}, {"mil", 0.0254},
  };
  const auto found = units.find(utf8(database.getLengthUnit()));
  return found == units.end() ? 1.0 : found->second;
}

} // namespace cadcorpus
