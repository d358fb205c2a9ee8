#pragma once

#include "br/HxIBrEntity.h"

namespace ObjKit
{

class HxObjBrComplex;
class HxObjBrFace;

// The shell of a trimmed surface: a ring holding its one face.
class HxObjBrShell : public HxIBrShell
{
public:
  HxIBrComplex* getComplex() const override;
  void next(const HxIBrFace* pPrev, HxIBrFace*& pOut) override;
  int getType() const override { return 0; }

  void SetFace(HxObjBrFace* pFace);
  HxObjBrFace* GetFace() const { return m_pFace; }
  void SetComplex(HxObjBrComplex* pComplex) { m_pComplex = pComplex; }
  HxObjBrComplex* GetComplex() const { return m_pComplex; }
  HxObjBrShell* getNext() const { return m_pNext; }
  HxObjBrShell* GetNext() const { return m_pNext; }
  void setNext(HxObjBrShell* pNext) { m_pNext = pNext; }

private:
  HxObjBrShell* m_pNext = nullptr;
  HxObjBrFace* m_pFace = nullptr;
  HxObjBrComplex* m_pComplex = nullptr;
};

} // namespace ObjKit
