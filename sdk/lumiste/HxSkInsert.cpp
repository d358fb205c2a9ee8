/*
 * Reads and writes how a block is placed, for insert entities and for sub-inserts held as one
 * geometry item. The entity's setters check write access first, then the argument, and touch the
 * record last, so a refused value leaves the old one standing. Both setBlock methods run the same
 * test against a block ending up inside itself and differ in where they find the owner.
 */
#include "lumiste/HxSkInsert.h"

#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/detail/ObjectTables.h"
#include "lumiste/detail/Reporting.h"
#include "lumiste/store/BlockPlacement.h"

#include <cmath>

using namespace lumiste;

HxSkBlockId HxSkInsert::getBlock() const { return makeId<HxSkBlockId>(record().insert->block); }
HxGeVector3d HxSkInsert::getNormal() const { return toGeVector(record().insert->normal); }
HxGePoint3d HxSkInsert::getPosition() const { return toGe(record().insert->position); }
double HxSkInsert::getRotation() const { return record().insert->rotation; }

HxGeScale3d HxSkInsert::getScaleFactors() const
{
  const Vec3& s = record().insert->scale;
  return HxGeScale3d(s.x, s.y, s.z);
}

void HxSkInsert::setBlock(const HxSkBlockId& block)
{
  assertWriteEnabled();
  if (block.isNull())
    fail(eHxSkInvalidInput);
  const Handle h = handleIn(block, data());
  // Called only for its check that the handle names a block; the result is not needed.
  requireRecord(data().store.blocks, h);
  // Keeps block nesting free of cycles. If block A holds an insert of B, an insert that belongs to
  // B may not be set to A, or expanding A would never end.
  if (placesContainer(data().store, h, record().owner))
    fail(eHxSkInvalidInput);
  record().insert.edit().block = h;
}

void HxSkInsert::setNormal(const HxGeVector3d& normal)
{
  assertWriteEnabled();
  // The length test covers all three components at once, since one that is infinite or NaN makes
  // the length non-finite. The vector is stored as given, not normalized.
  if (!std::isfinite(normal.length()) || normal.length() == 0.0)
    fail(eHxSkInvalidInput);
  record().insert.edit().normal = Vec3{normal.x, normal.y, normal.z};
}

void HxSkInsert::setPosition(const HxGePoint3d& position)
{
  assertWriteEnabled();
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
    fail(eHxSkInvalidInput);
  record().insert.edit().position = toVec3(position);
}

void HxSkInsert::setRotation(double rotation)
{
  assertWriteEnabled();
  // The angle is not wrapped to one turn: 7.0 is read back as 7.0.
  if (!std::isfinite(rotation))
    fail(eHxSkInvalidInput);
  record().insert.edit().rotation = rotation;
}

void HxSkInsert::setScaleFactors(const HxGeScale3d& scale)
{
  assertWriteEnabled();
  // Negative factors pass and mirror the block; zero would flatten it.
  for (double factor : {scale.x, scale.y, scale.z})
    if (!std::isfinite(factor) || factor == 0.0)
      fail(eHxSkInvalidInput);
  record().insert.edit().scale = Vec3{scale.x, scale.y, scale.z};
}

HxGeMatrix3d HxSkInsert::getBlockTransform() const
{
  return blockTransformOf(record().insert.get());
}

HxSkBlockId HxSkInsertData::getBlock() const { return makeId<HxSkBlockId>(record().shape->block); }

void HxSkInsertData::setBlock(const HxSkBlockId& block)
{
  if (block.isNull())
    fail(eHxSkInvalidInput);
  const Handle h = handleIn(block, data());
  requireRecord(data().store.blocks, h);
  // The item's record names its entity, and that entity's owner is the container to test against.
  if (placesContainer(data().store, h, data().store.entities.find(record().entity)->owner))
    fail(eHxSkInvalidInput);
  // The change is made on a copy of the geometry record, which replace then takes as a whole.
  GeometryRecord g = record();
  g.shape.edit().block = h;
  replace(std::move(g));
}
