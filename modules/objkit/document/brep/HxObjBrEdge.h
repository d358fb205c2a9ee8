#pragma once

#include "br/HxIBrEntity.h"
#include "ge/HxGeSurfaceCurve2dTo3d.h"

#include <memory>

namespace ObjKit {

class HxObjBrCoedge;
class HxObjBrVertex;

// A trimming curve mapped onto the surface, between two vertices; it has one coedge.
class HxObjBrEdge : public HxIBrEdge
{
public:
  HxIBrVertex* getVertex1() const override;
  HxIBrVertex* getVertex2() const override;
  HxGe::EntityId getCurveType() const override { return HxGe::kSurfaceCurve2dTo3d; }
  HxGeCurve3d* getGeCurve() const override { return m_pCurve ? m_pCurve->copy() : nullptr; }
  int getGeCurve(HxGeCurve3d*& pCurve) const override;
  // The curve lies on the surface: it has no NURBS form of its own.
  bool getCurveAsNurb(HxGeNurbCurve3d&) const override { return false; }
  bool getOrientToCurve() const override { return true; }
  // Trimming curves carry no colour.
  bool hasColor() const override { return false; }
  bool getTrueColor(unsigned&) const override { return false; }
  bool getColorIndex(unsigned short&) const override { return false; }
  void next(const HxIBrCoedge* pPrev, HxIBrCoedge*& pOut) override;

  void setStart(HxObjBrVertex* pVertex) { m_pStart = pVertex; }
  HxObjBrVertex* getStart() const { return m_pStart; }
  void setEnd(HxObjBrVertex* pVertex) { m_pEnd = pVertex; }
  HxObjBrVertex* getEnd() const { return m_pEnd; }
  void setCoedge(HxObjBrCoedge* pCoedge) { m_pCoedge = pCoedge; }
  HxObjBrCoedge* getCoedge() const { return m_pCoedge; }
  // Takes ownership of the curve.
  void setCurve3d(HxGeSurfaceCurve2dTo3d* pCurve) { m_pCurve.reset(pCurve); }

private:
  HxObjBrVertex* m_pStart = nullptr;
  HxObjBrVertex* m_pEnd = nullptr;
  HxObjBrCoedge* m_pCoedge = nullptr;
  std::unique_ptr<HxGeSurfaceCurve2dTo3d> m_pCurve;
};

} // namespace ObjKit
