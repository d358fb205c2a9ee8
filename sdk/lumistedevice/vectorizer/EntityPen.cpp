/*
 * Resolves the width and line pattern a geometry is drawn with and puts them on its display
 * batches. For each geometry, penOf reads the layer once, settles the lineweight and the linetype
 * separately from the most specific source to the least, and returns a LinePen that applyPen then
 * writes to the batches, cutting lines where the linetype has its own dash lengths. blockPenOf
 * turns a placing insert into the PenSettings its block is vectorized with, so ByBlock values pass
 * down through nested blocks. Nothing is kept between calls: all state travels in PenSettings and
 * LinePen.
 */
#include "vectorizer/EntityPen.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkLinetype.h"

#include <cmath>
#include <cstring>

namespace lumistedevice {
namespace {

// A pattern finer than this many dashes along one segment, or along all the segments of a
// batch, is drawn continuous: it would show as a solid line anyway, at a great cost.
constexpr double kMostDashesPerSegment = 10000.0;
constexpr double kMostDashesPerBatch = 1.0e6;

// Folds one value into a running digest. The product wraps modulo 2^64, and the order of the calls
// matters: the same values mixed in another order give another digest.
std::uint64_t mixed(std::uint64_t digest, std::uint64_t value)
{
  return (digest ^ value) * 0x100000001B3ull;
}

// The exact bits of the double, so scales that differ in the last place digest differently, as do
// 0.0 and -0.0.
std::uint64_t bitsOf(double value)
{
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// What a geometry's layer (its own, else its entity's) gives its pen, read once.
struct LayerPen
{
  bool byBlock = false; // inside a block, its entities take the insert's pen
  HxSkLineWeightDef lineweight;
  HxSkLinetypeDef linetype;
};

LayerPen layerPenOf(const HxSkGeometryData& geometry, const HxSkEntity& entity)
{
  HxSkLayerId id = geometry.getLayer();
  // Without a layer on either, the pen keeps its defaults, which set no weight and no linetype.
  if (id.isNull())
    id = entity.getLayer();
  LayerPen pen;
  if (id.isNull())
    return pen;
  HxSkSmartPtr<HxSkLayer> layer = id.openObject();
  pen.byBlock = layer->isByBlock();
  pen.lineweight = layer->getLineWeight();
  pen.linetype = layer->getLinetype();
  return pen;
}

// Only a definition of type kWeight counts as set; any other type passes the question on to the
// next source.
HxSkLineWeightDef lineweightOf(const HxSkGeometryData& geometry, const HxSkEntity& entity, const LayerPen& layer,
                               const PenSettings& settings)
{
  for (const HxSkLineWeightDef& own : {geometry.getLineWeight(), entity.getLineWeight()})
    if (own.getType() == HxSkLineWeightDef::kWeight)
      return own;
  // Inside a block, a by-block layer is passed over even if it has a weight of its own, so that
  // the insert's weight applies.
  if (!(settings.inBlock && layer.byBlock) && layer.lineweight.getType() == HxSkLineWeightDef::kWeight)
    return layer.lineweight;
  return settings.inBlock ? settings.blockLineweight : HxSkLineWeightDef();
}

bool isByBlock(const HxSkLinetypeDef& def)
{
  return def.getType() == HxSkLinetypeDef::kInherited && def.getInheritedLinetype() == HxSkLinetypeDef::kByBlock;
}

// The linetype that applies, with whether it came from the placing insert. A default linetype
// is the layer's, as is ByLayer; ByBlock outside a block is continuous.
HxSkLinetypeDef linetypeOf(const HxSkGeometryData& geometry, const HxSkEntity& entity, const LayerPen& layer,
                           const PenSettings& settings, bool& byBlock)
{
  HxSkLinetypeDef def = geometry.getLinetypeDef();
  if (def.getType() == HxSkLinetypeDef::kDefault)
    def = entity.getLinetypeDef();
  // An inherited linetype that is not ByBlock counts as ByLayer, and so does a default left on
  // both the geometry and the entity.
  const bool byLayer =
      def.getType() == HxSkLinetypeDef::kDefault || (def.getType() == HxSkLinetypeDef::kInherited && !isByBlock(def));
  // Three ways lead to the insert: ByBlock on the part itself, a by-layer part on a by-block
  // layer, and a by-layer part whose layer's linetype is ByBlock. The caller needs the flag to
  // apply the insert's linetype scale as well.
  byBlock = settings.inBlock && (isByBlock(def) || (byLayer && (layer.byBlock || isByBlock(layer.linetype))));
  if (byBlock)
    return settings.blockLinetype;
  if (!byLayer)
    return isByBlock(def) ? HxSkLinetypeDef() : def;
  // A layer has nothing further to inherit from, so an inherited linetype on it ends as the
  // default, which setLinetype leaves continuous.
  return layer.linetype.getType() == HxSkLinetypeDef::kInherited ? HxSkLinetypeDef() : layer.linetype;
}

// Sets either the pattern or the dashes, never both; a linetype that gives neither leaves the pen
// continuous.
void setLinetype(const HxSkLinetypeDef& linetype, double scale, LinePen& pen)
{
  // A predefined pattern is measured in pixels, so the linetype scale does not touch it.
  if (linetype.getType() == HxSkLinetypeDef::kPredefined) {
    pen.pattern = predefinedPattern(linetype.getPredefinedLinetype());
    return;
  }
  if (linetype.getType() != HxSkLinetypeDef::kLinetype || linetype.getLinetype().isNull())
    return;
  HxSkSmartPtr<HxSkLinetype> record = linetype.getLinetype().openObject();
  if (!(record->getPatternLength() > 0.0))
    return;
  for (const double dash : record->getPattern())
    pen.dashes.push_back(dash * scale);
  pen.scaledToFit = record->getScaledToFit();
}

HxGePoint3d pointAt(const VertexFloats& positions, std::size_t vertex)
{
  return HxGePoint3d(positions[3 * vertex], positions[3 * vertex + 1], positions[3 * vertex + 2]);
}

// Cuts the segments into the dashes of the pattern, which runs on from one segment into the
// next that starts where it ended; dots go to the points.
void cutIntoDashes(const LinePen& pen, DisplayBatch& lines, DisplayBatch& dots)
{
  // A working copy, since fitting rescales the elements per segment while the pen keeps the
  // unscaled lengths.
  std::vector<double> dashes = pen.dashes;
  double basePeriod = 0.0;
  for (const double dash : dashes)
    basePeriod += std::abs(dash);
  double period = basePeriod;
  // Scaled to fit, a segment holds whole periods but for the gap that ends the pattern, so
  // that it ends with a whole dash.
  const double trailingGap = dashes.back() < 0.0 ? -dashes.back() : 0.0;
  // Counts repeats of the whole pattern, not single dashes: a segment of 9 under {2, -1} adds 3.
  double dashesInAll = 0.0;
  for (std::size_t v = 0; v + 1 < lines.vertexCount(); v += 2)
    dashesInAll += pointAt(lines.positions, v).distanceTo(pointAt(lines.positions, v + 1)) / basePeriod;
  // Written as a negation so that infinity and NaN return too. A pattern whose lengths are all 0
  // has a period of 0 and ends here with its lines left whole; the cutting loop below would never
  // advance on it.
  if (!(dashesInAll <= kMostDashesPerBatch))
    return;
  VertexFloats cut;
  std::size_t element = 0;
  double into = 0.0; // how far the pattern is into the element
  HxGePoint3d previousEnd;
  for (std::size_t v = 0; v + 1 < lines.vertexCount(); v += 2) {
    const HxGePoint3d a = pointAt(lines.positions, v), b = pointAt(lines.positions, v + 1);
    const double length = a.distanceTo(b);
    // The pattern carries on only when this start equals the last end exactly; a fitted pattern
    // starts afresh on each segment.
    if (v == 0 || !(a == previousEnd) || pen.scaledToFit) {
      element = 0;
      into = 0.0;
    }
    previousEnd = b;
    // With {2, -1} and a length of 10, the period is 3 and the trailing gap 1: round(11 / 3) gives
    // 4 periods, and the stretch is 10 / (4 * 3 - 1) = 0.909. Four dashes of 1.818 and three gaps
    // of 0.909 then fill the 10. The last condition keeps the divisor above 0 when there is a
    // single period.
    if (pen.scaledToFit && length > 0.0 && length / basePeriod <= kMostDashesPerSegment && basePeriod > trailingGap) {
      const double periods = std::max(1.0, std::round((length + trailingGap) / basePeriod));
      const double stretch = length / (periods * basePeriod - trailingGap);
      for (std::size_t k = 0; k < dashes.size(); ++k)
        dashes[k] = pen.dashes[k] * stretch;
      period = basePeriod * stretch;
    }
    const HxGeVector3d along = b - a;
    auto at = [&](double t) { return length > 0.0 ? a + along * (t / length) : a; };
    auto emit = [&](double from, double to) {
      for (const HxGePoint3d& p : {at(from), at(to)})
        cut.insert(cut.end(), {float(p.x), float(p.y), float(p.z)});
    };
    // The segment goes out in one piece, and the pattern's position does not advance over it.
    if (length / period > kMostDashesPerSegment) {
      emit(0.0, length);
      continue;
    }
    double t = 0.0;
    while (t < length) {
      const double size = dashes[element];
      // A dot takes no length, so only the element moves on, not t.
      if (size == 0.0) {
        dots.addPosition(at(t));
        element = (element + 1) % dashes.size();
        continue;
      }
      // Whichever ends first, the element or the segment. A dash of 2 that is 1.5 in, with 0.3 of
      // the segment left, steps 0.3 and resumes at 1.8 on a joined segment.
      const double step = std::min(std::abs(size) - into, length - t);
      if (size > 0.0)
        emit(t, t + step);
      t += step;
      into += step;
      // Rounding can leave an element's end a hair away: it ends there all the same.
      if (!(step > 0.0) || into >= std::abs(size) * (1.0 - 1e-12)) {
        element = (element + 1) % dashes.size();
        into = 0.0;
      }
    }
  }
  lines.positions = std::move(cut);
}

} // namespace

// The block values are mixed in only inside a block, so leftovers in them cannot tell apart two
// settings that draw alike.
std::uint64_t PenSettings::digest() const
{
  std::uint64_t d = mixed(mixed(0xCBF29CE484222325ull, std::uint64_t(lineweightMode)), bitsOf(lineweightScale));
  d = mixed(d, pointLineweights ? 1 : 0);
  if (!inBlock)
    return d;
  d = mixed(mixed(d, blockLineweight.getType()), blockLineweight.getValue());
  d = mixed(mixed(mixed(d, blockLinetype.getType()), blockLinetype.getPredefinedLinetype()),
            blockLinetype.getLinetype().getHandle());
  return mixed(d, bitsOf(blockLinetypeScale));
}

std::uint8_t predefinedPattern(std::uint8_t linetype)
{
  // The patterns of the render module's built-in line types that draw each predefined one.
  switch (linetype) {
  case HxSkLinetypeDef::kDashDot: return 3;
  case HxSkLinetypeDef::kDashed: return 1;
  case HxSkLinetypeDef::kDotted: return 2;
  case HxSkLinetypeDef::kDash2Dot: return 13;
  case HxSkLinetypeDef::kDash3Dot: return 21;
  case HxSkLinetypeDef::kLongDash: return 6;
  case HxSkLinetypeDef::kLongDashShortDash: return 12;
  case HxSkLinetypeDef::kLongDash2ShortDash: return 11;
  default: return 0;
  }
}

// The mode is not read here: penOf calls this only for widths in pixels. At scale 1, a weight of
// 50 is 1.89 pixels and gives 2, while 25 rounds to 1 and gives 0, the thin line. The cap of 255
// applies before the narrowing cast.
std::uint16_t lineweightPixels(std::uint8_t weight, const PenSettings& settings)
{
  const double pixels = std::round(weight / 100.0 * kPixelsPerMillimetre * settings.lineweightScale);
  return pixels > 1.0 ? std::uint16_t(std::min(pixels, 255.0)) : 0;
}

HxSkLineWeightDef lineweightOf(const HxSkGeometryData& geometry, const HxSkEntity& entity, const PenSettings& settings)
{
  return lineweightOf(geometry, entity, layerPenOf(geometry, entity), settings);
}

LinePen penOf(const HxSkGeometryData& geometry, const HxSkEntity& entity, const PenSettings& settings)
{
  LinePen pen;
  const LayerPen layer = layerPenOf(geometry, entity);
  const HxSkLineWeightDef weight = lineweightOf(geometry, entity, layer, settings);
  // At most one of the two widths is set; a weight or scale of 0 leaves both at 0.
  if (weight.getType() == HxSkLineWeightDef::kWeight && weight.getValue() > 0 && settings.lineweightScale > 0.0) {
    if (settings.lineweightMode == HxSkGsView::kWorldFixed)
      pen.world = float(weight.getValue() / 100.0 * settings.lineweightScale);
    else
      pen.pixels = lineweightPixels(weight.getValue(), settings);
  }
  bool byBlock = false;
  const HxSkLinetypeDef linetype = linetypeOf(geometry, entity, layer, settings, byBlock);
  // The scales multiply: 2 on the geometry, 0.5 on the entity and 3 on the insert give 3 for a
  // by-block linetype, and 1 for any other.
  const double scale =
      geometry.getLinetypeScale() * entity.getLinetypeScale() * (byBlock ? settings.blockLinetypeScale : 1.0);
  setLinetype(linetype, scale, pen);
  return pen;
}

PenSettings blockPenOf(const HxSkEntity& insert, const PenSettings& settings)
{
  PenSettings inside = settings;
  // From here on, settings.inBlock tells whether the insert itself lies in a block, and
  // inside.inBlock is what its parts will see.
  inside.inBlock = true;
  // The insert's own pen, as a geometry of it with nothing of its own would draw.
  const HxSkLayerId layer = insert.getLayer();
  inside.blockLineweight = insert.getLineWeight();
  if (inside.blockLineweight.getType() != HxSkLineWeightDef::kWeight)
    inside.blockLineweight = settings.inBlock ? settings.blockLineweight
                             : layer.isNull() ? HxSkLineWeightDef()
                                              : layer.openObject()->getLineWeight();
  inside.blockLinetype = insert.getLinetypeDef();
  const bool inherited = inside.blockLinetype.getType() == HxSkLinetypeDef::kDefault ||
                         inside.blockLinetype.getType() == HxSkLinetypeDef::kInherited;
  if (inherited) {
    const bool byBlock = inside.blockLinetype.getType() == HxSkLinetypeDef::kInherited &&
                         inside.blockLinetype.getInheritedLinetype() == HxSkLinetypeDef::kByBlock;
    if (byBlock)
      inside.blockLinetype = settings.inBlock ? settings.blockLinetype : HxSkLinetypeDef();
    else
      inside.blockLinetype = layer.isNull() ? HxSkLinetypeDef() : layer.openObject()->getLinetype();
  }
  // Scales build up through nesting: an insert of scale 2 in a block placed at 3 gives its parts
  // 6.
  inside.blockLinetypeScale = insert.getLinetypeScale() * (settings.inBlock ? settings.blockLinetypeScale : 1.0);
  return inside;
}

void applyPen(const LinePen& pen, const PenSettings& settings, std::vector<DisplayBatch>& batches, std::size_t first)
{
  // A plain pen leaves the batches as they were made, including the size a point batch brought
  // with it.
  const bool plain = pen.pixels == 0 && pen.world == 0.0f && pen.pattern == 0 && pen.dashes.empty();
  if (plain)
    return;
  std::vector<DisplayBatch> dots;
  for (std::size_t b = first; b < batches.size(); ++b) {
    DisplayBatch& batch = batches[b];
    // Points are only ever widened, and only by a width in pixels.
    if (batch.kind == DisplayBatch::kPoints) {
      if (settings.pointLineweights && pen.pixels > batch.lineweight)
        batch.lineweight = pen.pixels;
      continue;
    }
    if (batch.kind != DisplayBatch::kLines)
      continue;
    batch.lineweight = pen.pixels;
    batch.worldLineweight = pen.world;
    batch.linePattern = pen.pattern;
    if (pen.dashes.empty())
      continue;
    // The dots take the line's colour and transparency now, before the cut replaces its positions.
    DisplayBatch points;
    points.kind = DisplayBatch::kPoints;
    points.color = batch.color;
    points.transparency = batch.transparency;
    points.lineweight = pen.pixels;
    points.worldLineweight = pen.world;
    cutIntoDashes(pen, batch, points);
    if (points.vertexCount() > 0)
      dots.push_back(std::move(points));
  }
  // Added only after the loop: growing the vector inside it could invalidate the batch reference,
  // and the loop would go on to visit the dots. They still lie after first, so a later pass from
  // there reaches them too.
  std::move(dots.begin(), dots.end(), std::back_inserter(batches));
}

} // namespace lumistedevice
