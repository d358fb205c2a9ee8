/*
 * Places the read position within one record's tokens, and counts an aggregate's items where these
 * hold parentheses of their own.
 */
#include "sdai/HxSpfReadHelper.h"

namespace HxDAI {

void HxSpfReadHelper::reset(const HxSpfTokenList* tokens) noexcept
{
  m_tokens = tokens;
  m_first = tokens ? tokens->begin() : nullptr;
  m_next = m_first;
  m_last = tokens ? m_first + tokens->size() : nullptr;
}

void HxSpfReadHelper::setPosition(std::size_t pos) noexcept
{
  if (m_tokens && pos <= static_cast<std::size_t>(m_last - m_first))
    m_next = m_first + pos;
}

std::size_t HxSpfReadHelper::nestedItemsAhead() const noexcept
{
  std::size_t commas = 0;
  int depth = 0;
  const HxSpfToken* at = m_next;
  for (; at != m_last; ++at) {
    const HxSpfToken::Kind kind = at->kind;
    if (kind == HxSpfToken::kOpen) {
      ++depth;
    } else if (kind == HxSpfToken::kClose) {
      // At depth 0 this closes the aggregate itself: in "(1,2),(3))" only the comma between the
      // inner lists counts, which gives 2 items.
      if (depth-- == 0)
        break;
    } else if (kind == HxSpfToken::kComma && depth == 0) {
      ++commas;
    }
  }
  return at != m_next ? commas + 1 : 0;
}

} // namespace HxDAI
