#include "lumiste/HxSkLinetype.h"

#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"

#include <cmath>

using namespace lumiste;

HxSkLinetype::HxSkLinetype(std::shared_ptr<DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode)
  : HxSkObject(std::move(db), handle, mode)
{
}

LinetypeRecord& HxSkLinetype::record() const
{
  return requireRecord(data().store.linetypes, handle());
}

HxString HxSkLinetype::getName() const { return toHx(record().name); }
HxString HxSkLinetype::getDescription() const { return toHx(record().description); }
std::vector<double> HxSkLinetype::getPattern() const { return record().dashes; }

double HxSkLinetype::getPatternLength() const
{
  double length = 0.0;
  for (double d : record().dashes)
    length += std::fabs(d);
  return length;
}

void HxSkLinetype::setName(const HxString& name)
{
  assertWriteEnabled();
  renameUnique(data().store.linetypes, handle(), toWide(name));
}

void HxSkLinetype::setDescription(const HxString& description)
{
  assertWriteEnabled();
  record().description = toWide(description);
}

void HxSkLinetype::setPattern(const std::vector<double>& dashes)
{
  assertWriteEnabled();
  for (double d : dashes)
    if (!std::isfinite(d))
      fail(eHxSkInvalidInput);
  record().dashes = dashes;
}
