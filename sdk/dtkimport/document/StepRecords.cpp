/*
 * Indexes the records of a STEP text in one pass, then answers lookups by scanning the text of the
 * one record asked for. The constructor fills a map from number to span and a list of starts in
 * text order. The scans step over strings and comments with skipQuoted, so that a semicolon, comma
 * or parenthesis inside one does not count. The text and the parameters handed out are views, so
 * the caller's buffer must outlive both the object and its results.
 */
#include "document/StepRecords.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>

namespace dtkimport {
namespace {

bool isDigit(char c)
{
  return c >= '0' && c <= '9';
}

// The offset past a string or comment that starts at i; i itself for anything else.
std::size_t skipQuoted(std::string_view text, std::size_t i)
{
  if (text[i] == '\'') {
    for (++i; i < text.size(); ++i)
      if (text[i] == '\'') {
        // A doubled quote is a quote within the string, so both characters are passed: 'a''b' ends
        // at its sixth character, not its third.
        if (i + 1 < text.size() && text[i + 1] == '\'')
          ++i;
        else
          return i + 1;
      }
    // An unclosed string, like an unclosed comment below, takes the rest of the text, which ends
    // the caller's scan.
    return text.size();
  }
  if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '*') {
    const std::size_t end = text.find("*/", i + 2);
    return end == std::string_view::npos ? text.size() : end + 2;
  }
  return i;
}

// The text without the white space and comments around it (a writer may note what each
// point of a list is).
std::string_view trimmed(std::string_view s)
{
  // Taking off a comment can bare more white space or another comment, so this repeats until
  // neither end changes.
  for (;;) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
      s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
      s.remove_suffix(1);
    if (s.size() >= 4 && s.substr(0, 2) == "/*") {
      s.remove_prefix(std::min(skipQuoted(s, 0), s.size()));
    } else if (s.size() >= 4 && s.substr(s.size() - 2) == "*/") {
      const std::size_t open = s.rfind("/*", s.size() - 3);
      if (open == std::string_view::npos)
        return s;
      s.remove_suffix(s.size() - open);
    } else {
      return s;
    }
  }
}

// The top-level parameters between the parentheses that open at open.
std::vector<std::string_view> split(std::string_view text, std::size_t open)
{
  std::vector<std::string_view> parameters;
  // The scan starts on the opening parenthesis itself, which makes the depth 1; commas of nested
  // lists are met at 2 or more and do not split. "('a,b',(1,2),$)" gives three parameters.
  int depth = 0;
  std::size_t start = open + 1;
  for (std::size_t i = open; i < text.size();) {
    const std::size_t past = skipQuoted(text, i);
    if (past != i) {
      i = past;
      continue;
    }
    const char c = text[i];
    if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      // "()" has no parameters, but after a comma an empty last one counts, so "(1,)" gives two
      // and positions stay true.
      if (const std::string_view last = trimmed(text.substr(start, i - start)); !last.empty() || !parameters.empty())
        parameters.push_back(last);
      return parameters;
    } else if (c == ',' && depth == 1) {
      parameters.push_back(trimmed(text.substr(start, i - start)));
      start = i + 1;
    }
    ++i;
  }
  // The list was not closed: nothing is returned rather than the part read so far.
  return {};
}

bool isNameChar(char c)
{
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

} // namespace

StepRecords::StepRecords(std::string_view text) : m_text(text)
{
  // Each record is "#n = ... ;" outside strings and comments.
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t past = skipQuoted(text, i);
    if (past != i) {
      i = past;
      continue;
    }
    // A '#' right after a name character does not start a record.
    if (text[i] != '#' || (i > 0 && isNameChar(text[i - 1]))) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data() + j, text.data() + text.size(), number);
    j = std::size_t(end - text.data());
    while (j < text.size() && std::isspace(static_cast<unsigned char>(text[j])))
      ++j;
    // Without digits, with a number past 64 bits or with no '=' next, this is no record, and the
    // scan resumes after what was read.
    if (error != std::errc() || j >= text.size() || text[j] != '=') {
      i = std::max(j, i + 1);
      continue;
    }
    const std::size_t begin = j + 1;
    // Without a closing ';' the record runs to the end of the text.
    for (j = begin; j < text.size() && text[j] != ';';) {
      const std::size_t skipped = skipQuoted(text, j);
      j = skipped == j ? j + 1 : skipped;
    }
    // emplace keeps the first record of a number used twice, while m_starts lists both, so
    // numbers() returns that number twice.
    m_records.emplace(number, Span{begin, j});
    // The scan only moves forward, so the starts are sorted as they are added; the binary search
    // in numberAt depends on it.
    m_starts.emplace_back(i, number);
    i = j + 1;
  }
}

std::uint64_t StepRecords::numberAt(std::size_t offset) const
{
  // Pairing the offset with the largest number puts a record that starts exactly there before the
  // result, so the one ahead of it is the last to start at or before the offset.
  const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), std::make_pair(offset, UINT64_MAX));
  if (after == m_starts.begin())
    return 0;
  const auto& [start, number] = *std::prev(after);
  const auto found = m_records.find(number);
  // The offset may still lie between two records. In "#1=A(1); #2=B(2);" offset 7, the first ';',
  // gives 1, the space at 8 gives 0, and 9 gives 2.
  return found != m_records.end() && offset <= found->second.end && start <= offset ? number : 0;
}

std::vector<std::string_view> StepRecords::parameters(std::uint64_t number, std::string_view entity) const
{
  const auto found = m_records.find(number);
  if (found == m_records.end())
    return {};
  const std::string_view record = m_text.substr(found->second.begin, found->second.end - found->second.begin);
  // The entity's name, whole, outside strings, followed by its parameters.
  for (std::size_t i = 0; i < record.size();) {
    const std::size_t past = skipQuoted(record, i);
    if (past != i) {
      i = past;
      continue;
    }
    // Both neighbours are checked so that CURVE is not found inside BOUNDED_CURVE.
    if (record.compare(i, entity.size(), entity) == 0 && (i == 0 || !isNameChar(record[i - 1])) &&
        (i + entity.size() >= record.size() || !isNameChar(record[i + entity.size()]))) {
      std::size_t open = i + entity.size();
      while (open < record.size() && std::isspace(static_cast<unsigned char>(record[open])))
        ++open;
      if (open < record.size() && record[open] == '(')
        return split(record, open);
    }
    ++i;
  }
  return {};
}

std::string_view StepRecords::keyword(std::uint64_t number) const
{
  const auto found = m_records.find(number);
  if (found == m_records.end())
    return {};
  std::size_t i = found->second.begin;
  while (i < found->second.end && std::isspace(static_cast<unsigned char>(m_text[i])))
    ++i;
  std::size_t j = i;
  // A complex record opens with a parenthesis, which is no name character, so the name comes out
  // empty.
  while (j < found->second.end && isNameChar(m_text[j]))
    ++j;
  return m_text.substr(i, j - i);
}

std::vector<std::uint64_t> StepRecords::numbers() const
{
  std::vector<std::uint64_t> all;
  all.reserve(m_starts.size());
  for (const auto& start : m_starts)
    all.push_back(start.second);
  return all;
}

std::uint64_t StepRecords::reference(std::string_view parameter)
{
  if (parameter.size() < 2 || parameter[0] != '#' || !isDigit(parameter[1]))
    return 0;
  std::uint64_t number = 0;
  const auto [end, error] = std::from_chars(parameter.data() + 1, parameter.data() + parameter.size(), number);
  // The digits must fill the parameter: "#12" gives 12, but "#12 x" and a number too large for 64
  // bits give 0.
  return error == std::errc() && end == parameter.data() + parameter.size() ? number : 0;
}

std::vector<double> StepRecords::numbers(std::string_view parameter)
{
  if (parameter.size() < 2 || parameter.front() != '(' || parameter.back() != ')')
    return {};
  std::vector<double> values;
  const std::vector<std::string_view> items = split(parameter, 0);
  for (const std::string_view item : items) {
    // strtod needs a terminated string, which a view into the text is not.
    const std::string copy(item);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // One item that is not wholly a number empties the result, so "(1.,$,3.)" cannot pass for a
    // list of two coordinates.
    if (copy.empty() || end != copy.c_str() + copy.size())
      return {};
    values.push_back(value);
  }
  return values;
}

std::vector<std::string_view> StepRecords::items(std::string_view parameter)
{
  if (parameter.size() < 2 || parameter.front() != '(' || parameter.back() != ')')
    return {};
  // An empty list "()" gives the same empty result as a parameter that is no list.
  return split(parameter, 0);
}

std::string_view StepRecords::text(std::string_view parameter)
{
  // The size check keeps a lone quote from counting as both the opening and the closing one.
  if (parameter.size() < 2 || parameter.front() != '\'' || parameter.back() != '\'')
    return {};
  return parameter.substr(1, parameter.size() - 2);
}

} // namespace dtkimport
