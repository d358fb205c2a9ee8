#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumiste {

// Appends little-endian values to a byte buffer: the writing half of the scene stream format.
class ByteWriter
{
public:
  void u8(std::uint8_t v) { m_bytes.push_back(v); }
  void u16(std::uint16_t v) { putLE(v, 2); }
  void u32(std::uint32_t v) { putLE(v, 4); }
  void u64(std::uint64_t v) { putLE(v, 8); }
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void f64(double v);
  void text(const std::wstring& s);
  void bytes(const std::uint8_t* data, std::size_t size);

  // Overwrites four bytes at an earlier position (section lengths are known only afterwards).
  void patchU32(std::size_t at, std::uint32_t v);

  std::size_t size() const { return m_bytes.size(); }
  const std::vector<std::uint8_t>& data() const { return m_bytes; }

private:
  void putLE(std::uint64_t v, int count);

  std::vector<std::uint8_t> m_bytes;
};

} // namespace lumiste
