#pragma once

#include <cstdint>

// The measurement's settings: marker size and colour (the user's), and the two screen
// distances of the snap search (fixed).
struct HxSkUISnapOptions
{
  // Within this many device pixels a remembered point is taken and a nearest point gives way
  // to a characteristic one.
  double m_snapDistance = 30.0;
  // Pick box of the snap pick, device pixels (the dragger scales it by the pixel ratio).
  std::uint32_t m_pickBoxSize = 5;
  // Unit of the marker sizes, 1 to 5 in the dialog.
  std::uint32_t m_snapSize = 3;
  // Colour of all measure objects: red in bits 0-7, green 8-15, blue 16-23.
  std::uint32_t m_snapColor = 0x4800F0;
};

// Reads the size and colour from the settings, keeping the record's values for missing keys.
void loadSnapOptionsFromRegister(HxSkUISnapOptions* options);
void writeSnapOptionsInRegister(const HxSkUISnapOptions* options);
