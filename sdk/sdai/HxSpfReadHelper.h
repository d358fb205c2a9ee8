#pragma once
#include <cstddef>
#include <vector>

#include "sdai/HxSpfToken.h"
#include "sdai/HxSpfTokenList.h"

namespace HxDAI {

// The read position inside the parameters of one record. The filer's readers
// take tokens from it; it never moves past the record's end.
class HxSpfReadHelper
{
public:
  // Positions the helper at the first parameter of a record.
  void reset(const HxSpfTokenList* tokens) noexcept;

  // Inline: the filer's readers call these for every token of a file. The
  // position is kept as a pointer into the record's tokens, so that each
  // call is one comparison, not a walk through the vector.
  const HxSpfToken& peek() const noexcept { return m_next != m_last ? *m_next : m_end; }
  const HxSpfToken& take() noexcept { return m_next != m_last ? *m_next++ : m_end; }
  bool atEnd() const noexcept { return m_next == m_last; }
  std::size_t position() const noexcept { return static_cast<std::size_t>(m_next - m_first); }
  void setPosition(std::size_t pos) noexcept;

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
    if (atEnd())
      return c == '$' && m_tokens; // a parameter missing at the end of a record is unset
    if (wanted == HxSpfToken::kError || m_next->kind != wanted)
      return false;
    ++m_next;
    return true;
  }
  // How many items the aggregate holds whose '(' was just passed, counted up
  // to its ')', so that its storage is made once. Inline for the items of one
  // token each (numbers, names), which most aggregates hold.
  std::size_t itemsAhead() const noexcept
  {
    std::size_t commas = 0;
    for (const HxSpfToken* at = m_next; at != m_last; ++at) {
      if (at->kind == HxSpfToken::kClose)
        return at != m_next ? commas + 1 : 0;
      if (at->kind == HxSpfToken::kOpen)
        return nestedItemsAhead();
      commas += at->kind == HxSpfToken::kComma;
    }
    return m_next != m_last ? commas + 1 : 0;
  }

  // The token of the next aggregate item, after its ',' when comma is set;
  // null at the end of the record or where the ',' is not there.
  const HxSpfToken* peekItem(bool comma) const noexcept
  {
    if (m_next == m_last || (comma && (m_next->kind != HxSpfToken::kComma || m_next + 1 == m_last)))
      return nullptr;
    return m_next + (comma ? 1 : 0);
  }
  // Passes the item that peekItem gave, and its ','.
  void passItem(bool comma) noexcept { m_next += comma ? 2 : 1; }

private:
  // itemsAhead for items that hold parentheses of their own.
  std::size_t nestedItemsAhead() const noexcept;

  const HxSpfTokenList* m_tokens = nullptr;
  const HxSpfToken* m_first = nullptr;
  const HxSpfToken* m_next = nullptr;
  const HxSpfToken* m_last = nullptr;
  HxSpfToken m_end;
};

} // namespace HxDAI
