#include "lumiste/HxSkSubEntityData.h"

#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"
#include "lumiste/detail/Reporting.h"

#include <algorithm>

using namespace lumiste;

std::vector<HxSkGeometryDataId> HxSkSubEntityData::getGeometryDataList() const
{
  std::vector<HxSkGeometryDataId> ids;
  for (Handle h : record().shape->subGeometries)
    ids.push_back(makeId<HxSkGeometryDataId>(h));
  return ids;
}

void HxSkSubEntityData::removeGeometryData(const HxSkGeometryDataId& geometry)
{
  assertWriteEnabled();
  const Handle h = handleIn(geometry, data());
  const std::vector<Handle>& list = record().shape->subGeometries;
  if (std::find(list.begin(), list.end(), h) == list.end())
    fail(eHxSkInvalidObjectId);
  data().store.removeGeometry(h);
}

HxString HxSkSubEntityData::getName() const
{
  return toHx(record().text->string);
}

void HxSkSubEntityData::setName(const HxString& name)
{
  assertWriteEnabled();
  record().text.edit().string = toWide(name);
}
