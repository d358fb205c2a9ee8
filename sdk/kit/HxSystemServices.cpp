#include "kit/HxSystemServices.h"

#include <cstdio>
#include <random>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "kit/HxError.h"
#include "kit/HxErrorFileException.h"
#include "kit/HxFileStream.h"
#include "kit/HxRxClass.h"

namespace {

// File names go to the system in UTF-8; a name with a zero character inside would
// name a different file, so it is refused.
bool systemPath(const HxString& path, std::string& out)
{
  if (path.isEmpty() || path.find(L'\0') != -1 || std::wcslen(path.c_str()) != size_t(path.getLength()))
    return false;
  out = path.toStdString(CP_UTF_8);
  return true;
}

int openFlags(unsigned int accessMode, int disposition)
{
  bool read = accessMode & Hx::kFileRead;
  bool write = accessMode & Hx::kFileWrite;
  int flags = read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  switch (disposition) {
  case Hx::kCreateNew: return flags | O_CREAT | O_EXCL;
  case Hx::kCreateAlways: return flags | O_CREAT | O_TRUNC;
  case Hx::kOpenAlways: return flags | O_CREAT;
  case Hx::kTruncateExisting: return flags | O_TRUNC;
  default: return flags;
  }
}

const char* fileMode(unsigned int accessMode)
{
  bool read = accessMode & Hx::kFileRead;
  bool write = accessMode & Hx::kFileWrite;
  return read && write ? "r+b" : write ? "wb" : "rb";
}

class HxRxSystemServicesImpl : public HxRxSystemServices
{
public:
  HxStreamBufPtr createFile(const HxString& path, unsigned int accessMode, int shareMode,
                            int creationDisposition) override
  {
    std::string name;
    if (!systemPath(path, name))
      throw HxError(kInvalidInput, L"Invalid file name \"" + path + L"\"");
    if (!(accessMode & (Hx::kFileRead | Hx::kFileWrite)))
      throw HxError(kInvalidInput, L"No read or write access asked for " + path);
    if (creationDisposition < Hx::kCreateNew || creationDisposition > Hx::kTruncateExisting)
      throw HxError(kInvalidInput, L"Unknown creation disposition for " + path);
    if ((creationDisposition == Hx::kTruncateExisting || creationDisposition == Hx::kCreateAlways) &&
        !(accessMode & Hx::kFileWrite))
      throw HxError(kInvalidInput, L"Emptying " + path + L" needs write access");
    int fd = ::open(name.c_str(), openFlags(accessMode, creationDisposition) | O_CLOEXEC, 0666);
    if (fd < 0)
      throw openError(path, errno);
    struct stat info;
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
      ::close(fd);
      throw HxError_FileException(kFileAccessError, path, path + L" is a folder, not a file");
    }
    std::FILE* pFile = fdopen(fd, fileMode(accessMode));
    if (!pFile) {
      ::close(fd);
      throw openError(path, errno);
    }
    return HxFileStream::createObject(pFile, path, accessMode, shareMode);
  }

  bool accessFile(const HxString& path, unsigned int accessMode) override
  {
    std::string name;
    struct stat info;
    if (!systemPath(path, name) || stat(name.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
      return false;
    int mode = ((accessMode & Hx::kFileRead) ? R_OK : 0) | ((accessMode & Hx::kFileWrite) ? W_OK : 0);
    return mode == 0 || ::access(name.c_str(), mode) == 0;
  }

  int64_t fileSize(const HxString& path) override
  {
    std::string name;
    struct stat info;
    if (!systemPath(path, name) || stat(name.c_str(), &info) != 0)
      return -1;
    return int64_t(info.st_size);
  }

  int64_t fileModificationTime(const HxString& path) override
  {
    std::string name;
    struct stat info;
    if (!systemPath(path, name) || stat(name.c_str(), &info) != 0)
      return -1;
    return int64_t(info.st_mtime);
  }

  HxString environmentVariable(const HxString& name) override
  {
    const char* value = std::getenv(name.toStdString(CP_UTF_8).c_str());
    return value ? HxString(value, CP_UTF_8) : HxString();
  }

  HxCodePageId systemCodePage() const override { return CP_UTF_8; }

private:
  static HxError_FileException openError(const HxString& path, int error)
  {
    HxResult code = error == ENOENT || error == ENOTDIR ? kFileNotFound : kFileAccessError;
    return HxError_FileException(code, path, L"Cannot open " + path + L": " + HxString(std::strerror(error)));
  }
};

} // namespace

HX_DEFINE_RTTI_MEMBERS(HxRxSystemServices, HxRxObject)

HxString HxRxSystemServices::createGuid()
{
  std::uint8_t bytes[16];
  try {
    std::random_device random;
    for (int i = 0; i < 16; i += 4) {
      const std::uint32_t word = random();
      std::memcpy(bytes + i, &word, 4);
    }
  } catch (const std::exception&) {
    return HxString();
  }
  bytes[6] = std::uint8_t((bytes[6] & 0x0F) | 0x40); // version 4
  bytes[8] = std::uint8_t((bytes[8] & 0x3F) | 0x80); // the standard variant
  char text[40];
  std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return HxString(text);
}

HxRxSystemServices* hxrxSystemServices()
{
  // Kept until the process ends, like the kit's other services.
  static HxRxSystemServices* s_pServices =
      HxRxObjectImpl<HxRxSystemServicesImpl, HxRxSystemServices>::createObject().detach();
  return s_pServices;
}
