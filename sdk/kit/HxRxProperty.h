#pragma once

#include "kit/HxKitExport.h"
#include "kit/HxResult.h"
#include "kit/HxRxMember.h"
#include "kit/HxRxValue.h"
#include "kit/HxRxValueIterator.h"

// What all properties share: whether an object's value may be written.
class HXKIT_EXPORT HxRxPropertyBase : public HxRxMember {
public:
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* pClass) const override;

  virtual bool isReadOnly(const HxRxObject* pObject) const;

  static HxRxClass* g_pDesc;
};

// A property holding one value per object. Classes supply subGetValue and
// subSetValue; callers use getValue and setValue, which refuse null objects.
class HXKIT_EXPORT HxRxProperty : public HxRxPropertyBase {
public:
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* pClass) const override;

  HxRxProperty();

  HxResult getValue(const HxRxObject* pObject, HxRxValue& value) const;
  // kNotApplicable for a property that is read-only for this object.
  HxResult setValue(HxRxObject* pObject, const HxRxValue& value) const;

  static HxRxClass* g_pDesc;

protected:
  virtual HxResult subGetValue(const HxRxObject* pObject, HxRxValue& value) const;
  virtual HxResult subSetValue(HxRxObject* pObject, const HxRxValue& value) const;
};
using HxRxPropertyPtr = HxSmartPtr<HxRxProperty>;

// A property holding a collection of values per object, read through an iterator.
class HXKIT_EXPORT HxRxCollectionProperty : public HxRxPropertyBase {
public:
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* pClass) const override;

  HxRxCollectionProperty();

  // An iterator over the object's values; empty when there are none to walk.
  HxRxValueIteratorPtr newValueIterator(const HxRxObject* pObject) const;
  HxResult tryGetCount(const HxRxObject* pObject, int& count) const;

  static HxRxClass* g_pDesc;

protected:
  virtual HxRxValueIteratorPtr subNewValueIterator(const HxRxObject* pObject) const;
  virtual HxResult subTryGetCount(const HxRxObject* pObject, int& count) const;
};
using HxRxCollectionPropertyPtr = HxSmartPtr<HxRxCollectionProperty>;
