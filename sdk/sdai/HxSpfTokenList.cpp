/*
 * Keeps one record's tokens in a raw slot array and the texts made for them in separate heap
 * blocks. The slots start on the malloc heap and move to anonymous pages once they reach 1 MiB; a
 * flag records which, since resizing and freeing differ. Growing may move the slots but leaves the
 * text blocks where they are, so the tokens' text pointers stay valid. Clearing a list keeps its
 * slots, while a move hands over slots and texts together.
 */
#include "sdai/HxSpfTokenList.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace HxDAI {

namespace {

// Texts go into blocks of at least this size; a longer one takes a block of its own.
constexpr std::size_t kTextBlock = 4096;
// Slots of at least this many bytes are pages of their own, which grow in place.
constexpr std::size_t kMappedSlots = std::size_t(1) << 20;

std::size_t pageSize()
{
  static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

} // namespace

std::string_view HxSpfTokenTexts::add(std::string_view text)
{
  if (text.empty())
    return std::string_view();
  // A 5000-byte text gets a block of exactly 5000, which is then full, so the next text opens
  // another. Room left in earlier blocks is not used again.
  if (m_blocks.empty() || m_used + text.size() > m_blocks.back().size) {
    const std::size_t size = std::max(kTextBlock, text.size());
    m_blocks.push_back(Block{std::make_unique<char[]>(size), size});
    m_used = 0;
  }
  char* const chars = m_blocks.back().chars.get() + m_used;
  std::memcpy(chars, text.data(), text.size());
  m_used += text.size();
  return std::string_view(chars, text.size());
}

bool HxSpfTokenTexts::holds(const char* chars) const noexcept
{
  return std::any_of(m_blocks.begin(), m_blocks.end(), [chars](const Block& block) {
    // std::less gives a total order even for pointers into unrelated arrays, where the built-in <
    // does not.
    return std::less_equal<const char*>()(block.chars.get(), chars) &&
           std::less<const char*>()(chars, block.chars.get() + block.size);
  });
}

void HxSpfTokenTexts::clear() noexcept
{
  // Only a lone block of the standard size is kept; several blocks, or one oversized block, are
  // all freed.
  if (m_blocks.size() > 1 || (!m_blocks.empty() && m_blocks.front().size > kTextBlock))
    m_blocks.clear();
  m_used = 0;
}

HxSpfTokenList::HxSpfTokenList(const std::vector<HxSpfToken>& tokens)
{
  while (m_capacity < tokens.size())
    grow(0);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    m_slots[i] = tokens[i];
    if (!tokens[i].text().empty())
      m_slots[i].setText(m_texts.add(tokens[i].text()));
  }
  m_count = tokens.size();
}

HxSpfTokenList::~HxSpfTokenList()
{
  release();
}

HxSpfTokenList::HxSpfTokenList(const HxSpfTokenList& other)
{
  copyFrom(other);
}

HxSpfTokenList& HxSpfTokenList::operator=(const HxSpfTokenList& other)
{
  if (this != &other) {
    clear();
    copyFrom(other);
  }
  return *this;
}

HxSpfTokenList::HxSpfTokenList(HxSpfTokenList&& other) noexcept
    : m_slots(std::exchange(other.m_slots, nullptr)),
      m_capacity(std::exchange(other.m_capacity, 0)),
      m_count(std::exchange(other.m_count, 0)),
      m_mapped(std::exchange(other.m_mapped, false)),
      m_texts(std::move(other.m_texts))
{}

HxSpfTokenList& HxSpfTokenList::operator=(HxSpfTokenList&& other) noexcept
{
  if (this != &other) {
    release();
    m_slots = std::exchange(other.m_slots, nullptr);
    m_capacity = std::exchange(other.m_capacity, 0);
    m_count = std::exchange(other.m_count, 0);
    m_mapped = std::exchange(other.m_mapped, false);
    m_texts = std::move(other.m_texts);
    // The defaulted move copies m_used, so other would keep a stale count beside its emptied
    // blocks.
    other.m_texts.clear();
  }
  return *this;
}

void HxSpfTokenList::copyFrom(const HxSpfTokenList& other)
{
  while (m_capacity < other.m_count)
    grow(m_count);
  for (std::size_t i = 0; i < other.m_count; ++i) {
    HxSpfToken token = other.m_slots[i];
    const std::string_view text = token.text();
    // Text outside other's blocks, such as the file's own, stays shared, so it must outlive the
    // copy too.
    if (!text.empty() && other.m_texts.holds(text.data()))
      token.setText(m_texts.add(text));
    m_slots[i] = token;
  }
  m_count = other.m_count;
}

HxSpfToken* HxSpfTokenList::grow(std::size_t used)
{
  used = std::min(used, m_capacity);
  // Doubling from 64 reaches 32768 slots (512 KiB) by realloc; the next step, 65536 slots of 16
  // bytes, is 1 MiB and goes to pages.
  const std::size_t wanted = std::max<std::size_t>(64, m_capacity * 2);
  std::size_t bytes = wanted * sizeof(HxSpfToken);
  void* slots = nullptr;
  if (bytes >= kMappedSlots) {
    bytes = (bytes + pageSize() - 1) / pageSize() * pageSize();
    if (m_mapped) {
      // The system carries the contents over, so used plays no part here. On failure the old pages
      // and the members stand unchanged, and the destructor can still release them.
      slots = mremap(m_slots, m_capacity * sizeof(HxSpfToken), bytes, MREMAP_MAYMOVE);
    } else {
      slots = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (slots != MAP_FAILED) {
        if (used)
          std::memcpy(slots, m_slots, used * sizeof(HxSpfToken));
        std::free(m_slots);
      }
    }
    if (slots == MAP_FAILED)
      throw std::bad_alloc();
    m_mapped = true;
  } else {
    slots = std::realloc(m_slots, bytes);
    if (!slots)
      throw std::bad_alloc();
  }
  m_slots = static_cast<HxSpfToken*>(slots);
  // Taken from the rounded byte count, so that mremap and munmap are later given the full mapped
  // length.
  m_capacity = bytes / sizeof(HxSpfToken);
  return m_slots;
}

void HxSpfTokenList::release() noexcept
{
  if (m_mapped)
    munmap(m_slots, m_capacity * sizeof(HxSpfToken));
  else
    std::free(m_slots);
  m_slots = nullptr;
  m_capacity = 0;
  m_count = 0;
  m_mapped = false;
}

} // namespace HxDAI
