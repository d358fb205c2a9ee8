// The cache of one drawable in a graphics-system model.
#include "gs/HxGsEntityNode.h"

HX_NO_CONS_DEFINE_MEMBERS(HxGsEntityNode, HxRxObject)

const HxGsGeomPortion* HxGsEntityNode::geomPortion(int viewportId) const
{
  const auto found = m_portions.find(viewportId);
  return found == m_portions.end() ? nullptr : &found->second;
}
