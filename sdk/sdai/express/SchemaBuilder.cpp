/*
 * Turns the parsed declarations into a Schema whose names are resolved to pointers. The work goes
 * in phases that share m_schema: types and entities are first registered by name, so later phases
 * can follow references in whatever order the text declares them. Then come type domains, select
 * members, inheritance, attributes, and last each entity's record. The schema owns the objects
 * made here, and the pointers between them are plain. A fault throws ExpressError and ends the
 * build.
 */
#include "sdai/express/SchemaBuilder.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "sdai/HxDAIText.h"
#include "sdai/express/ExpressLexer.h"

namespace HxDAI {

namespace {

SimpleKind simpleKind(ExpressType::Simple simple) {
  switch (simple) {
    case ExpressType::kInteger: return SimpleKind::kInteger;
    case ExpressType::kReal: return SimpleKind::kReal;
    case ExpressType::kNumber: return SimpleKind::kNumber;
    case ExpressType::kString: return SimpleKind::kString;
    case ExpressType::kBinary: return SimpleKind::kBinary;
    case ExpressType::kBoolean: return SimpleKind::kBoolean;
    case ExpressType::kLogical: return SimpleKind::kLogical;
  }
  return SimpleKind::kInteger;
}

}  // namespace

// The order of calls is binding: resolveTypes() needs the names from both declare steps,
// checkDefinedChains() and flattenSelects() need what it fills in, and buildRecords() needs the
// attributes. Until release() the unique_ptr frees the half-built schema if a step throws;
// afterwards the caller owns the result.
Schema* SchemaBuilder::build(const ExpressSchemaAst& ast) {
  std::unique_ptr<Schema> schema(new Schema());
  schema->m_name = HxAnsiString(ast.name);
  SchemaBuilder builder(schema.get());
  builder.declareTypes(ast);
  builder.declareEntities(ast);
  builder.resolveTypes(ast);
  builder.checkDefinedChains();
  builder.flattenSelects();
  builder.resolveEntities(ast);
  builder.buildRecords();
  return schema.release();
}

void SchemaBuilder::declareTypes(const ExpressSchemaAst& ast) {
  for (const ExpressTypeDecl& decl : ast.types) {
    std::unique_ptr<NamedType> type;
    if (decl.type->kind == ExpressType::kEnumeration)
      type = std::make_unique<EnumerationType>(m_schema, decl.name);
    else if (decl.type->kind == ExpressType::kSelect)
      type = std::make_unique<SelectType>(m_schema, decl.name);
    else
      type = std::make_unique<DefinedType>(m_schema, decl.name);
    // Name and raw pointer are stored before the move below empties the local pointer. If the name
    // is taken, registerName() throws while the object is still owned here.
    registerName(type.get(), decl.line);
    m_schema->m_typeList.push_back(type.get());
    m_schema->m_owned.push_back(std::move(type));
  }
}

void SchemaBuilder::declareEntities(const ExpressSchemaAst& ast) {
  for (const ExpressEntity& source : ast.entities) {
    auto entity = std::make_unique<Entity>(m_schema, source.name);
    entity->m_abstract = source.isAbstract;
    registerName(entity.get(), source.line);
    m_schema->m_entityList.push_back(entity.get());
    // Entities join m_typeList behind the declared types, so the loops over that list meet them
    // too and pass them by with a dynamic_cast.
    m_schema->m_typeList.push_back(entity.get());
    m_schema->m_owned.push_back(std::move(entity));
  }
}

// Types and entities share one table keyed by the lower-case name, so a type "WALL" and an entity
// "Wall" collide. emplace() leaves the first entry in place and reports the second.
void SchemaBuilder::registerName(NamedType* type, int line) {
  const std::string key = type->lowerName().c_str();
  if (!m_schema->m_byName.emplace(key, type).second)
    throw ExpressError(line, "'" + std::string(type->name().c_str()) + "' is declared twice");
}

void SchemaBuilder::resolveTypes(const ExpressSchemaAst& ast) {
  for (const ExpressTypeDecl& decl : ast.types) {
    NamedType* named = lookup(decl.name, decl.line);
    if (auto* enumeration = dynamic_cast<EnumerationType*>(named)) {
      for (const std::string& item : decl.type->items)
        enumeration->m_items.emplace_back(item);
    } else if (auto* select = dynamic_cast<SelectType*>(named)) {
      // A member may be an entity, another select or a type declared further down; all are
      // registered by now.
      for (const std::string& member : decl.type->items)
        select->m_selections.push_back(lookup(member, decl.line));
    } else {
      // The cast holds because declareTypes() made a DefinedType for everything that is neither
      // enumeration nor select, and names are unique.
      static_cast<DefinedType*>(named)->m_domain = buildType(*decl.type, decl.line);
    }
  }
}

void SchemaBuilder::checkDefinedChains() {
  // A defined type that rests on itself would make finalType() run forever.
  for (const NamedType* type : m_schema->m_typeList) {
    std::set<const BaseType*> seen;
    const BaseType* current = type;
    // For A = B and B = A the walk sees A, B, then A again and throws. "A = LIST OF A" passes,
    // since an aggregate is not a DefinedType and ends the walk.
    while (const auto* defined = dynamic_cast<const DefinedType*>(current)) {
      if (!seen.insert(defined).second)
        throw ExpressError(0, "defined type '" + std::string(type->name().c_str()) + "' rests on itself");
      current = defined->domain();
    }
  }
}

void SchemaBuilder::flattenSelects() {
  // Nested selects give their members in place, in declaration order.
  std::function<void(const SelectType*, SelectType*, std::set<const NamedType*>&)> flatten =
      [&](const SelectType* from, SelectType* into, std::set<const NamedType*>& seen) {
        // With S = (A, T, B) and T = (A, C) the flat list of S is A, C, B: the second A is already
        // in seen. Seeding seen with the select itself also ends the recursion for selects that
        // contain each other. Only m_selections is read, so it does not matter which select is
        // flattened first.
        for (const NamedType* member : from->m_selections) {
          if (!seen.insert(member).second)
            continue;
          if (const auto* nested = dynamic_cast<const SelectType*>(member))
            flatten(nested, into, seen);
          else
            into->m_flat.push_back(member);
        }
      };
  for (const NamedType* type : m_schema->m_typeList) {
    if (auto* select = dynamic_cast<SelectType*>(const_cast<NamedType*>(type))) {
      std::set<const NamedType*> seen{select};
      flatten(select, select, seen);
      for (const NamedType* member : select->m_flat) {
        // Each member is entered under its lower-case and its upper-case name; the list is sorted
        // once all entries are in.
        select->m_byName.emplace_back(member->lowerName().c_str(), member);
        select->m_byName.emplace_back(upperCopy(member->lowerName().c_str()), member);
      }
      std::sort(select->m_byName.begin(), select->m_byName.end());
    }
  }
}

void SchemaBuilder::resolveEntities(const ExpressSchemaAst& ast) {
  for (const ExpressEntity& source : ast.entities) {
    Entity* entity = lookupEntity(source.name, source.line);
    for (const std::string& name : source.supertypes) {
      Entity* super = lookupEntity(name, source.line);
      entity->m_supertypes.push_back(super);
      super->m_subtypes.push_back(entity);
    }
  }
  // Has to come before the recursion below, since "supertypes first" has no meaning in a cycle.
  checkNoInheritanceCycle();
  // Supertypes' attributes first, whatever the order of declaration:
  // redeclarations look the inherited attribute up.
  std::map<const Entity*, const ExpressEntity*> sources;
  for (const ExpressEntity& source : ast.entities)
    sources[lookupEntity(source.name, source.line)] = &source;
  std::set<const Entity*> done;
  std::function<void(Entity*)> resolve = [&](Entity* entity) {
    // An entity reached by several paths is resolved once; a second pass would add its attributes
    // again.
    if (!done.insert(entity).second)
      return;
    for (const Entity* super : entity->m_supertypes)
      resolve(const_cast<Entity*>(super));
    // Every Entity was made from an entry of ast.entities, so the map holds a source for each one
    // and operator[] does not insert a null.
    resolveAttributes(*sources[entity], *entity);
  };
  for (const ExpressEntity& source : ast.entities)
    resolve(lookupEntity(source.name, source.line));
  // Inverses wait until all entities have their attributes, because the attribute after FOR
  // belongs to another entity, which may be declared later.
  for (const ExpressEntity& source : ast.entities) {
    Entity* entity = lookupEntity(source.name, source.line);
    for (const ExpressAttribute& inverse : source.inverseAttributes)
      resolveInverse(inverse, *entity);
  }
}

// Depth-first walk up the supertypes. Meeting an entity still marked kVisiting means it lies on
// the current path, hence a cycle. Meeting a kDone one is normal: with D under B and C, both under
// A, the walk reaches A twice.
void SchemaBuilder::checkNoInheritanceCycle() const {
  enum State { kVisiting, kDone };
  std::map<const Entity*, State> state;
  std::function<void(const Entity*)> visit = [&](const Entity* entity) {
    auto it = state.find(entity);
    if (it != state.end()) {
      if (it->second == kVisiting)
        throw ExpressError(0, "entity '" + std::string(entity->name().c_str()) + "' is its own supertype");
      return;
    }
    state[entity] = kVisiting;
    for (const Entity* super : entity->supertypes())
      visit(super);
    state[entity] = kDone;
  };
  for (const Entity* entity : m_schema->m_entityList)
    visit(entity);
}

void SchemaBuilder::resolveAttributes(const ExpressEntity& source, Entity& entity) {
  for (const ExpressAttribute& explicitSource : source.explicitAttributes) {
    Attribute* attribute = addAttribute(entity, explicitSource, AttributeKind::kExplicit);
    attribute->m_optional = explicitSource.optional;
    entity.m_explicit.push_back(attribute);
  }
  for (const ExpressAttribute& derivedSource : source.derivedAttributes)
    entity.m_derived.push_back(addAttribute(entity, derivedSource, AttributeKind::kDerived));
}

// Makes the attribute, builds its domain and links a redeclaration to the attribute it replaces.
// The supertypes must have their attributes already, or findAttribute() would not see the one
// redeclared.
Attribute* SchemaBuilder::addAttribute(Entity& entity, const ExpressAttribute& source, AttributeKind kind) {
  auto attribute = std::make_unique<Attribute>(m_schema, &entity, source.name, kind);
  attribute->m_domain = buildType(*source.type, source.line);
  if (!source.redeclaredEntity.empty()) {
    const Entity* owner = lookupEntity(source.redeclaredEntity, source.line);
    if (!entity.isSubtypeOf(owner))
      throw ExpressError(source.line, "'" + source.redeclaredEntity + "' is no supertype of " + source.name);
    attribute->m_redeclaring = owner->findAttribute(source.name.c_str());
    if (!attribute->m_redeclaring)
      throw ExpressError(source.line, "'" + source.redeclaredEntity + "' has no attribute " + source.name);
  }
  // The pointer stays valid after the move: the object keeps its address even when m_attributes
  // grows.
  Attribute* raw = attribute.get();
  m_schema->m_attributes.push_back(std::move(attribute));
  return raw;
}

void SchemaBuilder::resolveInverse(const ExpressAttribute& source, Entity& entity) {
  Attribute* attribute = addAttribute(entity, source, AttributeKind::kInverse);
  const BaseType* target = attribute->m_domain;
  // For "parts : SET OF Part FOR owner" this steps from the set to Part, and m_inverted becomes
  // Part's attribute "owner". The parser accepted any type name here, so a name that is no entity
  // is refused at this point.
  if (const auto* aggregate = dynamic_cast<const AggregationType*>(target))
    target = aggregate->elementType();
  const auto* referencing = dynamic_cast<const Entity*>(target);
  if (!referencing)
    throw ExpressError(source.line, "inverse attribute " + source.name + " is not of an entity");
  attribute->m_inverted = referencing->findAttribute(source.inverseFor.c_str());
  if (!attribute->m_inverted)
    throw ExpressError(source.line, "'" + std::string(referencing->name().c_str()) + "' has no attribute " +
                                        source.inverseFor);
  entity.m_inverse.push_back(attribute);
}

void SchemaBuilder::buildRecords() {
  // Entities may be declared before their supertypes: fill on demand.
  std::set<const Entity*> done;
  std::function<void(Entity*)> fill = [&](Entity* entity) {
    if (!done.insert(entity).second)
      return;
    // Keeps an attribute inherited by two paths from being listed twice. With A{x}, B{y} and C{z}
    // under A, and D{w} under B and C, the records are B: x, y; C: x, z; D: x, y, z, w.
    std::set<const Attribute*> present;
    for (const Entity* super : entity->m_supertypes) {
      fill(const_cast<Entity*>(super));
      for (const Attribute* inherited : super->m_record)
        if (present.insert(inherited).second)
          entity->m_record.push_back(inherited);
    }
    for (const Attribute* own : entity->m_explicit)
      if (!own->redeclaring())
        entity->m_record.push_back(own);
  };
  for (const Entity* entity : m_schema->m_entityList) {
    fill(const_cast<Entity*>(entity));
    entity->inverseKeys();  // built now, so later reads need no lock
  }
}

// A named type gives the registered object itself, shared by all its uses; a simple or aggregate
// type gives a new object per use, owned by the schema.
const BaseType* SchemaBuilder::buildType(const ExpressType& type, int line) {
  switch (type.kind) {
    case ExpressType::kNamed:
      return lookup(type.name, line);
    case ExpressType::kSimple: {
      auto simple = std::make_unique<SimpleType>(simpleKind(type.simple), type.width, type.fixed);
      const BaseType* raw = simple.get();
      m_schema->m_owned.push_back(std::move(simple));
      return raw;
    }
    case ExpressType::kAggregate: {
      // Built first because the aggregate's constructor takes the element; nested aggregates
      // recurse from the inside out.
      const BaseType* element = buildType(*type.element, line);
      // The cast carries the number over unchanged, so ExpressType::Aggregate and AggrType must
      // keep the same values. simpleKind() maps by name instead.
      auto aggregate = std::make_unique<AggregationType>(static_cast<AggrType>(type.aggregate), type.lower,
                                                         type.upper, element, type.unique, type.optionalItems);
      const BaseType* raw = aggregate.get();
      m_schema->m_owned.push_back(std::move(aggregate));
      return raw;
    }
    case ExpressType::kEnumeration:
    case ExpressType::kSelect:
      // Declared enumerations and selects do not get here, since resolveTypes() handles them; this
      // meets one written in place, such as in an attribute.
      throw ExpressError(line, "an ENUMERATION or SELECT must be declared as a type of its own");
  }
  return nullptr;
}

// Finds a name whatever its case. lowerCopy() has to fold it the same way as lowerName() does in
// registerName(). An unknown name throws, so callers need no null check.
NamedType* SchemaBuilder::lookup(const std::string& name, int line) const {
  auto it = m_schema->m_byName.find(lowerCopy(name));
  if (it == m_schema->m_byName.end())
    throw ExpressError(line, "unknown type '" + name + "'");
  return it->second;
}

Entity* SchemaBuilder::lookupEntity(const std::string& name, int line) const {
  auto* entity = dynamic_cast<Entity*>(lookup(name, line));
  if (!entity)
    throw ExpressError(line, "'" + name + "' is not an entity");
  return entity;
}

}  // namespace HxDAI
