/*
 * Lays out font bytes in memory for tests to write to disk. put() appends the big-endian numbers
 * from which font() assembles its header, name records and string storage. collection() calls
 * font() once per member, passing the place where that member will land, because table offsets
 * count from the start of the file.
 */
#pragma once
// Builds small font files in memory: one naming table behind an offset table, or a
// collection of such fonts, and writes them to temporary files.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace FontFileBuilder {

struct Name {
  std::uint16_t encoding; // 1: UTF-16 big-endian, others 8-bit text
  std::uint16_t nameId;   // 1 family, 2 subfamily
  std::string text;
};

// Appends the lowest `bytes` bytes of value, highest first: 0x0102 in 2 bytes gives 01 02.
inline void put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes)
{
  for (int i = bytes - 1; i >= 0; --i)
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// One font whose offset table starts at `base` within the file.
inline std::vector<std::uint8_t> font(const std::vector<Name>& names, std::uint32_t base = 0)
{
  std::vector<std::uint8_t> strings;
  std::vector<std::uint8_t> records;
  for (const Name& n : names) {
    std::vector<std::uint8_t> bytes;
    for (char c : n.text) {
      // A zero high byte widens each char to one UTF-16 unit, so "A" becomes 00 41.
      if (n.encoding == 1)
        bytes.push_back(0);
      bytes.push_back(static_cast<std::uint8_t>(c));
    }
    put(records, 3, 2);
    put(records, n.encoding, 2);
    put(records, 0x409, 2);
    put(records, n.nameId, 2);
    put(records, static_cast<std::uint32_t>(bytes.size()), 2);
    // The string's offset within the storage, so it must be taken before the bytes are appended.
    put(records, static_cast<std::uint32_t>(strings.size()), 2);
    strings.insert(strings.end(), bytes.begin(), bytes.end());
  }
  std::vector<std::uint8_t> out;
  put(out, 0x00010000, 4);
  put(out, 1, 2);
  put(out, 0, 6);
  out.insert(out.end(), {'n', 'a', 'm', 'e'});
  put(out, 0, 4);
  // The header's 12 bytes and one 16-byte table entry come before the naming table: 28 in all.
  put(out, base + 28, 4);
  put(out, 0, 4);
  put(out, 0, 2);
  put(out, static_cast<std::uint32_t>(names.size()), 2);
  // Where the strings start within the table: 6 header bytes plus 12 per record, so 30 for two
  // names.
  put(out, static_cast<std::uint32_t>(6 + records.size()), 2);
  out.insert(out.end(), records.begin(), records.end());
  out.insert(out.end(), strings.begin(), strings.end());
  return out;
}

inline std::vector<std::uint8_t> collection(const std::vector<std::vector<Name>>& fonts)
{
  std::vector<std::uint8_t> out = {'t', 't', 'c', 'f'};
  put(out, 1, 2);
  put(out, 0, 2);
  put(out, static_cast<std::uint32_t>(fonts.size()), 4);
  // The first font follows the 12-byte header and one 4-byte offset per font: at 20 for two fonts.
  std::uint32_t offset = static_cast<std::uint32_t>(12 + 4 * fonts.size());
  std::vector<std::uint8_t> bodies;
  for (const auto& names : fonts) {
    // The listed offset and the base given to font() must agree, so both are taken before bodies
    // grows.
    put(out, offset + static_cast<std::uint32_t>(bodies.size()), 4);
    const auto body = font(names, offset + static_cast<std::uint32_t>(bodies.size()));
    bodies.insert(bodies.end(), body.begin(), body.end());
  }
  out.insert(out.end(), bodies.begin(), bodies.end());
  return out;
}

inline void write(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

} // namespace FontFileBuilder
