#pragma once

#include <cstddef>
#include <cstdint>

namespace lumiste {

// CRC-32 (IEEE 802.3 polynomial), the check sum that guards a scene stream file.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

// The check sum of a stream once `size` bytes that were zero when `crc` was taken now hold
// `data`, with `after` checked bytes behind them: a writer that fills in a length only after
// it has sent the bytes the length measures keeps its check sum without reading them back.
std::uint32_t crc32Amend(std::uint32_t crc, const std::uint8_t* data, std::size_t size, std::uint64_t after);

} // namespace lumiste
