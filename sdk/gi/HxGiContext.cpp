/*
 * The base context's drawable lookup ignores the id and returns an empty pointer.
 */
#include "gi/HxGiContext.h"

HxSharedPtr<const HxGiDrawable> HxGiContext::openDrawable(HxDbStub*) const
{
  return HxSharedPtr<const HxGiDrawable>();
}
