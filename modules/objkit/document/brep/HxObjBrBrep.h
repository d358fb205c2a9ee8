#pragma once

#include "br/HxIBrEntity.h"

namespace ObjKit
{

class HxObjBrComplex;
class HxObjBrFile;

// The body of a trimmed surface; it has no transformation of its own.
class HxObjBrBrep : public HxIBrBrep
{
public:
  bool getTransformation(HxGeMatrix3d&) const override { return false; }

  void setComplex(HxObjBrComplex* pComplex) { m_pComplex = pComplex; }
  HxObjBrComplex* getComplex() const { return m_pComplex; }
  void setFile(HxObjBrFile* pFile) { m_pFile = pFile; }
  HxObjBrFile* getFile() const { return m_pFile; }

private:
  HxObjBrComplex* m_pComplex = nullptr;
  HxObjBrFile* m_pFile = nullptr;
};

} // namespace ObjKit
