#pragma once
#include "sdai/HxDAIAggr.h"
#include "sdai/HxDAISelect.h"

namespace HxDAI {
class ApplicationInstance;
}

// The base of the generated select wrappers. A wrapper handed out by an
// entity knows the instance that owns the select, and for an item of an
// aggregate that aggregate too, so that every write through it makes the
// owner's write check and an item of a SET stays unique and in order.
namespace HxIfcSchema {
class EntitySelectWrapper : public HxDAI::SelectWrapper
{
public:
  // A wrapper over a select that no entity owns: writes are not checked.
  explicit EntitySelectWrapper(HxDAI::Select& select) noexcept : HxDAI::SelectWrapper(select) {}
  // A wrapper over a select member of the owner, or over an item of one of
  // its aggregate members.
  EntitySelectWrapper(HxDAI::Select& select, const HxDAI::ApplicationInstance* owner,
                      const HxDAI::Aggr* aggregate = nullptr) noexcept
      : HxDAI::SelectWrapper(select), m_owner(owner), m_aggregate(aggregate)
  {}

protected:
  // Runs the store on the wrapped select once the owner's model allows
  // writing (180 otherwise, naming the operation). An aggregate item is
  // changed as a copy first: a SET refuses a value that another of its items
  // holds already (390) and keeps its order; an item the aggregate no longer
  // holds is not written (460).
  template <class Store>
  void write(const char* operation, Store&& store)
  {
    checkWrite(operation);
    if (!m_aggregate) {
      store(*m_select);
      return;
    }
    HxDAI::Select item = heldItem(operation);
    store(item);
    replaceItem(item, operation);
  }

private:
  void checkWrite(const char* operation) const;
  HxDAI::Select heldItem(const char* operation) const;
  void replaceItem(const HxDAI::Select& item, const char* operation);

  const HxDAI::ApplicationInstance* m_owner = nullptr;
  const HxDAI::Aggr* m_aggregate = nullptr;
};
} // namespace HxIfcSchema
