/*
 * Tests, opens, copies and splits paths for the rest of the toolkit. Access checks and the two
 * open calls go through the system services, while the regular-file and same-file tests ask stat
 * directly. Many failures become false or null here, so callers test the result instead of
 * catching.
 */
#include "io/HxObjFiles.h"

#include "kit/HxError.h"
#include "kit/HxErrorFileException.h"
#include "kit/HxMemoryStream.h"
#include "kit/HxSystemServices.h"

#include <sys/stat.h>

namespace ObjKit {
namespace HxObjFiles {
namespace {
std::string native(const HxString& path)
{
  return path.toStdString();
}

// An exception from the services counts as no access, and an empty path never reaches them.
bool access(const HxString& path, unsigned mode)
{
  try {
    return !path.isEmpty() && hxrxSystemServices()->accessFile(path, mode);
  } catch (...) {
    return false;
  }
}

HxSmartPtr<HxStreamBuf> open(const HxString& path, unsigned mode, int share, int disposition)
{
  return path.isEmpty() ? HxSmartPtr<HxStreamBuf>() : hxrxSystemServices()->createFile(path, mode, share, disposition);
}

// Copies everything from the start of source into target; throws what the streams throw.
void copyStream(HxStreamBuf* pSource, HxStreamBuf* pTarget)
{
  pSource->seek(0, HxDb::kSeekFromStart);
  char buffer[2048];
  // 5000 bytes go as 2048, 2048 and 904. The target is not rewound: writing starts where it
  // stands.
  for (HxUInt64 left = pSource->length(); left > 0;) {
    const std::uint32_t chunk = left > sizeof(buffer) ? sizeof(buffer) : static_cast<std::uint32_t>(left);
    pSource->getBytes(buffer, chunk);
    pTarget->putBytes(buffer, chunk);
    left -= chunk;
  }
}
} // namespace

bool exists(const HxString& path)
{
  return access(path, 0);
}

bool isReadable(const HxString& path)
{
  return access(path, Hx::kFileRead);
}

bool isWritable(const HxString& path)
{
  return access(path, Hx::kFileWrite);
}

bool isRegularFile(const HxString& path)
{
  struct stat info;
  return !path.isEmpty() && ::stat(native(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isSameFile(const HxString& a, const HxString& b)
{
  struct stat infoA, infoB;
  if (a.isEmpty() || b.isEmpty() || ::stat(native(a).c_str(), &infoA) != 0 || ::stat(native(b).c_str(), &infoB) != 0)
    return false;
  // Device and inode together identify a file, so two spellings of a path, or a link and its
  // target, compare equal.
  return infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
}

HxSmartPtr<HxStreamBuf> openForReading(const HxString& path)
{
  if (!isRegularFile(path))
    return HxSmartPtr<HxStreamBuf>();
  // Only file exceptions become null; others pass to the caller, and importFile catches them.
  try {
    return open(path, Hx::kFileRead, Hx::kShareDenyNo, Hx::kOpenExisting);
  } catch (const HxError_FileException&) {
    return HxSmartPtr<HxStreamBuf>();
  }
}

HxSmartPtr<HxStreamBuf> createForWriting(const HxString& path)
{
  try {
    return open(path, Hx::kFileWrite, Hx::kShareDenyReadWrite, Hx::kCreateAlways);
  } catch (...) {
    return HxSmartPtr<HxStreamBuf>();
  }
}

HxSmartPtr<HxStreamBuf> newMemoryStream()
{
  return HxMemoryStream::createNew(2048);
}

bool copyAll(HxStreamBuf* pSource, HxStreamBuf* pTarget)
{
  try {
    copyStream(pSource, pTarget);
    return true;
  } catch (...) {
    return false;
  }
}

HxSmartPtr<HxStreamBuf> readNamedFile(const HxString& path, HxNamedFileKind kind)
{
  const HxNamedFile file = HxNamedFile::read(native(path), kind);
  if (!file.isRead())
    return HxSmartPtr<HxStreamBuf>();
  HxSmartPtr<HxStreamBuf> pMemory = newMemoryStream();
  // Every kind's size limit fits one call.
  if (!file.bytes.empty())
    pMemory->putBytes(file.bytes.data(), std::uint32_t(file.bytes.size()));
  // Writing left the position at the end, so without this a reader would find nothing. An empty
  // file gives an empty stream, not null.
  pMemory->rewind();
  return pMemory;
}

SplitPath split(const HxString& path)
{
  SplitPath parts;
  parts.full = path;
  parts.full.replace(L'\\', L'/');
  // With no slash, -1 makes the folder empty and the file name the whole path. "a\b/c.obj" gives
  // "a/b/" and "c.obj"; "a/" gives an empty file name.
  int slash = -1;
  for (int i = 0; i < parts.full.getLength(); ++i)
    if (parts.full.getAt(i) == L'/')
      slash = i;
  parts.folder = parts.full.left(slash + 1);
  parts.fileName = parts.full.mid(slash + 1);
  return parts;
}

} // namespace HxObjFiles
} // namespace ObjKit
