// The node of a block reference in a graphics-system model.
#include "gs/HxGsBlockReferenceNode.h"

#include "gi/HxGiDrawable.h"

HX_NO_CONS_DEFINE_MEMBERS(HxGsBlockReferenceNode, HxGsEntityNode)

bool HxGsBlockReferenceNode::isExtensionOf(const HxGiDrawable* pDrawable)
{
  HxRxClass* pClass = pDrawable ? pDrawable->isA() : nullptr;
  HxRxClass* pExtension = desc();
  return pClass && pExtension && !pClass->getX(pExtension).isNull();
}
