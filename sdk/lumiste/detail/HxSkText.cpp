#include "lumiste/detail/HxSkText.h"

namespace lumiste {

std::wstring toWide(const HxString& s)
{
  return std::wstring(s.c_str());
}

HxString toHx(const std::wstring& s)
{
  return HxString(s.c_str());
}

} // namespace lumiste
