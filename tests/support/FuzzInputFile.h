#pragma once
// A fuzz input as a file with a path of its own, in memory, for the readers that open a path.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

class FuzzInputFile
{
public:
  FuzzInputFile(const std::uint8_t* data, std::size_t size) : m_fd(::memfd_create("fuzz-input", 0))
  {
    for (std::size_t done = 0; m_fd >= 0 && done < size;) {
      const ssize_t written = ::write(m_fd, data + done, size - done);
      if (written <= 0)
        break;
      done += static_cast<std::size_t>(written);
    }
  }
  ~FuzzInputFile()
  {
    if (m_fd >= 0)
      ::close(m_fd);
  }
  FuzzInputFile(const FuzzInputFile&) = delete;
  FuzzInputFile& operator=(const FuzzInputFile&) = delete;

  bool isOpen() const { return m_fd >= 0; }
  std::string path() const { return "/proc/self/fd/" + std::to_string(m_fd); }

private:
  int m_fd;
};
