// Run-time class of the self-drawing protocol extension.
#include "gi/HxGiSelfGiDrawablePE.h"

#include "gi/HxGiSelfGdiDrawable.h"

HX_NO_CONS_DEFINE_MEMBERS(HxGiSelfGiDrawablePE, HxRxObject)

HxSmartPtr<HxGiSelfGiDrawablePE> HxGiSelfGiDrawablePE::of(const HxGiSelfGdiDrawable* pItem)
{
  // A null item, or an isA() that returns null, leaves pClass null, and the test below then skips
  // getX and returns null.
  HxRxClass* pClass = pItem ? pItem->isA() : nullptr;
  HxRxClass* pExtension = desc();
  return pClass && pExtension ? cast(pClass->getX(pExtension).get()) : HxSmartPtr<HxGiSelfGiDrawablePE>();
}
