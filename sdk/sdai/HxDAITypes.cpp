/*
 * Looks names up in the type dictionary and passes the reference count of a definition on to its
 * schema. Enumeration items and select members are found without regard to case, and a null name
 * counts as not found. A select tries its sorted name table first, then walks its flat members,
 * and last asks the schema whether the name is an entity derived from one of them.
 */
#include "sdai/HxDAITypes.h"

#include <algorithm>

#include <cctype>
#include <cstring>

#include "sdai/HxDAIEntity.h"
#include "sdai/HxDAISchema.h"
#include "sdai/HxDAIText.h"
#include "sdai/HxDAIValueTypes.h"

namespace HxDAI {

bool BaseType::isNamed() const noexcept
{
  return typeKind() != TypeKind::kSimple && typeKind() != TypeKind::kAggregation;
}

void DictionaryObject::addRef()
{
  // Counting changes the schema, which is held const here, hence the cast.
  const_cast<Schema*>(m_schema)->addRef();
}
void DictionaryObject::release()
{
  const_cast<Schema*>(m_schema)->release();
}
long DictionaryObject::numRefs() const
{
  return m_schema->numRefs();
}

NamedType::NamedType(const Schema* schema, const std::string& name)
    : DictionaryObject(schema), m_name(name), m_lowerName(lowerCopy(name))
{}

const BaseType* DefinedType::finalType() const noexcept
{
  return m_domain ? m_domain->finalType() : this;
}

int EnumerationType::itemIndex(const char* text) const noexcept
{
  if (!text)
    return -1;
  for (std::size_t i = 0; i < m_items.size(); ++i)
    if (equalsNoCase(m_items[i].c_str(), text))
      return static_cast<int>(i);
  return -1;
}

const HxRxValueType* EnumerationType::getSpecifiedValueType() const
{
  return &HxRxValueType::Desc<Enum>::value();
}

const NamedType* SelectType::findMember(const char* name) const noexcept
{
  if (!name)
    return nullptr;
  // The search needs m_byName sorted by plain character order. It finds names written wholly in
  // lower or upper case; "IfcLabel" misses and goes on to the walk below.
  const auto found = std::lower_bound(
      m_byName.begin(), m_byName.end(), name,
      [](const std::pair<std::string, const NamedType*>& entry, const char* key) { return entry.first < key; });
  if (found != m_byName.end() && found->first == name)
    return found->second;
  for (const NamedType* member : m_flat) // in mixed case
    if (equalsNoCase(member->name().c_str(), name))
      return member;
  // An entity member admits its subtypes as well.
  const NamedType* named = parentSchema()->findType(lowerCopy(name).c_str());
  // By kind rather than by dynamic_cast: the typed values of select fields ask this.
  auto entityOf = [](const NamedType* type) {
    return type && type->typeKind() == TypeKind::kEntity ? static_cast<const Entity*>(type) : nullptr;
  };
  // The answer is the member that admits the subtype, not the subtype named; the first in
  // declaration order wins.
  if (const Entity* entity = entityOf(named)) {
    for (const NamedType* member : m_flat)
      if (const Entity* memberEntity = entityOf(member))
        if (entity->isSubtypeOf(memberEntity))
          return member;
  }
  return nullptr;
}

} // namespace HxDAI
