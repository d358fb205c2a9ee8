#include "params/options/HxSkUIPerformanceOptions.h"

#include "common/ViewerSettings.h"
#include "params/options/DeviceOptionSync.h"
#include "params/options/FlagBits.h"

namespace {

const QString kFlagKey = QStringLiteral("settings/performanceflag");
const QString kFpsKey = QStringLiteral("settings/performancefps");

using P = HxSkUIPerformanceOptions;
// Bits 0 to 6 of the word; bits 16 to 31 hold the regeneration thread count.
const FlagBit<P> kFlagBits[] = {{0, &P::m_blocksCache},           {1, &P::m_enableMultithread},
                                {2, &P::m_discardBackFaces},      {3, &P::m_useTTFCache},
                                {4, &P::m_useCompositeMetafiles}, {5, &P::m_geometryShaderUsage},
                                {6, &P::m_fixedFrameRate}};

} // namespace

void HxSkUIPerformanceOptions::loadFromDefault()
{
  const bool pxmMode = m_pxmMode;
  *this = HxSkUIPerformanceOptions();
  m_pxmMode = pxmMode;
}

int HxSkUIPerformanceOptions::pack() const
{
  return int(packFlagBits(*this, kFlagBits) | uint32_t(uint16_t(m_maxRegenThreads)) << 16);
}

void HxSkUIPerformanceOptions::unpack(int& word)
{
  unpackFlagBits(*this, kFlagBits, unsigned(word));
  m_maxRegenThreads = int16_t(uint32_t(word) >> 16);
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
