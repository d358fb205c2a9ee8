#pragma once

#include "lumiste/store/SceneStore.h"

namespace lumiste {

// Whether `block` is the container `owner` or places it, through its inserts and sub-inserts
// at any depth: placing such a block inside `owner` would make a block place itself.
bool placesContainer(const SceneStore& store, Handle block, Handle owner);

} // namespace lumiste
