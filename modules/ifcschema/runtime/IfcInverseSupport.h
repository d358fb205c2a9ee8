#pragma once
#include <atomic>
#include <cstddef>

#include "aggregates/HxDAIAggregates.h"
#include "ifchub/HxIfcEntity.h"
#include "sdai/HxDAIApplicationInstance.h"
#include "sdai/HxDAIDynamicAttributes.h"
#include "sdai/HxDAISchema.h"

// Entering an instance into the inverse attributes of the instances that its
// forward attributes reference. A referenced instance receives the id in the
// inverse attribute of the first target entity it is a kind of; an inverse
// SET holds each id once, so running the pass again changes nothing.
namespace HxIfcSchema {
struct InverseTarget
{
  HxIfc::HxIfcEntityType entity; // the entity that declares the inverse
  const char* name;              // the inverse attribute, lower case
  bool single;                   // a single instance, not a SET
  // Where the attribute's key was last found among the target's keys: tried
  // before a search by name.
  mutable std::atomic<std::size_t> lastKeyIndex{0};
};

struct InverseBlock
{
  const InverseTarget* targets;
  std::size_t count;
};

void enterInverse(const HxDAIObjectId& own, const HxDAIObjectId& referenced, const InverseBlock& block);

inline void enterInverses(const HxDAIObjectId& own, const HxDAIObjectId& referenced, const InverseBlock& block)
{
  if (referenced.isValid())
    enterInverse(own, referenced, block);
}

void enterInverses(const HxDAIObjectId& own, const HxDAI::Select& referenced, const InverseBlock& block);

// Every item of an aggregate of references or of selects, in its order.
template <class H>
void enterInverses(const HxDAIObjectId& own, const H& aggr, const InverseBlock& block,
                   typename H::Instance::Array* = nullptr)
{
  if (aggr.empty())
    return;
  const typename H::Instance::Array* items = aggr;
  for (const auto& item : *items)
    enterInverses(own, item, block);
}

// Asks the cache early for the instances that the pass is about to enter the
// id into: the referenced instances are scattered over the model, and their
// misses overlap when asked for together before the first is entered. A select
// is left out: the instances selects refer to are few, and asking for them
// early gained nothing measurable.
inline void prefetchTargets(const HxDAIObjectId& referenced)
{
  const HxDAI::ApplicationInstance* target = referenced.instance();
  if (!target)
    return;
  __builtin_prefetch(target);
  __builtin_prefetch(&target->dynamicAttributes());
}

inline void prefetchTargets(const HxDAI::Select&)
{}

template <class H>
void prefetchTargets(const H& aggr, typename H::Instance::Array* = nullptr)
{
  if (aggr.empty())
    return;
  const typename H::Instance::Array* items = aggr;
  for (const auto& item : *items)
    prefetchTargets(item);
}

// The inverse SETs of ids, as the holders' slots lay them: each an
// HxDAI::Set<HxDAIObjectId>, so that it is handed out as one.
using InverseIdSet = HxDAI::Set<HxDAIObjectId>;
const HxDAI::Schema::InverseAggrSlot* inverseIdSetSlot();

// The slot of an inverse attribute in the instance's holder (made on first
// use): an InverseIdSet or an id; null without a key of that name.
template <class T>
T* inverseSlot(const HxDAI::ApplicationInstance& instance, const char* key)
{
  const HxDAI::AttributeKeyCollection* keys = instance.getDynamicAttributesKeyData();
  if (!keys)
    return nullptr;
  return const_cast<HxDAI::ApplicationInstance&>(instance).dynamicAttributes().getTypedAttr<T>(key, *keys);
}

template <std::size_t N>
InverseBlock inverseBlock(const InverseTarget (&targets)[N])
{
  return InverseBlock{targets, N};
}
} // namespace HxIfcSchema
