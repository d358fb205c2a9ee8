/*
 * Holds the general viewer options as plain public fields with their defaults, and declares how
 * they are compared, stored and sent to a device. The settings page edits one copy and compares it
 * with another to find out whether something changed. Two pairs of pack and unpack methods turn
 * flags into integer words and back, and the device kind travels either as an enum value or as a
 * name.
 */
#pragma once

#include "lumiste/HxSkSmartPtr.h"

#include <QString>

class HxSkGsDevice;

class HxSkUIGeneralOptions
{
public:
  // The values skip 2 and do not follow the order of the page's device list, so convert through
  // the name and not through a list index.
  enum Device
  {
    kOpenGLES2 = 0,
    kOpenGL = 1,
    kDirectX = 3,
    kGDI = 4
  };

  HxSkUIGeneralOptions() = default;

  void writeInRegister(const QString& suffix) const;
  void loadFromRegister(const QString& suffix, bool sceneGraphByDefault);

  QString deviceToString() const;
  static int deviceFromString(const QString& name);

  bool operator!=(const HxSkUIGeneralOptions& other) const;
  // Built on operator!=, so both agree on which fields count.
  bool operator==(const HxSkUIGeneralOptions& other) const { return !(*this != other); }

  // Pushes the five device flags and the scene-graph cache mode.
  void setToDevice(const HxSkSmartPtr<HxSkGsDevice>& device) const;
  // The scene graph's caches as the device's SceneGraphCachesMode: 1 blocks, 2 TrueType.
  uint32_t sceneGraphCachesMode() const;

  unsigned packFlags() const;
  void unpackFlags(unsigned word);
  unsigned packDeviceFlags() const;
  void unpackDeviceFlags(unsigned word);

  bool m_mtOpen = true;
  bool m_isolateHide = true;
  QString m_selectability = QStringLiteral("Default");
  bool m_reserved = false;
  bool m_partialIndexes = true;
  bool m_partialOpen = true;
  bool m_useAnimation = true;
  double m_zoomStep = 2.0;
  bool m_enableGrid = false;
  bool m_enableWcs = true;
  bool m_enableFps = true;
  bool m_enableViewCube = true;
  bool m_useGPUForSelection = false;
  bool m_blocksCacheInSceneGraph = true;
  bool m_ttfCacheInSceneGraph = true;
  int m_device = kOpenGLES2;
  bool m_doubleBufferEnabled = true;
  bool m_enableSoftwareHLR = true;
  bool m_useVisualStyles = true;
  bool m_useOverlayBuffers = true;
  bool m_useSceneGraph = false;
  bool m_pxmMode = false;
  int m_propertiesType = 1;
  int m_newViewRenderMode = 0;

  static constexpr unsigned kDefaultFlags = 1118;
  static constexpr unsigned kDefaultDeviceFlags = 221;
  // Differs from kDefaultDeviceFlags in a single bit: 253 - 221 = 32.
  static constexpr unsigned kDefaultDeviceFlagsWithSceneGraph = 253;
};
