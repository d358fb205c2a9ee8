#include "IfcInverseSupport.h"

#include <new>

#include "kit/HxClassCast.h"
#include "kit/HxRxValue.h"
#include "sdai/HxDAIDynamicAttributes.h"

namespace HxIfcSchema {
namespace {
static_assert(sizeof(InverseIdSet) == sizeof(HxDAI::Aggr), "an inverse set fills an Aggr's slot");

HxDAI::Aggr* constructIdSet(void* slot)
{
  return new (slot) InverseIdSet();
}

void destroyIdSet(HxDAI::Aggr* aggr)
{
  static_cast<InverseIdSet*>(aggr)->~InverseIdSet();
}

// Adds the id to an inverse SET of the target; a target without the key
// data or the attribute receives nothing.
void addToInverseSet(HxDAI::ApplicationInstance& target, const char* name, const HxDAIObjectId& own)
{
  if (InverseIdSet* set = inverseSlot<InverseIdSet>(target, name))
    set->add(own);
}
} // namespace

const HxDAI::Schema::InverseAggrSlot* inverseIdSetSlot()
{
  static const HxDAI::Schema::InverseAggrSlot slot{constructIdSet, destroyIdSet};
  return &slot;
}

void enterInverse(const HxDAIObjectId& own, const HxDAIObjectId& referenced, const InverseBlock& block)
{
  HxDAI::ApplicationInstance* target = referenced.instance();
  // Asked once per reference of a file: the answer is kept per class.
  auto* entity = hxClassCast<HxIfc::HxIfcEntity>(target);
  if (!entity)
    return;
  for (std::size_t i = 0; i < block.count; ++i) {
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
} // namespace HxIfcSchema
