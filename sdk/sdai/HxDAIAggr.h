#pragma once
#include <cstdint>

#include "kit/HxArray.h"
#include "kit/HxRxValue.h"
#include "kit/HxRxValueType.h"
#include "kit/HxSharedPtr.h"
#include "sdai/HxDAIDaiException.h"
#include "sdai/HxDAIExport.h"
#include "sdai/HxDAIIterator.h"
#include "sdai/HxDAIOpenMode.h"

namespace HxDAI {

// Aggregate handle: exactly one pointer to its aggregate instance. An unset
// aggregate is bound to the shared default instance of its aggregate class;
// a set one owns an instance of its own. The instance classes are templates
// of the schema modules; this library declares their interfaces.
class Aggr {
public:
  class AggrInstance;
  class OrderedLogic;
  class UnorderedLogic;
  // Defined by the schema modules. AggrInstanceCommon<T> must give its item
  // array through `const HxArray<T, HxObjectsAllocator<T> >& getArray() const`.
  template <class T> class AggrInstanceCommon;
  template <class T, class Instance, int kind> class AggrInstanceDefaultBase;
  template <class T, class Instance, int kind> class AggrInstanceDefault;

  explicit Aggr(AggrInstance* instance = nullptr) noexcept : m_pImpl(instance) {}
  // A copy shares a default instance and copies an own one.
  Aggr(const Aggr& other);
  Aggr& operator=(const Aggr& other);
  ~Aggr();

  AggrInstance* instance() const noexcept { return m_pImpl; }
  // Rebinds the handle; an own instance it held is deleted.
  void setInstance(AggrInstance* instance);

  // True without an instance or on a default instance.
  bool isNil() const noexcept;
  // True when nil or when the aggregate has no member.
  bool empty() const noexcept;
  // Gives the handle a new empty instance of its aggregate class.
  bool createEmpty();
  // Drops every item; the aggregate is unset (nil) afterwards.
  void clear();

  AggrType aggrType() const;
  std::int32_t getLowerBound() const;
  std::int32_t getUpperBound() const;
  std::uint32_t getMemberCount() const;

  HxSharedPtr<Iterator> createIterator();
  HxSharedPtr<ConstIterator> createConstIterator() const;

  bool operator==(const Aggr& other) const;
  bool operator!=(const Aggr& other) const { return !(*this == other); }

  // Read-only access to the items, without copying: null when unset,
  // DaiException 380 when the instance holds another item type.
  template <class T, class A>
  operator const HxArray<T, A>*() const {
    if (isNil())
      return nullptr;
    const auto* common = dynamic_cast<const AggrInstanceCommon<T>*>(m_pImpl);
    if (!common)
      throw DaiException(Errors::kAggregateInstanceNotExist,
                         Errors::kTextAggregateInstanceNotExist, "instance");
    return &common->getArray();
  }

private:
  bool ownsInstance() const noexcept;

  AggrInstance* m_pImpl;
};

// The instance interface, in its fixed order of operations.
class Aggr::AggrInstance {
public:
  virtual HxSharedPtr<Iterator> createIterator(Aggr& aggr) = 0;
  virtual HxSharedPtr<ConstIterator> createConstIterator(const Aggr& aggr) const = 0;
  virtual const HxRxValueType& type() const = 0;
  virtual void copyFrom(const AggrInstance* other) = 0;
  virtual bool compareTo(const AggrInstance* other) const = 0;
  virtual Aggr* cloneAndCreateAggrFrom() const = 0;
  virtual std::uint32_t getMemberCount() const = 0;
  virtual std::int32_t getLowerBound() const = 0;
  virtual std::int32_t getUpperBound() const = 0;
  virtual bool isMember(const HxRxValue& value) const = 0;
  virtual OrderedLogic* orderedLogic() = 0;
  virtual UnorderedLogic* unorderedLogic() = 0;
  virtual AggrType aggrType() const = 0;
  virtual ~AggrInstance() = default;
  virtual AggrInstance* createEmpty() const = 0;
  virtual AggrInstance* defaultInstance() const = 0;
};

// Index-based access of LIST and ARRAY instances.
class Aggr::OrderedLogic {
public:
  virtual HxRxValue getHxRxValueByIndex(std::int32_t index) const = 0;
  virtual void putHxRxValueByIndex(std::int32_t index, const HxRxValue& value) = 0;
  virtual void insertHxRxValueByIndex(std::int32_t index, const HxRxValue& value) = 0;
  virtual bool removeHxRxValueByIndex(std::int32_t index) = 0;
  virtual std::int32_t getValueBoundByIndex(std::int32_t index) = 0;
  virtual void createAggrInstanceByIndex(std::int32_t index, Aggr*& nested) = 0;

protected:
  ~OrderedLogic() = default;
};

// Member access of SET and BAG instances.
class Aggr::UnorderedLogic {
public:
  virtual bool AddHxRxValue(const HxRxValue& value) = 0;
  virtual bool RemoveHxRxValue(const HxRxValue& value) = 0;

protected:
  ~UnorderedLogic() = default;
};

}  // namespace HxDAI

// Value type of a nested aggregate item.
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAI::Aggr*);
