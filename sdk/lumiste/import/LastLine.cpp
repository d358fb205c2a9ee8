/*
 * Finds an unfinished last line by looking at the final byte first and searching backwards only if
 * that byte is not a line end. A file that ends properly thus costs one small read, whatever its
 * size. Otherwise the same stream is moved to the line's start for its text and then read from the
 * beginning to count line ends.
 */
#include "lumiste/import/LastLine.h"

#include "lumiste/store/FileBytes.h"
#include "lumiste/store/Failure.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace lumiste {
namespace {

constexpr std::size_t kChunk = 1 << 16;

// Where the last line starts: just after the last line end before `end`, or 0.
std::uint64_t lastLineStart(std::ifstream& in, std::uint64_t end)
{
  // Blocks are taken from the end: a size of 70000 reads bytes 4464 to 69999 first, then 0 to 4463
  // if no line end was found.
  std::vector<char> chunk(kChunk);
  while (end > 0) {
    const std::uint64_t from = end > kChunk ? end - kChunk : 0;
    in.seekg(static_cast<std::streamoff>(from));
    in.read(chunk.data(), static_cast<std::streamsize>(end - from));
    for (std::uint64_t i = end - from; i > 0; --i)
      if (chunk[i - 1] == '\n')
        return from + i;
    end = from;
  }
  return 0;
}

std::uint64_t lineEnds(std::ifstream& in)
{
  // The clear lets the seek work on a stream that has hit its end. The final short read fails but
  // still delivers bytes, which is why gcount is tested too.
  in.clear();
  in.seekg(0);
  std::vector<char> chunk(16 * kChunk);
  std::uint64_t count = 0;
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)
    count += static_cast<std::uint64_t>(std::count(chunk.data(), chunk.data() + in.gcount(), '\n'));
  return count;
}

} // namespace

LastLine readLastLine(const std::wstring& path)
{
  std::ifstream in(std::filesystem::path(path), std::ios::binary | std::ios::ate);
  if (!in)
    throw Failure(eHxSkCantOpenFile, "cannot open " + pathText(path));
  LastLine last;
  const std::uint64_t size = static_cast<std::uint64_t>(in.tellg());
  // Starting from a line end makes an empty file count as ended.
  char final = '\n';
  if (size > 0) {
    in.seekg(static_cast<std::streamoff>(size - 1));
    in.get(final);
  }
  if (!in)
    throw Failure(eHxSkCantOpenFile, "cannot read " + pathText(path));
  if (final == '\n')
    return last;
  last.ended = false;
  const std::uint64_t start = lastLineStart(in, size);
  // A longer line keeps its first kMaxText bytes.
  last.text.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size - start, LastLine::kMaxText)));
  in.clear();
  in.seekg(static_cast<std::streamoff>(start));
  in.read(&last.text[0], static_cast<std::streamsize>(last.text.size()));
  // The unfinished line has no line end of its own: "a\nb" holds one, and its last line is number
  // 2.
  last.number = lineEnds(in) + 1;
  return last;
}

} // namespace lumiste
