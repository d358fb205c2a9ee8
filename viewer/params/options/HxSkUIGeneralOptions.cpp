/*
 * Stores the general options in the settings, reads them back and passes the device-related ones
 * to a graphics device. Most switches travel as two packed words, one general and one for the
 * device, laid out by the two bit tables. The same words serve for comparison, so a new switch
 * takes part in saving, loading and operator!= once it has a table entry. Only the selectability
 * and the device flags are stored under a key with the caller's suffix; the other settings are
 * shared by all suffixes.
 */
#include "params/options/HxSkUIGeneralOptions.h"

#include "common/ViewerSettings.h"
#include "params/options/DeviceOptionSync.h"
#include "params/options/FlagBits.h"

namespace {

const QString kSelectabilityKey = QStringLiteral("settings/general/selectability");
const QString kPropertiesTypeKey = QStringLiteral("settings/general/propertiestype");
const QString kDeviceKey = QStringLiteral("settings/general/device");
const QString kDeviceFlagsKey = QStringLiteral("settings/general/flag_device");
const QString kFlagsKey = QStringLiteral("settings/general/flag");
const QString kZoomStepKey = QStringLiteral("settings/general/zoomstep");

using G = HxSkUIGeneralOptions;

// Each entry pairs a bit number with a member. With only m_enableWcs and m_enableGrid set, the
// word is 16 + 32 = 48. The numbers are part of the stored format: changing one would make
// existing settings load into the wrong switch.
const FlagBit<G> kFlagBits[] = {{0, &G::m_reserved},           {1, &G::m_mtOpen},         {2, &G::m_isolateHide},
                                {3, &G::m_useAnimation},       {4, &G::m_enableWcs},      {5, &G::m_enableGrid},
                                {6, &G::m_enableFps},          {7, &G::m_partialIndexes}, {8, &G::m_partialOpen},
                                {9, &G::m_useGPUForSelection}, {10, &G::m_enableViewCube}};

// Bit 1 is unused.
const FlagBit<G> kDeviceFlagBits[] = {{0, &G::m_doubleBufferEnabled}, {2, &G::m_enableSoftwareHLR},
                                      {3, &G::m_useVisualStyles},     {4, &G::m_useOverlayBuffers},
                                      {5, &G::m_useSceneGraph},       {6, &G::m_blocksCacheInSceneGraph},
                                      {7, &G::m_ttfCacheInSceneGraph}};

} // namespace

unsigned HxSkUIGeneralOptions::packFlags() const
{
  return packFlagBits(*this, kFlagBits);
}
void HxSkUIGeneralOptions::unpackFlags(unsigned word)
{
  unpackFlagBits(*this, kFlagBits, word);
}
// The device word has its own numbering, so it must not be mixed with the general word: bit 5 is
// m_useSceneGraph here but m_enableGrid there.
unsigned HxSkUIGeneralOptions::packDeviceFlags() const
{
  return packFlagBits(*this, kDeviceFlagBits);
}
void HxSkUIGeneralOptions::unpackDeviceFlags(unsigned word)
{
  unpackFlagBits(*this, kDeviceFlagBits, word);
}

void HxSkUIGeneralOptions::writeInRegister(const QString& suffix) const
{
  ViewerSettings settings;
  // The suffix must match the one given to loadFromRegister, or the stored value is not found and
  // the default is used.
  settings.setValue(ViewerSettings::withSuffix(kSelectabilityKey, suffix), m_selectability);
  settings.setValue(kPropertiesTypeKey, m_propertiesType);
  // The device is stored by name rather than by number, so the stored value does not depend on the
  // numeric values of the constants.
  settings.setValue(kDeviceKey, deviceToString());
  settings.setValue(ViewerSettings::withSuffix(kDeviceFlagsKey, suffix), packDeviceFlags());
  settings.setValue(kFlagsKey, packFlags());
  settings.setValue(kZoomStepKey, m_zoomStep);
}

void HxSkUIGeneralOptions::loadFromRegister(const QString& suffix, bool sceneGraphByDefault)
{
  ViewerSettings settings;
  // Matters only when no device flags are stored under this suffix; a stored word takes precedence
  // over sceneGraphByDefault.
  const unsigned deviceDefault = sceneGraphByDefault ? kDefaultDeviceFlagsWithSceneGraph : kDefaultDeviceFlags;
  unpackFlags(settings.value(kFlagsKey, kDefaultFlags).toUInt());
  m_selectability =
      settings.value(ViewerSettings::withSuffix(kSelectabilityKey, suffix), QStringLiteral("Geometries")).toString();
  m_propertiesType = settings.value(kPropertiesTypeKey, 1).toInt();
  m_zoomStep = settings.value(kZoomStepKey, 2.0).toDouble();
  // A missing key gives OpenGLES2, whereas a stored name that is not recognised gives OpenGL
  // through deviceFromString.
  m_device = deviceFromString(settings.value(kDeviceKey, QStringLiteral("OpenGLES2")).toString());
  unpackDeviceFlags(settings.value(ViewerSettings::withSuffix(kDeviceFlagsKey, suffix), deviceDefault).toUInt());
}

QString HxSkUIGeneralOptions::deviceToString() const
{
  switch (m_device) {
  case kOpenGLES2: return QStringLiteral("OpenGLES2");
  case kDirectX: return QStringLiteral("DirectX");
  case kGDI: return QStringLiteral("GDI");
  // Covers kOpenGL and any value without a case of its own, so the result is never empty.
  default: return QStringLiteral("OpenGL");
  }
}

// Inverse of deviceToString for the four known names. The comparison is exact, including case:
// "directx" falls through to kOpenGL.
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
  return packFlags() != o.packFlags() || packDeviceFlags() != o.packDeviceFlags() || !(m_zoomStep == o.m_zoomStep) ||
         m_selectability != o.m_selectability || m_device != o.m_device || m_propertiesType != o.m_propertiesType;
}

// Passes on the switches of the device word, with the two cache switches combined into one mode.
// The choice of device itself is not applied here, as the device already exists.
void HxSkUIGeneralOptions::setToDevice(const HxSkSmartPtr<HxSkGsDevice>& device) const
{
  using DeviceOptionSync::sync;
  sync(device, HxSkGsDevice::DoubleBufferEnabled, m_doubleBufferEnabled);
  sync(device, HxSkGsDevice::EnableSoftwareHLR, m_enableSoftwareHLR);
  sync(device, HxSkGsDevice::UseVisualStyles, m_useVisualStyles);
  sync(device, HxSkGsDevice::UseOverlayBuffers, m_useOverlayBuffers);
  sync(device, HxSkGsDevice::UseSceneGraph, m_useSceneGraph);
  sync(device, HxSkGsDevice::SceneGraphCachesMode, sceneGraphCachesMode());
}

// Blocks add 1 and TTF adds 2, so both together give 3 and TTF alone gives 2. The result does not
// depend on m_useSceneGraph.
uint32_t HxSkUIGeneralOptions::sceneGraphCachesMode() const
{
  return (m_blocksCacheInSceneGraph ? 1u : 0u) | (m_ttfCacheInSceneGraph ? 2u : 0u);
}
