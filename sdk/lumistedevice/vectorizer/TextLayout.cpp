/*
 * Turns a text's alignment mode into a baseline origin, in-plane directions and a cell size.
 * layoutText first fills in the layout of plain left-aligned text from the position, rotation and
 * normal. Aligned and fit modes then go through fitBetween, which replaces direction and cell
 * width, while the other modes move the origin to the alignment point. The horizontal share is
 * only recorded in the layout, because the drawn length is not known here.
 */
#include "vectorizer/TextLayout.h"

#include "lumiste/HxSkTextData.h"
#include "srvis/HxSrVisMetafileFactory.h"

namespace lumistedevice {
namespace {

enum class Horizontal
{
  kLeft,
  kCenter,
  kRight
};
enum class Vertical
{
  kBaseline,
  kBottom,
  kMiddle,
  kTop
};

struct Anchor
{
  Horizontal horizontal;
  Vertical vertical;
};

Anchor anchorOf(HxSkTextData::AlignmentMode mode)
{
  switch (mode) {
  case HxSkTextData::kCenter: return {Horizontal::kCenter, Vertical::kBaseline};
  case HxSkTextData::kRight: return {Horizontal::kRight, Vertical::kBaseline};
  case HxSkTextData::kMiddle: return {Horizontal::kCenter, Vertical::kMiddle};
  case HxSkTextData::kTopLeft: return {Horizontal::kLeft, Vertical::kTop};
  case HxSkTextData::kTopCenter: return {Horizontal::kCenter, Vertical::kTop};
  case HxSkTextData::kTopRight: return {Horizontal::kRight, Vertical::kTop};
  case HxSkTextData::kMiddleLeft: return {Horizontal::kLeft, Vertical::kMiddle};
  case HxSkTextData::kMiddleCenter: return {Horizontal::kCenter, Vertical::kMiddle};
  case HxSkTextData::kMiddleRight: return {Horizontal::kRight, Vertical::kMiddle};
  case HxSkTextData::kBottomLeft: return {Horizontal::kLeft, Vertical::kBottom};
  case HxSkTextData::kBottomCenter: return {Horizontal::kCenter, Vertical::kBottom};
  case HxSkTextData::kBottomRight: return {Horizontal::kRight, Vertical::kBottom};
  // Left-aligned text lands here, as does any mode without a case of its own.
  default: return {Horizontal::kLeft, Vertical::kBaseline};
  }
}

double horizontalShare(Horizontal h)
{
  return h == Horizontal::kRight ? 1.0 : h == Horizontal::kCenter ? 0.5 : 0.0;
}

// Letters have no descent in their cells, so the bottom is the baseline.
double verticalShare(Vertical v)
{
  return v == Vertical::kTop ? 1.0 : v == Vertical::kMiddle ? 0.5 : 0.0;
}

// The string's baseline run from the position to the alignment point (in the text's plane),
// its letters stretched to fill it; false, leaving the layout, when the points coincide.
bool fitBetween(const HxSkTextData& text, std::size_t letterCount, bool keepProportions, TextLayout& layout)
{
  const HxGeVector3d normal = text.getNormal().normal();
  const HxGeVector3d span = text.getAlignmentPoint() - text.getPosition();
  // Dropping the part along the normal keeps the baseline in the text's plane, and makes the cross
  // product below a unit vector.
  const HxGeVector3d across = span - normal * span.dotProduct(normal);
  if (across.isZeroLength() || letterCount == 0)
    return false;
  // Taken before cellWidth is overwritten. With cells 1 wide and 2 high, five letters over a span
  // of 10 become 2 wide; aligned text then grows to 2 / 0.5 = 4 high, while fit text stays 2 high.
  const double proportion = layout.cellWidth / layout.cellHeight;
  layout.along = across.normal();
  layout.up = normal.crossProduct(layout.along);
  layout.origin = text.getPosition();
  layout.span = across.length();
  layout.cellWidth = layout.span / double(letterCount);
  if (keepProportions)
    layout.cellHeight = layout.cellWidth / proportion;
  return true;
}

} // namespace

TextLayout layoutText(const HxSkTextData& text, double height, std::size_t letterCount)
{
  TextLayout layout;
  const HxGeVector3d normal = text.getNormal().normal();
  layout.along = normal.perpVector().normal();
  layout.along.rotateBy(text.getRotation(), normal);
  layout.up = normal.crossProduct(layout.along);
  layout.cellHeight = height;
  layout.cellWidth = height * text.getWidthFactor() * HxSrVisMetafileFactory::kLetterPitch;
  layout.origin = text.getPosition();

  const HxSkTextData::AlignmentMode mode = text.getAlignmentMode();
  if (mode == HxSkTextData::kAligned || mode == HxSkTextData::kFit) {
    // The result can be ignored: on false the layout still holds the position, the rotation and a
    // span of 0, so the text is drawn unstretched.
    fitBetween(text, letterCount, mode == HxSkTextData::kAligned, layout);
    return layout;
  }
  const Anchor anchor = anchorOf(mode);
  // Bottom-left has the same shares as this case but must not return here, since it is placed by
  // the alignment point.
  if (anchor.horizontal == Horizontal::kLeft && anchor.vertical == Vertical::kBaseline)
    return layout;
  // Middle text 2 high gets its baseline 1 below the alignment point.
  layout.origin = text.getAlignmentPoint() - layout.up * (layout.cellHeight * verticalShare(anchor.vertical));
  layout.anchor = horizontalShare(anchor.horizontal);
  return layout;
}

} // namespace lumistedevice
