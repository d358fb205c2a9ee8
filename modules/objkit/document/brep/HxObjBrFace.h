#pragma once

#include "br/HxIBrEntity.h"

#include <memory>

namespace ObjKit {

class HxObjBrLoop;
class HxObjBrShell;

// The one face of a trimmed surface: the NURBS surface and its ring of loops.
class HxObjBrFace : public HxIBrFace
{
public:
  bool getSurfaceAsNurb(HxGeNurbSurface& surface) const override;
  HxGeSurface* getSurface() const override { return m_pSurface ? m_pSurface->copy() : nullptr; }
  bool getSurfaceType(HxGe::EntityId& type) const override;
  bool getOrientToSurface() const override { return true; }
  HxIBrShell* getShell() const override;
  void next(const HxIBrLoop* pPrev, HxIBrLoop*& pOut) override;
  bool getTrueColor(unsigned&) const override { return false; }
  bool getColorIndex(unsigned short&) const override { return false; }
  // An OBJ surface carries no material, mapping or fill of its own, and its loops are
  // handed out one coedge at a time.
  bool getMaterial(HxDbStub*&) const override { return false; }
  bool getMaterial(HxString&) const override { return false; }
  bool getMaterialMapper(HxGiMapper&) const override { return false; }
  bool getFillPattern(std::vector<HxBrPatternLine>&) const override { return false; }
  bool getFillingAttributes(HxBrFillingAttributes&) const override { return false; }
  bool getTrimmedNurbs(HxGeNurbSurface&, std::vector<std::vector<HxGeNurbCurve2d>>&) const override { return false; }
  HxRxObject* getExtraFilling() const override { return nullptr; }
  HxRxObject* getFill() const override { return nullptr; }

  // Takes ownership of the surface.
  void setSurface(HxGeNurbSurface* pSurface) { m_pSurface.reset(pSurface); }
  const HxGeNurbSurface* surface() const { return m_pSurface.get(); }
  void addLoop(HxObjBrLoop* pLoop);
  void setLoop(HxObjBrLoop* pLoop) { m_pLoop = pLoop; }
  HxObjBrLoop* getLoop() const { return m_pLoop; }
  void setShell(HxObjBrShell* pShell) { m_pShell = pShell; }
  HxObjBrShell* GetShell() const { return m_pShell; }
  HxObjBrFace* getNext() const { return m_pNext; }
  void setNext(HxObjBrFace* pNext) { m_pNext = pNext; }

private:
  std::unique_ptr<HxGeNurbSurface> m_pSurface;
  HxObjBrFace* m_pNext = nullptr;
  HxObjBrShell* m_pShell = nullptr;
  HxObjBrLoop* m_pLoop = nullptr;
};

} // namespace ObjKit
