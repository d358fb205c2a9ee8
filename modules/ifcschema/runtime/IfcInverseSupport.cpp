#include "IfcInverseSupport.h"

namespace HxIfcSchema
{
void enterInverse(HxDAI::ApplicationInstance& self, const HxDAIObjectId& referenced,
                  HxIfc::HxIfcEntityType owner, const char* inverseName, bool aggregate)
{
  auto* target = dynamic_cast<HxIfc::HxIfcEntity*>(referenced.isNull() ? nullptr : referenced.instance());
  if (!target || !target->isKindOf(owner))
    return;
  const HxDAI::AttributeKeyCollection* keys = target->getDynamicAttributesKeyData();
  if (!keys)
    return;
  const HxDAIObjectId selfId(self.id());
  HxDAI::DynamicAttributeHolder& holder = target->dynamicAttributes();
  if (aggregate)
  {
    if (auto* set = holder.getTypedAttr<HxDAI::Set<HxDAIObjectId> >(inverseName, *keys))
      set->add(selfId);
  }
  else if (auto* single = holder.getTypedAttr<HxDAIObjectId>(inverseName, *keys))
  {
    *single = selfId;
  }
}

void enterInverse(HxDAI::ApplicationInstance& self, const HxDAI::Select& referenced,
                  HxIfc::HxIfcEntityType owner, const char* inverseName, bool aggregate)
{
  if (referenced.kind() == HxDAI::Select::kHandle)
    enterInverse(self, referenced.getHandle(), owner, inverseName, aggregate);
}
}
