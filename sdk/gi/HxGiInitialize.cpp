#include "gi/HxGiInitialize.h"

#include "gi/HxGiDrawable.h"
#include "gi/HxGiDrawableSelectPE.h"

void hxgiInitialize()
{
  HxGiDrawable::rxInit();
  try
  {
    HxGiDrawableSelectPE::rxInit();
  }
  catch (...)
  {
    HxGiDrawable::rxUninit();
    throw;
  }
}

void hxgiUninitialize()
{
  HxGiDrawableSelectPE::rxUninit();
  HxGiDrawable::rxUninit();
}
