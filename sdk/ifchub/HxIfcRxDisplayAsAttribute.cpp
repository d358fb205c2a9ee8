/*
 * createObject builds the attribute through the kit's object template, since its constructor is
 * protected, then sets the two private flags, for which the class declares no setters.
 */
#include "ifchub/HxIfcRxDisplayAsAttribute.h"

#include "kit/HxRxObjectImpl.h"

HX_CONS_DEFINE_MEMBERS(HxIfcRxDisplayAsAttribute, HxRxAttribute)

HxSmartPtr<HxIfcRxDisplayAsAttribute> HxIfcRxDisplayAsAttribute::createObject(bool byEntityType, bool byName)
{
  HxSmartPtr<HxIfcRxDisplayAsAttribute> attribute = HxRxObjectImpl<HxIfcRxDisplayAsAttribute>::createObject();
  attribute->m_byEntityType = byEntityType;
  attribute->m_byName = byName;
  return attribute;
}
