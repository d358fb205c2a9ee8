#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The text a shader build writes: one byte buffer grown in 256-byte steps, always holding a
// zero byte after the text, so a build allocates little more than its own output.
class HxSrVisScAccumulator
{
public:
  static constexpr std::size_t kGrowthStep = 256;

  // Throws HxError with kOutOfMemory when the buffer cannot grow.
  void append(const char* text, std::size_t length);
  void append(const std::string& text) { append(text.data(), text.size()); }
  void clear();

  std::size_t length() const { return m_length; }
  std::size_t capacity() const { return m_buffer.size(); }
  // Zero-ended.
  const char* data() const { return m_buffer.empty() ? "" : m_buffer.data(); }
  std::string text() const { return std::string(data(), m_length); }

private:
  std::vector<char> m_buffer;
  std::size_t m_length = 0;
};
