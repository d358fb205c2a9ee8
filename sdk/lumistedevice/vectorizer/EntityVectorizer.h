#pragma once

#include "vectorizer/DisplayList.h"

#include "lumiste/HxSkObjectIds.h"

// Turns one entity's geometry into display batches for a render mode: edges only in the
// wireframe modes, filled triangles in the shaded ones (flat: one normal per face, Gouraud:
// normals per vertex), triangles in the background colour under the edges for hidden line.
namespace lumistedevice {

struct VectorizeContext
{
  HxSkGsDeviceId device;
  int renderMode = 0;
  std::uint32_t background = 0;
};

DisplayEntity vectorizeEntity(const HxSkEntityId& entity, const VectorizeContext& context);
// What a display of the entity depends on: its own changes and, for an insert, those of the
// entities of its block at any depth.
std::uint64_t displaySerial(const HxSkEntityId& entity);

} // namespace lumistedevice
