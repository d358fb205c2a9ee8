#pragma once

#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"
#include "kit/HxRxClass.h"

#include <cstdint>

class HxGiGeometry;
class HxGiSelfGdiDrawable;

// How content that draws itself (an embedded OLE item, a picture of another program) draws
// into a geometry, registered as a protocol extension of the content's class: over the
// parallelogram of the origin and the edges u and v, at `width` by `height` pixels when it
// draws as a picture.
class HxGiSelfGiDrawablePE : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxGiSelfGiDrawablePE);

public:
  // True when the content drew itself; false leaves it to the caller.
  virtual bool draw(const HxGiSelfGdiDrawable* pItem, HxGiGeometry& destination, const HxGePoint3d& origin,
                    const HxGeVector3d& u, const HxGeVector3d& v, std::int64_t width, std::int64_t height,
                    bool dcAligned) const = 0;

  // The extension of the content's class; null when the class has none or the extension's
  // class is not registered.
  static HxSmartPtr<HxGiSelfGiDrawablePE> of(const HxGiSelfGdiDrawable* pItem);
};

using HxGiSelfGiDrawablePEPtr = HxSmartPtr<HxGiSelfGiDrawablePE>;
