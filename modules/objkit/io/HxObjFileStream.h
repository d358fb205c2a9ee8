/*
 * Declares a stream over a C FILE that it owns from construction on and closes in its destructor.
 */
#pragma once

#include "kit/HxStreamBuf.h"

#include <cstdio>

namespace ObjKit
{

// A file opened for reading or for writing; closed when the last reference goes.
class HxObjFileStream : public HxStreamBuf
{
public:
  HxObjFileStream(std::FILE* pFile, const HxString& path) : m_pFile(pFile), m_path(path) {}
  ~HxObjFileStream() override;
  // A copy would hold the same FILE and close it a second time.
  HxObjFileStream(const HxObjFileStream&) = delete;
  HxObjFileStream& operator=(const HxObjFileStream&) = delete;

  HxString fileName() override { return m_path; }
  bool isEof() override;
  HxUInt64 tell() override;
  HxUInt64 length() override;
  HxUInt64 seek(HxInt64 offset, HxDb::FilerSeekType from) override;
  std::uint8_t getByte() override;
  void getBytes(void* buffer, std::uint32_t count) override;
  // A single byte goes through putBytes, so a failed write throws here too.
  void putByte(std::uint8_t value) override { putBytes(&value, 1); }
  void putBytes(const void* buffer, std::uint32_t count) override;

private:
  std::FILE* m_pFile;
  HxString m_path;
};

} // namespace ObjKit
