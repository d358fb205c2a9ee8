#pragma once

#include "lumiste/HxSkStatistic.h"

#include <cstdint>

// Counts of what a model or block holds: its entities by kind, its geometries by kind, and
// the points and faces of those geometries, with the bytes their data takes.
class HxSkGeometryStatistic : public HxSkStatistic
{
public:
  enum CountType
  {
    kEntities = 0,
    kLights = 1,
    kInserts = 2,
    kPolylines = 3,
    kCircles = 4,
    kCircleWedges = 5,
    kCircularArcs = 6,
    kEllipses = 7,
    kEllipticArcs = 8,
    kPolygons = 9,
    kTexts = 10,
    kShells = 11,
    kSpheres = 12,
    kCylinders = 13,
    kOtherGeometries = 14, // boxes and progressive meshes
    kSubInserts = 15,
    kSubEntities = 16,
    kNurbs = 17,
    kRasterImages = 18,
    kInfiniteLines = 19,
    kMeshes = 20,
    kPointClouds = 21,
    kRcsPointClouds = 22,
    kGrids = 23,
    kColoredShapes = 24,
    kBreps = 25,
    kPoints = 26,
    kFaces = 27,
    kCountTypes = 28
  };

  // The count a geometry of this type (HxSkGeometryData::GeometryTypes) adds to; -1 for none.
  static int countTypeOfGeometry(int geometryType)
  {
    static const signed char kByGeometry[] = {-1, 3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 15,
                                              16, 17, 18, 19, 20, 21, 23, 24, 14, 25, 22, 14};
    return geometryType >= 0 && geometryType < int(sizeof(kByGeometry)) ? kByGeometry[geometryType] : -1;
  }

  std::uint64_t getCount(int type) const { return type >= 0 && type < kCountTypes ? m_counts[type] : 0; }

  void add(int type, std::uint64_t count)
  {
    if (type >= 0 && type < kCountTypes)
      m_counts[type] += count;
  }

private:
  std::uint64_t m_counts[kCountTypes] = {};
};
