#include "io/ValueArena.h"

#include <cstring>
#include <new>

namespace ifcimport {

void* ValueArena::take(std::size_t bytes, std::size_t alignment)
{
  std::size_t pad = (alignment - reinterpret_cast<std::uintptr_t>(m_next) % alignment) % alignment;
  if (!m_next || pad + bytes > m_left)
  {
    const std::size_t size = std::max(kBlockBytes, bytes + alignment);
    m_blocks.emplace_back(new unsigned char[size]);
    m_next = m_blocks.back().get();
    m_left = size;
    pad = (alignment - reinterpret_cast<std::uintptr_t>(m_next) % alignment) % alignment;
  }
  void* at = m_next + pad;
  m_next += pad + bytes;
  m_left -= pad + bytes;
  return at;
}

IfcValue* ValueArena::values(std::size_t count)
{
  IfcValue* first = static_cast<IfcValue*>(take(count * sizeof(IfcValue), alignof(IfcValue)));
  for (std::size_t i = 0; i < count; ++i)
    new (first + i) IfcValue();
  return first;
}

std::string_view ValueArena::text(std::string_view text)
{
  if (text.empty())
    return std::string_view();
  char* copy = static_cast<char*>(take(text.size(), 1));
  std::memcpy(copy, text.data(), text.size());
  return std::string_view(copy, text.size());
}

} // namespace ifcimport
