#pragma once
#include <string>
#include <vector>

#include "sdai/HxDAITypes.h"

namespace HxDAI {

class AttributeKeyCollection;

enum class AttributeKind : int { kExplicit, kInverse, kDerived };

// One attribute of an entity: explicit, INVERSE or DERIVE.
class Attribute : public DictionaryObject {
public:
  Attribute(const Schema* schema, const Entity* owner, const std::string& name, AttributeKind kind);

  const HxAnsiString& name() const noexcept { return m_name; }
  const HxAnsiString& lowerName() const noexcept { return m_lowerName; }
  AttributeKind kind() const noexcept { return m_kind; }
  const Entity* parentEntity() const noexcept { return m_owner; }
  // The declared type: for an inverse attribute the entity or the SET/BAG of it.
  const BaseType* domain() const noexcept { return m_domain; }
  bool isOptional() const noexcept { return m_optional; }

  // INVERSE: the explicit attribute named after FOR, of the referencing entity.
  const Attribute* invertedAttribute() const noexcept { return m_inverted; }
  // DERIVE of SELF\Super.attr: the explicit attribute it redeclares.
  const Attribute* redeclaring() const noexcept { return m_redeclaring; }

private:
  friend class SchemaBuilder;
  const Entity* m_owner;
  HxAnsiString m_name;
  HxAnsiString m_lowerName;
  AttributeKind m_kind;
  const BaseType* m_domain = nullptr;
  bool m_optional = false;
  const Attribute* m_inverted = nullptr;
  const Attribute* m_redeclaring = nullptr;
};

// An ENTITY declaration.
class Entity : public NamedType {
public:
  Entity(const Schema* schema, const std::string& name);
  ~Entity() override;

  TypeKind typeKind() const noexcept override { return TypeKind::kEntity; }
  bool isAbstract() const noexcept { return m_abstract; }
  const std::vector<const Entity*>& supertypes() const noexcept { return m_supertypes; }
  const std::vector<const Entity*>& subtypes() const noexcept { return m_subtypes; }
  bool isSubtypeOf(const Entity* other) const noexcept;  // itself included

  // Attributes declared by this entity itself, in declaration order.
  const std::vector<const Attribute*>& explicitAttributes() const noexcept { return m_explicit; }
  const std::vector<const Attribute*>& inverseAttributes() const noexcept { return m_inverse; }
  const std::vector<const Attribute*>& derivedAttributes() const noexcept { return m_derived; }
  // The fields of this entity's STEP record: every explicit attribute of the
  // supertype chain, the root's first, each in declaration order.
  const std::vector<const Attribute*>& recordAttributes() const noexcept { return m_record; }
  // An attribute of this entity or a supertype, by name without regard to case.
  const Attribute* findAttribute(const char* name) const noexcept;

  // Keys of the inverse attributes of the whole chain, for the dynamic
  // attribute holder of the entity's instances.
  const AttributeKeyCollection& inverseKeys() const;

private:
  friend class SchemaBuilder;
  bool m_abstract = false;
  std::vector<const Entity*> m_supertypes;
  std::vector<const Entity*> m_subtypes;
  std::vector<const Attribute*> m_explicit;
  std::vector<const Attribute*> m_inverse;
  std::vector<const Attribute*> m_derived;
  std::vector<const Attribute*> m_record;
  mutable AttributeKeyCollection* m_keys = nullptr;
};

}  // namespace HxDAI
