#pragma once

#include "vectorizer/DisplayList.h"

#include "ge/HxGeExtents3d.h"

#include <map>
#include <memory>
#include <utility>

namespace lumistedevice {

// What stands for a placed block whose own placements an update has no room left to draw: the
// outline of the box around everything the block places, at any depth, in the colour of the
// first lines or faces found in it. An insert tree too large to draw whole is drawn level by
// level as far as the update allows, and its deepest drawn level shows these boxes, so that
// the picture still shows where the tree puts its blocks.
class BlockStandIns
{
public:
  // The stand-in of the block, made once per block display and kept while that display lives.
  std::shared_ptr<const DisplayEntity> standInFor(const std::shared_ptr<const DisplayEntity>& block);

private:
  // The box of what the display and its placements hold, in its coordinates; once per display.
  static const HxGeExtents3d& placedExtents(const DisplayEntity& display,
                                            std::map<const DisplayEntity*, HxGeExtents3d>& boxes);
  static std::uint32_t colorOf(const DisplayEntity& display, int depth);

  std::map<const DisplayEntity*, std::pair<std::weak_ptr<const DisplayEntity>, std::shared_ptr<const DisplayEntity>>>
      m_standIns;
};

} // namespace lumistedevice
