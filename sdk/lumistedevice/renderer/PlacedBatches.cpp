#include "renderer/PlacedBatches.h"

namespace lumistedevice {

namespace {

// Down to `levels`, the last with its blocks' stand-ins; false once the budget refused a
// placement: nothing more is placed.
bool appendPlaced(const DisplayEntity& entity, const HxGeMatrix3d& transform, std::size_t levels,
                  PlacementBudget& budget, BlockStandIns& standIns, std::vector<DisplayBatch>& out)
{
  for (const DisplayPlacement& placement : entity.placements) {
    const HxGeMatrix3d placed = transform * placement.transform;
    if (!budget.take(*placement.block, true)) {
      // The walk ends here, with the box of what this placement holds: one per entity past
      // the budget, so that each still shows where it lies.
      for (const DisplayBatch& batch : standIns.standInFor(placement.block)->batches)
        out.push_back(transformedBatch(batch, placed));
      return false;
    }
    for (const DisplayBatch& batch : placement.block->batches)
      out.push_back(transformedBatch(batch, placed));
    if (placement.block->placements.empty())
      continue;
    if (levels == 1) {
      const std::shared_ptr<const DisplayEntity> standIn = standIns.standInFor(placement.block);
      if (!budget.take(*standIn, true))
        return false;
      for (const DisplayBatch& batch : standIn->batches)
        out.push_back(transformedBatch(batch, placed));
    } else if (!appendPlaced(*placement.block, placed, levels - 1, budget, standIns, out)) {
      return false;
    }
  }
  return true;
}

} // namespace

DisplayBatch transformedBatch(const DisplayBatch& batch, const HxGeMatrix3d& transform)
{
  DisplayBatch out = batch;
  for (std::size_t i = 0; i + 2 < out.positions.size(); i += 3) {
    const HxGePoint3d p =
        transform.transformPoint(HxGePoint3d(out.positions[i], out.positions[i + 1], out.positions[i + 2]));
    out.positions[i] = float(p.x);
    out.positions[i + 1] = float(p.y);
    out.positions[i + 2] = float(p.z);
  }
  // Normals go by the inverse transpose, so scaling a block unevenly keeps them square to
  // its faces.
  HxGeMatrix3d inverse;
  if (out.normals.empty() || !transform.inverse(inverse, 1e-300))
    return out;
  for (std::size_t i = 0; i + 2 < out.normals.size(); i += 3) {
    const double x = out.normals[i], y = out.normals[i + 1], z = out.normals[i + 2];
    HxGeVector3d n(inverse(0, 0) * x + inverse(1, 0) * y + inverse(2, 0) * z,
                   inverse(0, 1) * x + inverse(1, 1) * y + inverse(2, 1) * z,
                   inverse(0, 2) * x + inverse(1, 2) * y + inverse(2, 2) * z);
    n = n.length() > 0 ? n.normal() : n;
    out.normals[i] = float(n.x);
    out.normals[i + 1] = float(n.y);
    out.normals[i + 2] = float(n.z);
  }
  return out;
}

std::vector<DisplayBatch> flattenedBatches(const DisplayEntity& entity, PlacementBudget& budget,
                                           BlockStandIns& standIns)
{
  std::vector<DisplayBatch> out = entity.batches;
  const std::size_t levels = budget.drawnLevels(entity);
  if (!appendPlaced(entity, HxGeMatrix3d(), levels, budget, standIns, out))
    budget.noteLeftOut(entity);
  else if (levels != PlacementBudget::kAllLevels)
    budget.noteLeftOut(entity, levels);
  return out;
}

HxGeExtents3d transformedExtents(const HxGeExtents3d& extents, const HxGeMatrix3d& transform)
{
  HxGeExtents3d out;
  if (!extents.isValidExtents())
    return out;
  const HxGePoint3d& lo = extents.minPoint();
  const HxGePoint3d& hi = extents.maxPoint();
  for (int corner = 0; corner < 8; ++corner)
    out.addPoint(transform.transformPoint(
        HxGePoint3d((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z)));
  return out;
}

} // namespace lumistedevice
