#pragma once

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGeometryData.h"

#include "ge/HxGeMatrix3d.h"
#include "ge/HxGeScale3d.h"
#include "ge/HxGeVector3d.h"

// An insert: an entity that places a block. The block's entities are scaled, turned by the
// rotation about the normal, set on the plane of the normal and moved to the position.
class HxSkInsert : public HxSkEntity
{
public:
  using HxSkEntity::HxSkEntity;

  HxSkBlockId getBlock() const;
  // A null id, a block of another database, or a block that holds (or places, at any depth)
  // the block this insert belongs to raises HxSkError(eHxSkInvalidInput or
  // eHxSkInvalidObjectId).
  void setBlock(const HxSkBlockId& block);
  HxGeVector3d getNormal() const;
  // A zero normal raises HxSkError(eHxSkInvalidInput).
  void setNormal(const HxGeVector3d& normal);
  HxGePoint3d getPosition() const;
  void setPosition(const HxGePoint3d& position);
  // Radians about the normal; a value that is not finite raises HxSkError(eHxSkInvalidInput).
  double getRotation() const;
  void setRotation(double rotation);
  HxGeScale3d getScaleFactors() const;
  // Zero or non-finite factors raise HxSkError(eHxSkInvalidInput).
  void setScaleFactors(const HxGeScale3d& scale);
  // Block coordinates to the coordinates of the insert's owner.
  HxGeMatrix3d getBlockTransform() const;
};

// A sub-insert: a block placed by one geometry item of an entity, in the entity's own
// coordinates.
class HxSkInsertData : public HxSkGeometryData
{
public:
  using HxSkGeometryData::HxSkGeometryData;

  HxSkBlockId getBlock() const;
  // As HxSkInsert::setBlock, with the entity's model or block as the owner.
  void setBlock(const HxSkBlockId& block);
};
