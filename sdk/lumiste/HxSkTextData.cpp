/*
 * Reads and changes a line of text kept in a database record. Position and alignment point are
 * slots 0 and 1 of the record's points and the normal is slot 0 of its normals, while the string,
 * size, rotation, decorations and style link sit in the record's text part. Setters check write
 * access first, then any limits on the input, and store last, so a rejected value leaves the old
 * one in place.
 */
#include "lumiste/HxSkTextData.h"

#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"

#include <cmath>

using namespace lumiste;

namespace {

void require(bool valid)
{
  if (!valid)
    fail(eHxSkInvalidInput);
}

// Checks the mode while it is still an int, before narrowing it to a byte. In the other order 258
// would wrap to 2 and pass as kOff.
std::uint8_t decoration(int mode)
{
  require(mode >= HxSkTextData::kInherit && mode <= HxSkTextData::kOff);
  return static_cast<std::uint8_t>(mode);
}

} // namespace

HxString HxSkTextData::getString() const
{
  return toHx(record().text->string);
}

void HxSkTextData::setString(const HxString& string)
{
  assertWriteEnabled();
  record().text.edit().string = toWide(string);
}

HxGePoint3d HxSkTextData::getPosition() const { return toGe(record().points.at(0)); }
HxGePoint3d HxSkTextData::getAlignmentPoint() const { return toGe(record().points.at(1)); }

void HxSkTextData::setPosition(const HxGePoint3d& position)
{
  assertWriteEnabled();
  require(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z));
  record().points.setAt(0, Vec3{position.x, position.y, position.z});
}

// The point is stored whatever the alignment mode is; neither this setter nor setAlignmentMode
// touches the other's value.
void HxSkTextData::setAlignmentPoint(const HxGePoint3d& point)
{
  assertWriteEnabled();
  require(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z));
  record().points.setAt(1, Vec3{point.x, point.y, point.z});
}

HxGeVector3d HxSkTextData::getNormal() const
{
  const Vec3& n = record().normals.at(0);
  return HxGeVector3d(n.x, n.y, n.z);
}

void HxSkTextData::setNormal(const HxGeVector3d& normal)
{
  assertWriteEnabled();
  // The zero-length test has to come before normal(), since a vector without length has no
  // direction to scale to one.
  require(std::isfinite(normal.x) && std::isfinite(normal.y) && std::isfinite(normal.z) && !normal.isZeroLength());
  // The stored normal has unit length: (0, 0, 5) is kept as (0, 0, 1), so getNormal need not
  // return the vector that was passed in.
  const HxGeVector3d n = normal.normal();
  record().normals.at(0) = Vec3{n.x, n.y, n.z};
}

HxSkTextData::AlignmentMode HxSkTextData::getAlignmentMode() const
{
  return static_cast<AlignmentMode>(record().text->alignment);
}

void HxSkTextData::setAlignmentMode(int mode)
{
  assertWriteEnabled();
  // As in decoration, the range is tested before the cast, which would otherwise turn 256 into 0,
  // that is kLeft.
  require(mode >= 0 && mode < kTextAlignmentCount);
  record().text.edit().alignment = static_cast<std::uint8_t>(mode);
}

double HxSkTextData::getRotation() const
{
  return record().text->rotation;
}

void HxSkTextData::setRotation(double radians)
{
  assertWriteEnabled();
  // Any finite angle is kept as given and not reduced to one turn, so 7.0 reads back as 7.0.
  require(std::isfinite(radians));
  record().text.edit().rotation = radians;
}

double HxSkTextData::getTextSize() const
{
  return record().text->size;
}

void HxSkTextData::setTextSize(double size)
{
  assertWriteEnabled();
  require(std::isfinite(size) && size > 0.0);
  record().text.edit().size = size;
}

double HxSkTextData::getWidthFactor() const
{
  return record().text->widthFactor;
}

void HxSkTextData::setWidthFactor(double factor)
{
  assertWriteEnabled();
  require(std::isfinite(factor) && factor > 0.0);
  record().text.edit().widthFactor = factor;
}

bool HxSkTextData::getNonRotatable() const
{
  return record().text->nonRotatable;
}

void HxSkTextData::setNonRotatable(bool nonRotatable)
{
  assertWriteEnabled();
  record().text.edit().nonRotatable = nonRotatable;
}

HxSkTextData::DecorationMode HxSkTextData::getUnderlined() const
{
  return static_cast<DecorationMode>(record().text->underlined);
}

void HxSkTextData::setUnderlined(int mode)
{
  assertWriteEnabled();
  record().text.edit().underlined = decoration(mode);
}

HxSkTextData::DecorationMode HxSkTextData::getOverlined() const
{
  return static_cast<DecorationMode>(record().text->overlined);
}

void HxSkTextData::setOverlined(int mode)
{
  assertWriteEnabled();
  record().text.edit().overlined = decoration(mode);
}

HxSkTextData::DecorationMode HxSkTextData::getStriked() const
{
  return static_cast<DecorationMode>(record().text->striked);
}

void HxSkTextData::setStriked(int mode)
{
  assertWriteEnabled();
  record().text.edit().striked = decoration(mode);
}

HxSkTextStyleId HxSkTextData::getTextStyle() const
{
  return makeId<HxSkTextStyleId>(record().text->style);
}

void HxSkTextData::setTextStyle(const HxSkTextStyleId& style)
{
  assertWriteEnabled();
  if (style.isNull())
  {
    record().text.edit().style = kNullHandle;
    return;
  }
  // Both the handle and its entry in the text style table are checked before edit() is called, so
  // an id that fails either check leaves the current style set.
  const Handle h = handleIn(style, data());
  requireRecord(data().store.textStyles, h);
  record().text.edit().style = h;
}
