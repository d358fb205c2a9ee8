#pragma once

#include <cstddef>
#include <cstdint>

// A growable array of bits: bits beyond its end read as 0, and setting one grows it. The first
// 64 bits live inline, so that an array of up to 64 bits allocates nothing.
class HxSrVisScIntBitsDynamicArrayBase
{
public:
  HxSrVisScIntBitsDynamicArrayBase() = default;
  // The low `bits` bits of `word`.
  explicit HxSrVisScIntBitsDynamicArrayBase(std::uint64_t word, unsigned bits = 64);
  HxSrVisScIntBitsDynamicArrayBase(const HxSrVisScIntBitsDynamicArrayBase& other);
  HxSrVisScIntBitsDynamicArrayBase& operator=(const HxSrVisScIntBitsDynamicArrayBase& other);
  ~HxSrVisScIntBitsDynamicArrayBase() { intFree(); }

  bool test(std::size_t bit) const;
  void set(std::size_t bit, bool on = true);
  // One past the highest bit the array holds.
  std::size_t size() const { return m_bits; }
  // Bits 0 to 63 as one word.
  std::uint64_t lowWord() const { return m_inline; }

protected:
  // Grows the storage beyond the inline word to `words` words, the new ones zero.
  void intRealloc(std::size_t words);
  void intFree();

private:
  std::uint64_t word(std::size_t index) const { return index == 0 ? m_inline : m_words[index - 1]; }

  std::uint64_t m_inline = 0;
  std::uint64_t* m_words = nullptr; // words 1 and up
  std::size_t m_heapWords = 0;
  std::size_t m_bits = 0;
};

// The option set of a build from parser definitions: any number of options.
class HxSrVisScVariableOptions : public HxSrVisScIntBitsDynamicArrayBase
{
public:
  using HxSrVisScIntBitsDynamicArrayBase::HxSrVisScIntBitsDynamicArrayBase;
};
