#include "lumiste/HxSkFacetDisplayData.h"

#include "lumiste/detail/ObjectTables.h"

#include <cmath>

using namespace lumiste;

template <class Edit>
void HxSkFacetDisplayData::edit(Edit&& change)
{
  assertWriteEnabled();
  FacetDisplay f = record().facets;
  change(f);
  if (f.backFaceCulling > 2 || f.orientation > 2 || f.vertexSize < 0 || !std::isfinite(f.normalsLength))
    fail(eHxSkInvalidInput);
  record().facets = f;
}

bool HxSkFacetDisplayData::getDisableLighting() const { return record().facets.disableLighting; }
int HxSkFacetDisplayData::getBackFaceCulling() const { return record().facets.backFaceCulling; }
bool HxSkFacetDisplayData::getFacesSelectable() const { return record().facets.facesSelectable; }
bool HxSkFacetDisplayData::getEdgesSelectable() const { return record().facets.edgesSelectable; }
int HxSkFacetDisplayData::getVertexOrientation() const { return record().facets.orientation; }
bool HxSkFacetDisplayData::getShowOnlyVertices() const { return record().facets.showOnlyVertices; }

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
  size = record().facets.vertexSize;
  return record().facets.showVertices;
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
  on = record().facets.overrideVertexColor;
  return HxSkRGBColor::fromPacked(record().facets.vertexColor);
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
  const FacetDisplay& f = record().facets;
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
  const FacetDisplay& f = record().facets;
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
