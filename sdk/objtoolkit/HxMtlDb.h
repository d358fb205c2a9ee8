#pragma once

#include "objtoolkit/HxMtl.h"

#include <utility>

namespace ObjKit {

// One entry of a material database: a name and the material stored under it.
typedef std::pair<HxString, HxSmartPtr<HxMtl>> HxMtlEntry;

// A walk over the materials of a database in name order, on a copy taken at creation.
class HxMtlIterator : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxMtlIterator);

  virtual void start() = 0;
  virtual bool done() const = 0;
  // The current entry; an empty name and no material past the last.
  virtual HxMtlEntry item() const = 0;
  virtual void step() = 0;
  virtual HxSmartPtr<HxMtl> element() const = 0;
};

// Materials by name.
class HxMtlDb : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxMtlDb);

  virtual unsigned getMaterialsCount() const = 0;
  // The material of that name; a new one when there is none and create is true.
  virtual HxSmartPtr<HxMtl> getMaterial(const HxString& name, bool create = false) = 0;
  virtual HxSmartPtr<HxMtlIterator> createMtlIterator() const = 0;
};

typedef HxSmartPtr<HxMtlDb> HxMtlDbPtr;
typedef HxSmartPtr<HxMtlIterator> HxMtlIteratorPtr;

} // namespace ObjKit
