#pragma once

#include <cstdint>
#include <vector>

// Registered application id for user data; 0 is never a registered id.
using HxSkRegAppId = std::uint32_t;

// Bytes that an application attaches to an entity or a linetype under its registered
// application id.
class HxSkByteUserData
{
public:
  HxSkByteUserData() = default;
  explicit HxSkByteUserData(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
  HxSkByteUserData(const void* data, std::size_t size)
      : m_bytes(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size)
  {}

  const std::vector<std::uint8_t>& getBytes() const { return m_bytes; }
  void setBytes(std::vector<std::uint8_t> bytes) { m_bytes = std::move(bytes); }
  std::size_t getSize() const { return m_bytes.size(); }

private:
  std::vector<std::uint8_t> m_bytes;
};
