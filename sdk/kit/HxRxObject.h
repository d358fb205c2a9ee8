#pragma once

#include "kit/HxKitExport.h"

class HxRxClass;
class HxRxObject;
template <class T> class HxSmartPtr;
using HxRxObjectPtr = HxSmartPtr<HxRxObject>;

// Tag for taking over a reference instead of adding one.
enum HxRxObjMod { kHxRxObjAttach };

namespace HxRx {
// Answer of HxRxObject::comparedTo.
enum Ordering { kLessThan = -1, kEqual = 0, kGreaterThan = 1, kNotOrderable = 2 };
} // namespace HxRx

// Root of the kit's object model: reference-counted objects with a run-time class
// (isA), checked casts through queryX and protocol extensions found by class.
// Concrete objects come from HxRxObjectImpl (counted) or HxStaticRxObject (static).
class HXKIT_EXPORT HxRxObject {
public:
  virtual ~HxRxObject();

  // This object (or a protocol extension of its class) as the asked class, with
  // one reference added for the caller; null when it is not of that class.
  virtual HxRxObject* queryX(const HxRxClass* pClass) const;
  // As queryX, but throws HxError_NotThatKindOfClass instead of answering null.
  virtual HxRxObject* x(const HxRxClass* pClass) const;
  static HxRxClass* desc();
  virtual HxRxClass* isA() const;

  virtual void addRef() = 0;
  virtual void release() = 0;
  virtual long numRefs() const;

  // A new object of this object's class holding a copy of it (create, then copyFrom).
  virtual HxRxObjectPtr clone() const;
  virtual void copyFrom(const HxRxObject* pSource);
  virtual HxRx::Ordering comparedTo(const HxRxObject* pOther) const;
  virtual bool isEqualTo(const HxRxObject* pOther) const;

  // The object as HxRxObject with a reference, or null.
  static HxRxObjectPtr cast(const HxRxObject* pObject);
  bool isKindOf(const HxRxClass* pClass) const;

  static HxRxClass* g_pDesc;

protected:
  HxRxObject() = default;
  HxRxObject(const HxRxObject&) = default;
  HxRxObject& operator=(const HxRxObject&) = default;
};

#include "kit/HxSmartPtr.h"
#include "kit/HxRxObjectImpl.h"
#include "kit/HxStaticRxObject.h"
