#pragma once

#include "renderer/BlockStandIns.h"
#include "renderer/PlacementBudget.h"
#include "vectorizer/DisplayList.h"

#include "ge/HxGeExtents3d.h"

// Blocks an entity places, drawn as its own geometry: for an entity whose placements cannot
// share their block's metafile (the blocks cache is off).
namespace lumistedevice {

// The batch with its positions moved by the matrix and its normals turned with them.
DisplayBatch transformedBatch(const DisplayBatch& batch, const HxGeMatrix3d& transform);
// The entity's batches followed by those of the blocks it places, at any depth, in the
// entity's coordinates, as far as the budget allows (level by level, with stand-ins for what
// lies below the last level drawn).
std::vector<DisplayBatch> flattenedBatches(const DisplayEntity& entity, PlacementBudget& budget,
                                           BlockStandIns& standIns);
// The box around the extents' corners moved by the matrix.
HxGeExtents3d transformedExtents(const HxGeExtents3d& extents, const HxGeMatrix3d& transform);

} // namespace lumistedevice
