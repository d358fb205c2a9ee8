#include "kit/HxRxProperty.h"

#include "kit/HxRxClass.h"

HX_DEFINE_RTTI_MEMBERS(HxRxPropertyBase, HxRxMember)
HX_DEFINE_RTTI_MEMBERS(HxRxProperty, HxRxPropertyBase)
HX_DEFINE_RTTI_MEMBERS(HxRxCollectionProperty, HxRxPropertyBase)

bool HxRxPropertyBase::isReadOnly(const HxRxObject*) const
{
  return false;
}

HxRxProperty::HxRxProperty() = default;

HxResult HxRxProperty::getValue(const HxRxObject* pObject, HxRxValue& value) const
{
  if (!pObject)
    return kNullObjectPointer;
  return subGetValue(pObject, value);
}

HxResult HxRxProperty::setValue(HxRxObject* pObject, const HxRxValue& value) const
{
  if (!pObject)
    return kNullObjectPointer;
  if (isReadOnly(pObject))
    return kNotApplicable;
  return subSetValue(pObject, value);
}

HxResult HxRxProperty::subGetValue(const HxRxObject*, HxRxValue&) const
{
  return kNotImplementedYet;
}

HxResult HxRxProperty::subSetValue(HxRxObject*, const HxRxValue&) const
{
  return kNotImplementedYet;
}

HxRxCollectionProperty::HxRxCollectionProperty() = default;

HxRxValueIteratorPtr HxRxCollectionProperty::newValueIterator(const HxRxObject* pObject) const
{
  return pObject ? subNewValueIterator(pObject) : HxRxValueIteratorPtr();
}

HxResult HxRxCollectionProperty::tryGetCount(const HxRxObject* pObject, int& count) const
{
  if (!pObject)
    return kNullObjectPointer;
  return subTryGetCount(pObject, count);
}

HxRxValueIteratorPtr HxRxCollectionProperty::subNewValueIterator(const HxRxObject*) const
{
  return HxRxValueIteratorPtr();
}

HxResult HxRxCollectionProperty::subTryGetCount(const HxRxObject*, int&) const
{
  return kNotImplementedYet;
}
