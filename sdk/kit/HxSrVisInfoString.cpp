#include "kit/HxSrVisInfoString.h"

#include <cstring>

namespace {

bool containsWord(const char* text, const char* name)
{
  if (!text || !*text || !name || !*name || std::strchr(name, ' '))
    return false;
  const std::size_t length = std::strlen(name);
  for (const char* at = std::strstr(text, name); at; at = std::strstr(at + 1, name)) {
    const bool startsWord = at == text || at[-1] == ' ';
    const bool endsWord = at[length] == '\0' || at[length] == ' ';
    if (startsWord && endsWord)
      return true;
  }
  return false;
}

char* copyText(const char* text)
{
  if (!text || !*text)
    return nullptr;
  const std::size_t size = std::strlen(text) + 1;
  char* copy = new char[size];
  std::memcpy(copy, text, size);
  return copy;
}

} // namespace

HxSrVisInfoString::HxSrVisInfoString(const HxSrVisInfoString& other) : m_buffer(other.m_buffer)
{
  if (m_buffer)
    ++m_buffer->count;
}

HxSrVisInfoString& HxSrVisInfoString::operator=(const HxSrVisInfoString& other)
{
  // Held before the release, so that assigning a string to itself keeps its buffer.
  Buffer* shared = other.m_buffer;
  if (shared)
    ++shared->count;
  releaseBuf();
  m_buffer = shared;
  return *this;
}

void HxSrVisInfoString::doSetNewBuf(const char* text)
{
  // The copy is made first: `text` may be this string's own text.
  char* copy = copyText(text);
  releaseBuf();
  m_buffer = new Buffer{copy, {1}};
}

void HxSrVisInfoString::releaseBuf()
{
  if (m_buffer && --m_buffer->count == 0) {
    delete[] m_buffer->text;
    delete m_buffer;
  }
  m_buffer = nullptr;
}

const char* HxSrVisInfoString::c_str() const
{
  return isEmpty() ? "" : m_buffer->text;
}

bool HxSrVisInfoString::checkExtension(const char* name) const
{
  return containsWord(isEmpty() ? nullptr : m_buffer->text, name);
}

bool HxSrVisInfoString::checkExtensionExternal(const char* extensions, const char* name)
{
  return containsWord(extensions, name);
}
