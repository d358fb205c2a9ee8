/*
 * Converts between wide text and the stored bytes, and manages the block that longer texts need.
 * assign() picks the encoding, setBytes() the storage, and wide() tells the encodings apart by the
 * first byte.
 */
#include "lumiste/store/CompactText.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace lumiste {
namespace {
constexpr char kWideMark = '\x01';

bool fitsBytes(const std::wstring& text)
{
  return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c > 0 && c < 256; }) &&
         (text.empty() || text.front() != wchar_t(static_cast<unsigned char>(kWideMark)));
}
} // namespace

// The bytes in place are written through `this` across both words, so the object can have no other
// member or padding.
static_assert(sizeof(CompactText) == 16, "a name takes two words");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the count of the bytes in place is the last byte");

void CompactText::assign(const std::wstring& text)
{
  std::string bytes;
  if (fitsBytes(text)) {
    bytes.resize(text.size());
    std::transform(text.begin(), text.end(), bytes.begin(),
                   [](wchar_t c) { return char(static_cast<unsigned char>(c)); });
  } else {
    bytes.assign(1, kWideMark);
    bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
  }
  release();
  // Clears the freed address first: should the allocation in setBytes() throw, the text is left
  // empty and its destructor frees nothing twice.
  forget();
  setBytes(bytes.data(), bytes.size());
}

void CompactText::setBytes(const char* bytes, std::size_t size)
{
  if (size <= kInPlace) {
    std::memcpy(reinterpret_cast<char*>(this), bytes, size);
    // Replaces the top byte alone, as the lower seven may hold text. A count of at most 15 cannot
    // be mistaken for the heap mark 0xFF.
    m_tail = (m_tail & ~(std::uint64_t(0xFF) << 56)) | (std::uint64_t(size) << 56);
    return;
  }
  char* block = new char[size];
  std::memcpy(block, bytes, size);
  m_word = std::uint64_t(reinterpret_cast<std::uintptr_t>(block));
  m_tail = (kOnHeap << 56) | std::uint64_t(std::uint32_t(size));
}

void CompactText::release()
{
  if (onHeap())
    delete[] reinterpret_cast<char*>(std::uintptr_t(m_word));
}

bool operator==(const CompactText& a, const CompactText& b)
{
  // Comparing bytes is enough, since a given text is encoded in one way only and a byte text never
  // starts with the mark.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

std::wstring CompactText::wide() const
{
  const char* bytes = data();
  const std::size_t n = size();
  if (n == 0 || bytes[0] != kWideMark) {
    std::wstring text(n, L'\0');
    std::transform(bytes, bytes + n, text.begin(), [](char c) { return wchar_t(static_cast<unsigned char>(c)); });
    return text;
  }
  std::wstring text((n - 1) / sizeof(wchar_t), L'\0');
  // Copied rather than read in place, because the characters start one byte in and may be
  // misaligned.
  std::memcpy(&text[0], bytes + 1, text.size() * sizeof(wchar_t));
  return text;
}

} // namespace lumiste
