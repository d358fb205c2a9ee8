#include "renderer/PlacedBatches.h"

namespace lumistedevice {

namespace {

// False once the budget refused a placement: nothing more is placed.
bool appendPlaced(const DisplayEntity& entity, const HxGeMatrix3d& transform, PlacementBudget& budget,
                  std::vector<DisplayBatch>& out)
{
  for (const DisplayPlacement& placement : entity.placements) {
    if (!budget.take(*placement.block, true))
      return false;
    const HxGeMatrix3d placed = transform * placement.transform;
    for (const DisplayBatch& batch : placement.block->batches)
      out.push_back(transformedBatch(batch, placed));
    if (!appendPlaced(*placement.block, placed, budget, out))
      return false;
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

std::vector<DisplayBatch> flattenedBatches(const DisplayEntity& entity, PlacementBudget& budget)
{
  std::vector<DisplayBatch> out = entity.batches;
  if (!appendPlaced(entity, HxGeMatrix3d(), budget, out))
    budget.noteLeftOut(entity);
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
