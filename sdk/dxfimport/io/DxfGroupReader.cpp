/*
 * Splits a DXF file held in memory into groups of a code and a text value. The constructor settles
 * once whether the bytes are ASCII or binary and where reading starts; next then hands over to the
 * reader for that form, and both move the shared position m_pos forward only. In a binary file the
 * group code alone decides how many bytes its value takes, so a wrong value type would put all
 * later groups out of step. Numbers and binary chunks are written out as text, which gives callers
 * one form for both kinds of file.
 */
#include "io/DxfGroupReader.h"

#include "io/DxfReadError.h"
#include "io/MessageText.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace dxfimport {
namespace {

constexpr char kBinarySentinel[] = "AutoCAD Binary DXF\r\n\x1a";
constexpr std::size_t kSentinelSize = sizeof kBinarySentinel; // with its closing zero byte

// Lets a padded code such as "  0" parse. A text of nothing but blanks becomes empty, which
// nextAscii takes for a blank line.
std::string trimmed(const std::string& text)
{
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return std::string();
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Copies the bytes because a value may start at an address not aligned for T. Nothing here checks
// bounds, so need must be called first.
template <typename T>
T readLittleEndian(const char* p)
{
  T value{};
  std::memcpy(&value, p, sizeof value); // DXF binary is little-endian, as this platform is
  return value;
}

} // namespace

DxfGroupReader::DxfGroupReader(std::string bytes) : m_bytes(std::move(bytes))
{
  // The size is tested first so that memcmp does not run past the end of a short file.
  m_binary = m_bytes.size() >= kSentinelSize && std::memcmp(m_bytes.data(), kBinarySentinel, kSentinelSize) == 0;
  if (!m_binary)
    return;
  m_pos = kSentinelSize;
  // The first group is (0, "SECTION"): a second zero byte tells two-byte codes.
  m_wideCodes = m_pos + 1 < m_bytes.size() && m_bytes[m_pos + 1] == '\0';
}

std::string DxfGroupReader::place() const
{
  return m_binary ? "byte " + std::to_string(m_pos) : "line " + std::to_string(m_line);
}

std::string DxfGroupReader::placeOf(const DxfGroup& group) const
{
  return (m_binary ? "byte " : "line ") + std::to_string(group.place);
}

bool DxfGroupReader::next(DxfGroup& group)
{
  return m_binary ? nextBinary(group) : nextAscii(group);
}

bool DxfGroupReader::line(std::string& text)
{
  if (m_pos >= m_bytes.size())
    return false;
  // The last line may lack its line feed and still counts. A carriage return is dropped only right
  // before the line end: "0\r\n" gives "0" and moves on by three bytes.
  std::size_t end = m_bytes.find('\n', m_pos);
  if (end == std::string::npos)
    end = m_bytes.size();
  std::size_t stop = end;
  if (stop > m_pos && m_bytes[stop - 1] == '\r')
    --stop;
  text.assign(m_bytes, m_pos, stop - m_pos);
  m_pos = end < m_bytes.size() ? end + 1 : end;
  ++m_line;
  return true;
}

bool DxfGroupReader::nextAscii(DxfGroup& group)
{
  std::string codeText;
  // Blank lines between groups are let pass, as other readers do.
  do {
    if (!line(codeText))
      return false;
    codeText = trimmed(codeText);
  } while (codeText.empty() && m_pos < m_bytes.size());
  // Only blank lines were left, which is a plain end of the file and no malformed code.
  if (codeText.empty())
    return false;
  // line() has already counted the code's line, so this is its number, counted from 1.
  group.place = m_line;
  int code = 0;
  const auto parsed = std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
  // The whole text must be the number: "12x" leaves the pointer short of the end, and a code too
  // large for int sets ec.
  if (parsed.ec != std::errc() || parsed.ptr != codeText.data() + codeText.size() || code < 0)
    throw DxfReadError(place(), "the group code \"" + printable(codeText.substr(0, 40)) + "\" is not a number");
  group.code = code;
  // Code and place are already set when the value line is missing, so the group may be used only
  // after true. The value is not trimmed, as its blanks may belong to a text.
  if (!line(group.value))
    return false;
  return true;
}

void DxfGroupReader::need(std::size_t count, const char* what)
{
  // m_pos never passes the size, so the subtraction cannot wrap, whereas adding count to m_pos
  // could. Callers check before they advance, so the error names the place where the item starts.
  if (m_bytes.size() - m_pos < count)
    throw DxfReadError(place(), std::string("the file ends inside ") + what);
}

std::string DxfGroupReader::binaryNumber(DxfValueType type)
{
  char text[40];
  switch (type) {
  case DxfValueType::kReal:
    need(8, "a number");
    // Seventeen significant digits are enough to read the same double back: 0.1 is written as
    // 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", readLittleEndian<double>(m_bytes.data() + m_pos));
    m_pos += 8;
    break;
  case DxfValueType::kInt16:
    need(2, "a number");
    std::snprintf(text, sizeof text, "%d", int(readLittleEndian<std::int16_t>(m_bytes.data() + m_pos)));
    m_pos += 2;
    break;
  case DxfValueType::kInt32:
    need(4, "a number");
    std::snprintf(text, sizeof text, "%ld", long(readLittleEndian<std::int32_t>(m_bytes.data() + m_pos)));
    m_pos += 4;
    break;
  case DxfValueType::kInt64:
    need(8, "a number");
    std::snprintf(text, sizeof text, "%lld",
                  static_cast<long long>(readLittleEndian<std::int64_t>(m_bytes.data() + m_pos)));
    m_pos += 8;
    break;
  // Only kBool comes here, since nextBinary handles texts and chunks itself.
  default:
    need(1, "a flag");
    std::snprintf(text, sizeof text, "%d", int(static_cast<unsigned char>(m_bytes[m_pos])));
    m_pos += 1;
    break;
  }
  return text;
}

bool DxfGroupReader::nextBinary(DxfGroup& group)
{
  if (m_pos >= m_bytes.size())
    return false;
  group.place = m_pos;
  if (m_wideCodes) {
    need(2, "a group code");
    group.code = readLittleEndian<std::uint16_t>(m_bytes.data() + m_pos);
    m_pos += 2;
  } else {
    // The cast keeps codes above 127 positive where char is signed; without it the escape value
    // 255 would read as -1.
    group.code = static_cast<unsigned char>(m_bytes[m_pos++]);
    if (group.code == 255) { // an escape: the code follows in two bytes
      need(2, "a group code");
      group.code = readLittleEndian<std::uint16_t>(m_bytes.data() + m_pos);
      m_pos += 2;
    }
  }
  const DxfValueType type = valueTypeOf(group.code);
  if (type == DxfValueType::kText) {
    const std::size_t end = m_bytes.find('\0', m_pos);
    if (end == std::string::npos)
      throw DxfReadError(place(), "the file ends inside a text");
    group.value.assign(m_bytes, m_pos, end - m_pos);
    m_pos = end + 1;
  } else if (type == DxfValueType::kBinary) {
    need(1, "a binary chunk");
    const std::size_t length = static_cast<unsigned char>(m_bytes[m_pos++]);
    // The length byte is the file's own claim, so it is checked against the bytes left before the
    // loop reads them.
    need(length, "a binary chunk");
    static const char kHex[] = "0123456789ABCDEF";
    group.value.clear();
    for (std::size_t i = 0; i < length; ++i) {
      const auto byte = static_cast<unsigned char>(m_bytes[m_pos + i]);
      // The high half goes first, so the byte 0x1F becomes "1F".
      group.value += kHex[byte >> 4];
      group.value += kHex[byte & 15];
    }
    m_pos += length;
  } else {
    group.value = binaryNumber(type);
  }
  return true;
}

} // namespace dxfimport
