#pragma once

#include <cstddef>
#include <cstdint>

namespace lumiste {

// CRC-32 (IEEE 802.3 polynomial), the check sum that guards a scene stream file.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

} // namespace lumiste
