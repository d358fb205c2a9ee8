#pragma once
#include <map>
#include <string>

#include "sdai/HxDAISchema.h"
#include "sdai/express/ExpressAst.h"

namespace HxDAI {

// Turns a parsed EXPRESS schema into a schema dictionary: creates every named
// type and entity, then resolves the names they use. Throws ExpressError for
// an unknown or doubly declared name.
class SchemaBuilder {
public:
  static Schema* build(const ExpressSchemaAst& ast);

private:
  explicit SchemaBuilder(Schema* schema) : m_schema(schema) {}

  void declareTypes(const ExpressSchemaAst& ast);
  void declareEntities(const ExpressSchemaAst& ast);
  void registerName(NamedType* type, int line);
  void resolveTypes(const ExpressSchemaAst& ast);
  void resolveEntities(const ExpressSchemaAst& ast);
  void checkNoInheritanceCycle() const;
  void resolveAttributes(const ExpressEntity& source, Entity& entity);
  void resolveInverse(const ExpressAttribute& source, Entity& entity);
  void buildRecords();
  void flattenSelects();
  void checkDefinedChains();

  const BaseType* buildType(const ExpressType& type, int line);
  NamedType* lookup(const std::string& name, int line) const;
  Entity* lookupEntity(const std::string& name, int line) const;
  Attribute* addAttribute(Entity& entity, const ExpressAttribute& source, AttributeKind kind);

  Schema* m_schema;
};

}  // namespace HxDAI
