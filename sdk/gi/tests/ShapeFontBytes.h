#pragma once

#include <cstdint>
#include <map>
#include <string>

// The bytes of a compiled stroke font with the given character programs (each without its
// closing 0) and height above the base line, as the font compiler lays them out.
inline std::string shapeFontBytes(const std::map<uint32_t, std::string>& programs, uint8_t above)
{
  std::map<uint32_t, std::string> shapes = programs;
  shapes[0] = std::string(1, char(above)) + std::string(1, char(2)) + std::string(1, '\0');
  auto le16 = [](uint32_t v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; };
  std::string index, definitions;
  for (const auto& [number, program] : shapes)
  {
    const std::string entry = "c" + std::to_string(number) + std::string(1, '\0') + program +
                              (number == 0 ? std::string() : std::string(1, '\0'));
    index += le16(number) + le16(uint32_t(entry.size()));
    definitions += entry;
  }
  return std::string("AutoCAD-86 shapes 1.0\r\n\x1a") + le16(shapes.begin()->first) + le16(shapes.rbegin()->first) +
         le16(uint32_t(shapes.size())) + index + definitions;
}
