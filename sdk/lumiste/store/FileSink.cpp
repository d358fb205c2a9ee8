/*
 * Writes bytes to a file through a POSIX descriptor that the constructor opens. append moves the
 * file position forward, while overwrite patches earlier bytes with pwrite, which leaves that
 * position alone. close comes last and reports sync errors; the destructor merely releases a
 * descriptor still open.
 */
#include "lumiste/store/FileSink.h"

#include "lumiste/store/Failure.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace lumiste {

FileSink::FileSink(const std::filesystem::path& path) : m_path(path)
{
  m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (m_fd < 0)
    fail(errno);
}

FileSink::~FileSink()
{
  if (m_fd >= 0)
    ::close(m_fd);
}

void FileSink::append(const std::uint8_t* data, std::size_t size)
{
  while (size > 0) {
    // A write may take fewer bytes than asked, so the loop carries on with the rest.
    const ssize_t written = ::write(m_fd, data, size);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      fail(written < 0 ? errno : ENOSPC);
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void FileSink::overwrite(std::uint64_t at, const std::uint8_t* data, std::size_t size)
{
  while (size > 0) {
    const ssize_t written = ::pwrite(m_fd, data, size, static_cast<off_t>(at));
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      fail(written < 0 ? errno : ENOSPC);
    at += static_cast<std::uint64_t>(written);
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void FileSink::close()
{
  // Each errno is saved at once, since the next call may replace it.
  const int synced = ::fsync(m_fd) == 0 ? 0 : errno;
  const int closed = ::close(m_fd) == 0 ? 0 : errno;
  // Cleared before fail can throw, so the destructor does not close the descriptor twice.
  m_fd = -1;
  if (synced != 0 && synced != EINVAL) // EINVAL: a file that cannot be synced, such as a pipe
    fail(synced);
  if (closed != 0 && closed != EINTR) // the descriptor is released even then
    fail(closed);
}

void FileSink::fail(int error) const
{
  throw Failure(eHxSkFileWriteError, "cannot write " + m_path.u8string() + ": " + std::strerror(error));
}

} // namespace lumiste
