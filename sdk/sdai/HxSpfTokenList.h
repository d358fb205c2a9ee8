#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "sdai/HxSpfToken.h"

namespace HxDAI {

// The tokens of one record's parameters. A reader splits millions of records
// into the same list: its slots are kept from record to record and only grow,
// so that a short record after a long one destroys no tokens and a long one
// after a short one makes none, and each slot's text keeps its storage.
class HxSpfTokenList
{
public:
  HxSpfTokenList() = default;
  explicit HxSpfTokenList(std::vector<HxSpfToken> tokens) : m_slots(std::move(tokens)), m_count(m_slots.size()) {}
  HxSpfTokenList(const HxSpfTokenList&) = default;
  HxSpfTokenList& operator=(const HxSpfTokenList&) = default;
  // A list moved from holds no tokens, as its slots went with the move: its
  // count must not say otherwise to whoever reuses it.
  HxSpfTokenList(HxSpfTokenList&& other) noexcept
      : m_slots(std::move(other.m_slots)), m_count(std::exchange(other.m_count, 0))
  {}
  HxSpfTokenList& operator=(HxSpfTokenList&& other) noexcept
  {
    m_slots = std::move(other.m_slots);
    other.m_slots.clear();
    m_count = std::exchange(other.m_count, 0);
    return *this;
  }

  const HxSpfToken* begin() const noexcept { return m_slots.data(); }
  const HxSpfToken* end() const noexcept { return m_slots.data() + m_count; }
  const HxSpfToken& operator[](std::size_t i) const noexcept { return m_slots[i]; }
  std::size_t size() const noexcept { return m_count; }
  bool empty() const noexcept { return m_count == 0; }
  void clear() noexcept { m_count = 0; }

  // For the tokenizer, which fills the slots from 0 and grows them as needed;
  // count is how many of them now hold the record's tokens.
  std::vector<HxSpfToken>& slots() noexcept { return m_slots; }
  void setCount(std::size_t count) noexcept { m_count = count < m_slots.size() ? count : m_slots.size(); }

private:
  std::vector<HxSpfToken> m_slots;
  std::size_t m_count = 0;
};

} // namespace HxDAI
