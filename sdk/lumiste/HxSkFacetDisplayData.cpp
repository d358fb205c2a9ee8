#include "lumiste/HxSkFacetDisplayData.h"

#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"

#include <algorithm>
#include <cmath>

using namespace lumiste;

template <class Edit>
void HxSkFacetDisplayData::edit(Edit&& change)
{
  assertWriteEnabled();
  FacetDisplay f = record().facets.get();
  change(f);
  if (f.backFaceCulling > 2 || f.orientation > 2 || f.vertexSize < 0 || !std::isfinite(f.normalsLength))
    fail(eHxSkInvalidInput);
  record().facets = f;
}

std::vector<HxGeVector3d> HxSkFacetDisplayData::getVertexNormals() const
{
  return toGeVectors(record().normals);
}

void HxSkFacetDisplayData::setVertexNormals(const std::vector<HxGeVector3d>& normals)
{
  assertWriteEnabled();
  record().normals = checkedPointNormals(normals, record().points.size());
  noteChange();
}

std::vector<HxSkRGBColor> HxSkFacetDisplayData::getVertexColors() const
{
  std::vector<HxSkRGBColor> colors;
  for (std::uint32_t c : record().colors)
    colors.push_back(HxSkRGBColor::fromPacked(c));
  return colors;
}

void HxSkFacetDisplayData::setVertexColors(const std::vector<HxSkRGBColor>& colors)
{
  assertWriteEnabled();
  if (!colors.empty() && colors.size() != record().points.size())
    fail(eHxSkInvalidInput);
  std::vector<std::uint32_t> packed;
  packed.reserve(colors.size());
  for (const HxSkRGBColor& c : colors)
    packed.push_back(c.packed());
  record().colors = std::move(packed);
  noteChange();
}

bool HxSkFacetDisplayData::getDisableLighting() const
{
  return record().facets->disableLighting;
}
int HxSkFacetDisplayData::getBackFaceCulling() const
{
  return record().facets->backFaceCulling;
}
bool HxSkFacetDisplayData::getFacesSelectable() const
{
  return record().facets->facesSelectable;
}
bool HxSkFacetDisplayData::getEdgesSelectable() const
{
  return record().facets->edgesSelectable;
}
int HxSkFacetDisplayData::getVertexOrientation() const
{
  return record().facets->orientation;
}
bool HxSkFacetDisplayData::getShowOnlyVertices() const
{
  return record().facets->showOnlyVertices;
}

void HxSkFacetDisplayData::setDisableLighting(bool disable)
{
  edit([&](FacetDisplay& f) { f.disableLighting = disable; });
}

void HxSkFacetDisplayData::setBackFaceCulling(int mode)
{
  edit([&](FacetDisplay& f) { f.backFaceCulling = std::uint8_t(mode < 0 ? 255 : mode); });
}

void HxSkFacetDisplayData::setFacesSelectable(bool selectable)
{
  edit([&](FacetDisplay& f) { f.facesSelectable = selectable; });
}

void HxSkFacetDisplayData::setEdgesSelectable(bool selectable)
{
  edit([&](FacetDisplay& f) { f.edgesSelectable = selectable; });
}

void HxSkFacetDisplayData::setVertexOrientation(int orientation)
{
  edit([&](FacetDisplay& f) { f.orientation = std::uint8_t(orientation < 0 ? 255 : orientation); });
}

bool HxSkFacetDisplayData::getShowVertices(std::int32_t& size) const
{
  size = record().facets->vertexSize;
  return record().facets->showVertices;
}

void HxSkFacetDisplayData::setShowVertices(bool shown, std::int32_t size)
{
  edit([&](FacetDisplay& f) {
    f.showVertices = shown;
    f.vertexSize = size;
  });
}

void HxSkFacetDisplayData::setShowOnlyVertices(bool only)
{
  edit([&](FacetDisplay& f) { f.showOnlyVertices = only; });
}

HxSkRGBColor HxSkFacetDisplayData::getVertexColorOverride(bool& on) const
{
  on = record().facets->overrideVertexColor;
  return HxSkRGBColor::fromPacked(record().facets->vertexColor);
}

void HxSkFacetDisplayData::setVertexColorOverride(bool on, const HxSkRGBColor& color)
{
  edit([&](FacetDisplay& f) {
    f.overrideVertexColor = on;
    f.vertexColor = color.packed();
  });
}

bool HxSkFacetDisplayData::getShowNormals(double& length, HxSkRGBColor& color) const
{
  const FacetDisplay& f = record().facets.get();
  length = f.normalsLength;
  color = HxSkRGBColor::fromPacked(f.normalsColor);
  return f.showNormals;
}

void HxSkFacetDisplayData::setShowNormals(bool shown, double length, const HxSkRGBColor& color)
{
  edit([&](FacetDisplay& f) {
    f.showNormals = shown;
    f.normalsLength = length;
    f.normalsColor = color.packed();
  });
}

bool HxSkFacetDisplayData::getShowSharpEdges(std::uint8_t& lineweight, HxSkRGBColor& color) const
{
  const FacetDisplay& f = record().facets.get();
  lineweight = f.sharpEdgesLineweight;
  color = HxSkRGBColor::fromPacked(f.sharpEdgesColor);
  return f.showSharpEdges;
}

void HxSkFacetDisplayData::setShowSharpEdges(bool shown, std::uint8_t lineweight, const HxSkRGBColor& color)
{
  edit([&](FacetDisplay& f) {
    f.showSharpEdges = shown;
    f.sharpEdgesLineweight = lineweight;
    f.sharpEdgesColor = color.packed();
  });
}

namespace {

// A shell's faces: a count then that many vertex indexes, each; a mesh's cells.
std::size_t facesOf(const GeometryRecord& g)
{
  if (g.type == GeometryType::Mesh)
    return g.shape->rows > 1 && g.shape->columns > 1
               ? std::size_t(g.shape->rows - 1) * std::size_t(g.shape->columns - 1)
               : 0;
  std::size_t faces = 0;
  for (std::size_t i = 0; i < g.faces.size(); i += std::size_t(std::abs(g.faces[i])) + 1)
    ++faces;
  return faces;
}

std::size_t edgesOf(const GeometryRecord& g)
{
  if (g.type == GeometryType::Mesh)
    return 4 * facesOf(g);
  std::size_t edges = 0;
  for (std::size_t i = 0; i < g.faces.size(); i += std::size_t(std::abs(g.faces[i])) + 1)
    edges += std::size_t(std::abs(g.faces[i]));
  return edges;
}

template <class Id>
std::vector<Id> idsOfHandles(const std::vector<Handle>& handles, const std::shared_ptr<DatabaseData>& db)
{
  std::vector<Id> ids;
  for (Handle h : handles)
    ids.push_back(h == kNullHandle ? Id() : Id(db, h));
  return ids;
}

} // namespace

std::size_t HxSkFacetDisplayData::getEdgesCount() const
{
  return edgesOf(record());
}
std::size_t HxSkFacetDisplayData::getFaceElementsCount() const
{
  return facesOf(record());
}

std::vector<HxSkColorDef> HxSkFacetDisplayData::getEdgeColors() const
{
  std::vector<HxSkColorDef> colors;
  for (const ColorValue& c : record().elements->edgeColors)
    colors.push_back(toColorDef(c));
  return colors;
}

void HxSkFacetDisplayData::setEdgeColors(const std::vector<HxSkColorDef>& colors)
{
  assertWriteEnabled();
  if (colors.size() > getEdgesCount())
    fail(eHxSkInvalidInput);
  std::vector<ColorValue> values;
  for (const HxSkColorDef& c : colors)
    values.push_back(toColorValue(c));
  record().elements.edit().edgeColors = std::move(values);
}

std::vector<HxSkColorDef> HxSkFacetDisplayData::getFaceColors() const
{
  std::vector<HxSkColorDef> colors;
  for (const ColorValue& c : record().elements->faceColors)
    colors.push_back(toColorDef(c));
  return colors;
}

void HxSkFacetDisplayData::setFaceColors(const std::vector<HxSkColorDef>& colors)
{
  assertWriteEnabled();
  if (colors.size() > getFaceElementsCount())
    fail(eHxSkInvalidInput);
  std::vector<ColorValue> values;
  for (const HxSkColorDef& c : colors)
    values.push_back(toColorValue(c));
  record().elements.edit().faceColors = std::move(values);
}

std::vector<HxSkLayerId> HxSkFacetDisplayData::getEdgeLayers() const
{
  return idsOfHandles<HxSkLayerId>(record().elements->edgeLayers, dataPtr());
}

void HxSkFacetDisplayData::setEdgeLayers(const std::vector<HxSkLayerId>& layers)
{
  assertWriteEnabled();
  if (layers.size() > getEdgesCount())
    fail(eHxSkInvalidInput);
  std::vector<Handle> handles;
  for (const HxSkLayerId& layer : layers)
    handles.push_back(tableLink(layer, data(), data().store.layers));
  record().elements.edit().edgeLayers = std::move(handles);
}

std::vector<HxSkLinetypeId> HxSkFacetDisplayData::getEdgeLinetypes() const
{
  return idsOfHandles<HxSkLinetypeId>(record().elements->edgeLinetypes, dataPtr());
}

void HxSkFacetDisplayData::setEdgeLinetypes(const std::vector<HxSkLinetypeId>& linetypes)
{
  assertWriteEnabled();
  if (linetypes.size() > getEdgesCount())
    fail(eHxSkInvalidInput);
  std::vector<Handle> handles;
  for (const HxSkLinetypeId& linetype : linetypes)
    handles.push_back(tableLink(linetype, data(), data().store.linetypes));
  record().elements.edit().edgeLinetypes = std::move(handles);
}

std::vector<HxSkLayerId> HxSkFacetDisplayData::getFaceLayers() const
{
  return idsOfHandles<HxSkLayerId>(record().elements->faceLayers, dataPtr());
}

void HxSkFacetDisplayData::setFaceLayers(const std::vector<HxSkLayerId>& layers)
{
  assertWriteEnabled();
  if (layers.size() > getFaceElementsCount())
    fail(eHxSkInvalidInput);
  std::vector<Handle> handles;
  for (const HxSkLayerId& layer : layers)
    handles.push_back(tableLink(layer, data(), data().store.layers));
  record().elements.edit().faceLayers = std::move(handles);
}

std::vector<HxSkMaterialId> HxSkFacetDisplayData::getFaceMaterials() const
{
  return idsOfHandles<HxSkMaterialId>(record().elements->faceMaterials, dataPtr());
}

void HxSkFacetDisplayData::setFaceMaterials(const std::vector<HxSkMaterialId>& materials)
{
  assertWriteEnabled();
  if (materials.size() > getFaceElementsCount())
    fail(eHxSkInvalidInput);
  std::vector<Handle> handles;
  for (const HxSkMaterialId& material : materials)
    handles.push_back(tableLink(material, data(), data().store.materials));
  record().elements.edit().faceMaterials = std::move(handles);
}

std::vector<int> HxSkFacetDisplayData::getEdgeVisibilities() const
{
  const std::vector<std::uint8_t>& v = record().elements->edgeVisibilities;
  return std::vector<int>(v.begin(), v.end());
}

void HxSkFacetDisplayData::setEdgeVisibilities(const std::vector<int>& visibilities)
{
  assertWriteEnabled();
  if (visibilities.size() > getEdgesCount() ||
      std::any_of(visibilities.begin(), visibilities.end(), [](int v) { return v < 0 || v > 2; }))
    fail(eHxSkInvalidInput);
  record().elements.edit().edgeVisibilities = std::vector<std::uint8_t>(visibilities.begin(), visibilities.end());
}

std::vector<int> HxSkFacetDisplayData::getFaceVisibilities() const
{
  const std::vector<std::uint8_t>& v = record().elements->faceVisibilities;
  return std::vector<int>(v.begin(), v.end());
}

void HxSkFacetDisplayData::setFaceVisibilities(const std::vector<int>& visibilities)
{
  assertWriteEnabled();
  if (visibilities.size() > getFaceElementsCount() ||
      std::any_of(visibilities.begin(), visibilities.end(), [](int v) { return v < 0 || v > 2; }))
    fail(eHxSkInvalidInput);
  record().elements.edit().faceVisibilities = std::vector<std::uint8_t>(visibilities.begin(), visibilities.end());
}

std::vector<HxGeVector3d> HxSkFacetDisplayData::getFaceNormals() const
{
  std::vector<HxGeVector3d> normals;
  for (const Vec3& n : record().elements->faceNormals)
    normals.emplace_back(n.x, n.y, n.z);
  return normals;
}

void HxSkFacetDisplayData::setFaceNormals(const std::vector<HxGeVector3d>& normals)
{
  assertWriteEnabled();
  if (normals.size() > getFaceElementsCount())
    fail(eHxSkInvalidInput);
  std::vector<Vec3> values;
  for (const HxGeVector3d& n : normals) {
    if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z))
      fail(eHxSkInvalidInput);
    values.push_back(Vec3{n.x, n.y, n.z});
  }
  record().elements.edit().faceNormals = std::move(values);
}

std::vector<double> HxSkFacetDisplayData::getFaceTransparencies() const
{
  return record().elements->faceTransparencies;
}

void HxSkFacetDisplayData::setFaceTransparencies(const std::vector<double>& transparencies)
{
  assertWriteEnabled();
  if (transparencies.size() > getFaceElementsCount() ||
      std::any_of(transparencies.begin(), transparencies.end(), [](double t) { return !(t <= 1.0); }))
    fail(eHxSkInvalidInput);
  record().elements.edit().faceTransparencies = transparencies;
}

namespace {

template <class T>
Vec2 finiteVec2(const T& v)
{
  if (!std::isfinite(v.x) || !std::isfinite(v.y))
    fail(eHxSkInvalidInput);
  return Vec2{v.x, v.y};
}

template <class T>
std::vector<Vec2> finiteVec2s(const std::vector<T>& values, std::size_t limit)
{
  if (values.size() > limit)
    fail(eHxSkInvalidInput);
  std::vector<Vec2> stored;
  for (const T& v : values)
    stored.push_back(finiteVec2(v));
  return stored;
}

template <class T>
std::vector<T> fromVec2s(const std::vector<Vec2>& values)
{
  std::vector<T> result;
  for (const Vec2& v : values)
    result.emplace_back(v.x, v.y);
  return result;
}

} // namespace

std::vector<HxGePoint2d> HxSkFacetDisplayData::getMapperCoordinates() const
{
  return fromVec2s<HxGePoint2d>(record().elements->mapperCoordinates);
}

void HxSkFacetDisplayData::setMapperCoordinates(const std::vector<HxGePoint2d>& coordinates)
{
  assertWriteEnabled();
  record().elements.edit().mapperCoordinates = finiteVec2s(coordinates, record().points.size());
}

std::vector<HxSkMapperDef> HxSkFacetDisplayData::getFaceMappers() const
{
  std::vector<HxSkMapperDef> mappers;
  for (const MapperValue& m : record().elements->faceMappers)
    mappers.push_back(toMapperDef(m));
  return mappers;
}

void HxSkFacetDisplayData::setFaceMappers(const std::vector<HxSkMapperDef>& mappers)
{
  assertWriteEnabled();
  if (mappers.size() > getFaceElementsCount())
    fail(eHxSkInvalidInput);
  std::vector<MapperValue> values;
  for (const HxSkMapperDef& m : mappers)
    values.push_back(toMapperValue(m));
  record().elements.edit().faceMappers = std::move(values);
}

HxSkResult HxSkFacetDisplayData::getFaceFillPattern(HxSkHatchPatternDef& pattern) const
{
  const ElementAttributes& e = record().elements.get();
  if (!e.hasFillPattern)
    return eHxSkInvalidInput;
  std::vector<HxSkHatchPatternDef::Line> lines;
  for (const HatchPatternLine& l : e.fillPattern.lines)
    lines.push_back({l.angle, HxGePoint2d(l.base.x, l.base.y), HxGeVector2d(l.offset.x, l.offset.y), l.dashes});
  pattern.setName(toHx(e.fillPattern.name));
  pattern.setLines(lines);
  return eHxSkOk;
}

void HxSkFacetDisplayData::setFaceFillPattern(const HxSkHatchPatternDef& pattern)
{
  assertWriteEnabled();
  HatchPattern stored;
  stored.name = toWide(pattern.getName());
  for (const HxSkHatchPatternDef::Line& l : pattern.getLines()) {
    if (!std::isfinite(l.angle) ||
        std::any_of(l.dashes.begin(), l.dashes.end(), [](double d) { return !std::isfinite(d); }))
      fail(eHxSkInvalidInput);
    stored.lines.push_back({l.angle, finiteVec2(l.base), finiteVec2(l.offset), l.dashes});
  }
  ElementAttributes& e = record().elements.edit();
  e.fillPattern = std::move(stored);
  e.hasFillPattern = true;
}

std::vector<HxGePoint2d> HxSkFacetDisplayData::getFaceFillOrigins() const
{
  return fromVec2s<HxGePoint2d>(record().elements->faceFillOrigins);
}

void HxSkFacetDisplayData::setFaceFillOrigins(const std::vector<HxGePoint2d>& origins)
{
  assertWriteEnabled();
  record().elements.edit().faceFillOrigins = finiteVec2s(origins, getFaceElementsCount());
}

std::vector<HxGeVector2d> HxSkFacetDisplayData::getFaceFillDirections() const
{
  return fromVec2s<HxGeVector2d>(record().elements->faceFillDirections);
}

void HxSkFacetDisplayData::setFaceFillDirections(const std::vector<HxGeVector2d>& directions)
{
  assertWriteEnabled();
  record().elements.edit().faceFillDirections = finiteVec2s(directions, getFaceElementsCount());
}
