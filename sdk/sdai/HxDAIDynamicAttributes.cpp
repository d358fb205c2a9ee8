#include "sdai/HxDAIDynamicAttributes.h"

#include <cstring>
#include <new>

#include "kit/HxAlloc.h"
#include "sdai/HxDAIAggr.h"
#include "sdai/HxDAIObjectId.h"
#include "sdai/HxDAISchema.h"

namespace HxDAI {

namespace {

// The kit allocator aligns every block for any fundamental type, so each slot
// starts on that alignment too.
constexpr std::uint32_t kSlotAlign = alignof(std::max_align_t);

std::uint32_t slotSize(AttributeKey::Kind kind)
{
  const std::size_t size = kind == AttributeKey::kAggregate ? sizeof(Aggr) : sizeof(HxDAIObjectId);
  return static_cast<std::uint32_t>((size + kSlotAlign - 1) / kSlotAlign * kSlotAlign);
}

void destroyAggregate(const AttributeKeyCollection& keys, const AttributeKey& key, Aggr* aggr)
{
  const Schema* schema = keys.schema();
  if (const Schema::InverseAggrSlot* made =
          schema ? schema->inverseAggrSlot(static_cast<AggrType>(key.aggrType())) : nullptr)
    made->destroy(aggr);
  else
    aggr->~Aggr();
}

} // namespace

const AttributeKey& AttributeKeyCollection::add(const std::string& lowerName, AttributeKey::Kind kind, int aggrType)
{
  m_keys.emplace_back(lowerName, kind, aggrType, m_size);
  m_size += slotSize(kind);
  return m_keys.back();
}

const AttributeKey* AttributeKeyCollection::getByName(const char* lowerName) const noexcept
{
  if (!lowerName)
    return nullptr;
  for (const AttributeKey& key : m_keys)
    if (std::strcmp(key.name(), lowerName) == 0)
      return &key;
  return nullptr;
}

DynamicAttributeHolder::~DynamicAttributeHolder()
{
  reset();
}

void DynamicAttributeHolder::init(const AttributeKeyCollection& keys)
{
  if (m_storage || keys.empty())
    return;
  // From the kit allocator: inside the model's inverse pass the blocks are cut
  // from an arena instead of one C library allocation per instance.
  void* block = hxrxAlloc(keys.storageSize());
  if (!block)
    return;
  for (const AttributeKey& key : keys.keys()) {
    void* slot = static_cast<char*>(block) + key.offset();
    if (key.kind() == AttributeKey::kAggregate) {
      const Schema* schema = keys.schema();
      const AggrType kind = static_cast<AggrType>(key.aggrType());
      if (const Schema::InverseAggrSlot* made = schema ? schema->inverseAggrSlot(kind) : nullptr)
        made->construct(slot);
      else
        new (slot) Aggr(schema ? schema->inverseAggrDefault(kind) : nullptr);
    } else {
      new (slot) HxDAIObjectId();
    }
  }
  m_storage = block;
  m_keys = &keys;
}

void DynamicAttributeHolder::reset() noexcept
{
  if (!m_storage)
    return;
  for (const AttributeKey& key : m_keys->keys()) {
    void* slot = static_cast<char*>(m_storage) + key.offset();
    if (key.kind() == AttributeKey::kAggregate)
      destroyAggregate(*m_keys, key, static_cast<Aggr*>(slot));
    else
      static_cast<HxDAIObjectId*>(slot)->~HxDAIObjectId();
  }
  hxrxFree(m_storage);
  m_storage = nullptr;
  m_keys = nullptr;
}

} // namespace HxDAI
