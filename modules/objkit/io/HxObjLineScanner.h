#pragma once

#include "kit/HxStreamBuf.h"

#include <cstdint>
#include <vector>

namespace ObjKit {

// Cuts the rest of a stream into logical lines as HxObjFileReader does, but reads the
// stream a large block at a time into one buffer and finds line ends with memchr, so every
// byte is fetched once. Lines are split in place; keyword and rest point into the buffer
// until the next call. The stream must not be read by anyone else meanwhile.
class HxObjLineScanner
{
public:
  static const std::size_t kBlockSize = 1 << 20;

  // Physical lines read are added to lineCounter.
  HxObjLineScanner(HxStreamBuf* pStream, unsigned& lineCounter, std::size_t blockSize = kBlockSize);
  HxObjLineScanner(const HxObjLineScanner&) = delete;
  HxObjLineScanner& operator=(const HxObjLineScanner&) = delete;

  // False when the stream is used up. A blank or comment line gives a null keyword; a
  // keyword without anything after it gives a null rest.
  bool readLine(char*& keyword, char*& rest);

private:
  // The end of the logical line that starts at m_begin: the offset of its final line
  // feed (or of a carriage return alone), or m_end when the stream ends first.
  std::size_t findLineEnd();
  std::size_t nextBreak() const;
  // True when the physical line ending at the line end at `feed` goes on at the next one.
  bool continues(std::size_t feed) const;
  // Keeps the unread bytes, moved to the front, and appends the next block; false when
  // the stream had nothing more.
  bool refill();

  HxStreamBuf* m_pStream;
  unsigned& m_lineCounter;
  std::size_t m_blockSize;
  uint64_t m_unread;            // bytes of the stream not yet in the buffer
  std::vector<char> m_buffer;   // always one byte longer than m_end, for a terminator
  std::size_t m_begin = 0;      // start of the next line
  std::size_t m_end = 0;        // end of the bytes read
  std::size_t m_searchFrom = 0; // where the search for the current line's end resumes
};

} // namespace ObjKit
