#include "params/options/HxSkUIGeneralOptions.h"

#include "app/ViewerSettings.h"
#include "params/options/DeviceOptionSync.h"

namespace {

const QString kSelectabilityKey = QStringLiteral("settings/general/selectability");
const QString kPropertiesTypeKey = QStringLiteral("settings/general/propertiestype");
const QString kDeviceKey = QStringLiteral("settings/general/device");
const QString kDeviceFlagsKey = QStringLiteral("settings/general/flag_device");
const QString kFlagsKey = QStringLiteral("settings/general/flag");
const QString kZoomStepKey = QStringLiteral("settings/general/zoomstep");

bool bit(unsigned word, int index) { return (word >> index) & 1u; }
unsigned bitValue(bool on, int index) { return on ? (1u << index) : 0u; }

} // namespace

unsigned HxSkUIGeneralOptions::packFlags() const
{
  return bitValue(m_reserved, 0) | bitValue(m_mtOpen, 1) | bitValue(m_isolateHide, 2) |
         bitValue(m_useAnimation, 3) | bitValue(m_enableWcs, 4) | bitValue(m_enableGrid, 5) |
         bitValue(m_enableFps, 6) | bitValue(m_partialIndexes, 7) | bitValue(m_partialOpen, 8) |
         bitValue(m_useGPUForSelection, 9) | bitValue(m_enableViewCube, 10);
}

void HxSkUIGeneralOptions::unpackFlags(unsigned word)
{
  m_reserved = bit(word, 0);
  m_mtOpen = bit(word, 1);
  m_isolateHide = bit(word, 2);
  m_useAnimation = bit(word, 3);
  m_enableWcs = bit(word, 4);
  m_enableGrid = bit(word, 5);
  m_enableFps = bit(word, 6);
  m_partialIndexes = bit(word, 7);
  m_partialOpen = bit(word, 8);
  m_useGPUForSelection = bit(word, 9);
  m_enableViewCube = bit(word, 10);
}

unsigned HxSkUIGeneralOptions::packDeviceFlags() const
{
  return bitValue(m_doubleBufferEnabled, 0) | bitValue(m_enableSoftwareHLR, 2) |
         bitValue(m_useVisualStyles, 3) | bitValue(m_useOverlayBuffers, 4) |
         bitValue(m_useSceneGraph, 5) | bitValue(m_blocksCacheInSceneGraph, 6) |
         bitValue(m_ttfCacheInSceneGraph, 7);
}

void HxSkUIGeneralOptions::unpackDeviceFlags(unsigned word)
{
  m_doubleBufferEnabled = bit(word, 0);
  m_enableSoftwareHLR = bit(word, 2);
  m_useVisualStyles = bit(word, 3);
  m_useOverlayBuffers = bit(word, 4);
  m_useSceneGraph = bit(word, 5);
  m_blocksCacheInSceneGraph = bit(word, 6);
  m_ttfCacheInSceneGraph = bit(word, 7);
}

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
