#include "gi/HxGiDrawableSelectPE.h"

#include "kit/HxString.h"

HX_NO_CONS_DEFINE_MEMBERS(HxGiDrawableSelectPE, HxRxObject)

HxRxClass* hxGiDrawableDesc()
{
  static HxRxClass* const pDesc =
      newHxRxClass(L"HxGiDrawable", HxRxObject::desc(), nullptr, 0, 0, 0, HxString::kEmpty, HxString::kEmpty,
                   nullptr, 0, nullptr, nullptr);
  return pDesc;
}
