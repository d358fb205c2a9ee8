/*
 * Finds an inverse attribute's slot on an instance by key and copies out the ids held there, many
 * or one.
 */
#include "IfcAccessorSupport.h"

#include "IfcInverseSupport.h"

namespace HxIfcSchema {
void inverseSet(const HxDAI::ApplicationInstance& instance, const char* key, HxArray<HxDAIObjectId>& ids)
{
  const auto* set = inverseSlot<InverseIdSet>(instance, key);
  if (!set || set->isNil())
    return;
  const HxArray<HxDAIObjectId>* held = *set;
  // Earlier ids in the caller's array are replaced, not appended to.
  ids = *held;
}

HxDAIObjectId inverseSingle(const HxDAI::ApplicationInstance& instance, const char* key)
{
  const auto* id = inverseSlot<HxDAIObjectId>(instance, key);
  return id ? *id : HxDAIObjectId();
}
} // namespace HxIfcSchema
