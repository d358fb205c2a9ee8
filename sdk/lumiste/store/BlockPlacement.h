#pragma once

#include "lumiste/store/SceneStore.h"

namespace lumiste {

// Whether `block` is the container `owner` or places it, through its inserts and sub-inserts
// at any depth: placing such a block inside `owner` would make a block place itself. Asked
// before every link from a container to a block is made. A model is placed by nothing; and the
// last pair found free is answered without a walk, so that an insert array of n copies costs
// one walk of the block, not n.
bool placesContainer(const SceneStore& store, Handle block, Handle owner);

// Whether any block places itself, directly or through other blocks: one walk over all
// blocks, in time linear in the store.
bool anyBlockPlacesItself(const SceneStore& store);

} // namespace lumiste
