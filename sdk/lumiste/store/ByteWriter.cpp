#include "lumiste/store/ByteWriter.h"

#include <cstring>

namespace lumiste {

void ByteWriter::putLE(std::uint64_t v, int count)
{
  for (int i = 0; i < count; ++i)
    m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::f64(double v)
{
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  u64(bits);
}

void ByteWriter::text(const std::wstring& s)
{
  u32(static_cast<std::uint32_t>(s.size()));
  for (wchar_t c : s)
    u32(static_cast<std::uint32_t>(c));
}

void ByteWriter::bytes(const std::uint8_t* data, std::size_t size)
{
  m_bytes.insert(m_bytes.end(), data, data + size);
}

void ByteWriter::patchU32(std::size_t at, std::uint32_t v)
{
  for (int i = 0; i < 4; ++i)
    m_bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace lumiste
