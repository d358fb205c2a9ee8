/*
 * Holds one set of appearance options as plain public members whose initialisers are the defaults.
 * Those defaults serve both as fallback for missing settings and as the result of a reset, so
 * changing one here changes both.
 */
#pragma once

#include "lumiste/HxSkSmartPtr.h"

#include <QString>
#include <cstdint>

class HxSkGsDevice;

class HxSkUIAppearanceOptions
{
public:
  HxSkUIAppearanceOptions() = default;

  void loadFromRegister();
  void writeInRegister() const;

  bool operator!=(const HxSkUIAppearanceOptions& other) const;
  bool operator==(const HxSkUIAppearanceOptions& other) const { return !(*this != other); }

  QString transparencyModeToString() const;

  // Transfers the set to a device; answers whether a rendering option changed.
  bool setToDevice(const HxSkSmartPtr<HxSkGsDevice>& device) const;

  // Packed colours: red in bits 0-7, green 8-15, blue 16-23, alpha (where used) 24-31.
  uint32_t m_bgColor = 0xFFFFFF;
  // Red, not blue, because red occupies the low byte.
  uint32_t m_markupColor = 0x0000FF;
  uint8_t m_markupWeight = 3;
  int32_t m_highlightType = 1;
  // Alpha 0x80, blue 0, green 0xE3, red 0.
  uint32_t m_highlightColor = 0x8000E300;
  double m_highlightTransparency = 0.5;
  bool m_useDynamicSubEntHlt = true;
  // 3 is "Single-pass OIT" in transparencyModeToString.
  int32_t m_transparencyMode = 3;
  bool m_antiAliasing3dFor2d = false;
  bool m_antiAliasing2d = false;
  double m_antiAliasing2dLevel = 2.0;
  double m_antiAliasing2dLevelExt = 0.25;
  bool m_antiAliasing = true;
  uint32_t m_antiAliasingQuality = 4;
  // Bits 0 to 4 all set: every shadow switch is on.
  uint16_t m_shadowParameters = 31;
  double m_shadowVsm = 0.25;
  uint16_t m_shadowSoftnessOverride = 3;
  uint16_t m_shadowMapSizeOverride = 0;
  bool m_ssaoEnable = false;
  bool m_ssaoDynRadius = true;
  uint32_t m_ssaoLoops = 32;
  // Sent to the device only while m_ssaoDynRadius is true.
  double m_ssaoRadius = 1.0;
  double m_ssaoPower = 2.0;
  uint32_t m_ssaoBlurRadius = 6;
};
