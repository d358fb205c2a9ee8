#pragma once
#include "aggregates/AggrInstance.h"

namespace HxDAI {
// What every typed aggregate handle shares: it starts on its kind's shared default
// instance (unset) and is given an instance of its own when first changed. A
// handle class narrowed from another (a typed or bounded one) starts on its
// own default instead, whose instances derive from the wider class's.
template <class Item, class InstanceT, int kind>
class AggrHandle : public Aggr
{
public:
  using Instance = InstanceT;
  using Default = Aggr::AggrInstanceDefault<Item, Instance, kind>;

  AggrHandle() : Aggr(Default::instance()) {}

  const typename Instance::Array& items() const { return itemsOf<Instance>(*this); }
  void setArray(const typename Instance::Array& items) { own().setArray(items); }

protected:
  explicit AggrHandle(Aggr::AggrInstance* defaultInstance) : Aggr(defaultInstance) {}

  // The handle's own instance, made first while the handle is unset.
  Instance& own()
  {
    if (isNil())
      createEmpty();
    return instanceOf<Instance>(*this);
  }
};
} // namespace HxDAI
