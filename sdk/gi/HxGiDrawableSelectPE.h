#pragma once

#include <cstdint>

#include "kit/HxRxClass.h"
#include "kit/HxRxObject.h"
#include "kit/HxSmartPtr.h"

class HxGiPathNode;

// Protocol extension of the drawable class for drawables that resolve selection of
// their own sub-entities: given the path to one, they say how many selection markers
// follow its own.
class HxGiDrawableSelectPE : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxGiDrawableSelectPE);

public:
  // True when the drawable selects by itself; `markerCount` then holds the number of
  // markers it uses after the path's own.
  virtual bool selectsItself(const HxGiPathNode& path, uint32_t& markerCount) const = 0;
};

using HxGiDrawableSelectPEPtr = HxSmartPtr<HxGiDrawableSelectPE>;

// The descriptor of the drawable class, on which drawable protocol extensions are
// registered. Made on first use; it stays registered for the life of the process.
HxRxClass* hxGiDrawableDesc();
