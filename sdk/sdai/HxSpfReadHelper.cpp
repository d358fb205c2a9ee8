#include "sdai/HxSpfReadHelper.h"

namespace HxDAI {

void HxSpfReadHelper::reset(const std::vector<HxSpfToken>* tokens) noexcept {
  m_tokens = tokens;
  m_pos = 0;
}

const HxSpfToken& HxSpfReadHelper::peek() const noexcept {
  return m_tokens && m_pos < m_tokens->size() ? (*m_tokens)[m_pos] : m_end;
}

const HxSpfToken& HxSpfReadHelper::take() noexcept {
  const HxSpfToken& token = peek();
  if (m_tokens && m_pos < m_tokens->size())
    ++m_pos;
  return token;
}

bool HxSpfReadHelper::atEnd() const noexcept { return !m_tokens || m_pos >= m_tokens->size(); }

void HxSpfReadHelper::setPosition(std::size_t pos) noexcept {
  m_pos = m_tokens && pos <= m_tokens->size() ? pos : m_pos;
}

int HxSpfReadHelper::line() const noexcept {
  if (!m_tokens || m_tokens->empty())
    return 0;
  return (*m_tokens)[m_pos < m_tokens->size() ? m_pos : m_tokens->size() - 1].line;
}

bool HxSpfReadHelper::skipUntilRet(char c) noexcept {
  const HxSpfToken::Kind wanted = c == '$' ? HxSpfToken::kDollar
                                  : c == ')' ? HxSpfToken::kClose
                                  : c == '(' ? HxSpfToken::kOpen
                                  : c == ',' ? HxSpfToken::kComma
                                  : c == '*' ? HxSpfToken::kStar
                                             : HxSpfToken::kError;
  if (c == '$' && atEnd() && m_tokens)
    return true;  // a parameter missing at the end of a record is unset
  if (wanted == HxSpfToken::kError || peek().kind != wanted || atEnd())
    return false;
  take();
  return true;
}

}  // namespace HxDAI
