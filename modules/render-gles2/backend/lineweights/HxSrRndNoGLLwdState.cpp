#include "lineweights/HxSrRndNoGLLwdState.h"

#include <cmath>
#include <limits>

namespace {

const int kEnumeration[24] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                              53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

// Half away from zero, clamped to the 32-bit range.
int roundPixels(double value)
{
  const double rounded = value < 0 ? std::ceil(value - 0.5) : std::floor(value + 0.5);
  if (!(rounded == rounded))
    return 1;
  if (rounded > double(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (rounded < double(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return int(rounded);
}

std::uint32_t withByte(std::uint32_t word, unsigned byte, std::uint32_t value)
{
  return (word & ~(0xFFu << (8 * byte))) | ((value & 0xFFu) << (8 * byte));
}

std::uint32_t byteOf(std::uint32_t word, unsigned byte)
{
  return (word >> (8 * byte)) & 0xFFu;
}

} // namespace

const std::array<std::uint8_t, 256>& HxSrRndNoGLLwdState::lineweightToIndexOpt()
{
  static const std::array<std::uint8_t, 256> table = [] {
    std::array<std::uint8_t, 256> bytes{};
    for (int i = 0; i < 24; ++i)
      bytes[std::size_t(kEnumeration[i])] = std::uint8_t(i);
    return bytes;
  }();
  return table;
}

void HxSrRndNoGLLwdState::beginViewport(const Viewport* viewport, const CameraSource* camera)
{
  m_viewport = viewport;
  m_camera = camera;
  m_lwdFlags &= ~(kThick | kCoefficientCurrent);
  m_lineweight = 1;
  m_defaultStyle = m_lineStyle = m_metafileStyle = m_overrideStyle = 0;
  // What a draw that threw left collected is not drawn into the next viewport.
  m_extPoints.clear();
  m_linePoints.clear();
  m_lineVertexData.clear();
}

int HxSrRndNoGLLwdState::pixelsOf(const Setting& setting)
{
  const double scale = m_viewport ? m_viewport->scale : 1.0;
  switch (setting.type) {
  case 0: {
    if (setting.integer == 0)
      return 1;
    static const std::vector<std::uint8_t> noTable;
    const std::vector<std::uint8_t>& table = m_viewport ? m_viewport->pixelTable : noTable;
    if (table.empty())
      return roundPixels(double(setting.integer) * scale);
    if (table.size() == 24 && setting.integer >= 0 && setting.integer <= 255)
      return table[lineweightToIndexOpt()[std::size_t(setting.integer)]];
    if (setting.integer >= 0 && std::uint64_t(setting.integer) < table.size())
      return table[std::size_t(setting.integer)];
    return int(setting.integer);
  }
  case 1: return roundPixels(setting.real * scale);
  case 2: return int(setting.integer);
  case 3: {
    // The conversion must not leave a coefficient marked current that was not.
    const bool wasCurrent = m_lwdFlags & kCoefficientCurrent;
    const double coefficient = computeLineweightCft();
    m_lwdFlags = wasCurrent ? m_lwdFlags | kCoefficientCurrent : m_lwdFlags & ~kCoefficientCurrent;
    return coefficient != 0.0 ? roundPixels(setting.real / (2.0 * coefficient)) : 1;
  }
  default: return 1;
  }
}

bool HxSrRndNoGLLwdState::processLineweight(const Setting& setting, bool override)
{
  const int pixels = pixelsOf(setting);
  (override ? m_overrideLineweight : m_metafileLineweight) = pixels;
  const int effective = m_overrideLineweight > 0 ? m_overrideLineweight : m_metafileLineweight;
  if (effective == m_lineweight)
    return m_lwdFlags & kThick;
  if (effective < 2) {
    m_lwdFlags &= ~kThick;
    m_lineweight = 1;
    return false;
  }
  m_lineweight = effective;
  auto setFlag = [this](std::uint32_t flag, bool on) { m_lwdFlags = on ? m_lwdFlags | flag : m_lwdFlags & ~flag; };
  setFlag(kThick, true);
  setFlag(kPointSprites, (m_lwdFlags & kOptimization1) && effective <= m_maxPointSize);
  setFlag(kWideLines, (m_lwdFlags & kOptimization2) && effective <= m_maxLineWidth);
  setFlag(kPixelSetting, setting.type == 2 && setting.integer > 0);
  m_lineweightCft = computeLineweightCft();
  return true;
}

std::uint32_t HxSrRndNoGLLwdState::viewportLineStyle() const
{
  return m_viewport ? m_viewport->lineStyle : Viewport().lineStyle;
}

bool HxSrRndNoGLLwdState::roundPoints() const
{
  return (viewportLineStyle() & 0xFFu) != 0 || (m_lwdFlags & kPixelSetting);
}

void HxSrRndNoGLLwdState::loadDefaultStyle()
{
  if (m_defaultStyle & kLoadedMark)
    return;
  const std::uint32_t viewportStyle = m_viewport ? m_viewport->lineStyle : Viewport().lineStyle;
  m_defaultStyle = viewportStyle | kLoadedMark;
  m_metafileStyle = m_lineStyle = withByte(viewportStyle, 0, 1);
}

void HxSrRndNoGLLwdState::processLinestyle(bool useDefault, unsigned end, unsigned join, bool override)
{
  loadDefaultStyle();
  std::uint32_t style;
  if (useDefault) {
    style = withByte(m_defaultStyle, 0, 1) & ~kLoadedMark;
  } else {
    const std::uint32_t defaultEnd = byteOf(m_defaultStyle, 1), defaultJoin = byteOf(m_defaultStyle, 2);
    if (end == 4)
      end = defaultEnd;
    if (join == 5)
      join = defaultJoin;
    const bool same = end == defaultEnd && join == defaultJoin;
    const std::uint32_t round = same ? byteOf(m_defaultStyle & ~kLoadedMark, 3) : (end == 2 && join == 2 ? 1 : 0);
    style = std::uint32_t(same) | (end << 8) | (join << 16) | (round << 24);
  }
  if (override)
    m_overrideStyle = useDefault ? 0 : style | kLoadedMark;
  else
    m_metafileStyle = style;
  m_lineStyle = m_overrideStyle ? m_overrideStyle & ~kLoadedMark : m_metafileStyle;
}

int HxSrRndNoGLLwdState::lineweightConfiguration(std::uint8_t* style)
{
  if (style && (m_lwdFlags & kThick)) {
    loadDefaultStyle();
    *style = std::uint8_t(1u | (byteOf(m_lineStyle, 3) ? 2u : 0u) | ((byteOf(m_lineStyle, 1) & 7u) << 2) |
                          ((byteOf(m_lineStyle, 2) & 7u) << 5));
  }
  return m_lineweight;
}

double HxSrRndNoGLLwdState::computeLineweightCft(const double* point)
{
  const bool perspective = m_camera && m_camera->perspective();
  if (!point) {
    if (m_lwdFlags & kCoefficientCurrent)
      return m_lineweightCft;
    if (m_camera)
      m_lineweightXform = m_camera->lineweightXform();
    m_lwdFlags |= kCoefficientCurrent;
  } else if (!perspective) {
    return m_lineweightCft;
  }
  const std::array<double, 16>& m = m_lineweightXform;
  double b = std::sqrt(m[4] * m[4] + m[5] * m[5] + m[6] * m[6]);
  if (point && perspective) {
    const double w = m[12] * point[0] + m[13] * point[1] + m[14] * point[2] + m[15];
    b = w != 0.0 ? b / w : 0.0;
  }
  return std::fabs(b) > 1e-10 ? 0.5 / b : 0.0;
}
