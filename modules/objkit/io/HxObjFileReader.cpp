#include "io/HxObjFileReader.h"

namespace ObjKit {
namespace {
const unsigned kInitialCapacity = 256;

bool isBlank(char c)
{
  return c == ' ' || c == '\0';
}

// True when only blanks follow up to the end of the physical line (a line feed, a carriage
// return alone, or the end of the logical line).
bool endsPhysicalLine(const char* p)
{
  while (*p == ' ' || *p == '\t' || (*p == '\r' && p[1] == '\n'))
    ++p;
  return *p == '\n' || *p == '\r' || *p == '\0';
}

// Characters the statement splitter acts on; every other one passes unchanged.
struct LineSpecials
{
  bool marked[256] = {};
  LineSpecials()
  {
    for (unsigned char c : {'\t', '\n', '\r', '\\', '#'})
      marked[c] = true;
  }
};
const LineSpecials kLineSpecials;
bool isLineSpecial(char c)
{
  return kLineSpecials.marked[static_cast<unsigned char>(c)];
}

// True when a line feed comes next, which is left to be read.
bool lineFeedFollows(HxStreamBuf* pStream)
{
  if (pStream->isEof())
    return false;
  const HxUInt64 at = pStream->tell();
  const bool lineFeed = pStream->getByte() == '\n';
  pStream->seek(static_cast<HxInt64>(at), HxDb::kSeekFromStart);
  return lineFeed;
}

bool isWhite(char c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
}
} // namespace

HxObjFileReader::HxObjFileReader()
    : m_capacity(kInitialCapacity), m_pBuffer(new char[kInitialCapacity + 1]), m_lineCounter(0)
{
  m_pBuffer[m_capacity] = '\0';
}

HxObjFileReader::~HxObjFileReader()
{
  delete[] m_pBuffer;
}

void HxObjFileReader::skipByteOrderMark(HxStreamBuf* pStream)
{
  static const unsigned char kMark[3] = {0xEF, 0xBB, 0xBF};
  const HxUInt64 start = pStream->tell();
  for (unsigned char expected : kMark)
    if (pStream->isEof() || pStream->getByte() != expected) {
      pStream->seek(static_cast<HxInt64>(start), HxDb::kSeekFromStart);
      return;
    }
}

void HxObjFileReader::checkBuffer(unsigned size)
{
  if (m_capacity >= size)
    return;
  char* pBuffer = new char[static_cast<std::size_t>(size) + 1];
  delete[] m_pBuffer;
  m_pBuffer = pBuffer;
  m_capacity = size;
  m_pBuffer[m_capacity] = '\0';
}

// Counts the bytes of one logical line, its final line end included: a line feed, or a
// carriage return alone (as old Mac files end their lines). A backslash that ends a physical
// line (only blanks after it) joins the next line; a backslash inside a line is an ordinary
// character, as in the folders of a Windows path.
unsigned HxObjFileReader::measureLine(HxStreamBuf* pStream)
{
  unsigned length = 0;
  bool continued = false;
  while (!pStream->isEof()) {
    const char c = static_cast<char>(pStream->getByte());
    ++length;
    if (c == '\\')
      continued = true;
    else if (c == '\n' || (c == '\r' && !lineFeedFollows(pStream))) {
      if (!continued)
        break;
      ++m_lineCounter;
      continued = false;
    } else if (c != ' ' && c != '\t' && c != '\r')
      continued = false;
  }
  return length;
}

bool HxObjFileReader::readLine(HxStreamBuf* pStream, char*& keyword, char*& rest)
{
  if (pStream->isEof())
    return false;
  keyword = nullptr;
  rest = nullptr;
  const HxUInt64 start = pStream->tell();
  const unsigned length = measureLine(pStream);
  checkBuffer(length);
  pStream->seek(static_cast<HxInt64>(start), HxDb::kSeekFromStart);
  pStream->getBytes(m_pBuffer, length);
  m_pBuffer[length] = '\0';
  ++m_lineCounter;
  splitLine(m_pBuffer, length, keyword, rest);
  return true;
}

void HxObjFileReader::splitLine(char* line, unsigned length, char*& keyword, char*& rest)
{
  // Whitespace and joining backslashes become spaces; a '#' ends the statement.
  char* comment = nullptr;
  for (unsigned i = 0; i < length; ++i) {
    char& c = line[i];
    if (!isLineSpecial(c))
      continue;
    if (c == '\t' || c == '\n' || c == '\r' || (c == '\\' && endsPhysicalLine(line + i + 1)))
      c = ' ';
    else if (c == '#') {
      comment = &c;
      break;
    }
  }
  char* p = line;
  while (*p == ' ')
    ++p;
  if (*p == '\0' || p == comment)
    return;
  keyword = p;
  while (!isBlank(*p))
    ++p;
  if (comment && comment < p) {
    keepCommentInKeyword(line, comment, length, keyword, rest);
    return;
  }
  if (*p == '\0')
    return;
  *p++ = '\0';
  while (*p == ' ')
    ++p;
  if (*p == '\0' || p == comment)
    return;
  rest = p;
  char* end = comment ? comment : line + length;
  *end = '\0';
  while (end > rest && end[-1] == ' ')
    *--end = '\0';
}

// A '#' that touches the keyword does not end it: the keyword runs to the end of the
// line, and the rest starts after the '#'. No statement keyword matches such a line.
void HxObjFileReader::keepCommentInKeyword(char* line, char* comment, unsigned length, char*& keyword, char*& rest)
{
  char* end = line + length;
  while (end > keyword && isWhite(end[-1]))
    *--end = '\0';
  char* next = comment + 1;
  while (next < end && isWhite(*next))
    ++next;
  if (next < end)
    rest = next;
}

bool HxObjFileReader::readLine(HxStreamBuf* pStream, HxString& keyword, HxString& rest)
{
  char* pKeyword = nullptr;
  char* pRest = nullptr;
  if (!readLine(pStream, pKeyword, pRest))
    return false;
  keyword = pKeyword ? HxString(pKeyword) : HxString();
  rest = pRest ? HxString(pRest) : HxString();
  return true;
}

} // namespace ObjKit
