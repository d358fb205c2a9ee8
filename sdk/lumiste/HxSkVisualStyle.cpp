/*
 * Keeps a visual style's options in a map from code to a typed value. The setOption overload that
 * is called decides the stored type, and the getters convert from it or fall back to a default.
 */
#include "lumiste/HxSkVisualStyle.h"

#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"

using namespace lumiste;

HxSkVisualStyle::HxSkVisualStyle(std::shared_ptr<DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode)
  : HxSkObject(std::move(db), handle, mode)
{
}

VisualStyleRecord& HxSkVisualStyle::record() const
{
  return requireRecord(data().store.visualStyles, handle());
}

HxSkVisualStyleId HxSkVisualStyle::getId() const { return makeId<HxSkVisualStyleId>(handle()); }
HxString HxSkVisualStyle::getName() const { return toHx(record().name); }

void HxSkVisualStyle::setOption(int code, std::int32_t value, int operation)
{
  assertWriteEnabled();
  if (operation == kSet)
    record().options[code] = OptionValue{OptionValue::Type::Int32, value, double(value)};
}

void HxSkVisualStyle::setOption(int code, double value, int operation)
{
  // A literal's type picks the overload: 1 is stored as Int32, 1.0 as Double. The integer copy
  // drops the fraction, so 0.75 reads as 0 through getIntOption.
  assertWriteEnabled();
  if (operation == kSet)
    record().options[code] = OptionValue{OptionValue::Type::Double, std::int64_t(value), value};
}

void HxSkVisualStyle::setOption(int code, const HxSkColorDef& color, int operation)
{
  assertWriteEnabled();
  const ColorValue packed = toColorValue(color);
  // Packs the colour's type above its 32-bit value: type 2 with value 5 becomes 0x200000005. The
  // type is widened before the shift, as a 32-bit shift by 32 is undefined.
  if (operation == kSet)
    record().options[code] =
        OptionValue{OptionValue::Type::UInt32, std::int64_t(packed.type) << 32 | packed.value, 0.0};
}

bool HxSkVisualStyle::hasOption(int code) const
{
  return record().options.count(code) != 0;
}

std::int32_t HxSkVisualStyle::getIntOption(int code) const
{
  const auto found = record().options.find(code);
  return found == record().options.end() ? 0 : std::int32_t(found->second.integer);
}

double HxSkVisualStyle::getDoubleOption(int code) const
{
  const auto found = record().options.find(code);
  if (found == record().options.end())
    return 0.0;
  return found->second.type == OptionValue::Type::Double ? found->second.real : double(found->second.integer);
}

HxSkColorDef HxSkVisualStyle::getColorOption(int code) const
{
  const auto found = record().options.find(code);
  // Only an entry stored as a colour can be unpacked; a number under this code gives the default
  // colour.
  if (found == record().options.end() || found->second.type != OptionValue::Type::UInt32)
    return HxSkColorDef();
  return toColorDef(ColorValue{std::uint8_t(found->second.integer >> 32), std::uint32_t(found->second.integer)});
}
