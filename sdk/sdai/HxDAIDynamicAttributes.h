#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace HxDAI {

class Aggr;
class Schema;

// Where one dynamically stored attribute (an inverse attribute) lives in the
// storage block of an instance's holder.
class AttributeKey
{
public:
  enum Kind : int
  {
    kSingle,
    kAggregate
  };

  AttributeKey(std::string lowerName, Kind kind, int aggrType, std::uint32_t offset)
      : m_name(std::move(lowerName)), m_kind(kind), m_aggrType(aggrType), m_offset(offset)
  {}

  const char* name() const noexcept { return m_name.c_str(); }
  Kind kind() const noexcept { return m_kind; }
  int aggrType() const noexcept { return m_aggrType; } // for kAggregate
  // Byte offset of the value (an HxDAIObjectId or an HxDAI::Aggr) in the block.
  std::uint32_t offset() const noexcept { return m_offset; }

private:
  std::string m_name;
  Kind m_kind;
  int m_aggrType;
  std::uint32_t m_offset;
};

// The keys of one entity's dynamically stored attributes.
class AttributeKeyCollection
{
public:
  explicit AttributeKeyCollection(const Schema* schema = nullptr) noexcept : m_schema(schema) {}

  // The schema whose default inverse aggregates new holders start from.
  const Schema* schema() const noexcept { return m_schema; }
  // Adds a key after the others and lays out its slot.
  const AttributeKey& add(const std::string& lowerName, AttributeKey::Kind kind, int aggrType = 3);
  // The key of a lower-case name, or null.
  const AttributeKey* getByName(const char* lowerName) const noexcept;

  const std::vector<AttributeKey>& keys() const noexcept { return m_keys; }
  std::uint32_t storageSize() const noexcept { return m_size; }
  bool empty() const noexcept { return m_keys.empty(); }

private:
  const Schema* m_schema;
  std::vector<AttributeKey> m_keys;
  std::uint32_t m_size = 0;
};

// Every instance's storage of its dynamically stored attributes: one pointer
// to a block, null until init builds it.
class DynamicAttributeHolder
{
public:
  DynamicAttributeHolder() noexcept = default;
  DynamicAttributeHolder(const DynamicAttributeHolder&) = delete;
  DynamicAttributeHolder& operator=(const DynamicAttributeHolder&) = delete;
  ~DynamicAttributeHolder();

  // Builds the block for every key: null ids, and aggregates bound to the
  // schema's default inverse instances (nil). Does nothing when built already.
  void init(const AttributeKeyCollection& keys);
  bool hasStorage() const noexcept { return m_storage != nullptr; }
  void* storage() const noexcept { return m_storage; }

  // Typed slot of a lower-case name, building the block on first use; null
  // for a null or unknown name.
  template <class T>
  T* getTypedAttr(const char* lowerName, const AttributeKeyCollection& keys)
  {
    if (!lowerName)
      return nullptr;
    const AttributeKey* key = keys.getByName(lowerName);
    return key ? getTypedAttr<T>(*key, keys) : nullptr;
  }

  // Typed slot of a key of the collection, building the block on first use.
  template <class T>
  T* getTypedAttr(const AttributeKey& key, const AttributeKeyCollection& keys)
  {
    if (!m_storage)
      init(keys);
    if (!m_storage)
      return nullptr;
    return reinterpret_cast<T*>(static_cast<char*>(m_storage) + key.offset());
  }

  // Drops every value and the block.
  void reset() noexcept;

private:
  void* m_storage = nullptr;
  const AttributeKeyCollection* m_keys = nullptr;
};

} // namespace HxDAI
