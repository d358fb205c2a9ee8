#pragma once
#include "kit/HxAnsiString.h"
#include "kit/HxArray.h"
#include "kit/HxResult.h"
#include "kit/HxRxProperty.h"
#include "kit/HxRxValue.h"
#include "sdai/HxDAIEnum.h"
#include "sdai/HxDAIObjectId.h"

// The reflection properties of the generated entity classes: one small class
// per attribute, each deriving from the template of its attribute's kind
// below. A property keeps no state; one object serves every instance of the
// declaring entity and of its subtypes.
namespace HxIfcSchema {
// The object as an instance of the class with one reference added, or null
// for a null object, an unregistered class or an object of another class.
HxRxObject* queryInstance(const HxRxObject* object, const HxRxClass* cls);

template <class E>
HxSmartPtr<E> castInstance(const HxRxObject* object)
{
  return HxSmartPtr<E>(static_cast<E*>(queryInstance(object, E::desc())), kHxRxObjAttach);
}

// Stores the item as the value's new content. Defined once for every item
// type the properties hand out, so the many property classes share it.
template <class T>
void store(HxRxValue& value, const T& item);

// Reads through the instance cast to the declaring entity class: `read`
// gives the value to store. Answers kNotThatKindOfClass, value untouched,
// when the object is not of that class.
template <class E, class Read>
HxResult readFrom(const HxRxObject* object, HxRxValue& value, Read read)
{
  HxSmartPtr<E> instance = castInstance<E>(object);
  if (!instance)
    return kNotThatKindOfClass;
  store(value, read(*instance));
  return kOk;
}

template <class T>
bool holds(const HxRxValue& value)
{
  return &value.type() == &HxRxValueType::Desc<T>::value();
}

// Attributes that are only read: enumerations, aggregates, inverse attributes.
class ReadOnlyProperty : public HxRxProperty
{
protected:
  HxResult subSetValue(HxRxObject*, const HxRxValue&) const override { return kNotThatKindOfClass; }
};

// A single SELECT: neither read nor written through the reflection.
class SelectProperty : public ReadOnlyProperty
{
protected:
  HxResult subGetValue(const HxRxObject*, HxRxValue&) const override { return kNotThatKindOfClass; }
};

// REAL, INTEGER, BOOLEAN, LOGICAL, entity references and the GUID: read and
// written as they are stored; a write takes only a value of exactly type T.
template <class E, class T, T (E::*Get)() const, void (E::*Set)(T)>
class ValueProperty : public HxRxProperty
{
protected:
  HxResult subGetValue(const HxRxObject* object, HxRxValue& value) const override
  {
    return readFrom<E>(object, value, [](const E& e) { return (e.*Get)(); });
  }

  HxResult subSetValue(HxRxObject* object, const HxRxValue& value) const override
  {
    HxSmartPtr<E> instance = castInstance<E>(object);
    if (!instance || !holds<T>(value))
      return kNotThatKindOfClass;
    (instance.get()->*Set)(*static_cast<const T*>(value.valuePtr()));
    return kOk;
  }
};

// The narrow text of a written string value: a wide string in UTF-8, a
// narrow one as it is. False for any other value.
bool narrowText(const HxRxValue& value, HxAnsiString& text);

// STRING and BINARY: stored as 8-bit text, handed out as wide text read as
// UTF-8, or (Wide false) as the 8-bit text itself, as the schema's member
// tables give it. A write takes wide or 8-bit text, so that both member types
// that the properties declare can be written.
template <class E, HxAnsiString (E::*Get)() const, void (E::*Set)(HxAnsiString), bool Wide = true>
class StringProperty : public HxRxProperty
{
protected:
  HxResult subGetValue(const HxRxObject* object, HxRxValue& value) const override
  {
    if constexpr (Wide)
      return readFrom<E>(object, value, [](const E& e) { return HxString((e.*Get)().c_str(), CP_UTF_8); });
    else
      return readFrom<E>(object, value, [](const E& e) { return (e.*Get)(); });
  }

  HxResult subSetValue(HxRxObject* object, const HxRxValue& value) const override
  {
    HxSmartPtr<E> instance = castInstance<E>(object);
    HxAnsiString text;
    if (!instance || !narrowText(value, text))
      return kNotThatKindOfClass;
    (instance.get()->*Set)(text);
    return kOk;
  }
};

// Types the by-name read of an enumeration with the enumeration's specified
// value type: kNullObjectHandle while the enumeration is not bound to its
// schema, kInvalidInput for a value that is no item of it.
HxResult typeEnumeration(const HxDAI::EnumerationType* schemaType, HxRxValue& value);

// ENUMERATION: read by the attribute's name, typed as the enumeration.
template <class E, class Provider>
class EnumerationProperty : public ReadOnlyProperty
{
protected:
  HxResult subGetValue(const HxRxObject* object, HxRxValue& value) const override
  {
    HxSmartPtr<E> instance = castInstance<E>(object);
    if (!instance)
      return kNotThatKindOfClass;
    value = instance->getAttrCaseInsensitive(HxAnsiString(name()).c_str());
    return typeEnumeration(Provider::instance()->getSchemaType(), value);
  }
};

// Aggregates and inverse sets: the items in an array that shares the
// instance's buffer (rows of a LIST OF LIST are copies).
template <class E, class A, void (E::*Get)(A&) const>
class ArrayProperty : public ReadOnlyProperty
{
protected:
  HxResult subGetValue(const HxRxObject* object, HxRxValue& value) const override
  {
    return readFrom<E>(object, value, [](const E& e) {
      A items;
      (e.*Get)(items);
      return items;
    });
  }
};

// An inverse attribute that holds one reference.
template <class E, HxDAIObjectId (E::*Get)() const>
class InverseReferenceProperty : public ReadOnlyProperty
{
protected:
  HxResult subGetValue(const HxRxObject* object, HxRxValue& value) const override
  {
    return readFrom<E>(object, value, [](const E& e) { return (e.*Get)(); });
  }
};

// The instances that an object's relationships relate: for each relationship
// listed in the object's attribute `relationships`, the ids in its attribute
// `related`, in order and without removing repeats. Answers kOk, or
// kNotThatKindOfClass for an object that is no application instance, or
// kInvalidProperties when the relationships are no id array.
HxResult collectRelated(const HxRxObject* object, const char* relationships, const char* related,
                        HxArray<HxDAIObjectId>* ids, int& count);

// An inverse set offered as the instances its relationships relate
// (decomposition, spatial containment): walked and counted, never a value.
template <const char* Related>
class RelatedCollectionProperty : public HxRxCollectionProperty
{
protected:
  HxRxValueIteratorPtr subNewValueIterator(const HxRxObject* object) const override;
  HxResult subTryGetCount(const HxRxObject* object, int& count) const override;
};

HxRxValueIteratorPtr newIdIterator(const HxArray<HxDAIObjectId>& ids);

template <const char* Related>
HxRxValueIteratorPtr RelatedCollectionProperty<Related>::subNewValueIterator(const HxRxObject* object) const
{
  HxArray<HxDAIObjectId> ids;
  int count = 0;
  if (collectRelated(object, HxAnsiString(name()).c_str(), Related, &ids, count) != kOk || ids.isEmpty())
    return HxRxValueIteratorPtr();
  return newIdIterator(ids);
}

template <const char* Related>
HxResult RelatedCollectionProperty<Related>::subTryGetCount(const HxRxObject* object, int& count) const
{
  return collectRelated(object, HxAnsiString(name()).c_str(), Related, nullptr, count);
}

inline constexpr char kRelatedObjects[] = "RelatedObjects";
inline constexpr char kRelatedElements[] = "RelatedElements";
} // namespace HxIfcSchema
