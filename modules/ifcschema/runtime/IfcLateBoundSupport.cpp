#include "IfcLateBoundSupport.h"

#include "sdai/HxDAIDynamicAttributes.h"
#include "sdai/HxDAIValueTypes.h"

namespace HxIfcSchema
{
namespace
{
template <class T>
T* inverseSlot(const HxDAI::ApplicationInstance& instance, const char* key)
{
  const HxDAI::AttributeKeyCollection* keys = instance.getDynamicAttributesKeyData();
  if (!keys)
    return nullptr;
  return const_cast<HxDAI::ApplicationInstance&>(instance).dynamicAttributes().getTypedAttr<T>(key, *keys);
}
}

HxRxValue inverseSetValue(const HxDAI::ApplicationInstance& instance, const char* key)
{
  // The holder keeps each inverse set as a plain set of ids.
  auto* set = reinterpret_cast<HxDAI::Set<HxDAIObjectId>*>(inverseSlot<HxDAI::Aggr>(instance, key));
  return HxRxValue(set);
}

HxRxValue inverseSingleValue(const HxDAI::ApplicationInstance& instance, const char* key)
{
  const HxDAIObjectId* id = inverseSlot<HxDAIObjectId>(instance, key);
  return HxRxValue(id ? *id : HxDAIObjectId());
}
}
