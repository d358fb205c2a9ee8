/*
 * Reads and rewrites the payload of vertex-coloured shapes and B-reps, which both keep points and
 * a flat face list in their record. New vertices, faces and colours, or a new facet resolution, go
 * in as a whole record through replace(), which keeps owner and appearance. The caching flag alone
 * is written in place.
 */
#include "lumiste/HxSkFacetedData.h"

#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/detail/ObjectTables.h"

using namespace lumiste;

namespace {

// Steps from one vertex count to the next over the indexes between them: {4, 0, 1, 2, 3, 3, 0, 1,
// 4} is read at 0 and 5, ends at 9 and gives 2. An empty list gives 0.
std::uint32_t faceCount(const FaceArray& faces)
{
  std::uint32_t count = 0;
  for (std::size_t i = 0; i < faces.size(); i += std::size_t(faces[i]) + 1)
    ++count;
  return count;
}

} // namespace

std::uint32_t HxSkColoredShapeData::getVerticesCount() const
{
  return std::uint32_t(record().points.size());
}

void HxSkColoredShapeData::getVerticesAndFaces(std::vector<HxGePoint3d>& vertices,
                                               std::vector<std::int32_t>& faces) const
{
  vertices = points();
  faces = record().faces.toVector();
}

std::vector<HxSkRGBColor> HxSkColoredShapeData::getVertexColors() const
{
  std::vector<HxSkRGBColor> colors;
  for (std::uint32_t c : record().colors)
    colors.push_back(HxSkRGBColor::fromPacked(c));
  return colors;
}

void HxSkColoredShapeData::set(const std::vector<HxGePoint3d>& vertices, const std::vector<std::int32_t>& faces,
                               const std::vector<HxSkRGBColor>& colors)
{
  GeometryRecord g = makeColoredShape(vertices, faces, colors);
  replace(std::move(g));
}

double HxSkBrepData::getFacetRes() const
{
  return record().shape->facetResolution;
}
bool HxSkBrepData::getCachingEnabled() const
{
  return record().shape->caching;
}
std::vector<std::int32_t> HxSkBrepData::getFacetFaces() const
{
  return record().faces.toVector();
}
std::uint32_t HxSkBrepData::getFacetsCount() const
{
  return faceCount(record().faces);
}

HxSkGeometryStatistic HxSkBrepData::getGeometryStatistic() const
{
  HxSkGeometryStatistic statistic;
  const GeometryRecord& g = record();
  statistic.add(HxSkGeometryStatistic::kEntities, 1);
  statistic.add(HxSkGeometryStatistic::kBreps, 1);
  statistic.add(HxSkGeometryStatistic::kFaces, faceCount(g.faces));
  statistic.add(HxSkGeometryStatistic::kPoints, g.points.size());
  return statistic;
}

void HxSkBrepData::setFacetRes(double resolution)
{
  // Works on a copy, since replace() takes a whole record and checks it, and the write access,
  // before it overwrites the stored one.
  GeometryRecord g = record();
  g.shape.edit().facetResolution = resolution;
  replace(std::move(g));
}

void HxSkBrepData::setCachingEnabled(bool enabled)
{
  // Either flag value is valid, so replace() is bypassed and the write check has to be made here.
  assertWriteEnabled();
  record().shape.edit().caching = enabled;
}
