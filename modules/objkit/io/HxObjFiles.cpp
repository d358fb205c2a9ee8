#include "io/HxObjFiles.h"
#include "io/HxObjFileStream.h"
#include "io/HxObjMemoryStream.h"

#include "kit/HxRxObjectImpl.h"

#include <sys/stat.h>
#include <unistd.h>

namespace ObjKit
{
namespace HxObjFiles
{
namespace
{
std::string native(const HxString& path)
{
  return path.toStdString();
}

HxSmartPtr<HxStreamBuf> openFile(const HxString& path, const char* mode)
{
  if (path.isEmpty())
    return HxSmartPtr<HxStreamBuf>();
  std::FILE* pFile = std::fopen(native(path).c_str(), mode);
  if (!pFile)
    return HxSmartPtr<HxStreamBuf>();
  return HxRxObjectImpl<HxObjFileStream, HxStreamBuf>::createObject(pFile, path);
}
} // namespace

bool exists(const HxString& path)
{
  return !path.isEmpty() && ::access(native(path).c_str(), F_OK) == 0;
}

bool isReadable(const HxString& path)
{
  return !path.isEmpty() && ::access(native(path).c_str(), R_OK) == 0;
}

bool isWritable(const HxString& path)
{
  return !path.isEmpty() && ::access(native(path).c_str(), W_OK) == 0;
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
  return infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
}

HxSmartPtr<HxStreamBuf> openForReading(const HxString& path)
{
  return isRegularFile(path) ? openFile(path, "rb") : HxSmartPtr<HxStreamBuf>();
}

HxSmartPtr<HxStreamBuf> createForWriting(const HxString& path)
{
  return openFile(path, "wb");
}

HxSmartPtr<HxStreamBuf> newMemoryStream()
{
  return HxRxObjectImpl<HxObjMemoryStream, HxStreamBuf>::createObject();
}

bool copyAll(HxStreamBuf* pSource, HxStreamBuf* pTarget)
{
  try
  {
    pSource->seek(0, HxDb::kSeekFromStart);
    char buffer[2048];
    for (HxUInt64 left = pSource->length(); left > 0;)
    {
      const std::uint32_t chunk = left > sizeof(buffer) ? sizeof(buffer) : static_cast<std::uint32_t>(left);
      pSource->getBytes(buffer, chunk);
      pTarget->putBytes(buffer, chunk);
      left -= chunk;
    }
    return true;
  }
  catch (...)
  {
    return false;
  }
}

HxSmartPtr<HxStreamBuf> readIntoMemory(const HxString& path)
{
  HxSmartPtr<HxStreamBuf> pFile = openForReading(path);
  if (pFile.isNull())
    return HxSmartPtr<HxStreamBuf>();
  HxSmartPtr<HxStreamBuf> pMemory = newMemoryStream();
  if (!copyAll(pFile.get(), pMemory.get()))
    return HxSmartPtr<HxStreamBuf>();
  pMemory->rewind();
  return pMemory;
}

SplitPath split(const HxString& path)
{
  SplitPath parts;
  parts.full = path;
  parts.full.replace(L'\\', L'/');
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
