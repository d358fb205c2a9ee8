/*
 * Keeps a byte vector and one position shared by reads and writes, which both start there and move
 * it on. Seeking may put the position past the end without changing the length; only a write or a
 * truncation does that.
 */
#include "kit/HxMemoryStream.h"

#include <cstring>

#include "kit/HxError.h"
#include "kit/HxRxClass.h"

HX_DEFINE_RTTI_MEMBERS(HxMemoryStream, HxStreamBuf)

HxSmartPtr<HxMemoryStream> HxMemoryStream::createNew(uint32_t pageSize)
{
  HxSmartPtr<HxMemoryStream> pStream = HxRxObjectImpl<HxMemoryStream>::createObject();
  pStream->m_pageSize = pageSize ? pageSize : 0x800;
  pStream->m_data.reserve(pStream->m_pageSize);
  return pStream;
}

bool HxMemoryStream::isEof()
{
  return m_position >= m_data.size();
}

uint64_t HxMemoryStream::tell()
{
  return m_position;
}

uint64_t HxMemoryStream::length()
{
  return m_data.size();
}

uint64_t HxMemoryStream::seek(int64_t offset, HxSeekType seekType)
{
  int64_t base = seekType == HxDb::kSeekFromStart ? 0 : seekType == HxDb::kSeekFromCurrent ? int64_t(m_position) : int64_t(m_data.size());
  int64_t target = base + offset;
  if (target < 0)
    throw HxError(kInvalidInput, L"Seek before the start of a stream");
  m_position = uint64_t(target);
  return m_position;
}

void HxMemoryStream::getBytes(void* buffer, uint32_t count)
{
  if (count == 0)
    return;
  // The first test keeps the subtraction from wrapping when the position lies past the end. A
  // short read throws before anything is copied or moved.
  if (m_position > m_data.size() || m_data.size() - m_position < count)
    throw HxError(kEndOfFile);
  std::memcpy(buffer, m_data.data() + m_position, count);
  m_position += count;
}

void HxMemoryStream::putBytes(const void* buffer, uint32_t count)
{
  if (count == 0)
    return;
  uint64_t end = m_position + count;
  if (end > m_data.size()) {
    if (end > m_data.capacity()) {
      // Rounds up to whole pages, but at least doubles the capacity so that many small writes
      // reallocate rarely: with 2048-byte pages and capacity, an end of 5000 takes 3 pages, 6144
      // bytes.
      uint64_t pages = (end + m_pageSize - 1) / m_pageSize;
      m_data.reserve(size_t(std::max<uint64_t>(pages * m_pageSize, m_data.capacity() * 2)));
    }
    m_data.resize(size_t(end)); // a gap left by a seek beyond the end reads as zeros
  }
  std::memcpy(m_data.data() + m_position, buffer, count);
  m_position = end;
}

void HxMemoryStream::truncate()
{
  // A position at or past the end changes nothing.
  if (m_position < m_data.size())
    m_data.resize(size_t(m_position));
}
