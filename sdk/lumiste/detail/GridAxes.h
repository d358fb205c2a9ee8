#pragma once

#include "lumiste/store/SceneStore.h"

#include "ge/HxGePoint3d.h"

// Automatic grid axes. A grid given both axis points at the origin gets axes along X and
// Y whose length is a power of ten near a tenth of the diagonal of everything in the
// database but its grids (1 for an empty database).
namespace lumiste {

double automaticGridStep(const SceneStore& store);
// Replaces the two axis points with the automatic axes when both are at the origin.
void resolveGridAxes(const SceneStore& store, HxGePoint3d& firstAxis, HxGePoint3d& secondAxis);

} // namespace lumiste
