#include "lumiste/store/Crc32.h"

#include <array>

namespace lumiste {
namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u; // reflected

// Table k gives the register change of a byte followed by k zero bytes, so that eight bytes
// are taken in one step (slicing by eight).
using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

Tables makeTables()
{
  Tables tables{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k)
      c = (c & 1) ? kPolynomial ^ (c >> 1) : c >> 1;
    tables[0][i] = c;
  }
  for (std::size_t k = 1; k < tables.size(); ++k)
    for (std::uint32_t i = 0; i < 256; ++i)
      tables[k][i] = (tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFF];
  return tables;
}

std::uint32_t littleEndian32(const std::uint8_t* p)
{
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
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
  static const Tables t = makeTables();
  crc = ~crc;
  for (; size >= 8; data += 8, size -= 8) {
    const std::uint32_t low = littleEndian32(data) ^ crc;
    const std::uint32_t high = littleEndian32(data + 4);
    crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^ t[3][high & 0xFF] ^
          t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
  }
  for (; size > 0; ++data, --size)
    crc = t[0][(crc ^ *data) & 0xFF] ^ (crc >> 8);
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
