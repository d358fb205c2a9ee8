#include "lumiste/HxSkTextStyle.h"

#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"

#include <cmath>

using namespace lumiste;

HxSkTextStyle::HxSkTextStyle(std::shared_ptr<DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode)
  : HxSkObject(std::move(db), handle, mode)
{
}

TextStyleRecord& HxSkTextStyle::record() const
{
  return requireRecord(data().store.textStyles, handle());
}

HxString HxSkTextStyle::getName() const { return toHx(record().name); }
HxString HxSkTextStyle::getFontName() const { return toHx(record().fontName); }
double HxSkTextStyle::getTextSize() const { return record().textSize; }

void HxSkTextStyle::setName(const HxString& name)
{
  assertWriteEnabled();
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
  if (!(size >= 0.0) || !std::isfinite(size))
    fail(eHxSkInvalidInput);
  record().textSize = size;
}
