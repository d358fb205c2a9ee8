#pragma once

#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkRGBColor.h"

// What shells and meshes share in how they show: lighting, back-face culling, what picks
// select, the vertex orientation, and the display of vertices, normals and sharp edges.
class HxSkFacetDisplayData : public HxSkGeometryData
{
public:
  enum BackFaceCulling { kCullingInherited = 0, kCullingOn = 1, kCullingOff = 2 };
  enum Orientation { kNoOrientation = 0, kCounterClockwise = 1, kClockwise = 2 };

  using HxSkGeometryData::HxSkGeometryData;

  bool getDisableLighting() const;
  void setDisableLighting(bool disable);
  // Values outside the enumerations raise HxSkError(eHxSkInvalidInput).
  int getBackFaceCulling() const;
  void setBackFaceCulling(int mode);
  bool getFacesSelectable() const;
  void setFacesSelectable(bool selectable);
  bool getEdgesSelectable() const;
  void setEdgesSelectable(bool selectable);
  int getVertexOrientation() const;
  void setVertexOrientation(int orientation);
  // A negative vertex size raises HxSkError(eHxSkInvalidInput).
  bool getShowVertices(std::int32_t& size) const;
  void setShowVertices(bool shown, std::int32_t size);
  bool getShowOnlyVertices() const;
  void setShowOnlyVertices(bool only);
  HxSkRGBColor getVertexColorOverride(bool& on) const;
  void setVertexColorOverride(bool on, const HxSkRGBColor& color);
  bool getShowNormals(double& length, HxSkRGBColor& color) const;
  void setShowNormals(bool shown, double length, const HxSkRGBColor& color);
  bool getShowSharpEdges(std::uint8_t& lineweight, HxSkRGBColor& color) const;
  void setShowSharpEdges(bool shown, std::uint8_t lineweight, const HxSkRGBColor& color);

private:
  // Checks and stores an edited copy of the display settings.
  template <class Edit>
  void edit(Edit&& change);
};
