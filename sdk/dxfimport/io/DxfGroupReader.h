#pragma once

#include "io/DxfGroup.h"

#include <cstdint>
#include <string>

namespace dxfimport {

// Reads the groups of a DXF file held in memory, ASCII or binary (told by the binary
// sentinel), one at a time. Malformed groups raise DxfReadError with their place; the end
// of the bytes is not an error here: next answers false, and the caller decides whether
// the file was whole.
class DxfGroupReader
{
public:
  explicit DxfGroupReader(std::string bytes);

  bool isBinary() const { return m_binary; }
  // The next group, or false at the end of the bytes.
  bool next(DxfGroup& group);
  // Where the reader is: "line N" or "byte N".
  std::string place() const;
  std::string placeOf(const DxfGroup& group) const;
  // How far through the bytes the reader is, from 0 to 1.
  double progress() const { return m_bytes.empty() ? 1.0 : double(m_pos) / double(m_bytes.size()); }

private:
  bool nextAscii(DxfGroup& group);
  bool nextBinary(DxfGroup& group);
  // One line without its line end; false at the end of the bytes.
  bool line(std::string& text);
  void need(std::size_t count, const char* what);
  std::string binaryNumber(DxfValueType type);

  std::string m_bytes;
  std::size_t m_pos = 0;
  std::size_t m_line = 0;
  bool m_binary = false;
  bool m_wideCodes = false; // binary files of R13 on give codes in two bytes
};

} // namespace dxfimport
