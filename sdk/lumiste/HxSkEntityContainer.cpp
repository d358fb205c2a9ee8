/*
 * Works on the list of entities a container record holds: it appends plain, light, camera and
 * insert entities, finds and removes them, and sums up their extents and geometry counts. Entities
 * and geometries live in the shared store and the record keeps only handles, so each query walks
 * the handles and looks the records up, while callers receive ids. Operations that change the
 * container assert write mode before they touch the store.
 */
#include "lumiste/HxSkEntityContainer.h"

#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/detail/PlacedExtents.h"
#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"
#include "lumiste/detail/Reporting.h"
#include "lumiste/store/BlockPlacement.h"

#include <algorithm>
#include <functional>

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

// Creates the entity first and then stamps its kind on the stored record. The write check comes
// from appendEntity, so a container not open for writing fails before anything is added.
HxSkEntityId HxSkEntityContainer::appendOfKind(const HxString& name, HxSkEntityType kind)
{
  const HxSkEntityId entity = appendEntity(name);
  data().store.entities.find(entity.getHandle())->kind = std::uint8_t(kind);
  return entity;
}

HxSkEntityId HxSkEntityContainer::appendLight(const HxString& name)
{
  return appendOfKind(name, kHxSkLight);
}

HxSkEntityId HxSkEntityContainer::appendCamera(const HxString& name)
{
  return appendOfKind(name, kHxSkCamera);
}

HxSkEntityId HxSkEntityContainer::appendInsert(const HxSkBlockId& block, const HxString& name)
{
  assertWriteEnabled();
  if (block.isNull())
    fail(eHxSkInvalidInput);
  const Handle h = handleIn(block, data());
  requireRecord(data().store.blocks, h);
  // Refuses a block that already places this container, since the insert would close a loop. If
  // block A holds an insert of B, appending A to B fails here.
  if (placesContainer(data().store, h, handle()))
    fail(eHxSkInvalidInput);
  // The entity is made only after the checks above, so a refused block leaves no half-built insert
  // in the list.
  const HxSkEntityId entity = appendOfKind(name, kHxSkInsert);
  data().store.entities.find(entity.getHandle())->insert.edit().block = h;
  return entity;
}

std::vector<HxSkEntityId> HxSkEntityContainer::getEntities() const
{
  const std::vector<Handle>& entities = record().entities;
  std::vector<HxSkEntityId> ids;
  ids.reserve(entities.size());
  for (Handle h : entities)
    ids.push_back(makeId<HxSkEntityId>(h));
  return ids;
}

HxGeExtents3d HxSkEntityContainer::getExtents() const
{
  const SceneStore& store = data().store;
  // One BlockReach serves the whole walk, handed to every entity's extents computation. Handles
  // with no record are skipped, and an empty container gives default extents.
  return data().withBlockBoxes([&](BlockReach& blocks) {
    HxGeExtents3d extents;
    for (Handle h : record().entities)
      if (const EntityRecord* entity = store.entities.find(h))
        extents.addExt(entityExtentsOf(*entity, store, blocks));
    return extents;
  });
}

// Compares names exactly and returns the first match in list order, or a null id when none
// matches.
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
  // An id from the same database is not enough: the entity must be in this container's own list.
  if (std::find(list.begin(), list.end(), h) == list.end())
    fail(eHxSkInvalidObjectId);
  data().store.removeEntity(h);
}

HxSkGeometryStatistic HxSkEntityContainer::getGeometryStatistic() const
{
  HxSkGeometryStatistic statistic;
  // A std::function, because the lambda calls itself to descend into sub-entities.
  const SceneStore& store = data().store;
  // What sub-entities hold counts as well.
  const std::function<void(const std::vector<Handle>&)> count = [&](const std::vector<Handle>& geometries) {
    for (Handle g : geometries) {
      const GeometryRecord& geometry = *store.geometries.find(g);
      statistic.add(HxSkGeometryStatistic::countTypeOfGeometry(int(geometry.type)), 1);
      statistic.add(HxSkGeometryStatistic::kPoints, geometry.points.size());
      statistic.add(HxSkGeometryStatistic::kFaces, faceCountOf(geometry));
      statistic.addObjectsSize(storedBytesOf(geometry));
      // The holder is counted as well as its contents: a sub-entity with two shells adds three
      // geometries.
      count(geometry.shape->subGeometries);
    }
  };
  for (Handle h : record().entities) {
    const EntityRecord& entity = *store.entities.find(h);
    statistic.add(HxSkGeometryStatistic::kEntities, 1);
    // An insert counts under both kEntities and kInserts; the entities of the block it places are
    // not walked here.
    if (entity.kind == kHxSkInsert)
      statistic.add(HxSkGeometryStatistic::kInserts, 1);
    if (entity.kind == kHxSkLight)
      statistic.add(HxSkGeometryStatistic::kLights, 1);
    count(entity.geometries);
  }
  return statistic;
}

HxSkSelectabilityDef HxSkEntityContainer::getSelectability() const
{
  return HxSkSelectabilityDef(HxSkSelectabilityDef::Level(record().selectability));
}

void HxSkEntityContainer::setSelectability(const HxSkSelectabilityDef& selectability)
{
  assertWriteEnabled();
  record().selectability = selectability.getLevel();
}

lumiste::UserDataList* HxSkEntityContainer::userDataList() const
{
  return &record().userData;
}
