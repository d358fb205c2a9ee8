#include "IfcAccessorSupport.h"

#include "sdai/HxDAIDynamicAttributes.h"

namespace HxIfcSchema
{
namespace
{
template <class T>
const T* inverseSlot(const HxDAI::ApplicationInstance& instance, const char* key)
{
  const HxDAI::AttributeKeyCollection* keys = instance.getDynamicAttributesKeyData();
  if (!keys)
    return nullptr;
  return const_cast<HxDAI::ApplicationInstance&>(instance).dynamicAttributes().getTypedAttr<T>(key, *keys);
}
}

void inverseSet(const HxDAI::ApplicationInstance& instance, const char* key, HxArray<HxDAIObjectId>& ids)
{
  const auto* set = inverseSlot<HxDAI::Aggr>(instance, key);
  if (!set || set->isNil())
    return;
  const HxArray<HxDAIObjectId>* held = *set;
  ids = *held;
}

HxDAIObjectId inverseSingle(const HxDAI::ApplicationInstance& instance, const char* key)
{
  const auto* id = inverseSlot<HxDAIObjectId>(instance, key);
  return id ? *id : HxDAIObjectId();
}
}
