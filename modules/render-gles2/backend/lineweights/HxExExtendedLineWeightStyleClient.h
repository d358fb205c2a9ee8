#pragma once

#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"

#include <cstdint>

// Turns a thick polyline into the polygons that draw it in the view plane: a quad per segment
// body, end caps and joins in the requested styles. Round caps and joins are handed out as
// circles. Each output point carries the index of the polyline vertex whose vertex data it
// takes.
class HxExExtendedLineWeightStyleClient
{
public:
  enum EndStyle : std::int32_t
  {
    kEndButt = 0,
    kEndSquare = 1,
    kEndRound = 2,
    kEndDiamond = 3
  };
  enum JoinStyle : std::int32_t
  {
    kJoinMiter = 0,
    kJoinBevel = 1,
    kJoinRound = 2,
    kJoinDiamond = 3
  };

  virtual ~HxExExtendedLineWeightStyleClient() = default;

  // Outputs; false stops the processing.
  virtual bool elsPolygonOut(const HxGePoint3d* points, unsigned count) = 0;
  virtual bool elsCircleOut(const HxGePoint3d& centre, const HxGeVector3d& normal, double radius) = 0;

  // True when every output call went on.
  bool process(const HxGePoint3d* points, unsigned count);

  HxGeVector3d normal{0, 0, 1};
  double lineweight = 0;
  double halfWidth = 0;
  std::int32_t endStyle = kEndButt;
  std::int32_t joinStyle = kJoinMiter;
  HxGePoint3d outputPolygon[4];
  std::uint32_t outputIndices[4] = {0, 0, 0, 0};

private:
  // The direction in the drawing plane, normalised; false when it is degenerate.
  bool planeDirection(const HxGeVector3d& v, HxGeVector3d& direction) const;
  HxGeVector3d side(const HxGeVector3d& direction) const { return normal.crossProduct(direction); }
  bool emit(unsigned count, std::uint32_t i0, std::uint32_t i1, std::uint32_t i2, std::uint32_t i3);
  bool circle(const HxGePoint3d& centre, std::uint32_t index);
  bool cap(const HxGePoint3d& p, const HxGeVector3d& outward, std::uint32_t index);
  bool join(const HxGePoint3d& p, const HxGeVector3d& direction, const HxGeVector3d& previousDirection,
            std::uint32_t index);
};
