// The GL rendition's lineweight state: what the metafiles ask for, in pixels of the viewport.

#include "HxSrRndNoGLLocalRendition.h"

#include <cstring>

bool HxSrRndNoGLLocalRendition::LwdCamera::perspective() const
{
  // A non-zero x, y or z term here makes w vary from point to point, so one drawing unit covers
  // different pixel counts across the view. The last term, (3, 3), scales every point alike and is
  // not tested.
  return deviceTransform(3, 0) != 0 || deviceTransform(3, 1) != 0 || deviceTransform(3, 2) != 0;
}

// Drawing units to window pixels: the device transform scaled from clip space to the viewport.
std::array<double, 16> HxSrRndNoGLLocalRendition::LwdCamera::lineweightXform() const
{
  std::array<double, 16> m{};
  const double scale[4] = {width / 2, height / 2, 1, 1};
  // Clip space runs from -1 to 1, hence the halves: at a width of 800, a clip length of 0.5
  // becomes 200 pixels. No viewport corner is added, and the result is stored row by row.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      m[std::size_t(4 * r + c)] = deviceTransform(r, c) * scale[r];
  return m;
}

void HxSrRndNoGLLocalRendition::beginLineweights(const OverlayRef& ref, const HxGsDCRect& rect)
{
  const ViewportRec& viewport = *ref.viewport;
  m_lwdViewport.pixelTable = viewport.lineweights.lineweights;
  // A scale of zero counts as unset and becomes 1.
  m_lwdViewport.scale = viewport.lineweights.scale != 0 ? viewport.lineweights.scale : 1.0;
  if (viewport.lineStyle.lineStyle)
    m_lwdViewport.lineStyle = std::uint32_t(viewport.lineStyle.lineStyle);
  m_lwdCamera.deviceTransform = persistentState(ref, rect).deviceTransform;
  m_lwdCamera.width = double(rect.m_max.x - rect.m_min.x);
  m_lwdCamera.height = double(rect.m_min.y - rect.m_max.y);
  HxSrVisRendition::ClientSettings settings;
  obtainClientSettings(settings);
  // Both limits stay at least 1, even when the settings give 0.
  m_lwd.m_maxPointSize = std::max(1, int(settings.maxPointSize));
  m_lwd.m_maxLineWidth = std::max(1, int(settings.maxLineWidth));
  m_lwd.beginViewport(&m_lwdViewport, &m_lwdCamera);
}

bool HxSrRndNoGLLocalRendition::metafileProcessLineweight(std::uint64_t value, std::uint8_t kind, bool overrides)
{
  HxSrRndNoGLLwdState::Setting setting;
  setting.type = kind;
  // Kinds 1 and 3 carry a real number's bits, so they are copied; a cast would convert the
  // integer's value instead. Other kinds are signed: all bits set reads as -1.
  if (kind == 1 || kind == 3)
    std::memcpy(&setting.real, &value, sizeof setting.real);
  else
    setting.integer = std::int64_t(value);
  return m_lwd.processLineweight(setting, overrides);
}

void HxSrRndNoGLLocalRendition::metafileProcessLinestyle(std::uint8_t isDefault, std::uint8_t cap, std::uint8_t join,
                                                         bool overrides)
{
  m_lwd.processLinestyle(isDefault != 0, cap, join, overrides);
}
