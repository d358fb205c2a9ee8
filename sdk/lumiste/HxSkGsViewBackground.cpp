/*
 * Reads and writes background settings straight through to a record in the database's store, so
 * the objects themselves hold no copy of a name, colour or number. Getters and setters reach that
 * record through record(), which looks it up by handle on each call. Setters first check that the
 * object is open for writing, then change the record in place. Two macros generate the paired
 * accessors of the solid, gradient and image classes.
 */
#include "lumiste/HxSkGsViewBackground.h"

#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"

using namespace lumiste;

HxSkGsViewBackground::HxSkGsViewBackground(std::shared_ptr<DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode)
  : HxSkObject(std::move(db), handle, mode)
{
}

// The method is const yet hands out a modifiable reference, so constness does not protect the
// record; each setter has to call assertWriteEnabled itself before it assigns.
BackgroundRecord& HxSkGsViewBackground::record() const
{
  return requireRecord(data().store.backgrounds, handle());
}

HxString HxSkGsViewBackground::getName() const { return toHx(record().name); }
// The stored kind is cast without a check, so its numbers must stay in step with BackgroundType: 0
// solid, 1 gradient, 2 image.
HxSkGsViewBackground::BackgroundType HxSkGsViewBackground::getType() const { return BackgroundType(record().kind); }

void HxSkGsViewBackground::setName(const HxString& name)
{
  assertWriteEnabled();
  // An empty name is turned away before renameUnique runs and reports the same code as a name
  // already taken.
  if (name.isEmpty())
    fail(eHxSkDuplicateName);
  renameUnique(data().store.backgrounds, handle(), toWide(name));
}

// Each value is read and written as the record keeps it; colours through their definitions.
#define HXSK_BACKGROUND_COLOR(Class, Name, index)                                                  \
  HxSkColorDef Class::get##Name() const { return toColorDef(record().colors[index]); }              \
  void Class::set##Name(const HxSkColorDef& color)                                                \
  {                                                                                              \
    assertWriteEnabled();                                                                        \
    record().colors[index] = toColorValue(color);                                                \
  }
#define HXSK_BACKGROUND_VALUE(Class, Name, field, Type)                                            \
  Type Class::get##Name() const { return record().field; }                                          \
  void Class::set##Name(Type value)                                                              \
  {                                                                                              \
    assertWriteEnabled();                                                                        \
    record().field = value;                                                                      \
  }

// The solid colour and the gradient's top colour both live in slot 0 of the record's colors, with
// middle and bottom in slots 1 and 2.
HXSK_BACKGROUND_COLOR(HxSkSolidBackground, Color, 0)
HXSK_BACKGROUND_COLOR(HxSkGradientBackground, ColorTop, 0)
HXSK_BACKGROUND_COLOR(HxSkGradientBackground, ColorMiddle, 1)
HXSK_BACKGROUND_COLOR(HxSkGradientBackground, ColorBottom, 2)
HXSK_BACKGROUND_VALUE(HxSkGradientBackground, Height, height, double)
HXSK_BACKGROUND_VALUE(HxSkGradientBackground, Horizon, horizon, double)
HXSK_BACKGROUND_VALUE(HxSkGradientBackground, Rotation, rotation, double)
HXSK_BACKGROUND_VALUE(HxSkImageBackground, FitToScreen, fitToScreen, bool)
HXSK_BACKGROUND_VALUE(HxSkImageBackground, MaintainAspectRatio, maintainAspectRatio, bool)
HXSK_BACKGROUND_VALUE(HxSkImageBackground, UseTiling, useTiling, bool)
HXSK_BACKGROUND_VALUE(HxSkImageBackground, XOffset, xOffset, double)
HXSK_BACKGROUND_VALUE(HxSkImageBackground, YOffset, yOffset, double)
HXSK_BACKGROUND_VALUE(HxSkImageBackground, XScale, xScale, double)
HXSK_BACKGROUND_VALUE(HxSkImageBackground, YScale, yScale, double)

#undef HXSK_BACKGROUND_COLOR
#undef HXSK_BACKGROUND_VALUE

HxString HxSkImageBackground::getSourceFileName() const { return toHx(record().fileName); }
