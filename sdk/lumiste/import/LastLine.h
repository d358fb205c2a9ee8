#pragma once

#include <cstdint>
#include <string>

namespace lumiste {

// The last line of a text file: its text (up to kMaxText bytes), whether the file ends with
// a line end (then the text is empty), and, for a last line without a line end, its 1-based
// number (0 otherwise: the lines are counted only when the number is wanted).
struct LastLine
{
  static constexpr std::size_t kMaxText = 256;

  std::string text;
  std::uint64_t number = 0;
  bool ended = true;
};

// Reads the file from its end back to the last line end; a file whose last line has no
// line end is read once more to count its lines. Throws Failure(eHxSkCantOpenFile) when it
// cannot be read.
LastLine readLastLine(const std::wstring& path);

} // namespace lumiste
