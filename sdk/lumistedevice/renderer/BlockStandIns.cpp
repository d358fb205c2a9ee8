#include "renderer/BlockStandIns.h"

#include "renderer/PlacedBatches.h"

namespace lumistedevice {
namespace {

// Blocks placed deeper than this give no colour: the first batch is near the top in any drawing.
constexpr int kColorSearchDepth = 64;

// The twelve edges of the box as line segments, or its four sides where it is flat.
DisplayBatch boxOutline(const HxGeExtents3d& box, std::uint32_t color)
{
  DisplayBatch batch;
  batch.kind = DisplayBatch::kLines;
  batch.color = color;
  const HxGePoint3d& lo = box.minPoint();
  const HxGePoint3d& hi = box.maxPoint();
  const auto corner = [&](int c) {
    return HxGePoint3d((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z);
  };
  const bool flat = hi.z <= lo.z;
  for (int c = 0; c < 8; ++c)
    for (int axis = 1; axis < 8; axis <<= 1)
      if (!(c & axis) && (!flat || (c < 4 && axis < 4))) {
        batch.addPosition(corner(c));
        batch.addPosition(corner(c | axis));
      }
  return batch;
}

} // namespace

std::shared_ptr<const DisplayEntity> BlockStandIns::standInFor(const std::shared_ptr<const DisplayEntity>& block)
{
  // A display made where a freed one was is a new block.
  auto& entry = m_standIns[block.get()];
  if (entry.second && entry.first.lock() == block)
    return entry.second;
  auto standIn = std::make_shared<DisplayEntity>();
  standIn->entity = block->entity;
  std::map<const DisplayEntity*, HxGeExtents3d> boxes;
  if (const HxGeExtents3d& box = placedExtents(*block, boxes); box.isValidExtents())
    standIn->batches.push_back(boxOutline(box, colorOf(*block, 0)));
  entry = {block, standIn};
  return standIn;
}

const HxGeExtents3d& BlockStandIns::placedExtents(const DisplayEntity& display,
                                                  std::map<const DisplayEntity*, HxGeExtents3d>& boxes)
{
  if (const auto found = boxes.find(&display); found != boxes.end())
    return found->second;
  HxGeExtents3d box;
  for (const DisplayBatch& batch : display.batches)
    for (std::size_t i = 0; i + 2 < batch.positions.size(); i += 3)
      box.addPoint(HxGePoint3d(batch.positions[i], batch.positions[i + 1], batch.positions[i + 2]));
  for (const DisplayPlacement& placement : display.placements)
    box.addExt(transformedExtents(placedExtents(*placement.block, boxes), placement.transform));
  return boxes[&display] = box;
}

std::uint32_t BlockStandIns::colorOf(const DisplayEntity& display, int depth)
{
  if (!display.batches.empty())
    return display.batches.front().color;
  if (depth < kColorSearchDepth)
    for (const DisplayPlacement& placement : display.placements)
      if (placement.block && (!placement.block->batches.empty() || !placement.block->placements.empty()))
        return colorOf(*placement.block, depth + 1);
  return 0;
}

} // namespace lumistedevice
