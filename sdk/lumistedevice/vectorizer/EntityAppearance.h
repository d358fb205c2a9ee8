#pragma once

#include "vectorizer/DisplayList.h"

#include "lumiste/HxSkObjectIds.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class HxSkEntity;
class HxSkGeometryData;

// What an entity's layer, transparency and material add to the batches its geometry makes:
// the layer hides it, the transparency blends every batch, the material colours, clears and
// textures its shaded faces.
namespace lumistedevice {

// A material as its shaded faces show it.
struct MaterialLook
{
  // The diffuse colour where the channel overrides the object's (0x00BBGGRR).
  bool colored = false;
  std::uint32_t color = 0;
  float opacity = 1.0f; // 1 opaque to 0 clear
  // The diffuse map's image, where it is one of the database's images with pixels.
  std::shared_ptr<const ImagePixels> texture;

  bool plain() const { return !colored && opacity >= 1.0f && !texture; }
};

struct EntityAppearance
{
  float transparency = 0.0f; // 0 opaque to 1 clear
  MaterialLook material;
};

// Whether what lies on the layer shows: a layer that is off or totally invisible hides it;
// no layer hides nothing.
bool layerShows(const HxSkLayerId& layer);

// The entity's own transparency, else its layer's; its material, else its layer's where it
// names none or takes it by layer. The device's palette gives indexed colours.
EntityAppearance entityAppearance(const HxSkEntity& entity, const HxSkGsDeviceId& device);

// The transparency a geometry's batches take: its own, else what it inherits.
float geometryTransparency(const HxSkGeometryData& geometry, float inherited);

// Gives the batches from `first` on the transparency and, for shaded faces, the material:
// its colour (unless a single face colour covers it), its opacity and its texture laid on by
// a box projection over the faces' extents. A hidden line's background faces stay opaque.
void applyAppearance(std::vector<DisplayBatch>& batches, std::size_t first, float transparency,
                     const MaterialLook& material, bool shadedFaces, bool monoFaces);

} // namespace lumistedevice
