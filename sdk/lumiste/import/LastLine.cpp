#include "lumiste/import/LastLine.h"

#include "lumiste/store/FileBytes.h"
#include "lumiste/store/Failure.h"

#include <filesystem>
#include <fstream>

namespace lumiste {

LastLine readLastLine(const std::wstring& path)
{
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  if (!in)
    throw Failure(eHxSkCantOpenFile, "cannot open " + pathText(path));
  LastLine last;
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
  {
    for (std::streamsize i = 0; i < in.gcount(); ++i)
    {
      if (chunk[i] == '\n')
      {
        ++last.number;
        last.text.clear();
        last.ended = true;
        continue;
      }
      last.ended = false;
      if (last.text.size() < LastLine::kMaxText)
        last.text += chunk[i];
    }
  }
  return last;
}

} // namespace lumiste
