#pragma once

#include <cstdint>
#include <string>

namespace lumiste {

// The last line of a text file: its text (up to kMaxText bytes), its 1-based number, and
// whether the file ends with a line end (then the text is empty and the number is the
// count of lines plus one).
struct LastLine
{
  static constexpr std::size_t kMaxText = 256;

  std::string text;
  std::uint64_t number = 1;
  bool ended = true;
};

// Reads the file once, in chunks. Throws Failure(eHxSkCantOpenFile) when it cannot be read.
LastLine readLastLine(const std::wstring& path);

} // namespace lumiste
