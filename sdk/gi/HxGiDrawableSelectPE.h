#pragma once

#include <cstdint>

#include "kit/HxRxClass.h"
#include "kit/HxRxObject.h"
#include "kit/HxSmartPtr.h"

class HxGiPathNode;

// Protocol extension of the drawable class (HxGiDrawable::desc) for drawables that
// resolve selection of their own sub-entities: given the path to one, they say how many
// selection markers follow its own.
class HxGiDrawableSelectPE : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxGiDrawableSelectPE);

public:
  // True when the drawable selects by itself; `markerCount` then holds the number of
  // markers it uses after the path's own.
  virtual bool selectsItself(const HxGiPathNode& path, uint32_t& markerCount) const = 0;
};

using HxGiDrawableSelectPEPtr = HxSmartPtr<HxGiDrawableSelectPE>;
