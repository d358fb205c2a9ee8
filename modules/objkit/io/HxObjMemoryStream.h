/*
 * Keeps a stream's bytes in a vector with a single position for reads and writes, so bytes just
 * written can be read back only after a seek.
 */
#pragma once

#include "kit/HxStreamBuf.h"

#include <vector>

namespace ObjKit
{

// A growable byte stream in memory.
class HxObjMemoryStream : public HxStreamBuf
{
public:
  bool isEof() override { return m_pos >= m_bytes.size(); }
  HxUInt64 tell() override { return m_pos; }
  HxUInt64 length() override { return m_bytes.size(); }
  HxUInt64 seek(HxInt64 offset, HxDb::FilerSeekType from) override;
  std::uint8_t getByte() override;
  void getBytes(void* buffer, std::uint32_t count) override;
  void putByte(std::uint8_t value) override { putBytes(&value, 1); }
  void putBytes(const void* buffer, std::uint32_t count) override;

private:
  std::vector<std::uint8_t> m_bytes;
  // Stays between 0 and m_bytes.size(); the bounds checks rely on it.
  std::size_t m_pos = 0;
};

} // namespace ObjKit
