#include "params/options/HxSkUIPerformanceOptions.h"

#include "app/ViewerSettings.h"
#include "params/options/DeviceOptionSync.h"

namespace {

const QString kFlagKey = QStringLiteral("settings/performanceflag");
const QString kFpsKey = QStringLiteral("settings/performancefps");

} // namespace

void HxSkUIPerformanceOptions::loadFromDefault()
{
  const bool pxmMode = m_pxmMode;
  *this = HxSkUIPerformanceOptions();
  m_pxmMode = pxmMode;
}

int HxSkUIPerformanceOptions::pack() const
{
  uint32_t word = (m_blocksCache ? 1u : 0u) | (m_enableMultithread ? 2u : 0u) |
                  (m_discardBackFaces ? 4u : 0u) | (m_useTTFCache ? 8u : 0u) |
                  (m_useCompositeMetafiles ? 16u : 0u) | (m_geometryShaderUsage ? 32u : 0u) |
                  (m_fixedFrameRate ? 64u : 0u);
  word |= uint32_t(uint16_t(m_maxRegenThreads)) << 16;
  return int(word);
}

void HxSkUIPerformanceOptions::unpack(int& word)
{
  const uint32_t w = uint32_t(word);
  m_blocksCache = w & 1u;
  m_enableMultithread = w & 2u;
  m_discardBackFaces = w & 4u;
  m_useTTFCache = w & 8u;
  m_useCompositeMetafiles = w & 16u;
  m_geometryShaderUsage = w & 32u;
  m_fixedFrameRate = w & 64u;
  m_maxRegenThreads = int16_t(w >> 16);
}

void HxSkUIPerformanceOptions::writeInRegister(const QString& suffix) const
{
  ViewerSettings settings;
  settings.setValue(ViewerSettings::withSuffix(kFlagKey, suffix), qlonglong(pack()));
  settings.setValue(kFpsKey, m_fixedFrameRateValue);
}

void HxSkUIPerformanceOptions::loadFromRegister(const QString& suffix)
{
  ViewerSettings settings;
  int word = int(settings.value(ViewerSettings::withSuffix(kFlagKey, suffix), qlonglong(-1))
                   .toLongLong());
  // Packing never yields all ones (bits 7 to 15 stay clear): it marks an absent word.
  if (word == -1)
    loadFromDefault();
  else
    unpack(word);
  m_fixedFrameRateValue = settings.value(kFpsKey, m_fixedFrameRateValue).toDouble();
}

bool HxSkUIPerformanceOptions::operator!=(const HxSkUIPerformanceOptions& o) const
{
  return pack() != o.pack() || m_fixedFrameRateValue != o.m_fixedFrameRateValue;
}

void HxSkUIPerformanceOptions::setToDevice(const HxSkSmartPtr<HxSkGsDevice>& device) const
{
  using DeviceOptionSync::sync;
  sync(device, HxSkGsDevice::BlocksCache, m_blocksCache);
  sync(device, HxSkGsDevice::EnableMultithread, m_enableMultithread);
  sync(device, HxSkGsDevice::DiscardBackFaces, m_discardBackFaces);
  sync(device, HxSkGsDevice::UseTTFCache, m_useTTFCache);
  sync(device, HxSkGsDevice::MaxRegenThreads, m_maxRegenThreads);
  sync(device, HxSkGsDevice::UseCompositeMetafiles, m_useCompositeMetafiles);
  // Any non-zero usage counts as on: a device value of 1 or 2 stays while the field is set.
  uint32_t usage = 0;
  device->getOption(HxSkGsDevice::GeometryShaderUsage, usage);
  if ((usage != 0) != m_geometryShaderUsage)
    device->setOption(HxSkGsDevice::GeometryShaderUsage, uint32_t(m_geometryShaderUsage ? 3 : 0));
}
