/*
 * Declares two abstract cursors over an aggregate, one that only reads and one that also changes
 * it. Callers position a cursor with the four movement methods and then work on the current
 * member, passing values as HxRxValue so that one interface serves different item types.
 */
#pragma once
#include <cstdint>

#include "kit/HxRxValue.h"

namespace HxDAI {

// A forward declaration is enough, as only pointers to it appear here.
class Aggr;

// Read-only walk over an aggregate. Schema modules implement it per item type.
class ConstIterator {
public:
  // Virtual, so that deleting through the base pointer runs the implementation's destructor.
  virtual ~ConstIterator() = default;
  virtual void beginning() = 0;
  virtual bool next() = 0;
  virtual bool previous() = 0;
  virtual void end() = 0;
  virtual HxRxValue getCurrentMember() const = 0;
  virtual std::uint32_t getValueBound() const = 0;
  virtual bool testCurrentMember() const = 0;
  // Returned by reference, so the type object must outlive the call.
  virtual const HxRxValueType& type() const = 0;
};

// Read-write walk over an aggregate.
class Iterator {
public:
  virtual ~Iterator() = default;
  virtual void beginning() = 0;
  virtual bool next() = 0;
  virtual bool previous() = 0;
  virtual void end() = 0;
  virtual Aggr* createAggrInstanceAsCurrentMember() = 0;
  virtual Aggr* createAggrInstanceBeforeCurrentMember() = 0;
  virtual Aggr* createAggrInstanceAfterCurrentMember() = 0;
  virtual HxRxValue getCurrentMember() const = 0;
  virtual HxRxValue getCurrentMemberValue() const = 0;
  virtual void putCurrentMember(const HxRxValue& value) = 0;
  virtual void addBeforeCurrentMember(const HxRxValue& value) = 0;
  virtual void addAfterCurrentMember(const HxRxValue& value) = 0;
  virtual bool removeCurrentMember() = 0;
  virtual std::uint32_t getValueBound() const = 0;
  virtual bool testCurrentMember() const = 0;
  virtual const HxRxValueType& type() const = 0;
};

}  // namespace HxDAI
