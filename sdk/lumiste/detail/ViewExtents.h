#pragma once

#include "lumiste/store/SceneStore.h"

#include "ge/HxGeExtents3d.h"
#include "ge/HxGeMatrix3d.h"

#include <vector>

namespace lumiste {

// The box of the points of every geometry the view shows (those its cutting planes keep),
// each point taken from world coordinates by `map`. An entity's own geometry counts point by
// point. A placed block counts as the box of what it shows, worked out once per block and
// nesting depth and then placed: its corners go through the placement and the map. Such a box
// holds every placed point, and is as tight as they are where the placement keeps the axes'
// directions, so a drawing that places a block 2^40 times through nested inserts costs as
// much as its blocks hold. Where the view's cut crosses a placed box, the block's entities
// are looked at one by one under that placement.
HxGeExtents3d shownExtents(const SceneStore& store, const ViewRecord& view, const HxGeMatrix3d& map);
// The boxes of those points under several maps at once, in one walk of the scene.
std::vector<HxGeExtents3d> shownExtents(const SceneStore& store, const ViewRecord& view,
                                        const std::vector<HxGeMatrix3d>& maps);

} // namespace lumiste
