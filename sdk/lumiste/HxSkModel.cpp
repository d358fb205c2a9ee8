/*
 * Keeps a model's section settings and hides or shows its entities. Two lists in the model's
 * record remember what was hidden: sessionHidden leaves the entities untouched, while
 * isolationHidden goes with turning their own visibility off. unhide and unisolate work from these
 * lists, so they bring back only what isolate and hide took out.
 */
#include "lumiste/HxSkModel.h"

#include "lumiste/detail/ObjectTables.h"
#include "lumiste/detail/ViewScene.h"

#include <algorithm>

using namespace lumiste;

HxSkModel::HxSkModel(std::shared_ptr<DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode)
    : HxSkEntityContainer(std::move(db), handle, mode)
{}

ContainerRecord& HxSkModel::record() const
{
  return requireRecord(data().store.models, handle());
}

bool HxSkModel::getSectionable() const
{
  return record().sectionable;
}

void HxSkModel::setSectionable(bool sectionable)
{
  assertWriteEnabled();
  record().sectionable = sectionable;
}

bool HxSkModel::getShellsCheckedForSectionFilling() const
{
  return record().shellsChecked;
}

void HxSkModel::setShellsCheckedForSectionFilling(bool checked)
{
  assertWriteEnabled();
  record().shellsChecked = checked;
}

void HxSkModel::isolate(const HxSkSelectionSetPtr& set, bool perSession)
{
  hideEntities(set, false, perSession);
}

void HxSkModel::hide(const HxSkSelectionSetPtr& set, bool perSession)
{
  hideEntities(set, true, perSession);
}

void HxSkModel::hideEntities(const HxSkSelectionSetPtr& set, bool members, bool perSession)
{
  assertWriteEnabled();
  if (set.isNull())
    return;
  ContainerRecord& model = record();
  for (Handle e : model.entities) {
    EntityRecord* entity = data().store.entities.find(e);
    // With entities 1, 2, 3 and a set holding 2, hide (members true) takes 2 and isolate (members
    // false) takes 1 and 3. Entities not shown already are skipped, so one that was invisible
    // beforehand is not listed and later switched on.
    if (!entity || set->isMember(makeId<HxSkEntityId>(e)) != members || !isEntityShown(model, e, *entity))
      continue;
    if (perSession)
      model.sessionHidden.push_back(e);
    else {
      entity->visible = false;
      model.isolationHidden.push_back(e);
    }
  }
}

void HxSkModel::unhide(const HxSkSelectionSetPtr& set, bool perSession)
{
  assertWriteEnabled();
  if (set.isNull())
    return;
  ContainerRecord& model = record();
  const auto member = [&](Handle e) { return set->isMember(makeId<HxSkEntityId>(e)); };
  std::vector<Handle>& hidden = perSession ? model.sessionHidden : model.isolationHidden;
  // Session hiding never changed the entities, so only the other list needs visibility restored.
  // This must precede the erase, which drops the handles it walks.
  if (!perSession)
    for (Handle e : hidden)
      if (EntityRecord* entity = data().store.entities.find(e); entity && member(e))
        entity->visible = true;
  hidden.erase(std::remove_if(hidden.begin(), hidden.end(), member), hidden.end());
}

void HxSkModel::unisolate(bool perSession)
{
  assertWriteEnabled();
  ContainerRecord& model = record();
  // The session list is cleared in both modes.
  model.sessionHidden.clear();
  if (perSession)
    return;
  for (Handle e : model.isolationHidden)
    if (EntityRecord* entity = data().store.entities.find(e))
      entity->visible = true;
  model.isolationHidden.clear();
}

bool HxSkModel::isHiddenForSession(const HxSkEntityId& entity) const
{
  const std::vector<Handle>& hidden = record().sessionHidden;
  // Entities hidden by turning their visibility off are not counted.
  return std::find(hidden.begin(), hidden.end(), entity.getHandle()) != hidden.end();
}
