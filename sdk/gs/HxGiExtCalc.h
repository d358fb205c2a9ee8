#pragma once

#include <vector>

#include "ge/HxGeExtents3d.h"
#include "ge/HxGeMatrix3d.h"
#include "gi/HxGiGeometrySimplifier.h"
#include "gi/HxGiRegenType.h"
#include "gs/HxGsBaseVectorizer.h"

// Draws drawables only to measure them: the box of every point they draw, in the frame
// the pushed model transforms lead to (the first pushed applied last). Curves and shells
// are measured by the points of their tessellation, text by its base line and height.
class HxGiExtCalc : public HxGsBaseVectorizer, public HxGiGeometrySimplifier
{
public:
  HxGiExtCalc();

  virtual HxGiRegenType regenType() const { return kHxForExtents; }
  void pushModelTransform(const HxGeMatrix3d& transform);
  void popModelTransform();
  void setContext(HxGiDefaultContext* pContext);
  void resetExtents() { m_extents = HxGeExtents3d(); }
  void getExtents(HxGeExtents3d& extents) const { extents = m_extents; }
  void draw(const HxGiDrawable* pDrawable) override;

  void polylineOut(int count, const HxGePoint3d* points) override;
  void textProc(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                const HxString& text, const HxGiTextStyle& style) override;
  void rasterImageProc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                       const HxGiRasterImage* pImage, const HxGePoint2d* boundary, unsigned numBoundary,
                       bool transparency, double brightness, double contrast, double fade) override;

private:
  void applyTransforms();

  std::vector<HxGeMatrix3d> m_transforms;
  HxGeExtents3d m_extents;
};
