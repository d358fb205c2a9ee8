#pragma once
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "sdai/HxSpfToken.h"

namespace HxDAI {

// The texts tokens hold that the file does not hold as they stand (a string with escapes
// decoded, a name put in upper case, what is wrong with a token), in blocks that never move:
// the tokens point at them.
class HxSpfTokenTexts
{
public:
  HxSpfTokenTexts() = default;
  HxSpfTokenTexts(const HxSpfTokenTexts&) = delete;
  HxSpfTokenTexts& operator=(const HxSpfTokenTexts&) = delete;
  HxSpfTokenTexts(HxSpfTokenTexts&&) noexcept = default;
  HxSpfTokenTexts& operator=(HxSpfTokenTexts&&) noexcept = default;

  // A copy of the text, as long as the texts are not cleared.
  std::string_view add(std::string_view text);
  // Whether the characters are one of these texts.
  bool holds(const char* chars) const noexcept;
  // Lets every text go; the first block stays for the next ones.
  void clear() noexcept;

private:
  struct Block
  {
    std::unique_ptr<char[]> chars;
    std::size_t size = 0;
  };
  std::vector<Block> m_blocks;
  std::size_t m_used = 0; // in the last block
};

// The tokens of one record's parameters. A reader splits millions of records into the same
// list: its slots are kept from record to record and only grow, so that a short record after a
// long one costs nothing and a long one after a short one grows it once. A very large record's
// slots are pages of their own, grown in place by the system, so that growing never holds the
// old slots beside the new ones.
class HxSpfTokenList
{
public:
  HxSpfTokenList() = default;
  // The tokens, with copies of their texts.
  explicit HxSpfTokenList(const std::vector<HxSpfToken>& tokens);
  ~HxSpfTokenList();
  // A copy holds copies of the texts the list holds itself.
  HxSpfTokenList(const HxSpfTokenList& other);
  HxSpfTokenList& operator=(const HxSpfTokenList& other);
  // A list moved from holds no tokens, as its slots went with the move: its count must not
  // say otherwise to whoever reuses it.
  HxSpfTokenList(HxSpfTokenList&& other) noexcept;
  HxSpfTokenList& operator=(HxSpfTokenList&& other) noexcept;

  const HxSpfToken* begin() const noexcept { return m_slots; }
  const HxSpfToken* end() const noexcept { return m_slots + m_count; }
  const HxSpfToken& operator[](std::size_t i) const noexcept { return m_slots[i]; }
  std::size_t size() const noexcept { return m_count; }
  bool empty() const noexcept { return m_count == 0; }
  // Lets the tokens and their texts go; the slots stay for the next record.
  void clear() noexcept
  {
    m_count = 0;
    m_texts.clear();
  }

  // For the tokenizer, which fills the slots from 0, asking for room as it goes, and keeps its
  // texts here; count is how many of them now hold the record's tokens.
  HxSpfToken* slots() noexcept { return m_slots; }
  std::size_t capacity() const noexcept { return m_capacity; }
  // Room for at least one slot more than `used`, the slots' tokens kept; answers the slots.
  // Throws std::bad_alloc where the system has no room.
  HxSpfToken* grow(std::size_t used);
  HxSpfTokenTexts& texts() noexcept { return m_texts; }
  void setCount(std::size_t count) noexcept { m_count = count < m_capacity ? count : m_capacity; }

private:
  void release() noexcept;
  void copyFrom(const HxSpfTokenList& other);

  HxSpfToken* m_slots = nullptr;
  std::size_t m_capacity = 0;
  std::size_t m_count = 0;
  bool m_mapped = false; // the slots are pages of their own
  HxSpfTokenTexts m_texts;
};

} // namespace HxDAI
