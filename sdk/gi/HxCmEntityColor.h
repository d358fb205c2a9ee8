#pragma once

#include <cstdint>

// An entity colour: the colour method in the top byte, red, green and blue below it
// (or a colour index in the low bits for the indexed methods).
class HxCmEntityColor
{
public:
  enum ColorMethod
  {
    kByLayer = 0xC0,
    kByBlock = 0xC1,
    kByColor = 0xC2,
    kByACI = 0xC3,
    kByPen = 0xC4,
    kForeground = 0xC5,
    kByDgnIndex = 0xC7,
    kNone = 0xC8
  };

  HxCmEntityColor() = default;
  explicit HxCmEntityColor(std::uint32_t word) : m_word(word) {}
  HxCmEntityColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
      : m_word((std::uint32_t(kByColor) << 24) | (std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) | blue)
  {}
  static HxCmEntityColor byIndex(std::uint16_t index) { return HxCmEntityColor((std::uint32_t(kByACI) << 24) | index); }

  std::uint32_t word() const { return m_word; }
  ColorMethod colorMethod() const { return static_cast<ColorMethod>(m_word >> 24); }
  std::uint8_t red() const { return static_cast<std::uint8_t>(m_word >> 16); }
  std::uint8_t green() const { return static_cast<std::uint8_t>(m_word >> 8); }
  std::uint8_t blue() const { return static_cast<std::uint8_t>(m_word); }
  std::uint16_t colorIndex() const { return static_cast<std::uint16_t>(m_word & 0xFFFF); }
  // Makes this the colour of an index of the standard table.
  void setColorIndex(std::uint16_t index) { m_word = (std::uint32_t(kByACI) << 24) | index; }

  // The red, green and blue of an index of the standard 256-colour table, packed 0x00RRGGBB.
  static std::uint32_t lookUpRGB(std::uint16_t index);

private:
  std::uint32_t m_word = std::uint32_t(kByLayer) << 24;
};

// The standard 256 colours of colour indices as a device shows them over a background
// (both packed red in the low byte): index 7 is black over a light background, white over a
// dark one.
const std::uint32_t* hxcmDoziPalette(std::uint32_t background);
