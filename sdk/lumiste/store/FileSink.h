#pragma once

#include "lumiste/store/ByteSink.h"

#include <filesystem>
#include <string>

namespace lumiste {

// Sends the bytes straight to a new file (created, or emptied if it exists). Every failure,
// from opening to the last byte reaching the disk, throws Failure(eHxSkFileWriteError).
class FileSink : public ByteSink
{
public:
  explicit FileSink(const std::filesystem::path& path);
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  void append(const std::uint8_t* data, std::size_t size) override;
  void overwrite(std::uint64_t at, const std::uint8_t* data, std::size_t size) override;

  // Waits for the bytes to reach the disk and closes the file: a file system may report a
  // full disk or a failed device only here.
  void close();

private:
  [[noreturn]] void fail(int error) const;

  std::filesystem::path m_path;
  int m_fd = -1;
};

} // namespace lumiste
