#pragma once

#include "lumiste/HxSkGeometryData.h"

#include "ge/HxGeVector3d.h"

// A point cloud with optional per-point colours and a point size of 1 to 3 pixels.
class HxSkPointCloudData : public HxSkGeometryData
{
public:
  using HxSkGeometryData::HxSkGeometryData;

  std::vector<HxGePoint3d> getPoints() const { return points(); }
  std::vector<HxSkRGBColor> getColors() const;
  // One normal per point, or none. Another count or a normal that is not finite raises
  // HxSkError(eHxSkInvalidInput).
  std::vector<HxGeVector3d> getNormals() const;
  void setNormals(const std::vector<HxGeVector3d>& normals);
  std::uint32_t getPointsCount() const;
  std::uint8_t getPointSize() const;
  void setPointSize(std::uint8_t size);
  // New points keep the spatial-tree setting.
  void setPoints(const std::vector<HxGePoint3d>& points, const std::vector<HxSkRGBColor>& colors = {});
  // Whether picks search the points through a spatial tree (off for a new cloud); the
  // points picked are the same either way.
  bool getUseSpatialTreeForSelection() const;
  void setUseSpatialTreeForSelection(bool use);
};

// A point cloud of a reality-capture scan: its points grouped in cubic voxels, which the
// device draws or leaves out as a whole.
class HxSkRcsPointCloudData : public HxSkGeometryData
{
public:
  using HxSkGeometryData::HxSkGeometryData;

  std::vector<HxGePoint3d> getPoints() const { return points(); }
  std::int32_t getDrawnPointsCount() const;
  // The voxels that hold at least one point.
  std::int32_t getVisibleVoxelsCount() const;
  double getVoxelSize() const;
  std::int32_t getPointSize() const;
  // A size outside 1 to 3 raises HxSkError(eHxSkInvalidInput).
  void setPointSize(std::int32_t size);
};
