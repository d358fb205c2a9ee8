#pragma once

#include "vectorizer/DisplayList.h"
#include "vectorizer/DrawingNotes.h"
#include "vectorizer/EntityAppearance.h"
#include "vectorizer/EntityPen.h"

#include "lumiste/HxSkObjectIds.h"

#include <functional>
#include <vector>

class HxSkEntity;

// Turns one entity's geometry into display batches for a render mode: edges only in the
// wireframe modes, filled triangles in the shaded ones (flat: one normal per face, Gouraud:
// normals per vertex), triangles in the background colour under the edges for hidden line.
// An insert, and a geometry that is a sub-insert, place their block's display.
namespace lumistedevice {

// What a visual style changes in an entity's faces and edges.
struct StyleLook
{
  bool mono = false;           // faces in one colour
  std::uint32_t monoColor = 0; // 0x00BBGGRR, when the style names one
  bool monoColorSet = false;
  float transparency = 0.0f; // faces: 0 opaque to 1 clear
  bool noEdges = false;      // faces without their edges
};

struct VectorizeContext
{
  HxSkGsDeviceId device;
  int renderMode = 0;
  std::uint32_t background = 0;
  // The view's visual style; an entity's own style is drawn over it.
  HxSkVisualStyleId visualStyle;
  // Filled per entity from its own style or the view's.
  StyleLook look;
  // The view's lineweights, and inside a placed block the insert's pen.
  PenSettings pen;
  // Filled per entity from its transparency, its material and its layer's.
  EntityAppearance appearance;
  // Filled per entity: it fills an area of its own (a label's box, a text's background), over
  // which its lines and texts are drawn rather than over the background.
  bool overOwnFill = false;
  // The display of a block an entity places, in the context of the placing entity; without
  // it, each placement vectorizes its block.
  std::function<std::shared_ptr<const DisplayEntity>(const HxSkBlockId&, const VectorizeContext&)> block;
  // The handles of the layers the view hides (sorted): what lies on them inside blocks does
  // not show either.
  std::vector<std::uint64_t> hiddenLayers;
  // Where what the device leaves out of the picture is told (a map it cannot decode); none
  // keeps it untold.
  DrawingNotes* notes = nullptr;
};

DisplayEntity vectorizeEntity(const HxSkEntityId& entity, const VectorizeContext& context);
// A block's visible entities, lights left out, as one display in the block's coordinates.
DisplayEntity vectorizeBlock(const HxSkBlockId& block, const VectorizeContext& context);
// A light entity as the rendition takes it: its colour (white unless it has one of its own)
// times its intensity, a point light's position, a spot's cone in degrees.
HxSrVisLightDef vectorizeLight(const HxSkEntityId& light, const VectorizeContext& context);

} // namespace lumistedevice
