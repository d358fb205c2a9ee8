#include "lumiste/HxSkSubEntityData.h"

#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"

using namespace lumiste;

std::vector<HxSkGeometryDataId> HxSkSubEntityData::getGeometryDataList() const
{
  std::vector<HxSkGeometryDataId> ids;
  for (Handle h : record().subGeometries)
    ids.push_back(makeId<HxSkGeometryDataId>(h));
  return ids;
}

HxString HxSkSubEntityData::getName() const
{
  return toHx(record().text.string);
}

void HxSkSubEntityData::setName(const HxString& name)
{
  assertWriteEnabled();
  record().text.string = toWide(name);
}
