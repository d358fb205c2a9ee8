#pragma once

#include "db/HxDbExport.h"
#include "kit/HxString.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Little-endian byte writing and reading for the stored forms of drawing data. Strings
// are a 32-bit byte count followed by their UTF-8 bytes.
class HXDB_EXPORT HxDbByteWriter
{
public:
  void writeUInt8(std::uint8_t value) { m_bytes.push_back(char(value)); }
  void writeUInt32(std::uint32_t value);
  void writeUInt64(std::uint64_t value);
  void writeInt32(std::int32_t value) { writeUInt32(std::uint32_t(value)); }
  void writeDouble(double value);
  void writeBytes(const void* data, std::size_t size);
  void writeBlob(const std::string& bytes);
  void writeString(const HxString& text);

  const std::string& bytes() const { return m_bytes; }

private:
  std::string m_bytes;
};

// Reads what HxDbByteWriter wrote. Every count and length is checked against the bytes
// that remain: a read past the end throws HxError(kEndOfFile), a count that cannot fit
// throws HxError(kInvalidCount), text that is not UTF-8 throws HxError(kInvalidInput).
class HXDB_EXPORT HxDbByteReader
{
public:
  HxDbByteReader(const char* data, std::size_t size) : m_data(data), m_size(size) {}
  explicit HxDbByteReader(const std::string& bytes) : HxDbByteReader(bytes.data(), bytes.size()) {}

  std::uint8_t readUInt8();
  std::uint32_t readUInt32();
  std::uint64_t readUInt64();
  std::int32_t readInt32() { return std::int32_t(readUInt32()); }
  double readDouble();
  void readBytes(void* data, std::size_t size);
  std::string readBlob();
  HxString readString();
  // A count of items that take at least minItemSize bytes each.
  std::uint32_t readCount(std::size_t minItemSize);

  std::size_t remaining() const { return m_size - m_pos; }
  bool atEnd() const { return m_pos == m_size; }

private:
  const char* take(std::size_t size);

  const char* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};
