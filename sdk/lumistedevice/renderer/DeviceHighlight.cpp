#include "renderer/DeviceHighlight.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkHighlightStyle.h"

namespace lumistedevice {

namespace {

using Sub = HxSrVisSelectionStyle::SubStyle;

constexpr std::uint32_t kOnTopOfDepth = 0x8;

// The kit's colour word: its "by colour" kind in the top byte, then red, green and blue.
std::uint32_t colorWord(const HxSkRGBColorDef& color)
{
  const HxSkRGBColor c = color.getColor();
  return HxSrVisSelectionStyle::kColorByColor | std::uint32_t(c.red) << 16 | std::uint32_t(c.green) << 8 | c.blue;
}

std::uint32_t partFlags(bool visible, bool stipple)
{
  if (!visible)
    return 0;
  return HxSrVisSelectionStyle::kEnabled | HxSrVisSelectionStyle::kColored |
         (stipple ? HxSrVisSelectionStyle::kStipple : 0u);
}

Sub subStyle(const HxSkHighlightStyle& style, HxSkHighlightStyle::Entry entry)
{
  Sub sub;
  // Draw modes 1 (isolines) and 2 (contour) are flag bits 4 and 5 of the lines part.
  static const std::uint32_t kDrawModeFlags[3] = {0, 0x10, 0x20};
  sub.lineFlags = partFlags(style.getEdgesVisibility(entry), style.getEdgesStipple(entry)) |
                  kDrawModeFlags[style.getEdgesDrawMode(entry) % 3];
  sub.lineColor = colorWord(style.getEdgesColor(entry));
  sub.lineLevel = style.getEdgesTransparency(entry);
  sub.width = style.getEdgesLineweight(entry) > 1 ? style.getEdgesLineweight(entry) : 0;
  sub.faceFlags = partFlags(style.getFacesVisibility(entry), style.getFacesStipple(entry));
  sub.faceColor = colorWord(style.getFacesColor(entry));
  sub.faceLevel = style.getFacesTransparency(entry);
  return sub;
}

// The top entries draw what the first pass leaves hidden, in a second pass; a style drawn on
// top of depth marks both parts of its 3D top sub-style, which the renderer keeps with it.
void markOnTopOfDepth(Sub& sub)
{
  sub.lineFlags |= kOnTopOfDepth;
  sub.faceFlags |= kOnTopOfDepth;
}

} // namespace

std::vector<HxSrVisSelectionStyle> selectionStyles(const HxSkGsDevice& device)
{
  std::vector<HxSrVisSelectionStyle> selections;
  for (const HxSkHighlightStyleId& styleId : device.getHighlightStyles()) {
    HxSkSmartPtr<HxSkHighlightStyle> style = styleId.openObject();
    HxSrVisSelectionStyle& selection = selections.emplace_back();
    selection.subStyles[0] = subStyle(*style, HxSkHighlightStyle::k2DEntry);
    selection.subStyles[1] = subStyle(*style, HxSkHighlightStyle::k2DTopEntry);
    selection.subStyles[2] = subStyle(*style, HxSkHighlightStyle::k3DEntry);
    selection.subStyles[3] = subStyle(*style, HxSkHighlightStyle::k3DTopEntry);
    if (style->getOnTopOfDepth())
      markOnTopOfDepth(selection.subStyles[3]);
  }
  if (selections.empty())
    selections.emplace_back();
  return selections;
}

} // namespace lumistedevice
