/*
 * Parses the token list by recursive descent in one forward pass, with no backtracking. parse()
 * tokenizes the text, and parseSchema() hands each declaration to a method that starts on its
 * keyword and ends just past its closing ';'. The methods share m_pos, which only take() moves;
 * peek() looks ahead without moving it. Names go into the AST as plain text and are resolved later
 * by SchemaBuilder. The first mismatch throws ExpressError, so no partial AST is returned.
 */
#include "sdai/express/ExpressParser.h"

namespace HxDAI {

namespace {

// The order matters, because the entity methods pass a tail of this array:
// parseDerivedAttributes() leaves out the first entry and parseInverseAttributes() the first two.
// The counts 5, 4 and 3 given there must change along with it.
const char* const kEntitySectionEnds[] = {"DERIVE", "INVERSE", "UNIQUE", "WHERE", "END_ENTITY"};
const char* const kEntityEnd[] = {"END_ENTITY"};
const char* const kTypeEnd[] = {"END_TYPE"};

bool isAnyWord(const ExpressToken& token, const char* const* words, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (token.isWord(words[i]))
      return true;
  return false;
}

// "a, b : T" gives each name its own copy of T.
std::unique_ptr<ExpressType> cloneType(const ExpressType& type) {
  // A field added to ExpressType has to be copied here too. The element is cloned recursively
  // because a unique_ptr cannot be shared.
  auto copy = std::make_unique<ExpressType>();
  copy->kind = type.kind;
  copy->simple = type.simple;
  copy->width = type.width;
  copy->fixed = type.fixed;
  copy->name = type.name;
  copy->aggregate = type.aggregate;
  copy->lower = type.lower;
  copy->upper = type.upper;
  copy->unique = type.unique;
  copy->optionalItems = type.optionalItems;
  copy->items = type.items;
  if (type.element)
    copy->element = cloneType(*type.element);
  return copy;
}

}  // namespace

ExpressSchemaAst ExpressParser::parse(const char* text) {
  ExpressParser parser(ExpressLexer::tokenize(text));
  return parser.parseSchema();
}

ExpressSchemaAst ExpressParser::parseSchema() {
  while (!peek().isWord("SCHEMA")) {
    if (peek().kind == ExpressToken::kEnd)
      fail("no SCHEMA declaration");
    take();
  }
  take();
  ExpressSchemaAst schema;
  schema.name = expectName();
  // Passes over whatever stands between the schema's name and its ';'.
  skipStatement();
  while (!peek().isWord("END_SCHEMA")) {
    if (peek().kind == ExpressToken::kEnd)
      fail("END_SCHEMA missing for schema " + schema.name);
    parseDeclaration(schema);
  }
  // END_SCHEMA is left unread; text after it, such as a second schema, was tokenized but is not
  // parsed.
  return schema;
}

void ExpressParser::parseDeclaration(ExpressSchemaAst& schema) {
  const ExpressToken& token = peek();
  if (token.isWord("TYPE")) {
    schema.types.push_back(parseTypeDecl());
  } else if (token.isWord("ENTITY")) {
    schema.entities.push_back(parseEntity());
  } else if (token.isWord("FUNCTION")) {
    skipBlock("FUNCTION", "END_FUNCTION");
  } else if (token.isWord("RULE")) {
    skipBlock("RULE", "END_RULE");
  } else if (token.isWord("PROCEDURE")) {
    skipBlock("PROCEDURE", "END_PROCEDURE");
  } else if (token.isWord("CONSTANT")) {
    skipBlock("CONSTANT", "END_CONSTANT");
  } else if (token.isWord("SUBTYPE_CONSTRAINT")) {
    skipBlock("SUBTYPE_CONSTRAINT", "END_SUBTYPE_CONSTRAINT");
  } else if (token.isWord("USE") || token.isWord("REFERENCE")) {
    // These clauses leave nothing in the AST, so SchemaBuilder::lookup() does not know a name they
    // bring in unless this schema declares it as well.
    skipStatement();
  } else {
    fail("unexpected '" + token.text + "' between declarations");
  }
}

ExpressTypeDecl ExpressParser::parseTypeDecl() {
  ExpressTypeDecl decl;
  decl.line = take().line;
  decl.name = expectName();
  expectSymbol("=");
  decl.type = parseType();
  expectSymbol(";");
  // The rules are dropped; skipUntilWord() stops on END_TYPE without taking it, which leaves it
  // for expectWord().
  if (peek().isWord("WHERE"))
    skipUntilWord(kTypeEnd, 1);
  expectWord("END_TYPE");
  expectSymbol(";");
  return decl;
}

ExpressEntity ExpressParser::parseEntity() {
  ExpressEntity entity;
  entity.line = take().line;
  entity.name = expectName();
  parseEntityHeader(entity);
  parseExplicitAttributes(entity);
  // The sections are looked for in this order, and each may be absent.
  if (peek().isWord("DERIVE"))
    parseDerivedAttributes(entity);
  if (peek().isWord("INVERSE"))
    parseInverseAttributes(entity);
  if (peek().isWord("UNIQUE") || peek().isWord("WHERE"))
    skipUntilWord(kEntityEnd, 1);
  expectWord("END_ENTITY");
  expectSymbol(";");
  return entity;
}

void ExpressParser::parseEntityHeader(ExpressEntity& entity) {
  while (!peek().isSymbol(";")) {
    const ExpressToken& token = take();
    if (token.isWord("ABSTRACT")) {
      entity.isAbstract = true;
    } else if (token.isWord("SUPERTYPE")) {
      // The subtype expression is dropped: SchemaBuilder fills both directions of the inheritance
      // from the SUBTYPE OF lists.
      expectWord("OF");
      skipParenthesized();
    } else if (token.isWord("SUBTYPE")) {
      expectWord("OF");
      entity.supertypes = parseNameList();
    } else {
      // Also ends the loop at the end of the text, where take() keeps returning kEnd.
      fail("unexpected '" + token.text + "' in the header of entity " + entity.name);
    }
  }
  take();
}

void ExpressParser::parseExplicitAttributes(ExpressEntity& entity) {
  while (!isAnyWord(peek(), kEntitySectionEnds, 5)) {
    std::string redeclared;
    const int line = peek().line;
    std::vector<std::string> names = parseAttributeNames(redeclared);
    expectSymbol(":");
    bool optional = false;
    if (peek().isWord("OPTIONAL")) {
      take();
      optional = true;
    }
    std::unique_ptr<ExpressType> type = parseType();
    expectSymbol(";");
    // "a, b : OPTIONAL REAL;" becomes two attributes, both optional, each with its own type object
    // and the line where the entry starts.
    for (const std::string& name : names) {
      ExpressAttribute attribute;
      attribute.name = name;
      attribute.type = cloneType(*type);
      attribute.optional = optional;
      attribute.redeclaredEntity = redeclared;
      attribute.line = line;
      entity.explicitAttributes.push_back(std::move(attribute));
    }
  }
}

void ExpressParser::parseDerivedAttributes(ExpressEntity& entity) {
  take();
  while (!isAnyWord(peek(), kEntitySectionEnds + 1, 4)) {
    ExpressAttribute attribute;
    attribute.line = peek().line;
    std::vector<std::string> names = parseAttributeNames(attribute.redeclaredEntity);
    if (names.size() != 1)
      fail("a DERIVE entry of entity " + entity.name + " names several attributes");
    attribute.name = names.front();
    expectSymbol(":");
    attribute.type = parseType();
    expectSymbol(":=");
    // Name and type are kept; the expression is dropped up to and including its ';'.
    skipStatement();
    entity.derivedAttributes.push_back(std::move(attribute));
  }
}

void ExpressParser::parseInverseAttributes(ExpressEntity& entity) {
  take();
  while (!isAnyWord(peek(), kEntitySectionEnds + 2, 3)) {
    ExpressAttribute attribute;
    attribute.line = peek().line;
    std::vector<std::string> names = parseAttributeNames(attribute.redeclaredEntity);
    if (names.size() != 1)
      fail("an INVERSE entry of entity " + entity.name + " names several attributes");
    attribute.name = names.front();
    expectSymbol(":");
    attribute.type = parseType();
    const ExpressType* target = attribute.type.get();
    // Looks through one aggregate level: for "SET [0:?] OF Part FOR owner" the target is Part.
    // Whether Part is an entity is not known until SchemaBuilder::resolveInverse().
    if (target->kind == ExpressType::kAggregate)
      target = target->element.get();
    if (target->kind != ExpressType::kNamed)
      fail("inverse attribute " + attribute.name + " of entity " + entity.name + " is not of an entity");
    expectWord("FOR");
    attribute.inverseFor = expectName();
    // In "FOR Part.owner" the first name is a qualifier: it is overwritten, and "owner" is kept.
    if (peek().isSymbol(".")) {
      take();
      attribute.inverseFor = expectName();
    }
    expectSymbol(";");
    entity.inverseAttributes.push_back(std::move(attribute));
  }
}

std::vector<std::string> ExpressParser::parseAttributeNames(std::string& redeclaredEntity) {
  std::vector<std::string> names;
  for (;;) {
    // "SELF\Base.size" adds "size" to the names and sets redeclaredEntity to "Base". Without the
    // prefix redeclaredEntity stays as passed in, and SchemaBuilder takes an empty one to mean a
    // new attribute.
    if (peek().isWord("SELF") && peek(1).isSymbol("\\")) {
      take();
      take();
      redeclaredEntity = expectName();
      expectSymbol(".");
    }
    names.push_back(expectName());
    if (!peek().isSymbol(","))
      return names;
    take();
  }
}

std::unique_ptr<ExpressType> ExpressParser::parseType() {
  auto type = std::make_unique<ExpressType>();
  const ExpressToken& token = take();
  if (token.kind != ExpressToken::kWord)
    fail("a type expected, found '" + token.text + "'");
  // Refers into m_tokens, which does not change after construction, so it stays valid while the
  // branches below take more tokens.
  const std::string& word = token.upper;
  if (word == "INTEGER") {
    type->simple = ExpressType::kInteger;
  } else if (word == "REAL") {
    type->simple = ExpressType::kReal;
    // The precision of a REAL is passed over and not kept in the AST.
    if (peek().isSymbol("("))
      skipParenthesized();
  } else if (word == "NUMBER") {
    type->simple = ExpressType::kNumber;
  } else if (word == "BOOLEAN") {
    type->simple = ExpressType::kBoolean;
  } else if (word == "LOGICAL") {
    type->simple = ExpressType::kLogical;
  } else if (word == "STRING" || word == "BINARY") {
    type->simple = word == "STRING" ? ExpressType::kString : ExpressType::kBinary;
    type->width = parseWidth(type->fixed);
  } else if (word == "SET" || word == "BAG" || word == "LIST" || word == "ARRAY") {
    const ExpressType::Aggregate kind = word == "SET"   ? ExpressType::kSet
                                        : word == "BAG" ? ExpressType::kBag
                                        : word == "LIST" ? ExpressType::kList
                                                         : ExpressType::kArray;
    return parseAggregate(kind);
  } else if (word == "ENUMERATION") {
    type->kind = ExpressType::kEnumeration;
    expectWord("OF");
    type->items = parseNameList();
  } else if (word == "SELECT") {
    type->kind = ExpressType::kSelect;
    type->items = parseNameList();
  } else {
    // Any other word counts as the name of a declared type, kept as written; an unknown one is
    // reported by SchemaBuilder::lookup().
    type->kind = ExpressType::kNamed;
    type->name = token.text;
  }
  return type;
}

std::unique_ptr<ExpressType> ExpressParser::parseAggregate(ExpressType::Aggregate kind) {
  auto type = std::make_unique<ExpressType>();
  type->kind = ExpressType::kAggregate;
  type->aggregate = kind;
  // Without bounds the defaults 0 and -1 stand, that is, any number of items. "LIST [1:3] OF LIST
  // OF REAL" gives 1 and 3 outside, 0 and -1 inside.
  if (peek().isSymbol("["))
    parseBounds(*type);
  else if (kind == ExpressType::kArray)
    fail("ARRAY without bounds");
  expectWord("OF");
  // OPTIONAL comes before UNIQUE. Where a modifier is not allowed for the aggregate, as in "SET OF
  // UNIQUE REAL", parseType() takes the word for a type name and the caller then fails on REAL.
  if (kind == ExpressType::kArray && peek().isWord("OPTIONAL")) {
    take();
    type->optionalItems = true;
  }
  if ((kind == ExpressType::kArray || kind == ExpressType::kList) && peek().isWord("UNIQUE")) {
    take();
    type->unique = true;
  }
  type->element = parseType();
  return type;
}

void ExpressParser::parseBounds(ExpressType& type) {
  expectSymbol("[");
  type.lower = parseBound();
  expectSymbol(":");
  type.upper = parseBound();
  expectSymbol("]");
}

// Reads one side of "[lower:upper]" and leaves the ':' or ']' after it unread. Both '?' and an
// expression give -1, so the AST does not tell them apart.
std::int32_t ExpressParser::parseBound() {
  if (peek().isSymbol("?")) {
    take();
    return -1;
  }
  // The look at the next token tells a plain number from the start of an expression: in "[0:2*n]"
  // the 2 is followed by '*', so the whole of "2*n" is passed over.
  if (peek().kind == ExpressToken::kInteger && (peek(1).isSymbol(":") || peek(1).isSymbol("]")))
    return static_cast<std::int32_t>(take().integer);
  // A bound given by an expression: its value is not known here.
  int depth = 0;
  // A ':' or ']' inside brackets belongs to the expression: in "SIZEOF(x[1])]" the depth goes 1,
  // 2, 1, 0 and only the last ']' ends the bound.
  while (depth > 0 || !(peek().isSymbol(":") || peek().isSymbol("]"))) {
    const ExpressToken& token = take();
    if (token.kind == ExpressToken::kEnd)
      fail("unterminated bound");
    if (token.isSymbol("(") || token.isSymbol("["))
      ++depth;
    else if (token.isSymbol(")") || token.isSymbol("]"))
      --depth;
  }
  return -1;
}

// Reads "(a, b, c)" and keeps the order. An empty list or a trailing comma fails in expectName().
std::vector<std::string> ExpressParser::parseNameList() {
  expectSymbol("(");
  std::vector<std::string> names;
  for (;;) {
    names.push_back(expectName());
    if (peek().isSymbol(")")) {
      take();
      return names;
    }
    expectSymbol(",");
  }
}

// "STRING(22) FIXED" returns 22 and sets fixed; a bare "STRING" returns 0 and leaves fixed alone.
// FIXED is looked for only after a width.
int ExpressParser::parseWidth(bool& fixed) {
  int width = 0;
  if (peek().isSymbol("(")) {
    take();
    if (peek().kind != ExpressToken::kInteger)
      fail("a width expected");
    width = static_cast<int>(take().integer);
    expectSymbol(")");
    if (peek().isWord("FIXED")) {
      take();
      fixed = true;
    }
  }
  return width;
}

// Counts nested blocks of the same kind, so a FUNCTION declared within a FUNCTION does not end the
// outer one early: depth goes 1, 2, 1, 0. A missing end is reported at the line of the opening
// word, since the search runs to the end of the text.
void ExpressParser::skipBlock(const char* opening, const char* closing) {
  const int line = take().line;
  int depth = 1;
  while (depth > 0) {
    const ExpressToken& token = take();
    if (token.kind == ExpressToken::kEnd)
      throw ExpressError(line, std::string(opening) + " without " + closing);
    if (token.isWord(opening))
      ++depth;
    else if (token.isWord(closing))
      --depth;
  }
  expectSymbol(";");
}

// Can start anywhere in a statement outside brackets, and takes the closing ';' as well. A ';'
// within brackets does not end it.
void ExpressParser::skipStatement() {
  int depth = 0;
  for (;;) {
    const ExpressToken& token = take();
    if (token.kind == ExpressToken::kEnd)
      fail("';' missing");
    if (token.isSymbol("(") || token.isSymbol("["))
      ++depth;
    else if (token.isSymbol(")") || token.isSymbol("]"))
      --depth;
    else if (depth <= 0 && token.isSymbol(";"))
      return;
  }
}

// Stops in front of the word found, for the caller to take. On failure the error names words[0]
// and the line where the skipping began.
void ExpressParser::skipUntilWord(const char* const* words, std::size_t count) {
  const int line = peek().line;
  while (!isAnyWord(peek(), words, count)) {
    if (peek().kind == ExpressToken::kEnd)
      throw ExpressError(line, std::string(words[0]) + " missing");
    take();
  }
}

void ExpressParser::skipParenthesized() {
  expectSymbol("(");
  int depth = 1;
  while (depth > 0) {
    const ExpressToken& token = take();
    if (token.kind == ExpressToken::kEnd)
      fail("unbalanced parentheses");
    if (token.isSymbol("("))
      ++depth;
    else if (token.isSymbol(")"))
      --depth;
  }
}

// A look past the end gives the last token, which is kEnd, so callers need no range check. This
// relies on the lexer never returning an empty list.
const ExpressToken& ExpressParser::peek(std::size_t ahead) const {
  const std::size_t index = m_pos + ahead;
  return index < m_tokens.size() ? m_tokens[index] : m_tokens.back();
}

// The last token is never passed: at the end every call returns kEnd again. A loop that takes
// tokens must therefore test for kEnd or fail on it, or it would not end.
const ExpressToken& ExpressParser::take() {
  const ExpressToken& token = peek();
  if (m_pos < m_tokens.size() - 1)
    ++m_pos;
  return token;
}

const ExpressToken& ExpressParser::expectWord(const char* keyword) {
  if (!peek().isWord(keyword))
    fail(std::string(keyword) + " expected, found '" + peek().text + "'");
  return take();
}

void ExpressParser::expectSymbol(const char* symbol) {
  if (!peek().isSymbol(symbol))
    fail(std::string("'") + symbol + "' expected, found '" + peek().text + "'");
  take();
}

// Keywords are not refused as names. The spelling is kept; case is folded when SchemaBuilder
// registers or looks up the name.
std::string ExpressParser::expectName() {
  if (peek().kind != ExpressToken::kWord)
    fail("a name expected, found '" + peek().text + "'");
  return take().text;
}

// The line reported is that of the next unread token.
void ExpressParser::fail(const std::string& message) const {
  throw ExpressError(peek().line, message);
}

}  // namespace HxDAI
