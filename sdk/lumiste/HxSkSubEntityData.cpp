#include "lumiste/HxSkSubEntityData.h"

#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"
#include "lumiste/detail/Reporting.h"

#include <algorithm>
#include <cmath>

using namespace lumiste;

std::vector<HxSkGeometryDataId> HxSkSubEntityData::getGeometryDataList() const
{
  std::vector<HxSkGeometryDataId> ids;
  for (Handle h : record().shape->subGeometries)
    ids.push_back(makeId<HxSkGeometryDataId>(h));
  return ids;
}

void HxSkSubEntityData::removeGeometryData(const HxSkGeometryDataId& geometry)
{
  assertWriteEnabled();
  const Handle h = handleIn(geometry, data());
  const std::vector<Handle>& list = record().shape->subGeometries;
  if (std::find(list.begin(), list.end(), h) == list.end())
    fail(eHxSkInvalidObjectId);
  data().store.removeGeometry(h);
}

HxString HxSkSubEntityData::getName() const
{
  return toHx(record().text->string);
}

void HxSkSubEntityData::setName(const HxString& name)
{
  assertWriteEnabled();
  record().text.edit().string = toWide(name);
}

bool HxSkSubEntityData::getShowShellNormals() const
{
  const std::vector<GeometryRecord*> shells = data().store.facetedGeometries(record().shape->subGeometries);
  return std::any_of(shells.begin(), shells.end(), [](const GeometryRecord* g) { return g->facets->showNormals; });
}

void HxSkSubEntityData::setShowShellNormals(bool shown, double length, const HxSkRGBColor& color)
{
  assertWriteEnabled();
  if (!std::isfinite(length) || length < 0.0)
    fail(eHxSkInvalidInput);
  for (GeometryRecord* g : data().store.facetedGeometries(record().shape->subGeometries)) {
    g->facets.edit().showNormals = shown;
    g->facets.edit().normalsLength = length;
    g->facets.edit().normalsColor = color.packed();
  }
}

bool HxSkSubEntityData::getShowShellSharpEdges() const
{
  const std::vector<GeometryRecord*> shells = data().store.facetedGeometries(record().shape->subGeometries);
  return std::any_of(shells.begin(), shells.end(), [](const GeometryRecord* g) { return g->facets->showSharpEdges; });
}

void HxSkSubEntityData::setShowShellSharpEdges(bool shown, std::uint8_t lineweight, const HxSkRGBColor& color)
{
  assertWriteEnabled();
  for (GeometryRecord* g : data().store.facetedGeometries(record().shape->subGeometries)) {
    g->facets.edit().showSharpEdges = shown;
    g->facets.edit().sharpEdgesLineweight = lineweight;
    g->facets.edit().sharpEdgesColor = color.packed();
  }
}
