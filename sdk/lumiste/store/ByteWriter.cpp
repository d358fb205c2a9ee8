/*
 * Gathers values in the buffer and sends them to the sink when it fills or flush() is called.
 * m_flushed counts the bytes already sent, so a position below it lies in the sink and any other
 * in the buffer. The check sum advances in flush(), and fill() corrects it for bytes that were
 * summed before their final value was known.
 */
#include "lumiste/store/ByteWriter.h"

#include "lumiste/store/Crc32.h"

#include <algorithm>
#include <cstring>

namespace lumiste {

namespace {
// The buffer holds at least this much, so that place() has room for any single value once it has
// flushed.
constexpr std::size_t kLargestValue = 8;
}

ByteWriter::ByteWriter(ByteSink& sink, std::size_t bufferSize)
    : m_sink(sink), m_buffer(std::max(bufferSize, kLargestValue))
{}

void ByteWriter::putLE(std::uint64_t v, int count)
{
  std::uint8_t* at = place(count);
  for (int i = 0; i < count; ++i)
    at[i] = static_cast<std::uint8_t>(v >> (8 * i));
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
  while (size > 0) {
    if (m_used == m_buffer.size())
      flush();
    const std::size_t piece = std::min(size, m_buffer.size() - m_used);
    std::memcpy(m_buffer.data() + m_used, data, piece);
    m_used += piece;
    data += piece;
    size -= piece;
  }
}

std::uint64_t ByteWriter::reserve(std::size_t size)
{
  const std::uint64_t at = position();
  for (std::size_t i = 0; i < size; ++i)
    u8(0);
  return at;
}

void ByteWriter::fillU32(std::uint64_t at, std::uint32_t v)
{
  std::uint8_t le[4];
  for (int i = 0; i < 4; ++i)
    le[i] = static_cast<std::uint8_t>(v >> (8 * i));
  fill(at, le, sizeof le);
}

void ByteWriter::fillU64(std::uint64_t at, std::uint64_t v)
{
  std::uint8_t le[8];
  for (int i = 0; i < 8; ++i)
    le[i] = static_cast<std::uint8_t>(v >> (8 * i));
  fill(at, le, sizeof le);
}

void ByteWriter::fill(std::uint64_t at, const std::uint8_t* data, std::size_t size)
{
  // Bytes still in the buffer are replaced there; the check sum takes them when they go out.
  if (at + size > m_flushed) {
    // A place may straddle the two: with 100 bytes flushed, 4 bytes at 98 split into 2 for the
    // sink and 2 for the start of the buffer.
    const std::size_t sent = at >= m_flushed ? 0 : static_cast<std::size_t>(m_flushed - at);
    std::memcpy(m_buffer.data() + (at + sent - m_flushed), data + sent, size - sent);
    size = sent;
  }
  if (size == 0)
    return;
  m_sink.overwrite(at, data, size);
  if (!m_checking || at + size <= m_checkFrom)
    return;
  const std::size_t unchecked = static_cast<std::size_t>(std::max(at, m_checkFrom) - at);
  // The amendment counts on the replaced bytes having been summed as the zeros reserve() wrote, so
  // a place that has gone out can be filled only once under a check sum. Bytes before m_checkFrom
  // were not summed and are left out.
  m_crc = crc32Amend(m_crc, data + unchecked, size - unchecked, m_flushed - (at + size));
}

void ByteWriter::beginCheck()
{
  m_checking = true;
  m_checkFrom = position();
  m_crc = 0;
}

std::uint32_t ByteWriter::endCheck()
{
  // Must come before m_checking is cleared, or the bytes still buffered would miss the sum.
  flush();
  m_checking = false;
  return m_crc;
}

void ByteWriter::flush()
{
  if (m_used == 0)
    return;
  if (m_checking) {
    // The check may have begun in the middle of the buffer; the bytes before that point are sent
    // but not summed.
    const std::size_t from = m_checkFrom > m_flushed ? static_cast<std::size_t>(m_checkFrom - m_flushed) : 0;
    m_crc = crc32(m_buffer.data() + from, m_used - from, m_crc);
  }
  m_sink.append(m_buffer.data(), m_used);
  m_flushed += m_used;
  m_used = 0;
}

} // namespace lumiste
