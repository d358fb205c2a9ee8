/*
 * Carves values, texts, typed parts and names out of large blocks by advancing one pointer,
 * writing each count or length just ahead of the data it describes. Blocks stay where they are
 * until the arena goes, so the pointers handed out last as long as it does. Nothing here locks, so
 * one thread at a time may fill an arena.
 */
#include "io/ValueArena.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

namespace ifcimport {

void* ValueArena::take(std::size_t bytes, std::size_t alignment)
{
  // The outer modulo turns a full step into none: with alignment 4, address 1002 gives 2, while
  // 1000 gives 0 rather than 4.
  std::size_t pad = (alignment - reinterpret_cast<std::uintptr_t>(m_next) % alignment) % alignment;
  if (!m_next || pad + bytes > m_left) {
    // A request larger than a block gets one of its own size, with spare room for padding. What
    // was left of the previous block is not used again.
    const std::size_t size = std::max(kBlockBytes, bytes + alignment);
    m_blocks.emplace_back(new unsigned char[size]);
    m_next = m_blocks.back().get();
    m_left = size;
    pad = (alignment - reinterpret_cast<std::uintptr_t>(m_next) % alignment) % alignment;
  }
  void* at = m_next + pad;
  m_next += pad + bytes;
  m_left -= pad + bytes;
  return at;
}

IfcValue* ValueArena::values(std::size_t count)
{
  // Four bytes of count keep the items on the four-byte boundary packed values need; no file
  // is large enough to hold a longer list.
  if (count > UINT32_MAX)
    throw std::length_error("a list of more than " + std::to_string(UINT32_MAX) + " items");
  const std::uint32_t header = static_cast<std::uint32_t>(count);
  unsigned char* run = static_cast<unsigned char*>(take(sizeof header + count * sizeof(IfcValue), alignof(IfcValue)));
  std::memcpy(run, &header, sizeof header);
  IfcValue* first = reinterpret_cast<IfcValue*>(run + sizeof header);
  for (std::size_t i = 0; i < count; ++i)
    new (first + i) IfcValue();
  return first;
}

// Rewrites the count, since a caller may fill fewer values than it reserved: 5 reserved and 3
// filled reads as 3. `values` must come from values(), whose header lies just before it.
IfcValueList ValueArena::list(IfcValue* values, std::size_t count)
{
  if (count == 0)
    return IfcValueList();
  const std::uint32_t header = static_cast<std::uint32_t>(count);
  std::memcpy(reinterpret_cast<unsigned char*>(values) - sizeof header, &header, sizeof header);
  return IfcValueList(values);
}

IfcText ValueArena::text(std::string_view text)
{
  if (text.empty())
    return IfcText();
  const std::uint32_t length = static_cast<std::uint32_t>(text.size());
  char* copy = static_cast<char*>(take(sizeof length + text.size(), alignof(std::uint32_t)));
  std::memcpy(copy, &length, sizeof length);
  std::memcpy(copy + sizeof length, text.data(), text.size());
  return IfcText(copy + sizeof length);
}

const IfcTypedParts* ValueArena::typed(IfcText name, IfcValueList items)
{
  return new (take(sizeof(IfcTypedParts), alignof(IfcTypedParts))) IfcTypedParts{name, items};
}

IfcEntityName ValueArena::name(std::string_view name)
{
  // Must come first, as recentSlot() reads the last letter.
  if (name.empty())
    return IfcEntityName();
  IfcEntityName& recent = m_recentNames[recentSlot(name)];
  // Different names can share a slot, so the whole name is compared.
  if (recent == name)
    return recent;
  const auto found = m_names.find(name);
  if (found != m_names.end())
    return recent = found->second;
  // The entity (none yet), the length, the bytes: the layout IfcEntityName reads.
  const std::uint32_t length = static_cast<std::uint32_t>(name.size());
  char* copy = static_cast<char*>(take(IfcEntityName::kHeaderBytes + name.size(), alignof(const HxDAI::Entity*)));
  const HxDAI::Entity* none = nullptr;
  std::memcpy(copy, &none, sizeof none);
  std::memcpy(copy + sizeof none, &length, sizeof length);
  std::memcpy(copy + IfcEntityName::kHeaderBytes, name.data(), name.size());
  const IfcEntityName kept(copy + IfcEntityName::kHeaderBytes);
  // The key views the arena's copy, because the caller's text may not outlive the call.
  m_names.emplace(kept.view(), kept);
  return recent = kept;
}

} // namespace ifcimport
