#pragma once

#include "gi/HxCmEntityColor.h"

class HxDbStub;

// The attributes that apply to the geometry drawn next.
class HxGiSubEntityTraits
{
public:
  virtual ~HxGiSubEntityTraits();
  virtual void setMaterial(HxDbStub* pMaterialId) = 0;
  virtual HxDbStub* material() const = 0;
  virtual void setTrueColor(const HxCmEntityColor& color) = 0;
  virtual HxCmEntityColor trueColor() const = 0;
};
