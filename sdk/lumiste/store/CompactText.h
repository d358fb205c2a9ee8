#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lumiste {

// A text kept a byte a character when every character fits in one (most names), else as
// given: a scene holds tens of thousands of named entities, and a wide character takes four.
// It reads back exactly as it was given. Up to 15 bytes sit in the text itself, longer ones
// in a block of their own: it takes 16 bytes where a string took 32.
class CompactText
{
public:
  CompactText() = default;
  CompactText(const std::wstring& text) { assign(text); }
  CompactText(const CompactText& other) { setBytes(other.data(), other.size()); }
  CompactText(CompactText&& other) noexcept : m_word(other.m_word), m_tail(other.m_tail) { other.forget(); }
  CompactText& operator=(const CompactText& other)
  {
    if (this != &other)
      *this = CompactText(other);
    return *this;
  }
  CompactText& operator=(CompactText&& other) noexcept
  {
    if (this != &other) {
      release();
      m_word = other.m_word;
      m_tail = other.m_tail;
      other.forget();
    }
    return *this;
  }
  CompactText& operator=(const std::wstring& text)
  {
    assign(text);
    return *this;
  }
  ~CompactText() { release(); }

  // For the code that reads the text as it was given.
  operator std::wstring() const { return wide(); }
  std::wstring wide() const;
  bool empty() const { return size() == 0; }

  friend bool operator==(const CompactText& a, const std::wstring& b) { return a.wide() == b; }
  friend bool operator==(const CompactText& a, const CompactText& b);

private:
  void assign(const std::wstring& text);
  // Takes a copy of the bytes; the text must be empty.
  void setBytes(const char* bytes, std::size_t size);
  void release();
  void forget()
  {
    m_word = 0;
    m_tail = 0;
  }

  // The bytes; a text with a character beyond a byte (or a zero, or that would start with the
  // mark) is the mark followed by the characters' own bytes.
  bool onHeap() const { return (m_tail >> 56) == kOnHeap; }
  const char* data() const
  {
    return onHeap() ? reinterpret_cast<const char*>(std::uintptr_t(m_word)) : reinterpret_cast<const char*>(this);
  }
  std::size_t size() const { return onHeap() ? std::size_t(m_tail & 0xFFFFFFFFu) : std::size_t(m_tail >> 56); }

  // In place: the bytes fill the two words from the first byte of the first, and the top byte
  // of the second (the last byte in memory on a little-endian machine) holds their count. On
  // the heap: the first word is the block's address, the second its size, topped by the mark.
  static constexpr std::size_t kInPlace = 15;
  static constexpr std::uint64_t kOnHeap = 0xFF;
  std::uint64_t m_word = 0;
  std::uint64_t m_tail = 0;
};

} // namespace lumiste
