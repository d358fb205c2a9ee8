#include "HxSrGL2ScShaderLayout.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cctype>
#include <cstdlib>
#include <vector>

namespace {

using QualifierType = HxSrGL2ScShaderLayoutNode::QualifierType;

const QualifierType g_layoutQualifierTypes[] = {
    {"location", true, hxSrGL2_shaderLayout_stub, 0},
    {"binding", true, hxSrGL2_shaderLayout_stub, 0},
    {"std140", false, hxSrGL2_shaderLayout_stub, 0},
    {"offset", true, hxSrGL2_shaderLayout_stub, 0},
    {"index", true, hxSrGL2_shaderLayout_stub, 0},
    {"xfb_buffer", true, hxSrGL2_shaderLayout_stub, 0},
    {"xfb_offset", true, hxSrGL2_shaderLayout_stub, 0},
    {"xfb_stride", true, hxSrGL2_shaderLayout_stub, 0},
    {"vertices", true, hxSrGL2_shaderLayout_stub, 0},
    {"points", false, hxSrGL2_shaderLayout_geometry, GL_POINTS},
    {"lines", false, hxSrGL2_shaderLayout_geometry, GL_LINES},
    {"line_strip", false, hxSrGL2_shaderLayout_geometry, GL_LINE_STRIP},
    {"triangles", false, hxSrGL2_shaderLayout_geometry, GL_TRIANGLES},
    {"triangle_strip", false, hxSrGL2_shaderLayout_geometry, GL_TRIANGLE_STRIP},
    {"lines_adjacency", false, hxSrGL2_shaderLayout_geometry, GL_LINES_ADJACENCY},
    {"triangles_adjacency", false, hxSrGL2_shaderLayout_geometry, GL_TRIANGLES_ADJACENCY},
    {"max_vertices", true, hxSrGL2_shaderLayout_geometry, -1},
    {"origin_upper_left", false, hxSrGL2_shaderLayout_stub, 0},
    {"early_fragment_tests", false, hxSrGL2_shaderLayout_stub, 0},
};
const char* const g_layoutVarTypes[] = {"in", "out"};

enum class TokenKind
{
  End,
  Punctuation,
  Number,
  Identifier
};

struct Token
{
  TokenKind kind;
  std::size_t begin;
  std::size_t end;
};

bool identifierStart(unsigned char c)
{
  return std::isalpha(c) || c == '#' || c == '_' || c == '.';
}
bool identifierPart(unsigned char c)
{
  return identifierStart(c) || std::isdigit(c);
}

// Splits the text into the tokens that matter; runs of blanks, line ends, control characters
// and bytes of 128 and above are skipped.
class Tokenizer
{
public:
  explicit Tokenizer(const std::string& text) : m_text(text) {}

  Token next()
  {
    while (m_pos < m_text.size()) {
      const unsigned char c = m_text[m_pos];
      if (c == 0)
        break;
      if (c < 32 || c >= 127 || c == ' ') {
        ++m_pos;
        continue;
      }
      const std::size_t begin = m_pos;
      if (std::isdigit(c)) {
        while (m_pos < m_text.size() && (std::isdigit((unsigned char)m_text[m_pos]) || m_text[m_pos] == '.'))
          ++m_pos;
        return {TokenKind::Number, begin, m_pos};
      }
      if (identifierStart(c)) {
        while (m_pos < m_text.size() && identifierPart(m_text[m_pos]))
          ++m_pos;
        return {TokenKind::Identifier, begin, m_pos};
      }
      ++m_pos;
      return {TokenKind::Punctuation, begin, m_pos};
    }
    return {TokenKind::End, m_text.size(), m_text.size()};
  }
  std::string text(const Token& t) const { return m_text.substr(t.begin, t.end - t.begin); }
  void seek(std::size_t pos) { m_pos = pos; }

private:
  const std::string& m_text;
  std::size_t m_pos = 0;
};

// "= number (op number)*", evaluated left to right in integer arithmetic.
bool parseValue(Tokenizer& tokens, Token& token, std::string& value)
{
  if (token.kind != TokenKind::Punctuation || tokens.text(token) != "=")
    return false;
  token = tokens.next();
  if (token.kind != TokenKind::Number)
    return false;
  long result = std::strtol(tokens.text(token).c_str(), nullptr, 10);
  token = tokens.next();
  while (token.kind == TokenKind::Punctuation) {
    const std::string op = tokens.text(token);
    if (op != "+" && op != "-" && op != "*" && op != "/")
      break;
    Token operand = tokens.next();
    if (operand.kind != TokenKind::Number)
      return false;
    const long number = std::strtol(tokens.text(operand).c_str(), nullptr, 10);
    if (op == "+")
      result += number;
    else if (op == "-")
      result -= number;
    else if (op == "*")
      result *= number;
    else if (number == 0)
      return false;
    else
      result /= number;
    token = tokens.next();
  }
  value = std::to_string(result);
  return true;
}

// Parses one "layout(...) [in|out] declaration;" starting after the "layout" token.
bool parseList(std::string& source, Tokenizer& tokens, std::size_t layoutBegin,
               std::unique_ptr<HxSrGL2ScShaderLayoutNode>& list, std::size_t& resume)
{
  Token token = tokens.next();
  if (token.kind != TokenKind::Punctuation || tokens.text(token) != "(")
    return false;
  std::vector<std::unique_ptr<HxSrGL2ScShaderLayoutNode>> nodes;
  token = tokens.next();
  for (;;) {
    if (token.kind != TokenKind::Identifier)
      return false;
    auto node = std::make_unique<HxSrGL2ScShaderLayoutNode>();
    node->qualifier = HxSrGL2ScShaderLayout::findQualifier(tokens.text(token));
    if (!node->qualifier)
      return false;
    token = tokens.next();
    if (node->qualifier->takesValue && !parseValue(tokens, token, node->value))
      return false;
    nodes.push_back(std::move(node));
    const std::string separator = tokens.text(token);
    if (token.kind == TokenKind::Punctuation && separator == ")")
      break;
    if (token.kind != TokenKind::Punctuation || separator != ",")
      return false;
    token = tokens.next();
  }
  token = tokens.next();
  const char* storage = nullptr;
  for (const char* var : g_layoutVarTypes)
    if (token.kind == TokenKind::Identifier && tokens.text(token) == var)
      storage = var;
  if (storage)
    token = tokens.next();
  const std::size_t declarationBegin = token.begin;
  while (token.kind != TokenKind::End && !(token.kind == TokenKind::Punctuation && tokens.text(token) == ";"))
    token = tokens.next();
  if (token.kind == TokenKind::End)
    return false;
  const std::string declaration = source.substr(declarationBegin, token.begin - declarationBegin);
  // Comment the qualifier list and storage qualifier out: "/*" before "layout", "*/" where the
  // declaration starts (after the ";" when there is none).
  const std::size_t close = declaration.empty() ? token.end : declarationBegin;
  source.insert(close, "*/");
  source.insert(layoutBegin, "/*");
  resume = close + 4;
  for (auto& node : nodes) {
    node->storage = storage;
    node->declaration = declaration;
  }
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    (*it)->next = std::move(list);
    list = std::move(*it);
  }
  return true;
}

} // namespace

const QualifierType* HxSrGL2ScShaderLayout::findQualifier(const std::string& name)
{
  for (const QualifierType& type : g_layoutQualifierTypes)
    if (name == type.name)
      return &type;
  return nullptr;
}

bool HxSrGL2ScShaderLayout::parseShaderNode(std::string& source, std::unique_ptr<HxSrGL2ScShaderLayoutNode>& layouts)
{
  Tokenizer tokens(source);
  Token token = tokens.next();
  while (token.kind != TokenKind::End && !(token.kind == TokenKind::Identifier && tokens.text(token) == "#version"))
    token = tokens.next();
  if (token.kind == TokenKind::End)
    return true;
  token = tokens.next();
  if (token.kind != TokenKind::Number)
    return true;
  const long version = std::strtol(tokens.text(token).c_str(), nullptr, 10);
  if (version < 1 || version > 139)
    return true;
  std::unique_ptr<HxSrGL2ScShaderLayoutNode>* tail = &layouts;
  while (*tail)
    tail = &(*tail)->next;
  for (token = tokens.next(); token.kind != TokenKind::End; token = tokens.next()) {
    if (token.kind != TokenKind::Identifier || tokens.text(token) != "layout")
      continue;
    std::unique_ptr<HxSrGL2ScShaderLayoutNode> list;
    std::size_t resume = 0;
    if (!parseList(source, tokens, token.begin, list, resume))
      return false;
    *tail = std::move(list);
    while (*tail)
      tail = &(*tail)->next;
    tokens.seek(resume);
  }
  return true;
}
