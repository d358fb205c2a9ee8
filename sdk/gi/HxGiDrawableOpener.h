#pragma once

#include "gi/HxGiDrawable.h"
#include "kit/HxSharedPtr.h"

class HxDbStub;

// The part of a drawing context that turns a persistent id back into its drawable.
class HxGiDrawableOpener
{
public:
  virtual ~HxGiDrawableOpener();
  // The drawable, held open while the pointer lives; null when the id names none.
  virtual HxSharedPtr<const HxGiDrawable> openDrawable(HxDbStub* persistId) const = 0;
};
