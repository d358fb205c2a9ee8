/*
 * Computes SHA-1 over a buffer held whole in memory. Full 64-byte blocks are compressed straight
 * from the input, then one or two padded blocks built from the remainder. The five state words
 * carry the result from block to block, so blocks must be fed in order, and they become the 20
 * digest bytes at the end.
 */
#include "wf/HxWfDigest.h"

#include <algorithm>

namespace {

// Needs bits from 1 to 31: with 0 the right shift would be by 32, which is undefined for a 32-bit
// value.
std::uint32_t rotateLeft(std::uint32_t value, int bits)
{
  return (value << bits) | (value >> (32 - bits));
}

// One 64-byte block of FIPS 180-4 SHA-1.
void compressBlock(std::uint32_t state[5], const std::uint8_t* block)
{
  std::uint32_t w[80];
  for (int i = 0; i < 16; ++i)
    w[i] = std::uint32_t(block[4 * i]) << 24 | std::uint32_t(block[4 * i + 1]) << 16 |
           std::uint32_t(block[4 * i + 2]) << 8 | block[4 * i + 3];
  for (int i = 16; i < 80; ++i)
    w[i] = rotateLeft(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  for (int i = 0; i < 80; ++i) {
    std::uint32_t f, k;
    if (i < 20) { f = (b & c) | (~b & d); k = 0x5A827999; }
    else if (i < 40) { f = b ^ c ^ d; k = 0x6ED9EBA1; }
    else if (i < 60) { f = (b & c) | (b & d) | (c & d); k = 0x8F1BBCDC; }
    else { f = b ^ c ^ d; k = 0xCA62C1D6; }
    const std::uint32_t next = rotateLeft(a, 5) + f + e + k + w[i];
    e = d; d = c; c = rotateLeft(b, 30); b = a; a = next;
  }
  // Adding to the incoming state, rather than replacing it, chains this block to those before it.
  state[0] += a; state[1] += b; state[2] += c; state[3] += d; state[4] += e;
}

} // namespace

HxWfDigest HxWfDigest::of(const void* data, std::size_t size)
{
  std::uint32_t state[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::size_t done = 0;
  for (; size - done >= 64; done += 64)
    compressBlock(state, bytes + done);

  // The tail, the 0x80 marker, zeros and the message length in bits, big-endian.
  std::uint8_t tail[128] = {};
  const std::size_t rest = size - done;
  std::copy(bytes + done, bytes + size, tail);
  tail[rest] = 0x80;
  // The marker and the 8 length bytes must fit behind the remainder. With 55 bytes left, the
  // marker takes byte 55 and the length 56 to 63, so one block is enough; with 56 left, the length
  // moves to bytes 120 to 127 of a second block.
  const std::size_t tailSize = rest < 56 ? 64 : 128;
  const std::uint64_t bits = std::uint64_t(size) * 8;
  for (int i = 0; i < 8; ++i)
    tail[tailSize - 1 - i] = std::uint8_t(bits >> (8 * i));
  for (std::size_t at = 0; at < tailSize; at += 64)
    compressBlock(state, tail + at);

  HxWfDigest digest;
  for (int i = 0; i < 5; ++i)
    for (int k = 0; k < 4; ++k)
      digest.bytes[4 * i + k] = std::uint8_t(state[i] >> (24 - 8 * k));
  return digest;
}

bool HxWfDigest::isNull() const
{
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

std::string HxWfDigest::toHex() const
{
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  // High nibble first, so the byte 0x0A gives "0a" and the text keeps the byte order.
  for (std::uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}
