#pragma once
#include <cstddef>
#include <vector>

#include "sdai/express/ExpressAst.h"
#include "sdai/express/ExpressLexer.h"

namespace HxDAI {

// Reads the first SCHEMA of an EXPRESS text: its TYPE and ENTITY declarations.
// FUNCTION, RULE, PROCEDURE and CONSTANT blocks and every WHERE, UNIQUE and
// DERIVE expression are passed over, not parsed. Throws ExpressError.
class ExpressParser {
public:
  static ExpressSchemaAst parse(const char* text);

private:
  explicit ExpressParser(std::vector<ExpressToken> tokens) : m_tokens(std::move(tokens)) {}

  ExpressSchemaAst parseSchema();
  void parseDeclaration(ExpressSchemaAst& schema);
  ExpressTypeDecl parseTypeDecl();
  ExpressEntity parseEntity();
  void parseEntityHeader(ExpressEntity& entity);
  void parseExplicitAttributes(ExpressEntity& entity);
  void parseDerivedAttributes(ExpressEntity& entity);
  void parseInverseAttributes(ExpressEntity& entity);
  std::vector<std::string> parseAttributeNames(std::string& redeclaredEntity);
  std::unique_ptr<ExpressType> parseType();
  std::unique_ptr<ExpressType> parseAggregate(ExpressType::Aggregate kind);
  void parseBounds(ExpressType& type);
  std::int32_t parseBound();
  std::vector<std::string> parseNameList();
  int parseWidth(bool& fixed);

  void skipBlock(const char* opening, const char* closing);
  void skipStatement();
  void skipUntilWord(const char* const* words, std::size_t count);
  void skipParenthesized();

  const ExpressToken& peek(std::size_t ahead = 0) const;
  const ExpressToken& take();
  const ExpressToken& expectWord(const char* keyword);
  void expectSymbol(const char* symbol);
  std::string expectName();
  [[noreturn]] void fail(const std::string& message) const;

  std::vector<ExpressToken> m_tokens;
  std::size_t m_pos = 0;
};

}  // namespace HxDAI
