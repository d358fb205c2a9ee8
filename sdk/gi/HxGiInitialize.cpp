#include "gi/HxGiInitialize.h"

#include "gi/HxGiDrawable.h"
#include "gi/HxGiDrawableSelectPE.h"
#include "gi/HxGiOrthoClipperEx.h"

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
  try
  {
    HxGiOrthoClipperEx::rxInit();
  }
  catch (...)
  {
    HxGiDrawableSelectPE::rxUninit();
    HxGiDrawable::rxUninit();
    throw;
  }
}

void hxgiUninitialize()
{
  HxGiOrthoClipperEx::rxUninit();
  HxGiDrawableSelectPE::rxUninit();
  HxGiDrawable::rxUninit();
}
