#include "io/HxObjLineScanner.h"
#include "io/HxObjFileReader.h"

#include <algorithm>
#include <cstring>

namespace ObjKit {
namespace {
// The most one stream read asks for.
const uint64_t kMaxRead = 1u << 30;
} // namespace

HxObjLineScanner::HxObjLineScanner(HxStreamBuf* pStream, unsigned& lineCounter, std::size_t blockSize)
    : m_pStream(pStream),
      m_lineCounter(lineCounter),
      m_blockSize(std::max<std::size_t>(blockSize, 1)),
      m_buffer(1, '\0')
{
  const uint64_t length = pStream->length();
  const uint64_t position = pStream->tell();
  m_unread = length > position ? length - position : 0;
}

bool HxObjLineScanner::readLine(char*& keyword, char*& rest)
{
  keyword = nullptr;
  rest = nullptr;
  if (m_begin == m_end && !refill())
    return false;
  const std::size_t lineEnd = findLineEnd();
  char* line = m_buffer.data() + m_begin;
  const std::size_t length = lineEnd - m_begin;
  // The line feed (or the spare byte after the data) becomes the line's terminator.
  m_buffer[lineEnd] = '\0';
  m_begin = lineEnd < m_end ? lineEnd + 1 : m_end;
  m_searchFrom = m_begin;
  ++m_lineCounter;
  HxObjFileReader::splitLine(line, static_cast<unsigned>(length), keyword, rest);
  return true;
}

std::size_t HxObjLineScanner::findLineEnd()
{
  for (;;) {
    const std::size_t at = nextBreak();
    if (at == m_end) {
      m_searchFrom = m_end;
      if (!refill())
        return m_end;
      continue;
    }
    if (m_buffer[at] == '\r') {
      // A carriage return ends a line of its own unless a line feed follows, which only the
      // next block may show.
      m_searchFrom = at;
      if (at + 1 == m_end && refill())
        continue;
      if (at + 1 < m_end && m_buffer[at + 1] == '\n') {
        m_searchFrom = at + 1;
        continue;
      }
    }
    if (!continues(at))
      return at;
    ++m_lineCounter;
    m_searchFrom = at + 1;
  }
}

// The first line feed or carriage return from where the search resumes, or m_end.
std::size_t HxObjLineScanner::nextBreak() const
{
  const char* from = m_buffer.data() + m_searchFrom;
  const void* feed = std::memchr(from, '\n', m_end - m_searchFrom);
  const std::size_t feedAt = feed ? static_cast<const char*>(feed) - m_buffer.data() : m_end;
  const void* ret = std::memchr(from, '\r', feedAt - m_searchFrom);
  return ret ? static_cast<const char*>(ret) - m_buffer.data() : feedAt;
}

// A backslash that ends a physical line, with only blanks after it, joins the next line.
bool HxObjLineScanner::continues(std::size_t feed) const
{
  std::size_t p = feed;
  while (p > m_begin) {
    const char c = m_buffer[--p];
    if (c == '\\')
      return true;
    if (c != ' ' && c != '\t' && c != '\r')
      return false;
  }
  return false;
}

bool HxObjLineScanner::refill()
{
  if (m_unread == 0)
    return false;
  const std::size_t kept = m_end - m_begin;
  if (m_begin > 0) {
    std::memmove(m_buffer.data(), m_buffer.data() + m_begin, kept);
    m_searchFrom -= m_begin;
    m_begin = 0;
    m_end = kept;
  }
  // A line longer than a block grows the buffer by whole blocks, so the search never
  // goes back over what it has already seen.
  const std::size_t block =
      static_cast<std::size_t>(std::min<uint64_t>({m_unread, std::max(m_blockSize, kept), kMaxRead}));
  m_buffer.resize(m_end + block + 1);
  m_pStream->getBytes(m_buffer.data() + m_end, static_cast<uint32_t>(block));
  m_end += block;
  m_unread -= block;
  return true;
}

} // namespace ObjKit
