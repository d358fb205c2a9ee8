#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kit/HxAnsiString.h"
#include "kit/HxRxObject.h"
#include "sdai/HxDAIOpenMode.h"

class HxRxValueType;

namespace HxDAI {

class Schema;
class Entity;

// What an EXPRESS type is, once named types are told apart.
enum class TypeKind : int {
  kSimple,
  kAggregation,
  kDefined,
  kEnumeration,
  kSelect,
  kEntity,
};

enum class SimpleKind : int { kInteger, kReal, kNumber, kString, kBinary, kBoolean, kLogical };

// Any type of the dictionary. Named types are kit objects kept in the schema's
// type dictionary; simple and aggregation types are anonymous parts of them.
// Every type lives as long as its schema.
class BaseType {
public:
  virtual ~BaseType() = default;
  virtual TypeKind typeKind() const noexcept = 0;
  // Follows defined types down to the first type that is not one.
  virtual const BaseType* finalType() const noexcept { return this; }
  bool isNamed() const noexcept;
};

class SimpleType : public BaseType {
public:
  SimpleType(SimpleKind kind, int width = 0, bool fixed = false) noexcept
      : m_kind(kind), m_width(width), m_fixed(fixed) {}
  TypeKind typeKind() const noexcept override { return TypeKind::kSimple; }
  SimpleKind kind() const noexcept { return m_kind; }
  int width() const noexcept { return m_width; }  // 0: unlimited
  bool isFixed() const noexcept { return m_fixed; }

private:
  SimpleKind m_kind;
  int m_width;
  bool m_fixed;
};

// SET, BAG, LIST or ARRAY of an element type. An unbounded upper bound is -1.
class AggregationType : public BaseType {
public:
  AggregationType(AggrType kind, std::int32_t lower, std::int32_t upper,
                  const BaseType* element, bool unique, bool optionalItems) noexcept
      : m_kind(kind), m_lower(lower), m_upper(upper), m_element(element),
        m_unique(unique), m_optionalItems(optionalItems) {}
  TypeKind typeKind() const noexcept override { return TypeKind::kAggregation; }
  AggrType aggrType() const noexcept { return m_kind; }
  std::int32_t lowerBound() const noexcept { return m_lower; }
  std::int32_t upperBound() const noexcept { return m_upper; }
  const BaseType* elementType() const noexcept { return m_element; }
  bool isUnique() const noexcept { return m_unique; }
  bool hasOptionalItems() const noexcept { return m_optionalItems; }

private:
  friend class SchemaBuilder;
  AggrType m_kind;
  std::int32_t m_lower;
  std::int32_t m_upper;
  const BaseType* m_element;
  bool m_unique;
  bool m_optionalItems;
};

// A kit object owned by a schema: its references count on the schema, so
// holding any definition keeps the whole dictionary alive.
class DictionaryObject : public HxRxObject {
public:
  const Schema* parentSchema() const noexcept { return m_schema; }

  void addRef() override;
  void release() override;
  long numRefs() const override;

protected:
  explicit DictionaryObject(const Schema* schema) noexcept : m_schema(schema) {}

private:
  const Schema* m_schema;
};

// A type with a name: defined, enumeration, select and entity types.
class NamedType : public BaseType, public DictionaryObject {
public:
  // The name as the schema spells it, and in lower case (the dictionary key).
  const HxAnsiString& name() const noexcept { return m_name; }
  const HxAnsiString& lowerName() const noexcept { return m_lowerName; }

protected:
  NamedType(const Schema* schema, const std::string& name);

private:
  HxAnsiString m_name;
  HxAnsiString m_lowerName;
};

// TYPE x = <underlying type>;
class DefinedType : public NamedType {
public:
  DefinedType(const Schema* schema, const std::string& name) : NamedType(schema, name) {}
  TypeKind typeKind() const noexcept override { return TypeKind::kDefined; }
  const BaseType* domain() const noexcept { return m_domain; }
  const BaseType* finalType() const noexcept override;

private:
  friend class SchemaBuilder;
  const BaseType* m_domain = nullptr;
};

class EnumerationType : public NamedType {
public:
  EnumerationType(const Schema* schema, const std::string& name) : NamedType(schema, name) {}
  TypeKind typeKind() const noexcept override { return TypeKind::kEnumeration; }

  // Items as the schema declares them, in declaration order.
  const std::vector<HxAnsiString>& items() const noexcept { return m_items; }
  // Position of an item named without regard to case, or -1.
  int itemIndex(const char* text) const noexcept;
  // The value type that the values of this enumeration carry (HxDAI::Enum).
  const HxRxValueType* getSpecifiedValueType() const;

private:
  friend class SchemaBuilder;
  std::vector<HxAnsiString> m_items;
};

class SelectType : public NamedType {
public:
  SelectType(const Schema* schema, const std::string& name) : NamedType(schema, name) {}
  TypeKind typeKind() const noexcept override { return TypeKind::kSelect; }

  // The members as declared; nested selects stay nested here.
  const std::vector<const NamedType*>& selections() const noexcept { return m_selections; }
  // The members with nested selects replaced by theirs, in declaration order.
  const std::vector<const NamedType*>& flatSelections() const noexcept { return m_flat; }
  // The member named without regard to case, or null; an entity member also
  // admits its subtypes.
  const NamedType* findMember(const char* name) const noexcept;

private:
  friend class SchemaBuilder;
  std::vector<const NamedType*> m_selections;
  std::vector<const NamedType*> m_flat;
  // The flat members by name, lower and upper case, sorted: files name them
  // at every typed value, and are searched without a copy of the name.
  std::vector<std::pair<std::string, const NamedType*>> m_byName;
};

}  // namespace HxDAI
