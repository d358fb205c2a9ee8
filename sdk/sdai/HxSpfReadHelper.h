#pragma once
#include <cstddef>
#include <vector>

#include "sdai/HxSpfToken.h"

namespace HxDAI {

// The read position inside the parameters of one record. The filer's readers
// take tokens from it; it never moves past the record's end.
class HxSpfReadHelper
{
public:
  // Positions the helper at the first parameter of a record.
  void reset(const std::vector<HxSpfToken>* tokens) noexcept;

  // Inline: the filer's readers call these for every token of a file.
  const HxSpfToken& peek() const noexcept { return m_tokens && m_pos < m_tokens->size() ? (*m_tokens)[m_pos] : m_end; }
  const HxSpfToken& take() noexcept
  {
    if (!m_tokens || m_pos >= m_tokens->size())
      return m_end;
    return (*m_tokens)[m_pos++];
  }
  bool atEnd() const noexcept { return !m_tokens || m_pos >= m_tokens->size(); }
  std::size_t position() const noexcept { return m_pos; }
  void setPosition(std::size_t pos) noexcept;
  int line() const noexcept;

  // True when the next significant character is c ('$' or ')'), which is
  // then passed; otherwise the position stays where it is. At the end of the
  // record a missing parameter counts as '$'.
  bool skipUntilRet(char c) noexcept
  {
    const HxSpfToken::Kind wanted = c == '$'   ? HxSpfToken::kDollar
                                    : c == ')' ? HxSpfToken::kClose
                                    : c == '(' ? HxSpfToken::kOpen
                                    : c == ',' ? HxSpfToken::kComma
                                    : c == '*' ? HxSpfToken::kStar
                                               : HxSpfToken::kError;
    if (c == '$' && atEnd() && m_tokens)
      return true; // a parameter missing at the end of a record is unset
    if (wanted == HxSpfToken::kError || peek().kind != wanted || atEnd())
      return false;
    take();
    return true;
  }
  // How many items the aggregate holds whose '(' was just passed, counted up
  // to its ')', so that its storage is made once.
  std::size_t itemsAhead() const noexcept;

private:
  const std::vector<HxSpfToken>* m_tokens = nullptr;
  std::size_t m_pos = 0;
  HxSpfToken m_end;
};

} // namespace HxDAI
