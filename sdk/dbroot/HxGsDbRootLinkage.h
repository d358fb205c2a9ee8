#pragma once

#include "dbroot/HxDbBaseHatchPE.h"
#include "gi/HxGiDrawable.h"

// How the graphics system reaches a drawable's database-neutral protocol extensions.
class HxGsDbRootLinkage
{
public:
  // The hatch extension of the drawable's class; null for a drawable that is no hatch, or
  // while the extension's class is not registered.
  static HxDbBaseHatchPEPtr getDbBaseHatchPE(const HxGiDrawable* pDrawable)
  {
    HxRxClass* pClass = pDrawable ? pDrawable->isA() : nullptr;
    HxRxClass* pHatchClass = HxDbBaseHatchPE::desc();
    return pClass && pHatchClass ? HxDbBaseHatchPE::cast(pClass->getX(pHatchClass).get()) : HxDbBaseHatchPEPtr();
  }
};
