/*
 * Answers questions about an entity by walking its supertype graph recursively: subtype tests,
 * attribute lookup and the keys of its inverse attributes. Each walk relies on the supertype links
 * forming no cycle. The key collection is built on the first request, kept in m_keys and deleted
 * with the entity.
 */
#include "sdai/HxDAIEntity.h"

#include <cctype>
#include <functional>

#include "sdai/HxDAIDynamicAttributes.h"
#include "sdai/HxDAISchema.h"
#include "sdai/HxDAIText.h"

namespace HxDAI {

Attribute::Attribute(const Schema* schema, const Entity* owner, const std::string& name, AttributeKind kind)
    : DictionaryObject(schema), m_owner(owner), m_name(name), m_kind(kind) {
  m_lowerName = HxAnsiString(lowerCopy(name));
}

Entity::Entity(const Schema* schema, const std::string& name) : NamedType(schema, name) {}

Entity::~Entity() { delete m_keys; }

bool Entity::isSubtypeOf(const Entity* other) const noexcept {
  if (other == this)
    return true;
  for (const Entity* super : m_supertypes)
    if (super->isSubtypeOf(other))
      return true;
  return false;
}

const Attribute* Entity::findAttribute(const char* name) const noexcept {
  if (!name)
    return nullptr;
  // An entity's own attributes win over inherited ones of the same name, since supertypes are
  // searched only afterwards, in declaration order.
  for (const auto* list : {&m_explicit, &m_derived, &m_inverse})
    for (const Attribute* attribute : *list)
      if (equalsNoCase(attribute->name().c_str(), name))
        return attribute;
  for (const Entity* super : m_supertypes)
    if (const Attribute* found = super->findAttribute(name))
      return found;
  return nullptr;
}

const AttributeKeyCollection& Entity::inverseKeys() const {
  if (m_keys)
    return *m_keys;
  auto* keys = new AttributeKeyCollection(parentSchema());
  std::function<void(const Entity*)> collect = [&](const Entity* entity) {
    // Supertypes come first, so root keys precede those of the entity itself.
    for (const Entity* super : entity->m_supertypes)
      collect(super);
    for (const Attribute* inverse : entity->m_inverse) {
      // An entity reached by two supertype paths, or a name declared again below, gives one key.
      if (keys->getByName(inverse->lowerName().c_str()))
        continue;
      const auto* aggregate = dynamic_cast<const AggregationType*>(inverse->domain());
      keys->add(inverse->lowerName().c_str(),
                aggregate ? AttributeKey::kAggregate : AttributeKey::kSingle,
                aggregate ? aggregate->aggrType() : kSet);
    }
  };
  collect(this);
  m_keys = keys;
  return *m_keys;
}

}  // namespace HxDAI
