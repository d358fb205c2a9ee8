#pragma once
// The wildcard language of the font search: * any run, ? one character, # a digit,
// @ a letter, . a character that is neither, `c the character c, [set] one member,
// ~ negates a pattern or alternative, and , separates alternatives.

#include <string>

#include "kit/HxString.h"

namespace FontNameResolverHelpers {

class HxWildcardExprFT
{
public:
  HxWildcardExprFT(const HxString& pattern, bool ignoreCase) : m_pattern(pattern.str()), m_bIgnoreCase(ignoreCase) {}

  // Collapses runs of * into one; an escaped * stays as it is.
  void reducePattern();
  bool match(const HxString& text) const;
  const std::wstring& pattern() const { return m_pattern; }

private:
  std::wstring m_pattern;
  bool m_bIgnoreCase;
};

// Matching of one alternative against one text.
class wc_match_FT
{
public:
  wc_match_FT(const std::wstring& text, bool ignoreCase) : m_text(text), m_bIgnoreCase(ignoreCase) {}
  bool isWcMatching(const std::wstring& pattern) const;

private:
  bool compare(const std::wstring& pattern, std::size_t p, std::size_t t) const;
  bool compare_step(const std::wstring& pattern, std::size_t& p, std::size_t& t) const;
  bool compare_interval(const std::wstring& pattern, std::size_t& p, wchar_t c) const;
  bool same(wchar_t a, wchar_t b) const;
  // The first n characters of a and b are equal (ignoring case when asked).
  bool sameRun(const wchar_t* a, const wchar_t* b, std::size_t n) const;

  std::wstring m_text;
  bool m_bIgnoreCase;
};

// Whether text matches pattern, ignoring case.
bool hxutWcMatchNoCaseFT(const HxString& text, const HxString& pattern);

} // namespace FontNameResolverHelpers
