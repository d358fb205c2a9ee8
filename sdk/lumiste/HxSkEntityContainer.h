#pragma once

#include "ge/HxGeExtents3d.h"
#include "lumiste/HxSkGeometryStatistic.h"
#include "lumiste/HxSkObject.h"
#include "lumiste/HxSkSelectabilityDef.h"

#include <vector>

namespace lumiste {
struct ContainerRecord;
}

// What models and blocks share: a name and an ordered list of top-level entities.
class HxSkEntityContainer : public HxSkObject
{
public:
  HxString getName() const;
  void setName(const HxString& name);

  // A new entity at the end of the list.
  HxSkEntityId appendEntity(const HxString& name = HxString());
  // A new light (a point light) or camera entity at the end of the list.
  HxSkEntityId appendLight(const HxString& name = HxString());
  HxSkEntityId appendCamera(const HxString& name = HxString());
  // A new insert of the block at the origin (HxSkInsert::setBlock tells which blocks are refused).
  HxSkEntityId appendInsert(const HxSkBlockId& block, const HxString& name = HxString());
  std::vector<HxSkEntityId> getEntities() const;
  // The first entity of that name, or a null id.
  HxSkEntityId findEntity(const HxString& name) const;
  // Removes the entity with its geometry; an id of another container raises
  // HxSkError(eHxSkInvalidObjectId).
  void removeEntity(const HxSkEntityId& entity);
  // What the entities hold, counted when asked.
  HxSkGeometryStatistic getGeometryStatistic() const;
  // The box around all its entities, each block they place boxed once.
  HxGeExtents3d getExtents() const;
  // What a pick of its entities selects; the default for a new model or block.
  HxSkSelectabilityDef getSelectability() const;
  void setSelectability(const HxSkSelectabilityDef& selectability);

protected:
  using HxSkObject::HxSkObject;
  HxSkEntityId appendOfKind(const HxString& name, HxSkEntityType kind);
  virtual lumiste::ContainerRecord& record() const = 0;
  lumiste::UserDataList* userDataList() const override;
};
