#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace HxDAI {

// The declarations of an EXPRESS schema as written, before names are resolved.
struct ExpressType {
  enum Kind : int { kSimple, kNamed, kAggregate, kEnumeration, kSelect };
  enum Simple : int { kInteger, kReal, kNumber, kString, kBinary, kBoolean, kLogical };
  enum Aggregate : int { kArray = 0, kBag = 1, kList = 2, kSet = 3 };

  Kind kind = kSimple;
  Simple simple = kInteger;
  int width = 0;
  bool fixed = false;
  std::string name;  // kNamed
  Aggregate aggregate = kList;
  std::int32_t lower = 0;
  std::int32_t upper = -1;  // -1: unbounded
  bool unique = false;
  bool optionalItems = false;
  std::unique_ptr<ExpressType> element;  // kAggregate
  std::vector<std::string> items;        // kEnumeration items, kSelect members
};

struct ExpressAttribute {
  std::string name;
  std::unique_ptr<ExpressType> type;
  bool optional = false;
  // SELF\Entity.attribute: a redeclaration of an inherited attribute.
  std::string redeclaredEntity;
  // INVERSE: the attribute named after FOR.
  std::string inverseFor;
  int line = 0;
};

struct ExpressEntity {
  std::string name;
  bool isAbstract = false;
  std::vector<std::string> supertypes;
  std::vector<ExpressAttribute> explicitAttributes;
  std::vector<ExpressAttribute> derivedAttributes;
  std::vector<ExpressAttribute> inverseAttributes;
  int line = 0;
};

struct ExpressTypeDecl {
  std::string name;
  std::unique_ptr<ExpressType> type;
  int line = 0;
};

struct ExpressSchemaAst {
  std::string name;
  std::vector<ExpressTypeDecl> types;
  std::vector<ExpressEntity> entities;
};

}  // namespace HxDAI
