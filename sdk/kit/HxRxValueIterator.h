#pragma once

#include "kit/HxKitExport.h"
#include "kit/HxRxObject.h"
#include "kit/HxRxValue.h"

// Walks the values of a collection property one by one.
class HXKIT_EXPORT HxRxValueIterator : public HxRxObject {
public:
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* pClass) const override;

  // True when there is no current value.
  virtual bool done() = 0;
  // Moves to the next value; false when there is none.
  virtual bool next() = 0;
  virtual HxRxValue current() const = 0;

  static HxRxClass* g_pDesc;
};
using HxRxValueIteratorPtr = HxSmartPtr<HxRxValueIterator>;
