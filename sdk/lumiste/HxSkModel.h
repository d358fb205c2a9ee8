#pragma once

#include "lumiste/HxSkEntityContainer.h"
#include "lumiste/HxSkSelectionSet.h"

// A model: the entities that views show when the model is added to them.
class HxSkModel : public HxSkEntityContainer
{
public:
  HxSkModel(std::shared_ptr<lumiste::DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode);

  // Whether cutting planes cut the model's entities (true for a new model).
  bool getSectionable() const;
  void setSectionable(bool sectionable);
  // Whether the model's shells were checked for section filling in this session.
  bool getShellsCheckedForSectionFilling() const;
  void setShellsCheckedForSectionFilling(bool checked);

  // Isolate hides every entity of the model that the set does not hold, hide every entity
  // that it holds. Per session the entities are hidden until unisolate or until the
  // database closes; otherwise their own visibility is turned off and is saved with them.
  // A null set changes nothing.
  void isolate(const HxSkSelectionSetPtr& set, bool perSession);
  void hide(const HxSkSelectionSetPtr& set, bool perSession);
  // Shows again what isolate and hide hid: per session the session's hidden entities,
  // otherwise also the entities whose visibility they turned off.
  // Shows again the members of the set that hide or isolate took out.
  void unhide(const HxSkSelectionSetPtr& set, bool perSession);
  void unisolate(bool perSession);
  // Whether the entity is hidden for this session by isolate or hide.
  bool isHiddenForSession(const HxSkEntityId& entity) const;

private:
  lumiste::ContainerRecord& record() const override;
  void hideEntities(const HxSkSelectionSetPtr& set, bool members, bool perSession);
};
