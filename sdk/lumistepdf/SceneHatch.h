#pragma once

#include <vector>

#include "dbroot/HxDbBaseHatchPE.h"
#include "ge/HxGePoint3d.h"
#include "gi/HxGiDrawable.h"

class HxRxClass;

namespace lumistepdf {

// A filled polygon of the scene lying in the drawing's plane (z = 0), as a solid hatch: its
// outline is the hatch's one loop, so that the export fills it by its hatch modes, as one
// path by default. Drawn plainly it is the filled polygon.
class SceneHatch : public HxGiDrawable
{
public:
  explicit SceneHatch(std::vector<HxGePoint3d> outline) : m_outline(std::move(outline)) {}

  static HxRxClass* desc();
  static void rxInit();
  static void rxUninit();
  HxRxClass* isA() const override;
  void worldDraw(HxGiWorldDraw* pWorldDraw) const override;

  const std::vector<HxGePoint3d>& outline() const { return m_outline; }
  // Whether an outline can be a hatch: three points or more, all in the plane z = 0.
  static bool fits(const std::vector<HxGePoint3d>& outline);

private:
  std::vector<HxGePoint3d> m_outline;
};

// The hatch extension of SceneHatch: one external polyline loop, a solid fill.
class SceneHatchPE : public HxDbBaseHatchPE
{
public:
  int numLoops(const HxGiDrawable*) const override { return 1; }
  int loopType(const HxGiDrawable*, int) const override { return kExternal | kPolyline | kOutermost; }
  void getLoopEdges(const HxGiDrawable*, int, std::vector<HxDbHatchEdge>& edges) const override { edges.clear(); }
  void getLoopPolyline(const HxGiDrawable* pHatch, int loop, std::vector<HxGePoint2d>& vertices,
                       std::vector<double>& bulges) const override;
  int hatchStyle(const HxGiDrawable*) const override { return kNormal; }
  bool isSolidFill(const HxGiDrawable*) const override { return true; }
  bool isGradient(const HxGiDrawable*) const override { return false; }
};

} // namespace lumistepdf
