#include "IfcInverseSupport.h"

#include <cstring>
#include <new>
#include <typeinfo>
#include <vector>

#include "kit/HxAllocArena.h"
#include "kit/HxClassCast.h"
#include "sdai/HxDAIDynamicAttributes.h"
#include "sdai/HxDAIInversePass.h"

namespace HxIfcSchema {
namespace {
static_assert(sizeof(InverseIdSet) == sizeof(HxDAI::Aggr), "an inverse set fills an Aggr's slot");

HxDAI::Aggr* constructIdSet(void* slot)
{
  return new (slot) InverseIdSet();
}

void destroyIdSet(HxDAI::Aggr* aggr)
{
  static_cast<InverseIdSet*>(aggr)->~InverseIdSet();
}

// The key of the target's inverse attribute, or null. A subtype lays out its
// supertypes' keys first, so the index found once serves every entity below
// the declaring one: the search by name runs about once per target, not once
// per reference.
const HxDAI::AttributeKey* findKey(const HxDAI::AttributeKeyCollection& keys, const InverseTarget& target)
{
  const std::vector<HxDAI::AttributeKey>& all = keys.keys();
  const std::size_t last = target.lastKeyIndex.load(std::memory_order_relaxed);
  if (last < all.size() && std::strcmp(all[last].name(), target.name) == 0)
    return &all[last];
  const HxDAI::AttributeKey* key = keys.getByName(target.name);
  if (key)
    target.lastKeyIndex.store(static_cast<std::size_t>(key - all.data()), std::memory_order_relaxed);
  return key;
}

// The instance's slot of the inverse attribute (made on first use), or null
// without the key data or the attribute.
template <class T>
T* targetSlot(HxDAI::ApplicationInstance& instance, const InverseTarget& target,
              HxDAI::AttributeKey::Kind* kind = nullptr)
{
  const HxDAI::AttributeKeyCollection* keys = instance.getDynamicAttributesKeyData();
  const HxDAI::AttributeKey* key = keys ? findKey(*keys, target) : nullptr;
  if (!key)
    return nullptr;
  if (kind)
    *kind = key->kind();
  return instance.dynamicAttributes().getTypedAttr<T>(*key, *keys);
}

// Stores the id as the target's single-valued inverse attribute.
void putInverseId(HxDAI::ApplicationInstance& instance, const InverseTarget& target, const HxDAIObjectId& own)
{
  HxDAI::AttributeKey::Kind kind = HxDAI::AttributeKey::kAggregate;
  HxDAIObjectId* slot = targetSlot<HxDAIObjectId>(instance, target, &kind);
  if (slot && kind == HxDAI::AttributeKey::kSingle)
    *slot = own;
}

// Whether every member of the target's inverse SETs came before `own`: the
// target is of the model whose pass runs, and the pass has visited it (a
// visited instance names its model again). Its sets were then emptied when
// the pass began and took only ids the pass entered since, in ascending
// order. A target of another model, one not yet visited or one outside any
// model is placed by comparison.
bool membersComeBefore(const HxDAIObjectId& referenced)
{
  const HxDAI::Model* model = referenced.stub()->model();
  return model && model == HxDAI::InversePass::running();
}

// The set's own instance when it is of the very class the pass makes, which
// takes every id in order once appended: told by the address of its type
// alone, without the calls that ask whether the set is nil and of which class
// it is, as nearly every add finds a set the pass made. Null for a nil set or
// another class, and for a copy of the class's type kept by another library:
// those take the checked way.
InverseIdSet::SetInstance* madeIdSetInstance(const InverseIdSet& set)
{
  HxDAI::Aggr::AggrInstance* instance = set.instance();
  if (!instance || &typeid(*instance) != &typeid(InverseIdSet::SetInstance))
    return nullptr;
  return static_cast<InverseIdSet::SetInstance*>(instance);
}

// Puts the id last, without reading the members' numbers, unless it is the
// last member already (an instance that names the target twice).
void appendUnlessLast(InverseIdSet::SetInstance& instance, const HxDAIObjectId& own)
{
  const InverseIdSet::SetInstance::Array& items = instance.getArray();
  if (!items.empty() && items.asArrayPtr()[items.size() - 1] == own)
    return;
  instance.appendUnordered(own);
}

// Puts the id last; a set of an instance that does not take every item in
// order once appended is added to as usual.
void appendLast(InverseIdSet& set, const HxDAIObjectId& own)
{
  InverseIdSet::SetInstance* instance = madeIdSetInstance(set);
  if (!instance) {
    if (set.isNil() && !set.createEmpty())
      return;
    instance = &HxDAI::instanceOf<InverseIdSet::SetInstance>(set);
    if (!instance->ordersOnceAppended()) {
      instance->Add(own);
      return;
    }
  }
  appendUnlessLast(*instance, own);
}

// Adds the id to an inverse SET of the target.
void addToInverseSet(HxDAI::ApplicationInstance& instance, const InverseTarget& target, const HxDAIObjectId& own,
                     bool membersBefore)
{
  InverseIdSet* set = targetSlot<InverseIdSet>(instance, target);
  if (!set)
    return;
  // A set grows by reallocation: in an arena each step would leave the old
  // block's bytes behind until the model goes.
  const HxAllocArenaScope::Pause growsOnTheHeap;
  if (membersBefore)
    appendLast(*set, own);
  else
    set->add(own);
}
} // namespace

const HxDAI::Schema::InverseAggrSlot* inverseIdSetSlot()
{
  static const HxDAI::Schema::InverseAggrSlot slot{constructIdSet, destroyIdSet};
  return &slot;
}

void enterInverse(const HxDAIObjectId& own, const HxDAIObjectId& referenced, const InverseBlock& block)
{
  HxDAI::ApplicationInstance* target = referenced.instance();
  // Asked once per reference of a file: the answer is kept per class.
  auto* entity = hxClassCast<HxIfc::HxIfcEntity>(target);
  if (!entity)
    return;
  for (std::size_t i = 0; i < block.count; ++i) {
    const InverseTarget& t = block.targets[i];
    if (!entity->isKindOf(t.entity))
      continue;
    if (t.single)
      putInverseId(*target, t, own);
    else
      addToInverseSet(*target, t, own, membersComeBefore(referenced));
    return;
  }
}

void enterInverses(const HxDAIObjectId& own, const HxDAI::Select& referenced, const InverseBlock& block)
{
  const HxDAIObjectId& handle = referenced.handle();
  if (handle.isValid())
    enterInverse(own, handle, block);
}
} // namespace HxIfcSchema
