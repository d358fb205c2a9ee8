/*
 * Copies a drawing's entities into scene containers by recursion. fillModel empties a model and
 * passes it to fillContainer, which appends the entities of one block table record; a block
 * reference leads through blockFor back to fillContainer for the block's definition. m_blocks and
 * m_layers remember what this writer has finished, so a definition placed many times is filled
 * once, while m_filling marks the definitions still in progress. Nothing here empties those two
 * maps, so a writer shows a block or layer as it was when first reached.
 */
#include "db/HxDbDrawingWriter.h"

#include "ge/HxGeScale3d.h"
#include "kit/HxError.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkPolylineData.h"
#include "lumiste/HxSkTextData.h"

#include <cmath>

namespace {

HxGePoint3d toGe(const HxDbPoint& p)
{
  return HxGePoint3d(p.x, p.y, p.z);
}

// The casts to 8 bits do the masking: 0x00FF8000 gives 255, 128, 0.
HxSkColorDef colorOf(std::uint32_t rgb)
{
  return HxSkColorDef(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
}

// The angle is in radians, and the point keeps the centre's z, so arcs lie parallel to the XY
// plane.
HxGePoint3d onCircle(const HxDbEntity& arc, double angle)
{
  const HxDbPoint& c = arc.points.front();
  return HxGePoint3d(c.x + arc.radius * std::cos(angle), c.y + arc.radius * std::sin(angle), c.z);
}

void clear(HxSkEntityContainer& container)
{
  for (const HxSkEntityId& entity : container.getEntities())
    container.removeEntity(entity);
}

} // namespace

HxDbDrawingWriter::HxDbDrawingWriter(const HxDbDatabase& drawing, const HxSkDatabaseId& target)
    : m_drawing(drawing), m_target(target)
{}

void HxDbDrawingWriter::fillModel(const HxSkModelId& model, HxDbHandle blockTableRecord)
{
  HxSkSmartPtr<HxSkModel> open = model.openObject(HxSk::kForWrite);
  if (open.isNull())
    throw HxError(kNullObjectPointer);
  clear(*open);
  fillContainer(*open, blockTableRecord);
}

void HxDbDrawingWriter::fillContainer(HxSkEntityContainer& container, HxDbHandle blockTableRecord)
{
  for (const HxDbEntity& entity : m_drawing.entitiesOf(blockTableRecord))
    appendEntity(container, entity);
}

void HxDbDrawingWriter::appendEntity(HxSkEntityContainer& container, const HxDbEntity& entity)
{
  // The scene name is the handle in upper-case hex, so handle 255 becomes "FF".
  const HxString name = HxString().format(L"%llX", static_cast<unsigned long long>(entity.handle));
  HxSkEntityId made;
  if (entity.kind == HxDbEntity::kBlockReference) {
    const HxSkBlockId block = blockFor(entity.block);
    // Null means this definition is still being filled further up the call chain. Leaving the
    // reference out is what ends the recursion.
    if (block.isNull())
      return;
    made = container.appendInsert(block, name);
    HxSkSmartPtr<HxSkInsert> insert = made.openObjectAsInsert(HxSk::kForWrite);
    insert->setPosition(toGe(entity.points.front()));
    insert->setRotation(entity.rotation);
    insert->setScaleFactors(HxGeScale3d(entity.scale[0], entity.scale[1], entity.scale[2]));
  } else {
    made = container.appendEntity(name);
    HxSkSmartPtr<HxSkEntity> drawn = made.openObject(HxSk::kForWrite);
    std::vector<HxGePoint3d> points;
    for (const HxDbPoint& p : entity.points)
      points.push_back(toGe(p));
    // The indexing below relies on the minimum HxDbEntity::check demands: two points for a line,
    // one for a circle, arc or text.
    switch (entity.kind) {
    case HxDbEntity::kLine: drawn->appendPolyline({points[0], points[1]}); break;
    case HxDbEntity::kCircle: drawn->appendCircle(points[0], entity.radius, HxGeVector3d(0, 0, 1)); break;
    case HxDbEntity::kArc: {
      // Counter-clockwise from the start to the end angle, through the middle.
      double end = entity.endAngle;
      // Lifting the end above the start puts the mean of both angles on the arc. From 5.5 to 1.0
      // the end becomes 7.28 and the middle 6.39; without the turn the middle would be 3.25, on
      // the opposite side of the circle.
      while (end <= entity.startAngle)
        end += 2.0 * M_PI;
      drawn->appendCircleArc(onCircle(entity, entity.startAngle), onCircle(entity, 0.5 * (entity.startAngle + end)),
                             onCircle(entity, end));
      break;
    }
    case HxDbEntity::kPolyline:
      // The outline is closed by repeating its first point: a closed triangle is passed on as four
      // points.
      if (entity.closed)
        points.push_back(points.front());
      drawn->appendPolyline(points);
      break;
    case HxDbEntity::kText: {
      const HxSkGeometryDataId text = drawn->appendText(entity.text, points[0], entity.height);
      text.openAsText(HxSk::kForWrite)->setRotation(entity.rotation);
      break;
    }
    case HxDbEntity::kHatch: {
      // Loops lie back to back in points: counts 4 and 3 take points 0 to 3, then 4 to 6.
      std::size_t first = 0;
      for (std::uint32_t count : entity.loopCounts) {
        const std::vector<HxGePoint3d> loop(points.begin() + std::ptrdiff_t(first),
                                            points.begin() + std::ptrdiff_t(first + count));
        drawn->appendPolygon(loop).openAsPolygon(HxSk::kForWrite)->setFilled(true);
        first += count;
      }
      break;
    }
    default: break;
    }
  }
  // Both branches have set made by now, so inserts and drawn entities get their handle, layer and
  // colour in one place.
  HxSkSmartPtr<HxSkEntity> drawn = made.openObject(HxSk::kForWrite);
  keepSourceHandle(*drawn, entity.handle);
  const HxSkLayerId layer = layerFor(entity.layer);
  drawn->setLayer(layer);
  // A by-layer colour is copied from the layer onto the entity. With neither an own colour nor a
  // layer, no colour is set.
  if (!entity.byLayer)
    drawn->setColor(colorOf(entity.color));
  else if (!layer.isNull())
    drawn->setColor(layer.openObject()->getColor());
}

HxSkBlockId HxDbDrawingWriter::blockFor(HxDbHandle blockTableRecord)
{
  const auto known = m_blocks.find(blockTableRecord);
  if (known != m_blocks.end())
    return known->second;
  // A failed insert means the block is already being filled. If A places B and B places A, filling
  // A reaches B, whose request for A ends here with null.
  if (!m_filling.insert(blockTableRecord).second)
    return HxSkBlockId();
  const HxString name = m_drawing.blockTableRecordName(blockTableRecord);
  HxSkSmartPtr<HxSkDatabase> db = m_target.openObject(HxSk::kForWrite);
  HxSkBlockId block = db->findBlock(name);
  if (block.isNull())
    block = db->createBlock(name);
  // Let go of the database before filling, because nested blockFor and layerFor calls open it for
  // writing again.
  db.release();
  HxSkSmartPtr<HxSkBlock> open = block.openObject(HxSk::kForWrite);
  // A block found by name may hold earlier content, which would otherwise stay beside the new
  // entities.
  clear(*open);
  fillContainer(*open, blockTableRecord);
  m_filling.erase(blockTableRecord);
  m_blocks[blockTableRecord] = block;
  return block;
}

HxSkLayerId HxDbDrawingWriter::layerFor(HxDbHandle layer)
{
  if (layer == 0)
    return HxSkLayerId();
  const auto known = m_layers.find(layer);
  if (known != m_layers.end())
    return known->second;
  const HxDbLayerRecord record = m_drawing.getLayerRecord(layer);
  HxSkSmartPtr<HxSkDatabase> db = m_target.openObject(HxSk::kForWrite);
  // Layers are matched by name, and a layer that already exists takes over the drawing's colour
  // and visibility below.
  HxSkLayerId made = db->findLayer(record.name);
  if (made.isNull())
    made = db->createLayer(record.name);
  db.release();
  HxSkSmartPtr<HxSkLayer> open = made.openObject(HxSk::kForWrite);
  open->setColor(colorOf(record.color));
  open->setVisible(record.on);
  keepSourceHandle(*open, layer);
  m_layers[layer] = made;
  return made;
}

// The native properties find the drawing's object by the handle the scene object keeps.
template <class Object>
void HxDbDrawingWriter::keepSourceHandle(Object& object, HxDbHandle source)
{
  if (!m_writeSourceHandles)
    return;
  const HxSkRegAppId app = m_target.openObject(HxSk::kForWrite)->registerApp(L"ExGsLumisteDevice");
  // The fixed-width copy gives the user data its 8 bytes, in the machine's own byte order.
  const std::uint64_t handle = source;
  object.setUserData(app, HxSkByteUserData(&handle, sizeof handle));
}
