/*
 * Loads a whole file into memory for parsing, and turns wide paths into UTF-8 for the messages of
 * the Failures thrown on the way.
 */
#include "lumiste/store/FileBytes.h"

#include "lumiste/store/Failure.h"

#include <filesystem>
#include <fstream>

namespace lumiste {

std::string pathText(const std::wstring& path)
{
  return std::filesystem::path(path).u8string();
}

std::vector<std::uint8_t> readFileBytes(const std::wstring& path)
{
  const std::filesystem::path p(path);
  std::error_code ec;
  // With an error code passed in, a failed lookup gives false instead of throwing, so it ends in
  // this Failure too.
  if (!std::filesystem::is_regular_file(p, ec))
    throw Failure(eHxSkCantOpenFile, "cannot open " + pathText(path));
  std::ifstream in(p, std::ios::binary);
  if (!in)
    throw Failure(eHxSkCantOpenFile, "cannot open " + pathText(path));
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  // tellg gives -1 on failure, which the cast below would turn into a huge size.
  if (size < 0)
    throw Failure(eHxSkFileReadError, "cannot read " + pathText(path));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
    throw Failure(eHxSkFileReadError, "cannot read " + pathText(path));
  return bytes;
}

} // namespace lumiste
