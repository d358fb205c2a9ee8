#pragma once

#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkColorDef.h"
#include "lumiste/HxSkHatchPatternDef.h"
#include "lumiste/HxSkMapperDef.h"
#include "lumiste/HxSkResult.h"
#include "lumiste/HxSkRGBColor.h"

#include "ge/HxGeVector3d.h"

#include <vector>

// What shells and meshes share in how they show: lighting, back-face culling, what picks
// select, the vertex orientation, and the display of vertices, normals and sharp edges.
class HxSkFacetDisplayData : public HxSkGeometryData
{
public:
  enum BackFaceCulling
  {
    kCullingInherited = 0,
    kCullingOn = 1,
    kCullingOff = 2
  };
  enum Orientation
  {
    kNoOrientation = 0,
    kCounterClockwise = 1,
    kClockwise = 2
  };

  using HxSkGeometryData::HxSkGeometryData;

  // One normal per vertex, or none; another count or a normal that is not finite raises
  // HxSkError(eHxSkInvalidInput).
  std::vector<HxGeVector3d> getVertexNormals() const;
  void setVertexNormals(const std::vector<HxGeVector3d>& normals);
  // One colour per vertex, or none; another count raises HxSkError(eHxSkInvalidInput).
  std::vector<HxSkRGBColor> getVertexColors() const;
  void setVertexColors(const std::vector<HxSkRGBColor>& colors);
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

  // What single edges and faces set for themselves, one entry per edge or face from the
  // first on; empty lists set nothing. A list longer than the edges or faces, a link of
  // another database or a transparency above 1 raises HxSkError(eHxSkInvalidInput or
  // eHxSkInvalidObjectId). Edges are counted face by face, one per side.
  std::size_t getEdgesCount() const;
  std::size_t getFaceElementsCount() const;
  std::vector<HxSkColorDef> getEdgeColors() const;
  void setEdgeColors(const std::vector<HxSkColorDef>& colors);
  std::vector<HxSkLayerId> getEdgeLayers() const;
  void setEdgeLayers(const std::vector<HxSkLayerId>& layers);
  std::vector<HxSkLinetypeId> getEdgeLinetypes() const;
  void setEdgeLinetypes(const std::vector<HxSkLinetypeId>& linetypes);
  std::vector<int> getEdgeVisibilities() const;
  void setEdgeVisibilities(const std::vector<int>& visibilities);
  std::vector<HxSkColorDef> getFaceColors() const;
  void setFaceColors(const std::vector<HxSkColorDef>& colors);
  std::vector<HxSkLayerId> getFaceLayers() const;
  void setFaceLayers(const std::vector<HxSkLayerId>& layers);
  std::vector<HxSkMaterialId> getFaceMaterials() const;
  void setFaceMaterials(const std::vector<HxSkMaterialId>& materials);
  std::vector<int> getFaceVisibilities() const;
  void setFaceVisibilities(const std::vector<int>& visibilities);
  std::vector<HxGeVector3d> getFaceNormals() const;
  void setFaceNormals(const std::vector<HxGeVector3d>& normals);
  std::vector<double> getFaceTransparencies() const;
  void setFaceTransparencies(const std::vector<double>& transparencies);
  // Texture coordinates, one per vertex from the first on (no more than the vertices), and
  // the mappers of single faces.
  std::vector<HxGePoint2d> getMapperCoordinates() const;
  void setMapperCoordinates(const std::vector<HxGePoint2d>& coordinates);
  std::vector<HxSkMapperDef> getFaceMappers() const;
  void setFaceMappers(const std::vector<HxSkMapperDef>& mappers);
  // The pattern that fills the faces: eHxSkInvalidInput when none is set. Each face may place
  // it by an origin and a direction of its own. Values that are not finite raise
  // HxSkError(eHxSkInvalidInput).
  HxSkResult getFaceFillPattern(HxSkHatchPatternDef& pattern) const;
  void setFaceFillPattern(const HxSkHatchPatternDef& pattern);
  std::vector<HxGePoint2d> getFaceFillOrigins() const;
  void setFaceFillOrigins(const std::vector<HxGePoint2d>& origins);
  std::vector<HxGeVector2d> getFaceFillDirections() const;
  void setFaceFillDirections(const std::vector<HxGeVector2d>& directions);

private:
  // Checks and stores an edited copy of the display settings.
  template <class Edit>
  void edit(Edit&& change);
};
