#pragma once

#include "kit/HxStreamBuf.h"
#include "kit/HxString.h"

namespace ObjKit
{

// Cuts OBJ and MTL text into logical lines (backslash continuation, '#' comments) and
// splits each into its keyword and the rest, in place in a buffer that only grows.
class HxObjFileReader
{
public:
  HxObjFileReader();
  ~HxObjFileReader();
  HxObjFileReader(const HxObjFileReader&) = delete;
  HxObjFileReader& operator=(const HxObjFileReader&) = delete;

  // False when the stream was already at its end. A blank or comment line gives a null
  // keyword; a keyword without anything after it gives a null rest. Both point into the
  // buffer until the next call.
  bool readLine(HxStreamBuf* pStream, char*& keyword, char*& rest);
  bool readLine(HxStreamBuf* pStream, HxString& keyword, HxString& rest);
  void checkBuffer(unsigned size);
  // Steps over a UTF-8 byte-order mark at the stream's position, which would otherwise
  // turn the first keyword into an unknown one.
  static void skipByteOrderMark(HxStreamBuf* pStream);
  // Splits one logical line of the given length, without its final line feed or with
  // it, in place; line[length] must be writable and 0.
  static void splitLine(char* line, unsigned length, char*& keyword, char*& rest);

  unsigned capacity() const { return m_capacity; }
  unsigned lineCounter() const { return m_lineCounter; }
  void resetLineCounter() { m_lineCounter = 0; }

protected:
  unsigned& lineCounterRef() { return m_lineCounter; }

private:
  unsigned measureLine(HxStreamBuf* pStream);
  static void keepCommentInKeyword(char* line, char* comment, unsigned length, char*& keyword, char*& rest);

  unsigned m_capacity;
  char* m_pBuffer;
  unsigned m_lineCounter;
};

} // namespace ObjKit
