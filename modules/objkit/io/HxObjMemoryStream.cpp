/*
 * Moves one shared position through a byte vector for seeking, reading and writing. Seeks and
 * reads that would leave the stored bytes throw kInvalidInput before the position changes, while
 * writes past the end grow the vector.
 */
#include "io/HxObjMemoryStream.h"

#include "kit/HxError.h"

#include <cstring>

namespace ObjKit
{

HxUInt64 HxObjMemoryStream::seek(HxInt64 offset, HxDb::FilerSeekType from)
{
  const HxInt64 base = from == HxDb::kSeekFromStart ? 0
                       : from == HxDb::kSeekFromCurrent ? static_cast<HxInt64>(m_pos)
                                                        : static_cast<HxInt64>(m_bytes.size());
  const HxInt64 target = base + offset;
  // The end itself is a valid target, which lets a later write append.
  if (target < 0 || target > static_cast<HxInt64>(m_bytes.size()))
    throw HxError(kInvalidInput);
  m_pos = static_cast<std::size_t>(target);
  return m_pos;
}

std::uint8_t HxObjMemoryStream::getByte()
{
  if (isEof())
    throw HxError(kInvalidInput);
  return m_bytes[m_pos++];
}

void HxObjMemoryStream::getBytes(void* buffer, std::uint32_t count)
{
  // Subtracting cannot wrap, because the position never exceeds the size.
  if (count > m_bytes.size() - m_pos)
    throw HxError(kInvalidInput);
  if (count > 0)
    std::memcpy(buffer, m_bytes.data() + m_pos, count);
  m_pos += count;
}

void HxObjMemoryStream::putBytes(const void* buffer, std::uint32_t count)
{
  const std::uint8_t* bytes = static_cast<const std::uint8_t*>(buffer);
  // Bytes under the position are overwritten and the rest appended: writing 4 bytes at position 3
  // of 5 replaces 2, adds 2 and leaves both length and position at 7.
  const std::size_t overlap = std::min<std::size_t>(count, m_bytes.size() - m_pos);
  if (overlap > 0)
    std::memcpy(m_bytes.data() + m_pos, bytes, overlap);
  m_bytes.insert(m_bytes.end(), bytes + overlap, bytes + count);
  m_pos += count;
}

} // namespace ObjKit
