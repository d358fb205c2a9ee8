#include "HxSrVisScIntBitsDynamicArrayBase.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

HxSrVisScIntBitsDynamicArrayBase::HxSrVisScIntBitsDynamicArrayBase(std::uint64_t word, unsigned bits)
    : m_inline(bits >= 64 ? word : word & ((std::uint64_t(1) << bits) - 1)), m_bits(std::min(bits, 64u))
{}

HxSrVisScIntBitsDynamicArrayBase::HxSrVisScIntBitsDynamicArrayBase(const HxSrVisScIntBitsDynamicArrayBase& other)
{
  *this = other;
}

HxSrVisScIntBitsDynamicArrayBase&
HxSrVisScIntBitsDynamicArrayBase::operator=(const HxSrVisScIntBitsDynamicArrayBase& other)
{
  if (this == &other)
    return *this;
  intFree();
  m_inline = other.m_inline;
  m_bits = other.m_bits;
  if (other.m_heapWords) {
    intRealloc(other.m_heapWords + 1);
    std::memcpy(m_words, other.m_words, other.m_heapWords * sizeof(std::uint64_t));
  }
  return *this;
}

bool HxSrVisScIntBitsDynamicArrayBase::test(std::size_t bit) const
{
  if (bit >= m_bits)
    return false;
  return (word(bit / 64) >> (bit % 64)) & 1u;
}

void HxSrVisScIntBitsDynamicArrayBase::set(std::size_t bit, bool on)
{
  const std::size_t index = bit / 64;
  if (index > m_heapWords) {
    if (!on)
      return; // past the end the bit reads 0 already
    intRealloc(index + 1);
  }
  std::uint64_t& w = index == 0 ? m_inline : m_words[index - 1];
  const std::uint64_t mask = std::uint64_t(1) << (bit % 64);
  w = on ? w | mask : w & ~mask;
  m_bits = std::max(m_bits, bit + 1);
}

void HxSrVisScIntBitsDynamicArrayBase::intRealloc(std::size_t words)
{
  const std::size_t heapWords = words > 0 ? words - 1 : 0;
  if (heapWords <= m_heapWords)
    return;
  auto* grown = static_cast<std::uint64_t*>(std::realloc(m_words, heapWords * sizeof(std::uint64_t)));
  if (!grown)
    throw std::bad_alloc();
  std::fill(grown + m_heapWords, grown + heapWords, 0);
  m_words = grown;
  m_heapWords = heapWords;
}

void HxSrVisScIntBitsDynamicArrayBase::intFree()
{
  std::free(m_words);
  m_words = nullptr;
  m_heapWords = 0;
}
