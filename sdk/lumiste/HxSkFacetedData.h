#pragma once

#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkGeometryStatistic.h"
#include "lumiste/HxSkRGBColor.h"

// Geometry kept as faces over vertices, the face list as a shell's: per face its vertex count
// and then its vertex indexes.

// A shape coloured by its vertices: each face blends the colours of its corners.
class HxSkColoredShapeData : public HxSkGeometryData
{
public:
  using HxSkGeometryData::HxSkGeometryData;

  std::uint32_t getVerticesCount() const;
  void getVerticesAndFaces(std::vector<HxGePoint3d>& vertices, std::vector<std::int32_t>& faces) const;
  // One colour per vertex, or none.
  std::vector<HxSkRGBColor> getVertexColors() const;
  // Faces as for a shell and no colours or one per vertex; else HxSkError(eHxSkInvalidInput).
  void set(const std::vector<HxGePoint3d>& vertices, const std::vector<std::int32_t>& faces,
           const std::vector<HxSkRGBColor>& colors);
};

// A boundary representation, kept as the faceted shell made of it at its facet resolution;
// with caching on, the facets are kept for the next regeneration.
class HxSkBrepData : public HxSkGeometryData
{
public:
  using HxSkGeometryData::HxSkGeometryData;

  double getFacetRes() const;
  // A resolution that is not positive raises HxSkError(eHxSkInvalidInput).
  void setFacetRes(double resolution);
  bool getCachingEnabled() const;
  void setCachingEnabled(bool enabled);
  std::vector<HxGePoint3d> getFacetVertices() const { return points(); }
  // The facets over getFacetVertices(), as a shell's face list.
  std::vector<std::int32_t> getFacetFaces() const;
  std::uint32_t getFacetsCount() const;
  // What the B-rep holds: its body as one object, its facets and their vertices.
  HxSkGeometryStatistic getGeometryStatistic() const;
};
