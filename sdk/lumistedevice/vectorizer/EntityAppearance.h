#pragma once

#include "vectorizer/DisplayList.h"

#include "lumiste/HxSkObjectIds.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class HxSkEntity;
class HxSkGeometryData;

// What an entity's layer, transparency and material add to the batches its geometry makes:
// the layer hides it, the transparency blends every batch, the material colours, clears and
// textures its shaded faces; the parts of its geometry may keep their own.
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
  // Why the diffuse map is not drawn, naming its image; empty when it is, or there is none.
  std::wstring mapProblem;

  bool plain() const { return !colored && opacity >= 1.0f && !texture; }
};

// The parts of an entity's geometry that keep a transparency, visibility and layer of their own.
enum class GeometryPart : std::uint8_t
{
  kFaces,
  kEdges,
  kPolylines,
  kVertices,
  kTexts
};
constexpr std::size_t kGeometryParts = 5;

struct EntityAppearance
{
  // Per part: 0 opaque to 1 clear, and whether it shows.
  std::array<float, kGeometryParts> transparency{};
  std::array<bool, kGeometryParts> shown{true, true, true, true, true};
  MaterialLook material;

  float of(GeometryPart part) const { return transparency[std::size_t(part)]; }
};

// Whether what lies on the layer shows: a layer that is off or totally invisible hides it;
// no layer hides nothing.
bool layerShows(const HxSkLayerId& layer);

// Per part, the part's own transparency, else the entity's, else the entity's layer's; a part
// shows unless it, or its own layer, is hidden. The material: the entity's own, else its
// layer's where it names none or takes it by layer. The device's palette gives indexed colours.
EntityAppearance entityAppearance(const HxSkEntity& entity, const HxSkGsDeviceId& device);

// The look a geometry's batches take: with a transparency of its own, every part takes it.
EntityAppearance geometryAppearance(const HxSkGeometryData& geometry, const EntityAppearance& inherited);

// Gives the batches from `first` on their part's look: faces (triangles), vertices (points),
// texts, and lines as the part the geometry's lines are (its edges, its curves, its text's
// decorations). A hidden part's batches go. Shaded faces take the material too: its colour
// (unless a single face colour covers it), its opacity and its texture laid on by a box
// projection over the faces' extents. A hidden line's background faces stay opaque.
void applyAppearance(std::vector<DisplayBatch>& batches, std::size_t first, const EntityAppearance& appearance,
                     GeometryPart lines, bool shadedFaces, bool monoFaces);

} // namespace lumistedevice
