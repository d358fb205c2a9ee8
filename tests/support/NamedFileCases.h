#pragma once
// Names a drawing may give for a file it refers to (a font, a shape file, a part file, a
// material library), made in a folder of their own for as long as the object lives: each leads
// to one of the things such a name turns out to be on a real disk.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct NamedFileCase
{
  std::string label;
  std::string path;
  // Whether a reader of named files takes it: a regular file within the size.
  bool readable;
  // Whether it holds the good bytes (else, readable, it holds text of some other kind).
  bool good;
  // A part of the reason the reader gives for one it does not take.
  std::string reason;
};

class NamedFileCases
{
public:
  // The good file holds `goodBytes`; the oversized one is a sparse file of `oversize` bytes
  // that begins with them, so that only its size tells it from the good one. Every name ends
  // in `extension`.
  NamedFileCases(const std::string& tag, const std::string& goodBytes, std::uint64_t oversize,
                 const std::string& extension)
  {
    namespace fs = std::filesystem;
    m_folder = fs::temp_directory_path() / ("hfn-named-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(m_folder);
    fs::create_directories(m_folder / ("folder" + extension));
    const auto path = [&](const std::string& name) { return (m_folder / (name + extension)).string(); };
    const auto write = [](const std::string& file, const std::string& bytes) {
      std::ofstream(file, std::ios::binary) << bytes;
    };
    write(path("good"), goodBytes);
    write(path("other"), "root:x:0:0:root:/root:/bin/sh\nnot a file of this kind\n");
    write(path("oversized"), goodBytes);
    fs::resize_file(path("oversized"), oversize);
    write(path("locked"), goodBytes);
    fs::permissions(path("locked"), fs::perms::none);
    ::mkfifo(path("pipe").c_str(), 0600);
    fs::create_directory_symlink(path("folder"), path("link-to-folder"));
    fs::create_symlink("/dev/zero", path("link-to-zero"));
    // The superuser reads what no one else may.
    const bool root = ::geteuid() == 0;
    m_cases = {
        {"/dev/zero", "/dev/zero", false, false, "it is a device, not a file"},
        {"a link to /dev/zero", path("link-to-zero"), false, false, "it is a device, not a file"},
        {"a folder", path("folder"), false, false, "it is a folder, not a file"},
        {"a pipe", path("pipe"), false, false, "it is a pipe, not a file"},
        {"a link to a folder", path("link-to-folder"), false, false, "it is a folder, not a file"},
        {"a file past the size", path("oversized"), false, false, "it is larger than a"},
        {"a missing file", path("missing"), false, false, "it does not exist"},
        {"a file no one may read", path("locked"), root, root, root ? "" : "permission denied"},
        {"a name of 10,000 characters", (m_folder / (std::string(10000, 'n') + extension)).string(), false, false,
         "its name is longer than the system takes"},
        {"a file of another kind", path("other"), true, false, ""},
        {"a good file", path("good"), true, true, ""},
    };
  }
  ~NamedFileCases()
  {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  NamedFileCases(const NamedFileCases&) = delete;
  NamedFileCases& operator=(const NamedFileCases&) = delete;

  const std::vector<NamedFileCase>& cases() const { return m_cases; }
  const std::filesystem::path& folder() const { return m_folder; }

private:
  std::filesystem::path m_folder;
  std::vector<NamedFileCase> m_cases;
};
