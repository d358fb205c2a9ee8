/*
 * Serves two kinds of point cloud out of the geometry record that each object stands for. Points,
 * colours and normals sit in the record itself, while point size, voxel size and the spatial-tree
 * flag sit in its shape, which is written through edit(). The setters of single values assert
 * write access and then change the record in place; new points go into a fresh record that is
 * handed to replace.
 */
#include "lumiste/HxSkPointCloudData.h"

#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/detail/Reporting.h"

#include <array>
#include <cmath>
#include <set>

using namespace lumiste;

std::vector<HxSkRGBColor> HxSkPointCloudData::getColors() const
{
  std::vector<HxSkRGBColor> colors;
  for (std::uint32_t c : record().colors)
    colors.push_back(HxSkRGBColor::fromPacked(c));
  return colors;
}

std::vector<HxGeVector3d> HxSkPointCloudData::getNormals() const
{
  return toGeVectors(record().normals);
}

void HxSkPointCloudData::setNormals(const std::vector<HxGeVector3d>& normals)
{
  assertWriteEnabled();
  // The count is checked against the present points before the assignment, so a refused list
  // leaves the old normals: a cloud of 5 points takes 5 normals or none.
  record().normals = checkedPointNormals(normals, record().points.size());
  noteChange();
}

std::uint32_t HxSkPointCloudData::getPointsCount() const
{
  return static_cast<std::uint32_t>(record().points.size());
}

std::uint8_t HxSkPointCloudData::getPointSize() const
{
  return record().shape->pointSize;
}

void HxSkPointCloudData::setPointSize(std::uint8_t size)
{
  assertWriteEnabled();
  if (size < 1 || size > 3)
    fail(eHxSkInvalidInput, "a point size is 1, 2 or 3");
  record().shape.edit().pointSize = size;
}

void HxSkPointCloudData::setPoints(const std::vector<HxGePoint3d>& points, const std::vector<HxSkRGBColor>& colors)
{
  GeometryRecord g = makePointCloud(points, colors);
  // The new record starts without this cloud's settings, so the flag has to be carried over before
  // replace.
  g.shape.edit().spatialTreeForSelection = record().shape->spatialTreeForSelection;
  replace(std::move(g));
}

bool HxSkPointCloudData::getUseSpatialTreeForSelection() const
{
  return record().shape->spatialTreeForSelection;
}

void HxSkPointCloudData::setUseSpatialTreeForSelection(bool use)
{
  assertWriteEnabled();
  record().shape.edit().spatialTreeForSelection = use;
}

std::int32_t HxSkRcsPointCloudData::getDrawnPointsCount() const
{
  return static_cast<std::int32_t>(record().points.size());
}

std::int32_t HxSkRcsPointCloudData::getVisibleVoxelsCount() const
{
  const GeometryRecord& g = record();
  // Cell indexes stay doubles: a far point over a tiny voxel may pass any integer's range.
  std::set<std::array<double, 3>> voxels;
  // Floor, not truncation, keeps the cells on both sides of zero apart: with voxels of 0.5, an x
  // of 0.2 falls in cell 0 and -0.2 in cell -1. The set keeps each cell once, however many points
  // it holds.
  for (const Vec3& p : g.points)
    voxels.insert({std::floor(p.x / g.shape->voxelSize), std::floor(p.y / g.shape->voxelSize),
                   std::floor(p.z / g.shape->voxelSize)});
  return static_cast<std::int32_t>(voxels.size());
}

double HxSkRcsPointCloudData::getVoxelSize() const
{
  return record().shape->voxelSize;
}
std::int32_t HxSkRcsPointCloudData::getPointSize() const
{
  return record().shape->pointSize;
}

void HxSkRcsPointCloudData::setPointSize(std::int32_t size)
{
  assertWriteEnabled();
  // The range is checked on the wide value, before the cast: 257 would narrow to 1.
  if (size < 1 || size > 3)
    fail(eHxSkInvalidInput, "a point size is 1, 2 or 3");
  record().shape.edit().pointSize = std::uint8_t(size);
}
