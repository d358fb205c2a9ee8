#include "IfcInverseSupport.h"

#include <cstdint>
#include <new>
#include <typeinfo>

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

// The referenced instance as an IFC entity, or null. A dynamic_cast compares
// the type names of the class tree level by level, and the pass asks once per
// reference of a file; its answer hangs on the instance's class alone, and
// the references meet few classes, so it is kept per class.
HxIfc::HxIfcEntity* asIfcEntity(HxDAI::ApplicationInstance* instance)
{
  struct Answer
  {
    const std::type_info* type = nullptr;
    bool entity = false;
  };
  static thread_local Answer t_answers[64];
  const std::type_info& type = typeid(*instance);
  Answer& answer = t_answers[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % 64];
  if (answer.type != &type) {
    answer.entity = dynamic_cast<HxIfc::HxIfcEntity*>(instance) != nullptr;
    answer.type = &type;
  }
  return answer.entity ? static_cast<HxIfc::HxIfcEntity*>(instance) : nullptr;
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
  HxIfc::HxIfcEntity* entity = target ? asIfcEntity(target) : nullptr;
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
