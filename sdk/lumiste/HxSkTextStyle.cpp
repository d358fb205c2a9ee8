/*
 * Gives access to one text style in the database's style table. The object holds no style values
 * of its own: record() looks the entry up by handle on each call, and getters and setters work
 * directly on what it returns. Numeric setters reject bad input before they write, and a rename
 * goes through the table.
 */
#include "lumiste/HxSkTextStyle.h"

#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"

#include <cmath>

using namespace lumiste;

HxSkTextStyle::HxSkTextStyle(std::shared_ptr<DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode)
    : HxSkObject(std::move(db), handle, mode)
{}

// Const, yet it returns a record that can be changed, so the compiler does not stop a write from a
// const method. The assertWriteEnabled call in each setter is what guards the record.
TextStyleRecord& HxSkTextStyle::record() const
{
  return requireRecord(data().store.textStyles, handle());
}

HxString HxSkTextStyle::getName() const
{
  return toHx(record().name);
}
HxString HxSkTextStyle::getFontName() const
{
  return toHx(record().fontName);
}
double HxSkTextStyle::getTextSize() const
{
  return record().textSize;
}

void HxSkTextStyle::setName(const HxString& name)
{
  assertWriteEnabled();
  // The name is not assigned to the record directly, because renameUnique needs the whole table to
  // compare it with the other styles' names.
  renameUnique(data().store.textStyles, handle(), toWide(name));
}

void HxSkTextStyle::setFontName(const HxString& font)
{
  assertWriteEnabled();
  record().fontName = toWide(font);
}

void HxSkTextStyle::setTextSize(double size)
{
  assertWriteEnabled();
  // Zero is allowed here, unlike in HxSkTextData::setTextSize. The negated comparison also catches
  // NaN, and isfinite catches infinity.
  if (!(size >= 0.0) || !std::isfinite(size))
    fail(eHxSkInvalidInput);
  record().textSize = size;
}

namespace {

// Returns a reference so that getFlag and setFlag share one mapping from flag to field.
bool& flagOf(TextStyleRecord& r, HxSkTextStyle::Flag flag)
{
  switch (flag) {
  case HxSkTextStyle::kBackwards: return r.backwards;
  case HxSkTextStyle::kShapeStatus: return r.shapeStatus;
  case HxSkTextStyle::kUpsideDown: return r.upsideDown;
  case HxSkTextStyle::kVertical: return r.vertical;
  case HxSkTextStyle::kUnderlined: return r.underlined;
  case HxSkTextStyle::kOverlined: return r.overlined;
  // This branch serves kStriked. A flag added to the enum needs its own case above, or it would
  // read and write the strike-through field.
  default: return r.striked;
  }
}

} // namespace

HxString HxSkTextStyle::getBigFontFileName() const
{
  return toHx(record().bigFontName);
}

void HxSkTextStyle::setBigFontFileName(const HxString& font)
{
  assertWriteEnabled();
  record().bigFontName = toWide(font);
}

int HxSkTextStyle::getAlignmentMode() const
{
  return record().alignment;
}

void HxSkTextStyle::setAlignmentMode(int mode)
{
  assertWriteEnabled();
  if (mode < 0 || mode >= kTextAlignmentCount)
    fail(eHxSkInvalidInput);
  record().alignment = std::uint8_t(mode);
}

bool HxSkTextStyle::getFlag(Flag flag) const
{
  return flagOf(record(), flag);
}

void HxSkTextStyle::setFlag(Flag flag, bool on)
{
  assertWriteEnabled();
  flagOf(record(), flag) = on;
}

void HxSkTextStyle::getFont(HxString& typeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const
{
  const TextStyleRecord& r = record();
  typeface = toHx(r.typeface);
  bold = r.bold;
  italic = r.italic;
  charset = r.charset;
  pitchAndFamily = r.pitchAndFamily;
}

// Replaces all five values at once, so to change only one, read the others with getFont first. The
// name set by setFontName is a separate field and stays as it is.
void HxSkTextStyle::setFont(const HxString& typeface, bool bold, bool italic, int charset, int pitchAndFamily)
{
  assertWriteEnabled();
  TextStyleRecord& r = record();
  r.typeface = toWide(typeface);
  r.bold = bold;
  r.italic = italic;
  r.charset = charset;
  r.pitchAndFamily = pitchAndFamily;
}

double HxSkTextStyle::getObliquingAngle() const
{
  return record().obliquingAngle;
}

void HxSkTextStyle::setObliquingAngle(double angle)
{
  assertWriteEnabled();
  if (!std::isfinite(angle))
    fail(eHxSkInvalidInput);
  record().obliquingAngle = angle;
}

double HxSkTextStyle::getWidthFactor() const
{
  return record().widthFactor;
}

void HxSkTextStyle::setWidthFactor(double factor)
{
  assertWriteEnabled();
  if (!std::isfinite(factor) || factor <= 0.0)
    fail(eHxSkInvalidInput);
  record().widthFactor = factor;
}

lumiste::UserDataList* HxSkTextStyle::userDataList() const
{
  return &record().userData;
}
