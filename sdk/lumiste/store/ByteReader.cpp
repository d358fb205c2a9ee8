/*
 * Turns raw bytes into values by moving one position forward through the range. Integers, doubles
 * and text go through getLE(), and it, bytes() and sub() go through take(), the one place where
 * the position moves.
 */
#include "lumiste/store/ByteReader.h"

#include "lumiste/store/Failure.h"

#include <cstring>

namespace lumiste {

const std::uint8_t* ByteReader::take(std::size_t size)
{
  // The size is compared with what is left, not added to the position, so a huge size cannot wrap
  // around and pass.
  if (size > remaining())
    throw Failure(eHxSkDamagedFile, "unexpected end of data");
  const std::uint8_t* at = m_data + m_pos;
  m_pos += size;
  return at;
}

std::uint64_t ByteReader::getLE(int count)
{
  const std::uint8_t* p = take(static_cast<std::size_t>(count));
  std::uint64_t v = 0;
  for (int i = 0; i < count; ++i)
    v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return v;
}

std::uint8_t ByteReader::u8() { return static_cast<std::uint8_t>(getLE(1)); }
std::uint16_t ByteReader::u16() { return static_cast<std::uint16_t>(getLE(2)); }
std::uint32_t ByteReader::u32() { return static_cast<std::uint32_t>(getLE(4)); }
std::uint64_t ByteReader::u64() { return getLE(8); }

double ByteReader::f64()
{
  std::uint64_t bits = u64();
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

std::uint32_t ByteReader::count(std::size_t minElementSize)
{
  std::uint32_t n = u32();
  // Dividing avoids an overflowing product: with 10 bytes left and elements of 4, 10 / 4 = 2, so a
  // count of 3 is refused.
  if (minElementSize != 0 && n > remaining() / minElementSize)
    throw Failure(eHxSkDamagedFile, "element count exceeds the data");
  return n;
}

std::wstring ByteReader::text()
{
  // Each character takes 4 bytes, so the count is checked before reserve() allocates for it.
  std::uint32_t n = count(4);
  std::wstring s;
  s.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i)
  {
    std::uint32_t c = u32();
    if (c > 0x10FFFF)
      throw Failure(eHxSkDamagedFile, "invalid character in a name");
    s.push_back(static_cast<wchar_t>(c));
  }
  return s;
}

std::vector<std::uint8_t> ByteReader::bytes(std::size_t size)
{
  const std::uint8_t* p = take(size);
  return std::vector<std::uint8_t>(p, p + size);
}

ByteReader ByteReader::sub(std::size_t size)
{
  const std::uint8_t* p = take(size);
  return ByteReader(p, size);
}

} // namespace lumiste
