#pragma once

#include "lumiste/HxSkSmartPtr.h"

#include <QString>
#include <cstdint>

class HxSkGsDevice;

class HxSkUIPerformanceOptions
{
public:
  HxSkUIPerformanceOptions() = default;

  // The nine stored fields back to their defaults; the PXM mode flag stays.
  void loadFromDefault();
  void writeInRegister(const QString& suffix) const;
  void loadFromRegister(const QString& suffix);

  int pack() const;
  void unpack(int& word);

  bool operator!=(const HxSkUIPerformanceOptions& other) const;
  bool operator==(const HxSkUIPerformanceOptions& other) const { return !(*this != other); }

  void setToDevice(const HxSkSmartPtr<HxSkGsDevice>& device) const;

  bool m_blocksCache = true;
  bool m_enableMultithread = false;
  bool m_discardBackFaces = false;
  bool m_useTTFCache = false;
  int16_t m_maxRegenThreads = 4;
  bool m_useCompositeMetafiles = false;
  bool m_geometryShaderUsage = true;
  bool m_fixedFrameRate = false;
  double m_fixedFrameRateValue = 15.0;
  bool m_pxmMode = false;
};
