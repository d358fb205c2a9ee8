/*
 * Wraps the pointer that inverseSlot finds for a key: the set read hands out that pointer, the
 * single read copies the id behind it.
 */
#include "IfcLateBoundSupport.h"

#include "IfcInverseSupport.h"
#include "sdai/HxDAIValueTypes.h"

namespace HxIfcSchema {
HxRxValue inverseSetValue(const HxDAI::ApplicationInstance& instance, const char* key)
{
  return HxRxValue(inverseSlot<InverseIdSet>(instance, key));
}

HxRxValue inverseSingleValue(const HxDAI::ApplicationInstance& instance, const char* key)
{
  const HxDAIObjectId* id = inverseSlot<HxDAIObjectId>(instance, key);
  return HxRxValue(id ? *id : HxDAIObjectId());
}
} // namespace HxIfcSchema
