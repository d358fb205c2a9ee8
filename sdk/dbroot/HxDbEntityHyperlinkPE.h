#pragma once

#include <vector>

#include "kit/HxRxClass.h"
#include "kit/HxString.h"

class HxGiDrawable;

// One hyperlink of an entity: the address (a web address or a file), what it shows, and
// a place inside a drawing (a layout, or a view and its layout after a comma).
struct HxDbHyperlink
{
  HxString name;
  HxString description;
  HxString subLocation;
};

// The hyperlinks of a drawable, registered as a protocol extension of its class.
class HxDbEntityHyperlinkPE : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxDbEntityHyperlinkPE);

public:
  // The drawable's hyperlinks, first the one it shows; `oneOnly` asks for the first alone,
  // `ignoreBlockDefinition` for the entity's own, not those of a block it places.
  virtual std::vector<HxDbHyperlink> getHyperlinkCollection(const HxGiDrawable* pDrawable, bool oneOnly,
                                                            bool ignoreBlockDefinition) const = 0;
};

using HxDbEntityHyperlinkPEPtr = HxSmartPtr<HxDbEntityHyperlinkPE>;
