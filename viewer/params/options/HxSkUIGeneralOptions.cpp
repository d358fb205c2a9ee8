#include "params/options/HxSkUIGeneralOptions.h"

#include "app/ViewerSettings.h"
#include "params/options/DeviceOptionSync.h"

#include <utility>

namespace {

const QString kSelectabilityKey = QStringLiteral("settings/general/selectability");
const QString kPropertiesTypeKey = QStringLiteral("settings/general/propertiestype");
const QString kDeviceKey = QStringLiteral("settings/general/device");
const QString kDeviceFlagsKey = QStringLiteral("settings/general/flag_device");
const QString kFlagsKey = QStringLiteral("settings/general/flag");
const QString kZoomStepKey = QStringLiteral("settings/general/zoomstep");

using Bits = std::pair<int, bool HxSkUIGeneralOptions::*>;

// Which member each bit of a stored word holds.
const Bits kFlagBits[] = {
  {0, &HxSkUIGeneralOptions::m_reserved},       {1, &HxSkUIGeneralOptions::m_mtOpen},
  {2, &HxSkUIGeneralOptions::m_isolateHide},    {3, &HxSkUIGeneralOptions::m_useAnimation},
  {4, &HxSkUIGeneralOptions::m_enableWcs},      {5, &HxSkUIGeneralOptions::m_enableGrid},
  {6, &HxSkUIGeneralOptions::m_enableFps},      {7, &HxSkUIGeneralOptions::m_partialIndexes},
  {8, &HxSkUIGeneralOptions::m_partialOpen},    {9, &HxSkUIGeneralOptions::m_useGPUForSelection},
  {10, &HxSkUIGeneralOptions::m_enableViewCube}};

// Bit 1 is unused.
const Bits kDeviceFlagBits[] = {
  {0, &HxSkUIGeneralOptions::m_doubleBufferEnabled},   {2, &HxSkUIGeneralOptions::m_enableSoftwareHLR},
  {3, &HxSkUIGeneralOptions::m_useVisualStyles},       {4, &HxSkUIGeneralOptions::m_useOverlayBuffers},
  {5, &HxSkUIGeneralOptions::m_useSceneGraph},         {6, &HxSkUIGeneralOptions::m_blocksCacheInSceneGraph},
  {7, &HxSkUIGeneralOptions::m_ttfCacheInSceneGraph}};

template <size_t N>
unsigned pack(const HxSkUIGeneralOptions& options, const Bits (&bits)[N])
{
  unsigned word = 0;
  for (const auto& [index, member] : bits)
    word |= (options.*member ? 1u : 0u) << index;
  return word;
}

template <size_t N>
void unpack(HxSkUIGeneralOptions& options, const Bits (&bits)[N], unsigned word)
{
  for (const auto& [index, member] : bits)
    options.*member = (word >> index) & 1u;
}

} // namespace

unsigned HxSkUIGeneralOptions::packFlags() const { return pack(*this, kFlagBits); }
void HxSkUIGeneralOptions::unpackFlags(unsigned word) { unpack(*this, kFlagBits, word); }
unsigned HxSkUIGeneralOptions::packDeviceFlags() const { return pack(*this, kDeviceFlagBits); }
void HxSkUIGeneralOptions::unpackDeviceFlags(unsigned word) { unpack(*this, kDeviceFlagBits, word); }

void HxSkUIGeneralOptions::writeInRegister(const QString& suffix) const
{
  ViewerSettings settings;
  settings.setValue(ViewerSettings::withSuffix(kSelectabilityKey, suffix), m_selectability);
  settings.setValue(kPropertiesTypeKey, m_propertiesType);
  settings.setValue(kDeviceKey, deviceToString());
  settings.setValue(ViewerSettings::withSuffix(kDeviceFlagsKey, suffix), packDeviceFlags());
  settings.setValue(kFlagsKey, packFlags());
  settings.setValue(kZoomStepKey, m_zoomStep);
}

void HxSkUIGeneralOptions::loadFromRegister(const QString& suffix, bool sceneGraphByDefault)
{
  ViewerSettings settings;
  const unsigned deviceDefault =
    sceneGraphByDefault ? kDefaultDeviceFlagsWithSceneGraph : kDefaultDeviceFlags;
  unpackFlags(settings.value(kFlagsKey, kDefaultFlags).toUInt());
  m_selectability =
    settings.value(ViewerSettings::withSuffix(kSelectabilityKey, suffix), QStringLiteral("Geometries"))
      .toString();
  m_propertiesType = settings.value(kPropertiesTypeKey, 1).toInt();
  m_zoomStep = settings.value(kZoomStepKey, 2.0).toDouble();
  m_device = deviceFromString(settings.value(kDeviceKey, QStringLiteral("OpenGLES2")).toString());
  unpackDeviceFlags(
    settings.value(ViewerSettings::withSuffix(kDeviceFlagsKey, suffix), deviceDefault).toUInt());
}

QString HxSkUIGeneralOptions::deviceToString() const
{
  switch (m_device) {
  case kOpenGLES2: return QStringLiteral("OpenGLES2");
  case kDirectX: return QStringLiteral("DirectX");
  case kGDI: return QStringLiteral("GDI");
  default: return QStringLiteral("OpenGL");
  }
}

int HxSkUIGeneralOptions::deviceFromString(const QString& name)
{
  if (name == QLatin1String("OpenGLES2"))
    return kOpenGLES2;
  if (name == QLatin1String("DirectX"))
    return kDirectX;
  if (name == QLatin1String("GDI"))
    return kGDI;
  return kOpenGL;
}

bool HxSkUIGeneralOptions::operator!=(const HxSkUIGeneralOptions& o) const
{
  // The zoom step is compared exactly: a NaN differs from everything.
  return packFlags() != o.packFlags() || packDeviceFlags() != o.packDeviceFlags() ||
         !(m_zoomStep == o.m_zoomStep) || m_selectability != o.m_selectability ||
         m_device != o.m_device || m_propertiesType != o.m_propertiesType;
}

void HxSkUIGeneralOptions::setToDevice(const HxSkSmartPtr<HxSkGsDevice>& device) const
{
  using DeviceOptionSync::sync;
  sync(device, HxSkGsDevice::DoubleBufferEnabled, m_doubleBufferEnabled);
  sync(device, HxSkGsDevice::EnableSoftwareHLR, m_enableSoftwareHLR);
  sync(device, HxSkGsDevice::UseVisualStyles, m_useVisualStyles);
  sync(device, HxSkGsDevice::UseOverlayBuffers, m_useOverlayBuffers);
  sync(device, HxSkGsDevice::UseSceneGraph, m_useSceneGraph);
  const uint32_t caches = (m_blocksCacheInSceneGraph ? 1u : 0u) | (m_ttfCacheInSceneGraph ? 2u : 0u);
  sync(device, HxSkGsDevice::SceneGraphCachesMode, caches);
}
