#include "kit/HxNamedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

constexpr std::uint64_t kMegabyte = 1024 * 1024;

HxNamedFile missing(const char* why)
{
  HxNamedFile file;
  file.outcome = HxNamedFile::kMissing;
  file.problem = why;
  return file;
}

HxNamedFile refused(std::string why)
{
  HxNamedFile file;
  file.outcome = HxNamedFile::kRefused;
  file.problem = std::move(why);
  return file;
}

// The reason a name that the system would not look up gives.
HxNamedFile lookUpFailed(int error)
{
  switch (error) {
  case ENOENT:
  case ENOTDIR: return missing("it does not exist");
  case ENAMETOOLONG: return refused("its name is longer than the system takes");
  case ELOOP: return refused("its name leads round a loop of links");
  case EACCES: return refused("it may not be read (permission denied)");
  default: return refused(std::string("it cannot be read (") + std::strerror(error) + ")");
  }
}

std::string megabytes(std::uint64_t bytes)
{
  return std::to_string((bytes + kMegabyte - 1) / kMegabyte) + " MB";
}

HxNamedFile tooLarge(HxNamedFileKind kind)
{
  return refused(std::string("it is larger than a ") + HxNamedFile::kindName(kind) + " may be (" +
                 megabytes(HxNamedFile::sizeLimit(kind)) + ")");
}

// Why a file of that mode and size is not read as one of the kind; kRead when it may be.
HxNamedFile judged(const struct stat& info, HxNamedFileKind kind)
{
  if (S_ISDIR(info.st_mode))
    return refused("it is a folder, not a file");
  if (S_ISFIFO(info.st_mode))
    return refused("it is a pipe, not a file");
  if (S_ISSOCK(info.st_mode))
    return refused("it is a socket, not a file");
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
    return refused("it is a device, not a file");
  if (!S_ISREG(info.st_mode))
    return refused("it is not a regular file");
  if (info.st_size < 0 || std::uint64_t(info.st_size) > HxNamedFile::sizeLimit(kind))
    return tooLarge(kind);
  HxNamedFile file;
  file.outcome = HxNamedFile::kRead;
  return file;
}

// kRead for a name the system can look up, else why it cannot be one.
HxNamedFile nameProblem(const std::string& path)
{
  if (path.empty())
    return missing("no file is named");
  if (path.find('\0') != std::string::npos)
    return refused("its name holds a zero character");
  HxNamedFile file;
  file.outcome = HxNamedFile::kRead;
  return file;
}

class Descriptor
{
public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  ~Descriptor()
  {
    if (m_fd >= 0)
      ::close(m_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return m_fd; }

private:
  int m_fd;
};

} // namespace

const char* HxNamedFile::kindName(HxNamedFileKind kind)
{
  switch (kind) {
  case HxNamedFileKind::kFontProgram: return "font file";
  case HxNamedFileKind::kShapeFont: return "shape file";
  case HxNamedFileKind::kModelPart: return "part file";
  case HxNamedFileKind::kMaterialLibrary: return "material library";
  }
  return "file";
}

std::uint64_t HxNamedFile::sizeLimit(HxNamedFileKind kind)
{
  switch (kind) {
  // The largest fonts (collections of every weight of a CJK family) hold some 120 MB.
  case HxNamedFileKind::kFontProgram: return 256 * kMegabyte;
  // A shape file holds at most 65,535 shapes of at most 2,000 bytes each.
  case HxNamedFileKind::kShapeFont: return 128 * kMegabyte;
  // A part file is a model as large as the one that names it may be.
  case HxNamedFileKind::kModelPart: return 2048 * kMegabyte;
  case HxNamedFileKind::kMaterialLibrary: return 256 * kMegabyte;
  }
  return 0;
}

HxNamedFile HxNamedFile::check(const std::string& path, HxNamedFileKind kind)
{
  HxNamedFile named = nameProblem(path);
  if (!named.isRead())
    return named;
  struct stat info;
  if (::stat(path.c_str(), &info) != 0)
    return lookUpFailed(errno);
  named = judged(info, kind);
  if (named.isRead() && ::access(path.c_str(), R_OK) != 0)
    return lookUpFailed(errno);
  return named;
}

HxNamedFile HxNamedFile::read(const std::string& path, HxNamedFileKind kind)
{
  HxNamedFile named = check(path, kind);
  if (!named.isRead())
    return named;
  // Non-blocking, so that a pipe put in the file's place since the check is not waited on.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0)
    return lookUpFailed(errno);
  struct stat info;
  if (::fstat(fd.get(), &info) != 0)
    return lookUpFailed(errno);
  named = judged(info, kind);
  if (!named.isRead())
    return named;
  const std::uint64_t limit = sizeLimit(kind);
  named.bytes.resize(std::size_t(info.st_size));
  std::size_t size = 0;
  // A file may grow while it is read, and some (those of /proc) give no size: it is read to
  // its end or to one byte past the limit, whichever comes first.
  for (;;) {
    if (size == named.bytes.size()) {
      if (size > limit)
        return tooLarge(kind);
      named.bytes.resize(std::max<std::size_t>(size + 4096, std::min<std::uint64_t>(2 * size, limit + 1)));
    }
    const ssize_t got = ::read(fd.get(), &named.bytes[size], named.bytes.size() - size);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return refused(std::string("it cannot be read (") + std::strerror(errno) + ")");
    if (got == 0)
      break;
    size += std::size_t(got);
  }
  if (size > limit)
    return tooLarge(kind);
  named.bytes.resize(size);
  return named;
}
