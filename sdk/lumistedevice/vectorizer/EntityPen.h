#pragma once

#include "vectorizer/DisplayList.h"

#include "lumiste/HxSkLineWeightDef.h"
#include "lumiste/HxSkLinetypeDef.h"

#include <cstdint>
#include <vector>

class HxSkEntity;
class HxSkGeometryData;

// The pen a geometry's lines and points are drawn with: its lineweight and linetype, each its
// own or else its entity's, its layer's, or (inside a block, for ByBlock) the placing insert's.
namespace lumistedevice {

// What a view asks of lineweights, and what the parts of a placed block take by block.
struct PenSettings
{
  int lineweightMode = 0;       // HxSkGsView::LineweightMode
  double lineweightScale = 1.0; // 0 draws every line thin
  // The device draws points with their lineweight, where it is wider than their own size.
  bool pointLineweights = false;
  // The insert placing the block being vectorized: its lineweight, linetype and linetype
  // scale, resolved; unset outside blocks.
  bool inBlock = false;
  HxSkLineWeightDef blockLineweight;
  HxSkLinetypeDef blockLinetype;
  double blockLinetypeScale = 1.0;
  // Tells apart the displays of a block placed with different pens.
  std::uint64_t digest() const;
};

struct LinePen
{
  std::uint16_t pixels = 0;
  float world = 0.0f;
  // A predefined linetype: the render module's pattern, in pixels.
  std::uint8_t pattern = 0;
  // A linetype of the database: dash (above 0), gap (below 0) and dot (0) lengths in drawing
  // units, the linetype scale applied.
  std::vector<double> dashes;
  // The pattern stretches so that every segment holds whole periods of it.
  bool scaledToFit = false;
};

// Screen pixels per millimetre, for lineweights fixed in device pixels.
constexpr double kPixelsPerMillimetre = 96.0 / 25.4;

// The render module's pattern of a predefined linetype; 0 for "Solid" and unknown codes.
std::uint8_t predefinedPattern(std::uint8_t linetype);
// A lineweight (hundredths of a millimetre) in pixels, by the view's mode and scale.
std::uint16_t lineweightPixels(std::uint8_t weight, const PenSettings& settings);

// The lineweight a geometry is drawn with: its own, else its entity's, its layer's or (by
// block) the placing insert's; the default when none of them sets one.
HxSkLineWeightDef lineweightOf(const HxSkGeometryData& geometry, const HxSkEntity& entity, const PenSettings& settings);
LinePen penOf(const HxSkGeometryData& geometry, const HxSkEntity& entity, const PenSettings& settings);
// The pen of a placing insert, as its block's ByBlock parts take it.
PenSettings blockPenOf(const HxSkEntity& insert, const PenSettings& settings);

// Gives the batches from first on the pen: lines its width and pattern, points its width where
// the settings draw points with lineweights; lines with dashes are cut into their dashes, and
// the dots become a batch of points as wide as the lines.
void applyPen(const LinePen& pen, const PenSettings& settings, std::vector<DisplayBatch>& batches, std::size_t first);

} // namespace lumistedevice
