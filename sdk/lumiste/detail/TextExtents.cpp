// The box a line of text takes, laid out as the device lays texts out.
#include "lumiste/detail/TextExtents.h"

#include "lumiste/HxSkTextData.h"
#include "lumiste/detail/ObjectTables.h"
#include "lumiste/store/SceneRecords.h"

#include <cmath>

namespace lumiste {
namespace {

// Letters stand about this many text heights apart (the device's cells at a width factor of
// 1), and descenders reach this far below the baseline.
constexpr double kLetterPitch = 0.9;
constexpr double kDescent = 0.3;

// The share of the line's length that lies before the alignment point: 0.5 centres the line on it,
// 1 ends the line there.
double horizontalShare(int mode)
{
  switch (mode) {
  case HxSkTextData::kCenter:
  case HxSkTextData::kMiddle:
  case HxSkTextData::kTopCenter:
  case HxSkTextData::kMiddleCenter:
  case HxSkTextData::kBottomCenter: return 0.5;
  case HxSkTextData::kRight:
  case HxSkTextData::kTopRight:
  case HxSkTextData::kMiddleRight:
  case HxSkTextData::kBottomRight: return 1.0;
  default: return 0.0;
  }
}

// The share of the letter height between the baseline and the alignment point; modes not listed
// put the point on the baseline.
double verticalShare(int mode)
{
  switch (mode) {
  case HxSkTextData::kTopLeft:
  case HxSkTextData::kTopCenter:
  case HxSkTextData::kTopRight: return 1.0;
  case HxSkTextData::kMiddle:
  case HxSkTextData::kMiddleLeft:
  case HxSkTextData::kMiddleCenter:
  case HxSkTextData::kMiddleRight: return 0.5;
  default: return 0.0;
  }
}

} // namespace

std::array<HxGePoint3d, 4> textBoxCorners(const GeometryRecord& g)
{
  const TextParams& t = g.text.get();
  const HxGePoint3d position = toGe(g.points.at(0)), alignmentPoint = toGe(g.points.at(1));
  const Vec3& n = g.normals.at(0);
  const HxGeVector3d normal = HxGeVector3d(n.x, n.y, n.z).normal();
  HxGeVector3d along = normal.perpVector().normal();
  along.rotateBy(t.rotation, normal);
  HxGeVector3d up = normal.crossProduct(along);
  // Five characters of size 2 at width factor 1 take 2 * 0.9 * 5 = 9 units.
  double length = t.size * t.widthFactor * kLetterPitch * double(t.string.size());
  HxGePoint3d start = position;
  const int mode = t.alignment;
  if (mode == HxSkTextData::kAligned || mode == HxSkTextData::kFit) {
    const HxGeVector3d span = alignmentPoint - position;
    // The part of the span along the normal is removed, so the line stays in the text's plane. If
    // nothing remains, the rotation and the estimated length above stand.
    const HxGeVector3d across = span - normal * span.dotProduct(normal);
    if (!across.isZeroLength()) {
      along = across.normal();
      up = normal.crossProduct(along);
      length = across.length();
    }
  } else if (mode != HxSkTextData::kLeft) {
    // For top right with length 9 and size 2, the baseline starts 9 back and 2 down from the
    // alignment point.
    start = alignmentPoint - along * (length * horizontalShare(mode)) - up * (t.size * verticalShare(mode));
  }
  const HxGePoint3d low = start - up * (t.size * kDescent), high = start + up * t.size;
  // The order is low start, low end, high start, high end, which is not a walk around the outline.
  return {low, low + along * length, high, high + along * length};
}

} // namespace lumiste
