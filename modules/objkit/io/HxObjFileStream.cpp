/*
 * Implements the stream interface over a C FILE, turning failed seeks, short reads and short
 * writes into kFileAccessError exceptions.
 */
#include "io/HxObjFileStream.h"

#include "kit/HxError.h"

namespace ObjKit
{

HxObjFileStream::~HxObjFileStream()
{
  if (m_pFile)
    std::fclose(m_pFile);
}

// Compares positions, so it turns true right after the last byte is read, where feof would wait
// for a failed read; loops that test it before getByte rely on this.
bool HxObjFileStream::isEof()
{
  return tell() >= length();
}

HxUInt64 HxObjFileStream::tell()
{
  const long pos = std::ftell(m_pFile);
  return pos < 0 ? 0 : static_cast<HxUInt64>(pos);
}

HxUInt64 HxObjFileStream::length()
{
  // The position is saved and put back because measuring moves the file to its end.
  const long pos = std::ftell(m_pFile);
  std::fseek(m_pFile, 0, SEEK_END);
  const long end = std::ftell(m_pFile);
  std::fseek(m_pFile, pos, SEEK_SET);
  return end < 0 ? 0 : static_cast<HxUInt64>(end);
}

HxUInt64 HxObjFileStream::seek(HxInt64 offset, HxDb::FilerSeekType from)
{
  const int whence = from == HxDb::kSeekFromStart ? SEEK_SET : from == HxDb::kSeekFromCurrent ? SEEK_CUR : SEEK_END;
  if (std::fseek(m_pFile, static_cast<long>(offset), whence) != 0)
    throw HxError(kFileAccessError);
  return tell();
}

std::uint8_t HxObjFileStream::getByte()
{
  const int c = std::fgetc(m_pFile);
  if (c == EOF)
    throw HxError(kFileAccessError);
  return static_cast<std::uint8_t>(c);
}

void HxObjFileStream::getBytes(void* buffer, std::uint32_t count)
{
  if (std::fread(buffer, 1, count, m_pFile) != count)
    throw HxError(kFileAccessError);
}

void HxObjFileStream::putBytes(const void* buffer, std::uint32_t count)
{
  if (count && std::fwrite(buffer, 1, count, m_pFile) != count)
    throw HxError(kFileAccessError);
}

} // namespace ObjKit
