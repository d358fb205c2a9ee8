// Wildcard matching of file names.
#include "fonts/HxWildcardMatch.h"

#include <cwchar>
#include <cwctype>
#include <vector>

namespace FontNameResolverHelpers {

namespace {

constexpr wchar_t kEscape = L'`';
// Each of these ends a literal run. The comma is absent because alternatives() splits at it
// beforehand, and ] because it matters only inside a set.
const std::wstring kSpecials = L"*?.#@`[~";

std::size_t firstWcPattern(const std::wstring& pattern, std::size_t from)
{
  return pattern.find_first_of(kSpecials, from);
}

wchar_t lower(wchar_t c)
{
  return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

// Equality of the first n characters of two strings, exact and ignoring case.
bool strCmp(const wchar_t* a, const wchar_t* b, std::size_t n)
{
  return std::wmemcmp(a, b, n) == 0;
}

bool strICmp(const wchar_t* a, const wchar_t* b, std::size_t n)
{
  for (std::size_t i = 0; i < n; ++i)
    if (lower(a[i]) != lower(b[i]))
      return false;
  return true;
}

// Alternatives split at commas that are not escaped.
std::vector<std::wstring> alternatives(const std::wstring& pattern)
{
  // "a,b`,c" gives "a" and "b`,c": the escape stays in its part for compare_step to resolve. An
  // empty pattern still gives one empty part, which matches only an empty text.
  std::vector<std::wstring> parts(1);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == L',' && (i == 0 || pattern[i - 1] != kEscape))
      parts.emplace_back();
    else
      parts.back() += pattern[i];
  }
  return parts;
}

} // namespace

// A * with more wildcards behind it makes compare recurse from each later text position, so runs
// of stars would multiply that work.
void HxWildcardExprFT::reducePattern()
{
  std::wstring reduced;
  for (std::size_t i = 0; i < m_pattern.size(); ++i) {
    const wchar_t c = m_pattern[i];
    if (c == kEscape && i + 1 < m_pattern.size()) {
      reduced += c;
      reduced += m_pattern[++i];
      continue;
    }
    // In "`**" the second star follows an escaped one and is kept, since it is the real wildcard.
    if (c == L'*' && !reduced.empty() && reduced.back() == L'*' &&
        !(reduced.size() >= 2 && reduced[reduced.size() - 2] == kEscape))
      continue;
    reduced += c;
  }
  m_pattern = reduced;
}

bool HxWildcardExprFT::match(const HxString& text) const
{
  const wc_match_FT matcher(text.str(), m_bIgnoreCase);
  bool result = false;
  // Negation belongs to one alternative: for the text "ab", "~a*,ab" fails on its first part and
  // matches on its second.
  for (const std::wstring& alternative : alternatives(m_pattern)) {
    result = matcher.isWcMatching(alternative);
    if (result)
      return true;
  }
  return result;
}

bool wc_match_FT::same(wchar_t a, wchar_t b) const
{
  return m_bIgnoreCase ? lower(a) == lower(b) : a == b;
}

bool wc_match_FT::sameRun(const wchar_t* a, const wchar_t* b, std::size_t n) const
{
  return m_bIgnoreCase ? strICmp(a, b, n) : strCmp(a, b, n);
}

bool wc_match_FT::isWcMatching(const std::wstring& pattern) const
{
  if (!pattern.empty() && pattern[0] == L'~')
    return !compare(pattern.substr(1), 0, 0);
  return compare(pattern, 0, 0);
}

// Matches the pattern from p and the text from t, both to their ends. The literal run before the
// first wildcard is compared in one go, the rest element by element.
bool wc_match_FT::compare(const std::wstring& pattern, std::size_t p, std::size_t t) const
{
  const std::size_t special = firstWcPattern(pattern, p);
  const std::size_t literal = (special == std::wstring::npos ? pattern.size() : special) - p;
  // With no wildcard left the run must cover the remaining text exactly: "ab" against "abc" stops
  // here.
  if (special == std::wstring::npos && literal != m_text.size() - std::min(t, m_text.size()))
    return false;
  if (t + literal > m_text.size())
    return false;
  if (!sameRun(pattern.data() + p, m_text.data() + t, literal))
    return false;
  p += literal;
  t += literal;
  while (p < pattern.size() && t < m_text.size())
    if (!compare_step(pattern, p, t))
      return false;
  // Left-over stars match an empty run, so "abc*" accepts "abc".
  while (p < pattern.size() && pattern[p] == L'*')
    ++p;
  return p == pattern.size() && t == m_text.size();
}

// Needs p and t inside their strings, and moves both past what it consumed. True means that
// compare may go on, not that the whole pattern matched.
bool wc_match_FT::compare_step(const std::wstring& pattern, std::size_t& p, std::size_t& t) const
{
  const wchar_t element = pattern[p];
  const wchar_t c = m_text[t];
  switch (element) {
  case L'*': {
    const std::size_t rest = p + 1;
    if (rest == pattern.size()) {
      p = rest, t = m_text.size();
      return true;
    }
    if (firstWcPattern(pattern, rest) != std::wstring::npos) {
      for (std::size_t from = t; from <= m_text.size(); ++from)
        if (compare(pattern, rest, from)) {
          p = pattern.size(), t = m_text.size();
          return true;
        }
      // No start fitted. With p left before the unmatched rest and the text used up, compare's
      // final test fails despite the true returned here.
      p = rest, t = m_text.size();
      return true;
    }
    // A purely literal rest can only sit at the text's end. For "ab*yz" on "abcyz", length is 2,
    // remaining is 3 and the last two characters are compared. The length test keeps the tail off
    // text already consumed: "ab*bc" does not match "abc".
    const std::size_t length = pattern.size() - rest;
    const std::size_t remaining = m_text.size() - t;
    const bool ends =
        length <= remaining && sameRun(pattern.data() + rest, m_text.data() + m_text.size() - length, length);
    p = pattern.size(), t = m_text.size();
    return ends;
  }
  case L'?': break;
  case L'#':
    if (!std::iswdigit(static_cast<wint_t>(c)))
      return false;
    break;
  case L'@':
    if (!std::iswalpha(static_cast<wint_t>(c)))
      return false;
    break;
  case L'.':
    if (std::iswalnum(static_cast<wint_t>(c)))
      return false;
    break;
  case L'[':
    ++p;
    ++t;
    return compare_interval(pattern, p, c);
  case kEscape:
    if (++p == pattern.size() || !same(pattern[p], c))
      return false;
    break;
  // Literals behind the first wildcard arrive here one by one, as does a ~ that is not in first
  // place.
  default:
    if (!same(element, c))
      return false;
  }
  ++p;
  ++t;
  return true;
}

// Enters with p just past the [ and leaves it past the closing ], or at the pattern's end where
// there is none.
bool wc_match_FT::compare_interval(const std::wstring& pattern, std::size_t& p, wchar_t c) const
{
  bool negated = false;
  while (p < pattern.size() && pattern[p] == L'~')
    negated = true, ++p;
  const wchar_t key = m_bIgnoreCase ? lower(c) : c;
  bool member = false;
  bool first = true;
  // A ] in first place is a member, so "[]a]" holds ] and a.
  while (p < pattern.size() && (first || pattern[p] != L']')) {
    wchar_t lo = pattern[p++];
    wchar_t hi = lo;
    // "a-c" sets lo to a and hi to c. A - right before the closing ] is an ordinary member.
    if (p + 1 < pattern.size() && pattern[p] == L'-' && pattern[p + 1] != L']' && lo != L'~') {
      hi = pattern[p + 1];
      p += 2;
    }
    if (m_bIgnoreCase)
      lo = lower(lo), hi = lower(hi);
    if (key >= lo && key <= hi)
      member = true;
    first = false;
  }
  if (p < pattern.size())
    ++p; // the closing ]
  return member != negated;
}

bool hxutWcMatchNoCaseFT(const HxString& text, const HxString& pattern)
{
  HxWildcardExprFT expr(pattern, true);
  expr.reducePattern();
  return expr.match(text);
}

} // namespace FontNameResolverHelpers
