#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace lumiste {

// Where a ByteWriter sends its bytes: appended in order, and now and then a few earlier bytes
// overwritten in place (a length known only after what it measures). Failures throw.
class ByteSink
{
public:
  virtual ~ByteSink() = default;
  virtual void append(const std::uint8_t* data, std::size_t size) = 0;
  virtual void overwrite(std::uint64_t at, const std::uint8_t* data, std::size_t size) = 0;
};

// Keeps the bytes in memory.
class MemorySink : public ByteSink
{
public:
  void append(const std::uint8_t* data, std::size_t size) override { m_bytes.insert(m_bytes.end(), data, data + size); }
  void overwrite(std::uint64_t at, const std::uint8_t* data, std::size_t size) override
  {
    std::memcpy(m_bytes.data() + at, data, size);
  }

  std::vector<std::uint8_t>& bytes() { return m_bytes; }

private:
  std::vector<std::uint8_t> m_bytes;
};

} // namespace lumiste
