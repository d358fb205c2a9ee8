#pragma once

#include "kit/HxStreamBuf.h"
#include "kit/HxString.h"

#include <string>

namespace ObjKit
{

// Formats the 8-bit lines of OBJ and MTL files: reals in fixed notation with six
// decimals, wide names as UTF-8, lines ended by the caller with "\r\n".
class HxObjTextWriter
{
public:
  explicit HxObjTextWriter(HxStreamBuf* pStream) : m_pStream(pStream) {}

  HxObjTextWriter& operator<<(const char* text);
  HxObjTextWriter& operator<<(const std::string& text);
  HxObjTextWriter& operator<<(const HxString& text);
  // Integers are written in decimal.
  HxObjTextWriter& operator<<(int value);
  HxObjTextWriter& operator<<(unsigned value);
  // Reals are written in fixed notation with six decimals.
  HxObjTextWriter& operator<<(double value);

  static std::string real(double value);

private:
  HxStreamBuf* m_pStream;
};

} // namespace ObjKit
