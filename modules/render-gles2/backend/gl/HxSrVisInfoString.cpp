#include "gl/HxSrVisInfoString.h"

#include <cstring>

bool HxSrVisInfoString::checkExtension(const char* name) const
{
  if (!m_text || !*m_text || !name || !*name || std::strchr(name, ' '))
    return false;
  const std::size_t length = std::strlen(name);
  for (const char* at = std::strstr(m_text, name); at; at = std::strstr(at + 1, name)) {
    const bool startsWord = at == m_text || at[-1] == ' ';
    const bool endsWord = at[length] == '\0' || at[length] == ' ';
    if (startsWord && endsWord)
      return true;
  }
  return false;
}

bool HxSrVisInfoString::checkExtensionExternal(const char* extensions, const char* name)
{
  return HxSrVisInfoString(extensions).checkExtension(name);
}
