#include "io/HxObjTextWriter.h"

#include <cstdio>
#include <cstring>

namespace ObjKit
{

std::string HxObjTextWriter::real(double value)
{
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%.6f", value);
  // A value that rounds to zero is written without a sign.
  if (std::strcmp(buffer, "-0.000000") == 0)
    return "0.000000";
  return buffer;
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
