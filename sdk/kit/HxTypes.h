#pragma once

#include <cstdint>

// Fixed-size integers under the names the SDK's interfaces use.
typedef std::int8_t HxInt8;
typedef std::uint8_t HxUInt8;
typedef std::int16_t HxInt16;
typedef std::uint16_t HxUInt16;
typedef std::int32_t HxInt32;
typedef std::uint32_t HxUInt32;
typedef std::int64_t HxInt64;
typedef std::uint64_t HxUInt64;
