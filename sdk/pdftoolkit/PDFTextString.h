#pragma once

#include <cstdint>
#include <string>

namespace SX_PDF {

// The string a text shows in a font of two-byte codes: each code high byte first.
class PDFTextString
{
public:
  void append(uint16_t code)
  {
    m_bytes += char(code >> 8);
    m_bytes += char(code & 0xFF);
  }
  const std::string& bytes() const { return m_bytes; }
  bool isEmpty() const { return m_bytes.empty(); }

private:
  std::string m_bytes;
};

} // namespace SX_PDF
