#pragma once

#include "io/IfcValue.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace HxDAI {
class Entity;
}

namespace ifcimport {

// The entity name of a record as a STEP file writes it (upper case), and the schema's entity
// of that name once it is known. A reading thread's arena keeps each name once, its entity
// ahead of its length and bytes: every record of an entity shares them, so that a record
// needs one word for both (a file holds hundreds of thousands of records).
class IfcEntityName
{
public:
  IfcEntityName() = default;

  std::size_t size() const { return text().size(); }
  bool empty() const { return m_data == nullptr; }
  std::string_view view() const { return text().view(); }
  operator std::string_view() const { return view(); }
  bool operator==(std::string_view other) const { return view() == other; }
  bool operator!=(std::string_view other) const { return view() != other; }
  bool operator==(const IfcEntityName& other) const { return m_data == other.m_data || view() == other.view(); }

  // The name as a text of the arena, as a typed value names its type.
  IfcText text() const { return IfcText(m_data); }
  // The schema's entity, null while it is not known or when the schema has none of that name.
  const HxDAI::Entity* type() const
  {
    const HxDAI::Entity* entity = nullptr;
    if (m_data)
      std::memcpy(&entity, typeSlot(), sizeof entity);
    return entity;
  }
  // Binds every record of this name to the entity. The name's arena is written: only the
  // thread that reads into it, or one that runs alone, may bind.
  void bind(const HxDAI::Entity* entity) const
  {
    if (m_data)
      std::memcpy(const_cast<char*>(typeSlot()), &entity, sizeof entity);
  }
  // The same name of the same arena: one place to bind.
  const void* key() const { return m_data; }

  // The bytes an arena sets aside ahead of a name's text.
  static constexpr std::size_t kHeaderBytes = sizeof(const HxDAI::Entity*) + sizeof(std::uint32_t);

private:
  friend class ValueArena;
  explicit IfcEntityName(const char* data) : m_data(data) {}
  const char* typeSlot() const { return m_data - kHeaderBytes; }

  const char* m_data = nullptr;
};

} // namespace ifcimport
