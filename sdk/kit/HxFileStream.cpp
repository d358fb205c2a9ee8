/*
 * Implements a stream on top of C stdio, whose buffer and position it shares with the FILE it
 * owns. Reading, writing and truncating first check the access mode given at creation, and
 * failures are thrown as HxError with the path in the text. As stdio requires, a caller that turns
 * from writing to reading seeks or flushes in between.
 */
#include "kit/HxFileStream.h"

#include <sys/stat.h>
#include <unistd.h>

#include "kit/HxError.h"
#include "kit/HxRxClass.h"
#include "kit/HxSystemServices.h"

HX_DEFINE_RTTI_MEMBERS(HxFileStream, HxStreamBuf)

HxFileStream::~HxFileStream()
{
  if (m_pFile)
    std::fclose(m_pFile);
}

HxSmartPtr<HxFileStream> HxFileStream::createObject(std::FILE* pFile, const HxString& path, unsigned int accessMode,
                                                    int shareMode)
{
  HxSmartPtr<HxFileStream> pStream = HxRxObjectImpl<HxFileStream>::createObject();
  pStream->m_pFile = pFile;
  pStream->m_path = path;
  pStream->m_accessMode = accessMode;
  pStream->m_shareMode = shareMode;
  return pStream;
}

void HxFileStream::requireAccess(unsigned int mode) const
{
  if (!(m_accessMode & mode))
    throw HxError(kFileAccessError, m_path + (mode == Hx::kFileWrite ? L" is not open for writing"
                                                                       : L" is not open for reading"));
}

// Compares positions instead of asking feof, so it is true as soon as the last byte is read,
// before a read has failed.
bool HxFileStream::isEof()
{
  return tell() >= length();
}

uint64_t HxFileStream::tell()
{
  off_t position = ftello(m_pFile);
  return position < 0 ? 0 : uint64_t(position);
}

uint64_t HxFileStream::length()
{
  // fstat sees only what has reached the file, so buffered writes are flushed first to be counted.
  std::fflush(m_pFile);
  struct stat info;
  if (fstat(fileno(m_pFile), &info) != 0)
    throw HxError(kFileAccessError, m_path);
  return uint64_t(info.st_size);
}

uint64_t HxFileStream::seek(int64_t offset, HxSeekType seekType)
{
  int whence = seekType == HxDb::kSeekFromStart ? SEEK_SET : seekType == HxDb::kSeekFromCurrent ? SEEK_CUR : SEEK_END;
  if (fseeko(m_pFile, off_t(offset), whence) != 0)
    throw HxError(kInvalidInput, L"Seek outside " + m_path);
  return tell();
}

void HxFileStream::getBytes(void* buffer, uint32_t count)
{
  requireAccess(Hx::kFileRead);
  // A short read has already moved the position and may have filled part of the buffer; clearing
  // the error state keeps the stream usable after the throw.
  if (count && std::fread(buffer, 1, count, m_pFile) != count) {
    std::clearerr(m_pFile);
    throw HxError(kEndOfFile, L"Unexpected end of " + m_path);
  }
}

void HxFileStream::putBytes(const void* buffer, uint32_t count)
{
  requireAccess(Hx::kFileWrite);
  if (count && std::fwrite(buffer, 1, count, m_pFile) != count) {
    std::clearerr(m_pFile);
    throw HxError(kFileAccessError, L"Cannot write " + m_path);
  }
}

void HxFileStream::truncate()
{
  requireAccess(Hx::kFileWrite);
  std::fflush(m_pFile);
  // The cut is at the current position: at 4 in a file of 10 bytes, 4 remain.
  if (ftruncate(fileno(m_pFile), off_t(tell())) != 0)
    throw HxError(kFileAccessError, L"Cannot truncate " + m_path);
}
