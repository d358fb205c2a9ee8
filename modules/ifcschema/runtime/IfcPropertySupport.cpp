/*
 * Does the work that the property templates share: casting an object, storing a value, typing an
 * enumeration and following relationships. A read casts the object first, then passes what it
 * fetched to store or typeEnumeration. RelatedCollectionProperty uses collectRelated in two ways,
 * with an array to walk the ids and with null to count them.
 */
#include "IfcPropertySupport.h"

#include "IfcAccessorSupport.h"
#include "ifchub/HxIfcGUID.h"
#include "kit/HxRxObjectImpl.h"
#include "sdai/HxDAIAggrPointerTypes.h"
#include "sdai/HxDAIApplicationInstance.h"
#include "sdai/HxDAIObjectIdIterator.h"
#include "sdai/HxDAISelect.h"
#include "sdai/HxDAIBoolean.h"
#include "sdai/HxDAITypes.h"

namespace HxIfcSchema {
HxRxObject* queryInstance(const HxRxObject* object, const HxRxClass* cls)
{
  return object && cls ? object->queryX(cls) : nullptr;
}

template <class T>
void store(HxRxValue& value, const T& item)
{
  value = item;
}

// The template's body is visible only in this source, so an item type without an instantiation
// here leaves the property class that uses it with an unresolved symbol.
template void store(HxRxValue&, const double&);
template void store(HxRxValue&, const int&);
template void store(HxRxValue&, const HxDAI::Boolean&);
template void store(HxRxValue&, const HxDAI::Logical&);
template void store(HxRxValue&, const HxDAIObjectId&);
template void store(HxRxValue&, const HxIfcGUID&);
template void store(HxRxValue&, const HxString&);
template void store(HxRxValue&, const HxAnsiString&);
template void store(HxRxValue&, const HxArray<double>&);
template void store(HxRxValue&, const HxArray<int>&);
template void store(HxRxValue&, const HxArray<HxAnsiString>&);
template void store(HxRxValue&, const HxArray<HxDAIObjectId>&);
template void store(HxRxValue&, const HxArray<HxDAI::Select>&);
template void store(HxRxValue&, const HxArray<HxDAI::Enum>&);
template void store(HxRxValue&, const HxArray<HxArray<double>>&);
template void store(HxRxValue&, const HxArray<HxArray<int>>&);
template void store(HxRxValue&, const HxArray<HxArray<HxDAIObjectId>>&);

bool narrowText(const HxRxValue& value, HxAnsiString& text)
{
  if (const HxString* wide = rxvalue_cast<HxString>(&value)) {
    text = HxAnsiString(*wide, CP_UTF_8);
    return true;
  }
  if (const HxAnsiString* narrow = rxvalue_cast<HxAnsiString>(&value)) {
    text = *narrow;
    return true;
  }
  // The text keeps its earlier content here, which is why StringProperty calls its setter only
  // after a true answer.
  return false;
}

HxResult typeEnumeration(const HxDAI::EnumerationType* schemaType, HxRxValue& value)
{
  const HxRxValueType* type = schemaType ? schemaType->getSpecifiedValueType() : nullptr;
  if (!type)
    return kNullObjectHandle;
  // Value types are compared by address; a value that already carries the enumeration's type is
  // left as it came.
  if (&value.type() == type)
    return kOk;
  // The by-name read hands out the instance's member by pointer: the value
  // is converted, never re-labelled, so the pointer is not read as an item.
  HxRxValue converted;
  if (value.convertInto(*type, converted)) {
    value = converted;
    return kOk;
  }
  HxDAI::Enum item(schemaType);
  // The extraction is tried only when the specified type is the plain HxDAI::Enum type. An
  // enumeration with a value type of its own depends on convertInto alone.
  if (type != &HxRxValueType::Desc<HxDAI::Enum>::value() || !HxDAI::operator>>(value, item))
    return kInvalidInput;
  value = item;
  return kOk;
}

namespace {
// The ids a value holds: an id array, or an aggregate of references that an
// explicit attribute reads as.
bool extractIds(const HxRxValue& value, HxArray<HxDAIObjectId>& ids)
{
  if (value >> ids)
    return true;
  if (HxDAI::Set<HxDAIObjectId>* const* set = rxvalue_cast<HxDAI::Set<HxDAIObjectId>*>(&value)) {
    if (*set)
      copyItems(**set, ids);
    // A null aggregate pointer is a failure, while an empty aggregate succeeds with no ids.
    return *set != nullptr;
  }
  if (HxDAI::List<HxDAIObjectId>* const* list = rxvalue_cast<HxDAI::List<HxDAIObjectId>*>(&value)) {
    if (*list)
      copyItems(**list, ids);
    return *list != nullptr;
  }
  return false;
}
} // namespace

HxResult collectRelated(const HxRxObject* object, const char* relationships, const char* related,
                        HxArray<HxDAIObjectId>* ids, int& count)
{
  HxSmartPtr<HxDAI::ApplicationInstance> instance = castInstance<HxDAI::ApplicationInstance>(object);
  if (!instance)
    return kNotThatKindOfClass;
  // The count is reset only after the cast, so it stays untouched on kNotThatKindOfClass and is 0
  // on kInvalidProperties.
  count = 0;
  HxArray<HxDAIObjectId> relationshipIds;
  if (!extractIds(instance->getAttrCaseInsensitive(relationships), relationshipIds))
    return kInvalidProperties;
  for (const HxDAIObjectId& id : relationshipIds) {
    HxSmartPtr<HxRxObject> opened = id.openObject(HxDAI::kForRead, false);
    HxSmartPtr<HxDAI::ApplicationInstance> relationship = castInstance<HxDAI::ApplicationInstance>(opened.get());
    HxArray<HxDAIObjectId> relatedIds;
    // A relationship that does not open, or whose attribute gives no ids, is skipped without
    // failing the call: relationships with 2 ids, none readable and 3 ids give a count of 5 and
    // kOk.
    if (!relationship || !extractIds(relationship->getAttrCaseInsensitive(related), relatedIds))
      continue;
    count += int(relatedIds.length());
    // The ids were counted before this test, so a caller that passes null gets the same number,
    // though every relationship is still opened.
    if (ids)
      ids->insert(ids->end(), relatedIds.begin(), relatedIds.end());
  }
  return kOk;
}

HxRxValueIteratorPtr newIdIterator(const HxArray<HxDAIObjectId>& ids)
{
  HxSmartPtr<HxDAIObjectIdIterator> iterator = HxRxObjectImpl<HxDAIObjectIdIterator>::createObject();
  iterator->init(ids);
  return HxRxValueIteratorPtr(iterator);
}
} // namespace HxIfcSchema
