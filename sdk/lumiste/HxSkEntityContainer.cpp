#include "lumiste/HxSkEntityContainer.h"

#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"

#include <algorithm>

using namespace lumiste;

HxString HxSkEntityContainer::getName() const
{
  return toHx(record().name);
}

void HxSkEntityContainer::setName(const HxString& name)
{
  assertWriteEnabled();
  record().name = toWide(name);
}

HxSkEntityId HxSkEntityContainer::appendEntity(const HxString& name)
{
  assertWriteEnabled();
  return makeId<HxSkEntityId>(data().store.addEntity(handle(), toWide(name)));
}

std::vector<HxSkEntityId> HxSkEntityContainer::getEntities() const
{
  std::vector<HxSkEntityId> ids;
  for (Handle h : record().entities)
    ids.push_back(makeId<HxSkEntityId>(h));
  return ids;
}

HxSkEntityId HxSkEntityContainer::findEntity(const HxString& name) const
{
  const std::wstring wide = toWide(name);
  for (Handle h : record().entities)
    if (data().store.entities.find(h)->name == wide)
      return makeId<HxSkEntityId>(h);
  return HxSkEntityId();
}

void HxSkEntityContainer::removeEntity(const HxSkEntityId& entity)
{
  assertWriteEnabled();
  const Handle h = handleIn(entity, data());
  const std::vector<Handle>& list = record().entities;
  if (std::find(list.begin(), list.end(), h) == list.end())
    fail(eHxSkInvalidObjectId);
  data().store.removeEntity(h);
}
