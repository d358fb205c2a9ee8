/*
 * Converts between the two string types, passing the length explicitly towards std::wstring.
 */
#include "lumiste/detail/HxSkText.h"

namespace lumiste {

std::wstring toWide(const HxString& s)
{
  return std::wstring(s.c_str(), static_cast<std::size_t>(s.getLength()));
}

HxString toHx(const std::wstring& s)
{
  return HxString(s);
}

} // namespace lumiste
