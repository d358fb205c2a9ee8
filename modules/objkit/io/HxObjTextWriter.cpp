#include "io/HxObjTextWriter.h"

#include "kit/HxNumberText.h"

#include <cstring>

namespace ObjKit
{

std::string HxObjTextWriter::real(double value)
{
  const HxAnsiString text = hxDToStr(value, 'f', 6, 0);
  // A value that rounds to zero is written without a sign.
  if (std::strcmp(text.c_str(), "-0.000000") == 0)
    return "0.000000";
  return text.c_str();
}

HxObjTextWriter& HxObjTextWriter::operator<<(const char* text)
{
  m_pStream->putBytes(text, static_cast<unsigned>(std::strlen(text)));
  return *this;
}

HxObjTextWriter& HxObjTextWriter::operator<<(const std::string& text)
{
  m_pStream->putBytes(text.data(), static_cast<unsigned>(text.size()));
  return *this;
}

HxObjTextWriter& HxObjTextWriter::operator<<(const HxString& text)
{
  return *this << text.toStdString();
}

HxObjTextWriter& HxObjTextWriter::operator<<(int value)
{
  return *this << std::to_string(value);
}

HxObjTextWriter& HxObjTextWriter::operator<<(unsigned value)
{
  return *this << std::to_string(value);
}

HxObjTextWriter& HxObjTextWriter::operator<<(double value)
{
  return *this << real(value);
}

} // namespace ObjKit
