#include "IfcInverseSupport.h"

#include "kit/HxRxValue.h"
#include "sdai/HxDAIDynamicAttributes.h"

namespace HxIfcSchema
{
namespace
{
// Adds the id to an inverse SET of the target; a target without the key
// data or the attribute receives nothing.
void addToInverseSet(HxDAI::ApplicationInstance& target, const char* name, const HxDAIObjectId& own)
{
  const HxDAI::AttributeKeyCollection* keys = target.getDynamicAttributesKeyData();
  if (!keys)
    return;
  auto* set = target.dynamicAttributes().getTypedAttr<HxDAI::Aggr>(name, *keys);
  if (!set)
    return;
  if (set->isNil())
    set->createEmpty();
  HxDAI::instanceOf<HxDAI::SetInstance<HxDAIObjectId> >(*set).add(own);
}
}

void enterInverse(const HxDAIObjectId& own, const HxDAIObjectId& referenced, const InverseBlock& block)
{
  HxDAI::ApplicationInstance* target = referenced.instance();
  auto* entity = dynamic_cast<HxIfc::HxIfcEntity*>(target);
  if (!entity)
    return;
  for (std::size_t i = 0; i < block.count; ++i)
  {
    const InverseTarget& t = block.targets[i];
    if (!entity->isKindOf(t.entity))
      continue;
    if (t.single)
      target->putInverseAttr(t.name, HxRxValue(own));
    else
      addToInverseSet(*target, t.name, own);
    return;
  }
}

void enterInverses(const HxDAIObjectId& own, const HxDAI::Select& referenced, const InverseBlock& block)
{
  const HxDAIObjectId handle = referenced.getHandle();
  if (handle.isValid())
    enterInverse(own, handle, block);
}
}
