#include "sdai/HxSpfReadHelper.h"

namespace HxDAI {

void HxSpfReadHelper::reset(const std::vector<HxSpfToken>* tokens) noexcept
{
  m_tokens = tokens;
  m_pos = 0;
}

void HxSpfReadHelper::setPosition(std::size_t pos) noexcept
{
  m_pos = m_tokens && pos <= m_tokens->size() ? pos : m_pos;
}

int HxSpfReadHelper::line() const noexcept
{
  if (!m_tokens || m_tokens->empty())
    return 0;
  return (*m_tokens)[m_pos < m_tokens->size() ? m_pos : m_tokens->size() - 1].line;
}

std::size_t HxSpfReadHelper::itemsAhead() const noexcept
{
  if (!m_tokens)
    return 0;
  std::size_t commas = 0;
  int depth = 0;
  std::size_t i = m_pos;
  for (; i < m_tokens->size(); ++i) {
    const HxSpfToken::Kind kind = (*m_tokens)[i].kind;
    if (kind == HxSpfToken::kOpen) {
      ++depth;
    } else if (kind == HxSpfToken::kClose) {
      if (depth-- == 0)
        break;
    } else if (kind == HxSpfToken::kComma && depth == 0) {
      ++commas;
    }
  }
  return i > m_pos ? commas + 1 : 0;
}

} // namespace HxDAI
