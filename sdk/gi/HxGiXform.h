#pragma once

#include <vector>

#include "ge/HxGeMatrix3d.h"
#include "gi/HxGiConveyorStage.h"
#include "kit/HxRxClass.h"
#include "kit/HxSmartPtr.h"

// A conveyor stage that transforms what passes through it by one matrix; with the
// identity it hands the primitives on untouched.
class HxGiXform : public HxGiConveyorStage
{
  HX_DECLARE_MEMBERS(HxGiXform);

public:
  void setTransform(const HxGeMatrix3d& xform);
  const HxGeMatrix3d& transform() const { return m_xform; }

  void polylineProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                    const HxGeVector3d* pExtrusion, int64_t baseSubEntMarker) override;
  void polygonProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                   const HxGeVector3d* pExtrusion) override;
  void polypointProc(int numPoints, const HxGePoint3d* vertexList, const HxCmEntityColor* pColors,
                     const HxCmTransparency* pTransparency, const HxGeVector3d* pNormals,
                     const HxGeVector3d* pExtrusions, const int64_t* pSubEntMarkers, int pointSize) override;

protected:
  HxGiXform() = default;

private:
  const HxGePoint3d* transformed(int count, const HxGePoint3d* points);
  // A vector by the matrix, or null for null.
  const HxGeVector3d* transformed(const HxGeVector3d* pVector, HxGeVector3d& out) const;

  HxGeMatrix3d m_xform;
  bool m_identity = true;
  std::vector<HxGePoint3d> m_points;
};

using HxGiXformPtr = HxSmartPtr<HxGiXform>;
