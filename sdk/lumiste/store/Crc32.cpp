#include "lumiste/store/Crc32.h"

#include <array>

namespace lumiste {
namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u; // reflected

std::array<std::uint32_t, 256> makeTable()
{
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k)
      c = (c & 1) ? kPolynomial ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

// a(x) * b(x) modulo the polynomial, both reflected.
std::uint32_t multiplyModulo(std::uint32_t a, std::uint32_t b)
{
  std::uint32_t product = 0;
  for (std::uint32_t bit = 1u << 31; bit != 0; bit >>= 1) {
    if (a & bit)
      product ^= b;
    b = (b & 1) ? (b >> 1) ^ kPolynomial : b >> 1;
  }
  return product;
}

// x^(8 * bytes) modulo the polynomial: what passing that many zero bytes does to a register.
std::uint32_t zeroBytesFactor(std::uint64_t bytes)
{
  std::uint32_t factor = 1u << 31; // x^0
  std::uint32_t square = 1u << 23; // x^8
  for (; bytes != 0; bytes >>= 1) {
    if (bytes & 1)
      factor = multiplyModulo(square, factor);
    square = multiplyModulo(square, square);
  }
  return factor;
}

} // namespace

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc)
{
  static const std::array<std::uint32_t, 256> table = makeTable();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i)
    crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t crc32Amend(std::uint32_t crc, const std::uint8_t* data, std::size_t size, std::uint64_t after)
{
  // The check sum is linear in the data: the change is the bare register of the new bytes
  // (no start or end inversion) carried over the bytes behind them.
  const std::uint32_t change = ~crc32(data, size, ~0u);
  return crc ^ multiplyModulo(zeroBytesFactor(after), change);
}

} // namespace lumiste
