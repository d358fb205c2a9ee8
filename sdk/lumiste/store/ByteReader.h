#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumiste {

// Reads little-endian values from a byte range and never reads past its end: every read that
// would overrun, and every element count larger than the bytes left could hold, throws
// Failure(eHxSkDamagedFile). A damaged scene stream therefore ends in an error, not a crash.
class ByteReader
{
public:
  ByteReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

  std::uint8_t u8();
  std::uint16_t u16();
  std::uint32_t u32();
  std::uint64_t u64();
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  double f64();
  std::wstring text();
  std::vector<std::uint8_t> bytes(std::size_t size);

  // Reads an element count and checks that count * minElementSize bytes remain.
  std::uint32_t count(std::size_t minElementSize);

  // A reader over the next size bytes; this reader skips them.
  ByteReader sub(std::size_t size);

  std::size_t remaining() const { return m_size - m_pos; }
  bool atEnd() const { return m_pos == m_size; }

private:
  const std::uint8_t* take(std::size_t size);
  std::uint64_t getLE(int count);

  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

} // namespace lumiste
