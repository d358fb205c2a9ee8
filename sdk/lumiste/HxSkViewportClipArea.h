#pragma once

#include "ge/HxGePoint2d.h"
#include "lumiste/HxSkViewportDesc.h"

#include <array>
#include <cstdint>
#include <vector>

// What a viewport shows of its view: the places its clip outline winds round an odd number of
// times (a contour inside another is a hole whichever way either turns, where contours overlap
// the overlap is left out, and the loops of a contour that crosses itself take turns), or its
// rectangle when it has no contours. Everything that clips to a viewport reads this area,
// the device's drawing and picks as its triangles, the PDF export's clip paths as its outlines,
// so that all of them show the same part of the view.
class HxSkViewportClipArea
{
public:
  using Triangle = std::array<std::uint32_t, 3>;

  explicit HxSkViewportClipArea(const HxSkViewportDesc& viewport);

  // The place the area was made from.
  const HxSkViewportDesc& viewport() const { return m_viewport; }
  // The points of the triangles and outlines, in the paper view's world coordinates: the
  // outline's, then those made where its contours cross.
  const std::vector<HxGePoint2d>& points() const { return m_points; }
  // Triangles that tile the area, none overlapping another, by point index.
  const std::vector<Triangle>& triangles() const { return m_triangles; }
  // Closed outlines that bound the area and cross nowhere, by point index: each connected
  // piece's outline counter-clockwise, the outlines of its holes clockwise, so that a fill by
  // either rule, even-odd or non-zero, fills the area.
  const std::vector<std::vector<std::uint32_t>>& outlines() const { return m_outlines; }
  // An outline that encloses nothing (or has a coordinate that is no number) shows nothing.
  bool empty() const { return m_triangles.empty(); }
  // Whether the outline crossed itself too often to be resolved in good time (more than
  // HxGeTessellator::kMostCrossings times): the area is then the outline's bounding box.
  bool boxed() const { return m_boxed; }
  // Whether a point lies in the area: in one of its triangles, a point on a side two of them
  // share in just one (hxGeTriangleHolds).
  bool contains(const HxGePoint2d& point) const;

private:
  bool crossesFewTimes(const std::vector<std::size_t>& ends) const;
  bool tessellate(const std::vector<std::size_t>& ends);
  void takeBox();

  HxSkViewportDesc m_viewport;
  std::vector<HxGePoint2d> m_points;
  std::vector<Triangle> m_triangles;
  std::vector<std::vector<std::uint32_t>> m_outlines;
  bool m_boxed = false;
};
