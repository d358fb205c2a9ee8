#pragma once

#include <map>

#include "gs/HxGsGeomPortion.h"
#include "kit/HxRxClass.h"

class HxGiDrawable;

// The graphics system's cache of one drawable in a model: what the drawable's vectorization
// left, per local viewport id of the views that drew it. The drawable is not owned.
class HxGsEntityNode : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxGsEntityNode);

public:
  // Node type codes.
  enum NodeType
  {
    kEntityNode = 2,
    kBlockReferenceNode = 3
  };

  virtual NodeType nodeType() const { return kEntityNode; }
  void setUnderlyingDrawable(const HxGiDrawable* pDrawable) { m_pDrawable = pDrawable; }
  const HxGiDrawable* underlyingDrawable() const { return m_pDrawable; }

  // What the view of that id cached; null when it cached nothing.
  const HxGsGeomPortion* geomPortion(int viewportId) const;
  void setGeomPortion(int viewportId, const HxGsGeomPortion& portion) { m_portions[viewportId] = portion; }
  // Drops what the view of that id cached: it no longer serves that view.
  void invalidate(int viewportId) { m_portions.erase(viewportId); }

private:
  const HxGiDrawable* m_pDrawable = nullptr;
  std::map<int, HxGsGeomPortion> m_portions;
};

typedef HxSmartPtr<HxGsEntityNode> HxGsEntityNodePtr;
