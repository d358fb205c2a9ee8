// Growth of the shader builder's text buffer.
#include "HxSrVisScAccumulator.h"

#include "kit/HxError.h"

#include <cstring>
#include <new>
#include <stdexcept>

void HxSrVisScAccumulator::append(const char* text, std::size_t length)
{
  if (length > m_buffer.max_size() - m_length - 1)
    throw HxError(kOutOfMemory);
  const std::size_t needed = m_length + length + 1;
  if (needed > m_buffer.size()) {
    const std::size_t grown = (needed + kGrowthStep - 1) / kGrowthStep * kGrowthStep;
    try {
      m_buffer.resize(grown);
    } catch (const std::bad_alloc&) {
      throw HxError(kOutOfMemory);
    } catch (const std::length_error&) {
      throw HxError(kOutOfMemory);
    }
  }
  if (length)
    std::memcpy(m_buffer.data() + m_length, text, length);
  m_length += length;
  m_buffer[m_length] = '\0';
}

void HxSrVisScAccumulator::clear()
{
  m_length = 0;
  if (!m_buffer.empty())
    m_buffer[0] = '\0';
}
