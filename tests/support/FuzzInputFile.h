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
  // With an extension (".step"), the path is a link of that extension in the temporary folder,
  // for the readers that take a file's format from its name.
  FuzzInputFile(const std::uint8_t* data, std::size_t size, const std::string& extension = std::string())
      : m_fd(::memfd_create("fuzz-input", 0))
  {
    for (std::size_t done = 0; m_fd >= 0 && done < size;) {
      const ssize_t written = ::write(m_fd, data + done, size - done);
      if (written <= 0)
        break;
      done += static_cast<std::size_t>(written);
    }
    if (m_fd >= 0 && !extension.empty()) {
      m_link = "/tmp/fuzz-input-" + std::to_string(::getpid()) + extension;
      ::unlink(m_link.c_str());
      if (::symlink(fdPath().c_str(), m_link.c_str()) != 0)
        m_link.clear();
    }
  }
  ~FuzzInputFile()
  {
    if (!m_link.empty())
      ::unlink(m_link.c_str());
    if (m_fd >= 0)
      ::close(m_fd);
  }
  FuzzInputFile(const FuzzInputFile&) = delete;
  FuzzInputFile& operator=(const FuzzInputFile&) = delete;

  bool isOpen() const { return m_fd >= 0; }
  std::string path() const { return m_link.empty() ? fdPath() : m_link; }

private:
  std::string fdPath() const { return "/proc/self/fd/" + std::to_string(m_fd); }

  int m_fd;
  std::string m_link;
};
