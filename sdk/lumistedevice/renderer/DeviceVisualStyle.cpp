#include "renderer/DeviceVisualStyle.h"

#include "lumiste/HxSkVisualStyle.h"

namespace lumistedevice {

namespace {

// The render module's property numbers and what each holds.
enum StyleProperty : std::uint32_t
{
  kFaceLighting = 0,
  kFaceQuality = 1,
  kEdgeModel = 7,
  kEdgeStyles = 8,
  kIntersectionColor = 9,
  kObscuredColor = 10,
  kEdgeWidth = 17,
  kEdgeColor = 15,
  kTwoDimensional = 28
};
constexpr std::uint32_t kIntProperties[] = {0, 1, 2, 3, 7, 8, 11, 12, 14, 17, 18, 19, 21, 22, 25, 27};
constexpr std::uint32_t kDoubleProperties[] = {4, 5, 13, 16};
constexpr std::uint32_t kColorProperties[] = {6, 9, 10, 15, 20};
// The edge options a style of the scene passes on to the render module.
constexpr std::uint32_t kEdgeIntOptions[] = {kEdgeModel, kEdgeStyles, 11, 12, 14, kEdgeWidth, 18, 19, 21, 22};
constexpr std::uint32_t kEdgeDoubleOptions[] = {13, 16};
constexpr std::uint32_t kEdgeColorOptions[] = {kIntersectionColor, kObscuredColor, kEdgeColor, 20};
// An RGB colour of a style property: kind 255 over the packed bytes; 0 names none.
constexpr std::uint32_t kRgbColorKind = 0xFF000000u;

struct ModeDefaults
{
  std::int32_t lighting;
  std::int32_t quality;
  std::int32_t edgeModel;
};

// Render modes 0 to 6: 2D and 3D wireframe, hidden line, flat and smooth shaded, each with edges.
ModeDefaults defaultsOf(int renderMode)
{
  static const ModeDefaults kModes[7] = {{0, 2, 2}, {0, 2, 2}, {1, 2, 2}, {2, 1, 0}, {2, 2, 0}, {2, 1, 2}, {2, 2, 2}};
  return renderMode >= 0 && renderMode <= 6 ? kModes[renderMode] : kModes[0];
}

std::uint32_t styleColor(const HxSkColorDef& color)
{
  return color.getType() == HxSkColorDef::kColor ? kRgbColorKind | color.getColor().packed() : 0u;
}

} // namespace

HxSrVisVisualStyle renditionVisualStyle(const HxSkVisualStyle* style, int renderMode)
{
  HxSrVisVisualStyle out;
  for (std::uint32_t n : kIntProperties)
    out.property(n).set(std::int32_t(0), true);
  for (std::uint32_t n : kDoubleProperties)
    out.property(n).set(0.0, true);
  for (std::uint32_t n : kColorProperties)
    out.property(n).setColor(0u, true);
  const ModeDefaults defaults = defaultsOf(renderMode);
  out.property(kFaceLighting).set(defaults.lighting, true);
  out.property(kFaceQuality).set(defaults.quality, true);
  out.property(kEdgeModel).set(defaults.edgeModel, true);
  out.property(kEdgeWidth).set(std::int32_t(1), true);
  out.property(kTwoDimensional).set(renderMode == 0, true);
  if (!style)
    return out;
  for (std::uint32_t n : kEdgeIntOptions)
    if (style->hasOption(int(n)))
      out.property(n).set(style->getIntOption(int(n)), true);
  for (std::uint32_t n : kEdgeDoubleOptions)
    if (style->hasOption(int(n)))
      out.property(n).set(style->getDoubleOption(int(n)), true);
  for (std::uint32_t n : kEdgeColorOptions)
    if (style->hasOption(int(n)))
      out.property(n).setColor(styleColor(style->getColorOption(int(n))), true);
  return out;
}

} // namespace lumistedevice
