#pragma once

#include "br/HxIBrEntity.h"

namespace ObjKit
{

class HxObjBrBrep;
class HxObjBrShell;

// The complex of a trimmed surface: a ring holding its one shell.
class HxObjBrComplex : public HxIBrComplex
{
public:
  void next(const HxIBrShell* pPrev, HxIBrShell*& pOut) override;

  void setShell(HxObjBrShell* pShell);
  HxObjBrShell* getShell() const { return m_pShell; }
  void setBody(HxObjBrBrep* pBody) { m_pBody = pBody; }
  HxObjBrBrep* getBody() const { return m_pBody; }
  HxObjBrComplex* getNext() const { return m_pNext; }
  void setNext(HxObjBrComplex* pNext) { m_pNext = pNext; }

private:
  HxObjBrComplex* m_pNext = nullptr;
  HxObjBrShell* m_pShell = nullptr;
  HxObjBrBrep* m_pBody = nullptr;
};

} // namespace ObjKit
