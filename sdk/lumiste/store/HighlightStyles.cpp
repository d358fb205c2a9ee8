#include "lumiste/store/HighlightStyles.h"

namespace lumiste {
namespace {

constexpr std::uint32_t kHighlightGreen = 0x00E300; // red 0, green 227, blue 0
constexpr std::uint8_t kHalfTransparent = 128;
// The records' entries in the style's order: 2D, 2D top, 3D, 3D top.
constexpr std::size_t kTopEntry2D = 1, kTopEntry3D = 3;

HighlightEntry colourEntry()
{
  HighlightEntry e;
  e.faces = HighlightLook{kHighlightGreen, kHalfTransparent, true, false};
  e.edges = HighlightLook{kHighlightGreen, kHalfTransparent, true, false};
  e.lineweight = 1;
  return e;
}

HighlightEntry stippleEntry()
{
  HighlightEntry e = colourEntry();
  e.faces.stipple = true;
  e.edges.stipple = true;
  e.faces.transparency = 0;
  e.edges.transparency = 0;
  return e;
}

} // namespace

HighlightStyleRecord builtInHighlightStyle(const std::wstring& name)
{
  HighlightStyleRecord style;
  style.name = name;
  const bool stipple = name == kStippleHighlightStyle;
  style.isDefault = stipple || name == kDefaultHighlightStyle;
  for (HighlightEntry& e : style.entries)
    e = stipple ? stippleEntry() : colourEntry();
  // The top entries (what lies hidden behind other objects) start switched off: a highlight
  // shows where its object shows until the user asks for more.
  for (const std::size_t top : {kTopEntry2D, kTopEntry3D})
    style.entries[top].faces.visible = style.entries[top].edges.visible = false;
  return style;
}

bool isHighlightStyleValid(const HighlightStyleRecord& style)
{
  if (style.name.empty())
    return false;
  for (const HighlightEntry& e : style.entries)
    if (e.faces.color > 0xFFFFFF || e.edges.color > 0xFFFFFF || e.edgeDrawMode > 2)
      return false;
  return true;
}

} // namespace lumiste
