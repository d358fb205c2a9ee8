#pragma once

#include "kit/HxRxClass.h"

class HxGiRasterImage;
class HxGiSelfGdiDrawable;

// An embedded OLE item, registered as a protocol extension of its drawable's class. Without
// an OLE server the item shows the preview picture stored with it.
class HxOleItemHandler : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxOleItemHandler);

public:
  // Whether the item is in colour rather than in two colours.
  virtual bool isColor(const HxGiSelfGdiDrawable* pItem) const = 0;
  // The stored preview, rows from the top; null when the item has none.
  virtual const HxGiRasterImage* previewImage(const HxGiSelfGdiDrawable* pItem) const = 0;
};

using HxOleItemHandlerPtr = HxSmartPtr<HxOleItemHandler>;
