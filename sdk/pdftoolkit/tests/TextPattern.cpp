/*
 * Wraps one compiled POSIX expression and searches text by length instead of up to a NUL. Listing
 * and replacing both step through the text with the same private search, each starting where the
 * previous match ended, and an empty result ends the loop.
 */
#include "TextPattern.h"

#include <stdexcept>

namespace PdfTest {

TextPattern::TextPattern(const std::string& expression)
{
  // When this throws, the destructor does not run, so regfree is never called on an expression
  // that failed to compile.
  if (const int error = regcomp(&m_compiled, expression.c_str(), REG_EXTENDED)) {
    char message[256];
    regerror(error, &m_compiled, message, sizeof message);
    throw std::invalid_argument("bad pattern " + expression + ": " + message);
  }
}

TextPattern::~TextPattern()
{
  regfree(&m_compiled);
}

std::vector<regmatch_t> TextPattern::matchFrom(const std::string& text, std::size_t from) const
{
  std::vector<regmatch_t> groups(m_compiled.re_nsub + 1);
  // The range is given, not ended by a NUL; offsets count from the text's start.
  groups[0].rm_so = regoff_t(from);
  groups[0].rm_eo = regoff_t(text.size());
  if (regexec(&m_compiled, text.c_str(), groups.size(), groups.data(), REG_STARTEND) != 0)
    groups.clear();
  return groups;
}

bool TextPattern::foundIn(const std::string& text) const
{
  return !matchFrom(text, 0).empty();
}

std::vector<std::vector<std::string>> TextPattern::matchesIn(const std::string& text) const
{
  std::vector<std::vector<std::string>> matches;
  for (std::size_t from = 0; from <= text.size();) {
    const std::vector<regmatch_t> groups = matchFrom(text, from);
    if (groups.empty())
      break;
    std::vector<std::string>& match = matches.emplace_back();
    // A group that took no part in the match has a start of -1. It is kept as an empty text so
    // that later groups keep their index.
    for (const regmatch_t& g : groups)
      match.push_back(g.rm_so < 0 ? std::string() : text.substr(std::size_t(g.rm_so), std::size_t(g.rm_eo - g.rm_so)));
    // An empty match moves on by one byte, or the search would find it again.
    from = std::size_t(groups[0].rm_eo) + (groups[0].rm_eo == groups[0].rm_so ? 1 : 0);
  }
  return matches;
}

std::string TextPattern::replacedIn(const std::string& text, const std::string& with) const
{
  std::string replaced;
  std::size_t kept = 0;
  for (std::size_t from = 0; from <= text.size();) {
    const std::vector<regmatch_t> groups = matchFrom(text, from);
    if (groups.empty())
      break;
    const auto start = std::size_t(groups[0].rm_so), end = std::size_t(groups[0].rm_eo);
    // Copies the stretch since the last match, then the replacement as it stands, with no group
    // references.
    replaced.append(text, kept, start - kept).append(with);
    kept = end;
    from = end + (end == start ? 1 : 0);
  }
  return replaced.append(text, kept, std::string::npos);
}

} // namespace PdfTest
