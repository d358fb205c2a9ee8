#pragma once

#include "lumiste/store/ByteSink.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumiste {

// Writes little-endian values through a fixed buffer to a sink: the writing half of the
// scene stream format. It can keep a CRC-32 of the bytes from a chosen position on, computed
// as the bytes go out, and fill in places reserved earlier even once they have gone out.
class ByteWriter
{
public:
  static constexpr std::size_t kBufferSize = std::size_t(1) << 20;

  explicit ByteWriter(ByteSink& sink, std::size_t bufferSize = kBufferSize);

  void u8(std::uint8_t v) { *place(1) = v; }
  void u16(std::uint16_t v) { putLE(v, 2); }
  void u32(std::uint32_t v) { putLE(v, 4); }
  void u64(std::uint64_t v) { putLE(v, 8); }
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void f64(double v);
  void text(const std::wstring& s);
  void bytes(const std::uint8_t* data, std::size_t size);

  // Writes `size` zero bytes to be filled in later and returns where they start.
  std::uint64_t reserve(std::size_t size);
  void fillU32(std::uint64_t at, std::uint32_t v);
  void fillU64(std::uint64_t at, std::uint64_t v);

  // Starts the check sum at the current position; endCheck returns it and stops it.
  void beginCheck();
  std::uint32_t endCheck();

  std::uint64_t position() const { return m_flushed + m_used; }
  void flush();

private:
  std::uint8_t* place(std::size_t count)
  {
    if (m_buffer.size() - m_used < count)
      flush();
    std::uint8_t* at = m_buffer.data() + m_used;
    m_used += count;
    return at;
  }
  void putLE(std::uint64_t v, int count);
  void fill(std::uint64_t at, const std::uint8_t* data, std::size_t size);

  ByteSink& m_sink;
  std::vector<std::uint8_t> m_buffer;
  std::size_t m_used = 0;
  std::uint64_t m_flushed = 0;
  bool m_checking = false;
  std::uint64_t m_checkFrom = 0;
  std::uint32_t m_crc = 0; // of the checked bytes that have gone out
};

} // namespace lumiste
