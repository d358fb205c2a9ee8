/*
 * Checks the EXPRESS parser and the dictionary it builds, against published IFC schemas and short
 * texts written for one case at a time. The published schemas are read from disk; most tests share
 * one parsed copy per file, which also lets them compare definitions by address. Refused texts are
 * checked for the line and message of their ExpressError. The last test feeds in every proper
 * prefix of a schema text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <stdexcept>
#include <sstream>

#include "TestSchema.h"
#include "sdai/HxDAISchema.h"
#include "sdai/express/ExpressLexer.h"
#include "sdai/HxDAIDynamicAttributes.h"

namespace {

// Opened as binary so the parser sees the line endings as stored. A file that cannot be opened
// gives an empty string and no error.
std::string readSchemaText(const char* file)
{
  std::ifstream in(std::string(HFN_SCHEMA_DIR) + "/" + file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One published schema and what it must hold; entities is the full count, abstract ones included.
struct SchemaCounts
{
  const char* file;
  const char* name;
  size_t entities;
  size_t abstractEntities;
};

class SdaiPublishedSchemas : public ::testing::TestWithParam<SchemaCounts>
{};

TEST_P(SdaiPublishedSchemas, GivesTheStatedEntityCounts)
{
  const SchemaCounts& expected = GetParam();
  const std::string text = readSchemaText(expected.file);
  // Stops on a missing file here, so that it does not show up as a parse error.
  ASSERT_FALSE(text.empty());
  HxSmartPtr<HxDAI::Schema> schema = SchemaRT::loadSchema(text.c_str());
  ASSERT_FALSE(schema.isNull());
  EXPECT_STREQ(schema->name().c_str(), expected.name);
  size_t abstractCount = 0;
  for (const HxDAI::Entity* entity : schema->entities())
    abstractCount += entity->isAbstract() ? 1 : 0;
  EXPECT_EQ(schema->entities().size(), expected.entities);
  EXPECT_EQ(abstractCount, expected.abstractEntities);
}

INSTANTIATE_TEST_SUITE_P(Schemas, SdaiPublishedSchemas,
                         ::testing::Values(SchemaCounts{"ifc4x1/IFC4x1.exp", "IFC4X1", 801, 130},
                                           SchemaCounts{"ifc2x3/IFC2X3_TC1.exp", "IFC2X3", 653, 97},
                                           SchemaCounts{"ifc2x_final/IFC2X_FINAL.exp", "IFC2X_FINAL", 370, 45}),
                         [](const ::testing::TestParamInfo<SchemaCounts>& info) {
                           // GoogleTest wants names without underscores, so the name is cut at the
                           // first one: IFC2X_FINAL becomes IFC2X, and IFC4X1, which has none,
                           // stays whole. The results must remain distinct.
                           std::string name = info.param.name;
                           return name.substr(0, name.find('_'));
                         });

// One parse per schema for all the tests below.
const HxDAI::Schema& schemaOf(const char* file)
{
  // The cache holds the schemas until the process ends, so the references handed out stay valid.
  // If a load throws, the entry stays null and the next call tries again.
  static std::map<std::string, HxSmartPtr<HxDAI::Schema>> cache;
  HxSmartPtr<HxDAI::Schema>& schema = cache[file];
  if (schema.isNull())
    schema = SchemaRT::loadSchema(readSchemaText(file).c_str());
  return *schema;
}

// Throws for a missing entity, which fails the calling test instead of leaving it with a null
// reference. Repeated calls give the same object, as the tests that compare addresses need.
const HxDAI::Entity& entityOf(const char* file, const char* lowerName)
{
  HxSmartPtr<HxDAI::Entity> entity = schemaOf(file).find(lowerName);
  if (entity.isNull())
    throw std::runtime_error(std::string("no entity ") + lowerName);
  return *entity;
}

// A defined type, by lower-case name, and the simple type its chain must end in.
struct DefinedChain
{
  const char* file;
  const char* type;
  HxDAI::SimpleKind finalKind;
};

TEST(SdaiSchemaDictionary, DefinedTypesResolveToTheirSimpleType)
{
  const DefinedChain chains[] = {
      {"ifc4x1/IFC4x1.exp", "ifclabel", HxDAI::SimpleKind::kString},
      {"ifc4x1/IFC4x1.exp", "ifcpositivelengthmeasure", HxDAI::SimpleKind::kReal},
      {"ifc4x1/IFC4x1.exp", "ifcpositiveinteger", HxDAI::SimpleKind::kInteger},
      {"ifc4x1/IFC4x1.exp", "ifcboolean", HxDAI::SimpleKind::kBoolean},
      {"ifc4x1/IFC4x1.exp", "ifcbinary", HxDAI::SimpleKind::kBinary},
      {"ifc2x3/IFC2X3_TC1.exp", "ifcpositivelengthmeasure", HxDAI::SimpleKind::kReal},
      {"ifc2x_final/IFC2X_FINAL.exp", "ifclabel", HxDAI::SimpleKind::kString},
  };
  for (const DefinedChain& chain : chains) {
    const HxDAI::NamedType* type = schemaOf(chain.file).findType(chain.type);
    ASSERT_NE(type, nullptr) << chain.type;
    // finalType goes to the end of the chain, whereas domain, used further down, gives just the
    // next step: ifcpositivelengthmeasure leads to ifclengthmeasure, which leads to REAL.
    const auto* simple = dynamic_cast<const HxDAI::SimpleType*>(type->finalType());
    ASSERT_NE(simple, nullptr) << chain.type << " does not rest on a simple type";
    EXPECT_EQ(simple->kind(), chain.finalKind) << chain.type;
  }
  // IfcPositiveLengthMeasure rests on IfcLengthMeasure, not on REAL directly.
  const auto* positive =
      dynamic_cast<const HxDAI::DefinedType*>(schemaOf("ifc4x1/IFC4x1.exp").findType("ifcpositivelengthmeasure"));
  ASSERT_NE(positive, nullptr);
  EXPECT_EQ(positive->domain(), schemaOf("ifc4x1/IFC4x1.exp").findType("ifclengthmeasure"));
}

TEST(SdaiSchemaDictionary, InverseAttributeNamesItsCounterpart)
{
  const HxDAI::Entity& definition = entityOf("ifc4x1/IFC4x1.exp", "ifcobjectdefinition");
  const HxDAI::Attribute* inverse = definition.findAttribute("IsDecomposedBy");
  ASSERT_NE(inverse, nullptr);
  EXPECT_EQ(inverse->kind(), HxDAI::AttributeKind::kInverse);
  const auto* set = dynamic_cast<const HxDAI::AggregationType*>(inverse->domain());
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->aggrType(), HxDAI::kSet);
  EXPECT_EQ(set->lowerBound(), 0);
  // -1 stands for an upper bound left open.
  EXPECT_EQ(set->upperBound(), -1);
  EXPECT_EQ(set->elementType(), &entityOf("ifc4x1/IFC4x1.exp", "ifcrelaggregates"));
  ASSERT_NE(inverse->invertedAttribute(), nullptr);
  EXPECT_STREQ(inverse->invertedAttribute()->name().c_str(), "RelatingObject");
  EXPECT_EQ(inverse->invertedAttribute()->parentEntity(), &entityOf("ifc4x1/IFC4x1.exp", "ifcrelaggregates"));
  // A subtype finds it through its supertype, and keys it for the holder.
  const HxDAI::Entity& wall = entityOf("ifc4x1/IFC4x1.exp", "ifcwall");
  // Both spellings reach the same attribute, so findAttribute ignores case, unlike the key lookup
  // below.
  EXPECT_EQ(wall.findAttribute("isdecomposedby"), inverse);
  const HxDAI::AttributeKey* key = wall.inverseKeys().getByName("isdecomposedby");
  ASSERT_NE(key, nullptr);
  // The key is an aggregate one because the inverse is declared as a SET.
  EXPECT_EQ(key->kind(), HxDAI::AttributeKey::kAggregate);
  EXPECT_EQ(wall.inverseKeys().getByName("IsDecomposedBy"), nullptr) << "keys are lower case";
}

// UNIQUE is a property of the list, not a type wrapped around its element, so the element type is
// still the entity.
TEST(SdaiSchemaDictionary, ListOfUniqueKeepsItsElementType)
{
  const HxDAI::Attribute* axes = entityOf("ifc4x1/IFC4x1.exp", "ifcgrid").findAttribute("WAxes");
  ASSERT_NE(axes, nullptr);
  EXPECT_TRUE(axes->isOptional());
  const auto* list = dynamic_cast<const HxDAI::AggregationType*>(axes->domain());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->aggrType(), HxDAI::kList);
  EXPECT_TRUE(list->isUnique());
  EXPECT_EQ(list->elementType(), &entityOf("ifc4x1/IFC4x1.exp", "ifcgridaxis"));
}

// Gives the names in record order, which is the order of the values in a data file: supertype
// attributes first.
std::vector<std::string> recordNames(const HxDAI::Entity& entity)
{
  std::vector<std::string> names;
  for (const HxDAI::Attribute* attribute : entity.recordAttributes())
    names.emplace_back(attribute->name().c_str());
  return names;
}

TEST(SdaiSchemaDictionary, RecordsListTheWholeSupertypeChain)
{
  using Names = std::vector<std::string>;
  // Declared before its supertype in the schema text.
  EXPECT_EQ(recordNames(entityOf("ifc2x_final/IFC2X_FINAL.exp", "ifcclassificationreference")),
            (Names{"Location", "ItemReference", "Name", "ReferencedSource"}));
  // Redeclared as DERIVE: the field stays in the record.
  EXPECT_EQ(recordNames(entityOf("ifc4x1/IFC4x1.exp", "ifcsiunit")),
            (Names{"Dimensions", "UnitType", "Prefix", "Name"}));
  const HxDAI::Entity& siUnit = entityOf("ifc4x1/IFC4x1.exp", "ifcsiunit");
  ASSERT_EQ(siUnit.derivedAttributes().size(), 1u);
  // The derived attribute must point to the very object in the inherited record, since
  // DictionaryInstance finds derived fields by comparing these pointers.
  EXPECT_EQ(siUnit.derivedAttributes()[0]->redeclaring(), siUnit.recordAttributes()[0]);
  // An entity without attributes has an empty record, which is valid.
  EXPECT_EQ(recordNames(entityOf("ifc4x1/IFC4x1.exp", "ifcrepresentationitem")), Names{});
  // The nine are all inherited: four from IfcRoot, then ObjectType, ObjectPlacement,
  // Representation, Tag and PredefinedType.
  EXPECT_EQ(recordNames(entityOf("ifc4x1/IFC4x1.exp", "ifcwallstandardcase")).size(), 9u);
}

TEST(SdaiSchemaDictionary, EnumerationsAndSelects)
{
  const auto* enumeration =
      dynamic_cast<const HxDAI::EnumerationType*>(schemaOf("ifc4x1/IFC4x1.exp").findType("ifcwalltypeenum"));
  ASSERT_NE(enumeration, nullptr);
  EXPECT_EQ(enumeration->itemIndex("MOVABLE"), 0);
  // Items keep their declared order and are matched without regard to case, so the last of n items
  // has index n - 1; an unknown item gives -1.
  EXPECT_EQ(enumeration->itemIndex("notdefined"), static_cast<int>(enumeration->items().size()) - 1);
  EXPECT_EQ(enumeration->itemIndex("NOSUCHITEM"), -1);
  EXPECT_NE(enumeration->getSpecifiedValueType(), nullptr);

  const auto* value = dynamic_cast<const HxDAI::SelectType*>(schemaOf("ifc4x1/IFC4x1.exp").findType("ifcvalue"));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->selections().size(), 3u);
  // The three direct members are selects themselves. Flattening replaces them by what they
  // contain, which is why IFCLABEL is found although IfcValue does not name it directly.
  EXPECT_EQ(value->flatSelections().size(), 108u);
  EXPECT_NE(value->findMember("IFCLABEL"), nullptr);
  EXPECT_EQ(value->findMember("ifcwall"), nullptr);
  // An entity member admits its subtypes.
  const auto* actor = dynamic_cast<const HxDAI::SelectType*>(schemaOf("ifc4x1/IFC4x1.exp").findType("ifcactorselect"));
  ASSERT_NE(actor, nullptr);
  EXPECT_NE(actor->findMember("IfcPerson"), nullptr);
}

TEST(SdaiSchemaDictionary, TypeDictionaryAndReferences)
{
  // Parsed afresh instead of taken from schemaOf, because the cache's own reference would sit in
  // the counts checked here.
  HxSmartPtr<HxDAI::Schema> schema = SchemaRT::loadSchema(readSchemaText("ifc2x_final/IFC2X_FINAL.exp").c_str());
  EXPECT_EQ(schema->numRefs(), 1);
  HxRxObjectPtr type = schema->types()->getAt(HxString(L"ifcactorselect"));
  ASSERT_FALSE(type.isNull());
  EXPECT_EQ(schema->numRefs(), 2) << "a definition holds its schema";
  EXPECT_TRUE(schema->types()->getAt(HxString(L"IfcActorSelect")).isNull()) << "keys are lower case";
  EXPECT_EQ(schema->types()->numEntries(), static_cast<int>(schema->namedTypes().size()));
  // Dropping the one handle to a type gives its reference on the schema back.
  type = nullptr;
  EXPECT_EQ(schema->numRefs(), 1);
  EXPECT_TRUE(schema->find("IfcWall").isNull()) << "find takes the lower-case name";
  EXPECT_TRUE(schema->find("ifcactorselect").isNull()) << "find answers entities only";
}

struct BadSchema
{
  const char* name;
  const char* text;
  int line;
  const char* message;
};

class SdaiBadExpress : public ::testing::TestWithParam<BadSchema>
{};

TEST_P(SdaiBadExpress, IsRefusedWithItsLine)
{
  const BadSchema& c = GetParam();
  // Only ExpressError is caught, so another kind of exception fails the case too.
  try {
    SchemaRT::loadSchema(c.text);
    FAIL() << "accepted";
  } catch (const HxDAI::ExpressError& error) {
    EXPECT_EQ(error.line(), c.line) << error.what();
    EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
  }
}

const BadSchema kBadSchemas[] = {
    {"NoSchema", "TYPE a = REAL; END_TYPE;", 1, "no SCHEMA"},
    {"UnknownType", "SCHEMA s;\nENTITY e;\n a : nothere;\nEND_ENTITY;\nEND_SCHEMA;", 3, "unknown type 'nothere'"},
    {"UnknownSupertype", "SCHEMA s;\nENTITY e SUBTYPE OF (f);\nEND_ENTITY;\nEND_SCHEMA;", 2, "unknown type 'f'"},
    {"DeclaredTwice", "SCHEMA s;\nTYPE t = REAL; END_TYPE;\nTYPE T = INTEGER; END_TYPE;\nEND_SCHEMA;", 3,
     "declared twice"},
    {"UnterminatedComment", "SCHEMA s;\n(* never closed\nEND_SCHEMA;", 2, "unterminated comment"},
    {"MissingEndEntity", "SCHEMA s;\nENTITY e;\n a : REAL;\nEND_SCHEMA;", 4, "expected"},
    {"MissingEndSchema", "SCHEMA s;\nTYPE t = REAL; END_TYPE;\n", 3, "END_SCHEMA missing"},
    {"FunctionNotClosed", "SCHEMA s;\nFUNCTION f : BOOLEAN;\n RETURN (TRUE);\nEND_SCHEMA;", 2,
     "FUNCTION without END_FUNCTION"},
    {"OwnSupertype",
     "SCHEMA s;\nENTITY a SUBTYPE OF (b); END_ENTITY;\nENTITY b SUBTYPE OF (a); END_ENTITY;\nEND_SCHEMA;", 0,
     "its own supertype"},
    {"InverseForUnknown",
     "SCHEMA s;\nENTITY a; r : b; END_ENTITY;\nENTITY b;\nINVERSE\n x : SET OF a FOR "
     "nothere;\nEND_ENTITY;\nEND_SCHEMA;",
     5, "no attribute nothere"},
};

// The first column becomes part of the test name, so it must be unique and consist of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, SdaiBadExpress, ::testing::ValuesIn(kBadSchemas),
                         [](const ::testing::TestParamInfo<BadSchema>& info) { return info.param.name; });

TEST(SdaiSchemaDictionary, SkipsFunctionRuleAndWhereBodies)
{
  // Hides end keywords in both kinds of comment and in a string, where a plain text search would
  // stop too early. The list in e also names e2 before its declaration, so names must be resolved
  // after everything has been declared.
  const char* text = "SCHEMA s;\n"
                     "TYPE pos = REAL;\n WHERE\n  WR1 : SELF > 0.; (* ; END_TYPE inside a comment *)\nEND_TYPE;\n"
                     "ENTITY e;\n a : pos;\n b : LIST [1:?] OF UNIQUE e2;\n"
                     " DERIVE\n  d : REAL := a * 2.0; -- END_ENTITY in a comment\n"
                     " UNIQUE\n  u1 : a;\n WHERE\n  w : 'END_ENTITY;' <> '';\nEND_ENTITY;\n"
                     "ENTITY e2; END_ENTITY;\n"
                     "FUNCTION f (x : REAL) : BOOLEAN;\n LOCAL y : REAL; END_LOCAL;\n"
                     " IF x > 0 THEN RETURN (TRUE); END_IF;\n RETURN (FALSE);\nEND_FUNCTION;\n"
                     "RULE r FOR (e);\n WHERE\n  w : SIZEOF(QUERY(t <* e | t.a < 0)) = 0;\nEND_RULE;\n"
                     "END_SCHEMA;\n";
  HxSmartPtr<HxDAI::Schema> schema = SchemaRT::loadSchema(text);
  ASSERT_EQ(schema->entities().size(), 2u);
  const HxDAI::Entity& e = *schema->find("e");
  EXPECT_EQ(recordNames(e), (std::vector<std::string>{"a", "b"}));
  // The derived attribute is kept with its name but stays out of the record, since it redeclares
  // no inherited field.
  ASSERT_EQ(e.derivedAttributes().size(), 1u);
  EXPECT_STREQ(e.derivedAttributes()[0]->name().c_str(), "d");
}

} // namespace

namespace {

// Cut anywhere, a schema text is either refused with ExpressError or read.
TEST(SdaiSchemaDictionary, CutSchemaTextIsRefusedCleanly)
{
  const std::string text = SdaiTest::kSchemaText;
  std::size_t refused = 0;
  // Runs from the empty text to one character short of the full one. An exception other than
  // ExpressError escapes the loop and fails the test.
  for (std::size_t length = 0; length < text.size(); ++length) {
    try {
      SchemaRT::loadSchema(text.substr(0, length).c_str());
    } catch (const HxDAI::ExpressError&) {
      ++refused;
    }
  }
  // Only cuts after END_SCHEMA's last letter may still read.
  EXPECT_GE(refused, text.rfind("END_SCHEMA") + 10);
}

} // namespace
