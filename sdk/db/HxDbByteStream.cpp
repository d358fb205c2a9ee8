/*
 * Turns numbers, text and blocks of bytes into one flat byte string and back. The wider writes are
 * built from writeUInt8 and writeBytes, while the reads get their bytes from take, the one place
 * that checks the bounds and moves the position. The bytes carry no field names or types, so a
 * reader must ask for the same fields in the order they were written. The reader only points at
 * its bytes, which must outlive it.
 */
#include "db/HxDbByteStream.h"

#include "kit/HxError.h"

#include <cstring>

void HxDbByteWriter::writeUInt32(std::uint32_t value)
{
  // Shifting makes the order independent of the machine: 0x01020304 is stored as 04 03 02 01.
  for (int shift = 0; shift < 32; shift += 8)
    writeUInt8(std::uint8_t(value >> shift));
}

void HxDbByteWriter::writeUInt64(std::uint64_t value)
{
  for (int shift = 0; shift < 64; shift += 8)
    writeUInt8(std::uint8_t(value >> shift));
}

// A double goes as its IEEE 754 bits, in the byte order of every other number.
void HxDbByteWriter::writeDouble(double value)
{
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  writeUInt64(bits);
}

void HxDbByteWriter::writeBytes(const void* data, std::size_t size)
{
  m_bytes.append(static_cast<const char*>(data), size);
}

void HxDbByteWriter::writeBlob(const std::string& bytes)
{
  writeUInt32(std::uint32_t(bytes.size()));
  writeBytes(bytes.data(), bytes.size());
}

void HxDbByteWriter::writeString(const HxString& text)
{
  writeBlob(text.toStdString(CP_UTF_8));
}

const char* HxDbByteReader::take(std::size_t size)
{
  // Comparing with what remains, and not adding size to the position, cannot overflow. A refused
  // read leaves the position where it was.
  if (size > remaining())
    throw HxError(kEndOfFile);
  const char* at = m_data + m_pos;
  m_pos += size;
  return at;
}

std::uint8_t HxDbByteReader::readUInt8()
{
  return std::uint8_t(*take(1));
}

std::uint32_t HxDbByteReader::readUInt32()
{
  // The bytes are read as unsigned, because a signed 0x80 or above would spread its sign over the
  // higher bits in the OR below.
  const auto* at = reinterpret_cast<const unsigned char*>(take(4));
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | at[i];
  return value;
}

std::uint64_t HxDbByteReader::readUInt64()
{
  const auto* at = reinterpret_cast<const unsigned char*>(take(8));
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i)
    value = (value << 8) | at[i];
  return value;
}

double HxDbByteReader::readDouble()
{
  const std::uint64_t bits = readUInt64();
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void HxDbByteReader::readBytes(void* data, std::size_t size)
{
  std::memcpy(data, take(size), size);
}

std::string HxDbByteReader::readBlob()
{
  const std::uint32_t size = readUInt32();
  // Tested before take so that a bad length is reported as kInvalidCount and not as kEndOfFile.
  if (size > remaining())
    throw HxError(kInvalidCount);
  return std::string(take(size), size);
}

static bool isUtf8(const std::string& text)
{
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many bytes follow: 0xC3 has one, 0xE2 two, 0xF0 three. The value 4
    // marks a byte that cannot lead, such as 0x80.
    const std::size_t follow = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : 4;
    // The last following byte must lie inside the text: a lone 0xC3 at the end asks for index 1 of
    // a one-byte text and is refused.
    if (follow == 4 || i + follow >= text.size() + (follow ? 0 : 1))
      return false;
    for (std::size_t k = 1; k <= follow; ++k)
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2)
        return false;
    i += follow + 1;
  }
  return true;
}

HxString HxDbByteReader::readString()
{
  const std::string bytes = readBlob();
  if (!isUtf8(bytes))
    throw HxError(kInvalidInput);
  return HxString(bytes.c_str(), CP_UTF_8);
}

std::uint32_t HxDbByteReader::readCount(std::size_t minItemSize)
{
  const std::uint32_t count = readUInt32();
  // Dividing avoids the overflow a product could have. With 40 bytes left and items of 16, a count
  // of 2 passes and 3 is refused; a minimum size of 0 turns the test off.
  if (minItemSize && count > remaining() / minItemSize)
    throw HxError(kInvalidCount);
  return count;
}
