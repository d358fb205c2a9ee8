/*
 * Keeps a drawing as a map from handles to records, each a class name with a string of bytes, and
 * converts typed layouts, viewports, layers, block records and entities to and from those bytes.
 * The typed setters encode a value and store it through setObject; the getters check the record's
 * class and decode it again on each call. The field order of a setter and its getter must
 * therefore stay the same. The whole map, with the model space and active layout handles, goes
 * through toBytes and fromBytes.
 */
#include "db/HxDbDatabase.h"

#include "db/HxDbByteStream.h"
#include "kit/HxError.h"

#include <algorithm>

// These names are stored with the objects and compared when they are read, so changing one would
// make the records of existing drawings fail with kNotThatKindOfClass.
const wchar_t* const HxDbDatabase::kLayoutClass = L"AcDbLayout";
const wchar_t* const HxDbDatabase::kBlockTableRecordClass = L"AcDbBlockTableRecord";
const wchar_t* const HxDbDatabase::kViewportClass = L"AcDbViewport";
const wchar_t* const HxDbDatabase::kLayerClass = L"AcDbLayerTableRecord";

namespace {

// Whether the contour counts of a viewport add up to its points, each contour closed.
bool contoursFit(const std::vector<std::int32_t>& counts, std::size_t coordinates)
{
  std::size_t points = 0;
  for (std::int32_t count : counts) {
    // This also refuses negative counts, which the cast below would turn into huge numbers.
    if (count < 3)
      return false;
    points += std::size_t(count);
  }
  // Each point is an x and a y: the counts 4 and 3 need 14 coordinates. No contours with no
  // coordinates fit as well.
  return coordinates == 2 * points;
}

} // namespace

void HxDbDatabase::setObject(HxDbHandle handle, const HxString& className, const std::string& data)
{
  // A record already under this handle is replaced, whatever its class was.
  m_objects[handle] = HxDbObjectRecord{className, data};
}

void HxDbDatabase::removeObject(HxDbHandle handle)
{
  m_objects.erase(handle);
}

// The pointer leads into the map, so it must not be kept across a change of the objects.
const HxDbObjectRecord* HxDbDatabase::findObject(HxDbHandle handle) const
{
  const auto it = m_objects.find(handle);
  return it == m_objects.end() ? nullptr : &it->second;
}

// Hands out the stored bytes themselves, which the readers in the getters point into without a
// copy. An unknown handle throws kInvalidInput, an object of another class kNotThatKindOfClass.
const std::string& HxDbDatabase::objectData(HxDbHandle handle, const wchar_t* className) const
{
  const HxDbObjectRecord* object = findObject(handle);
  if (!object)
    throw HxError(kInvalidInput);
  if (object->className != className)
    throw HxError(kNotThatKindOfClass);
  return object->data;
}

void HxDbDatabase::setLayout(const HxDbLayout& layout)
{
  // The handle is the key of the map and is not repeated in the data; getLayout puts it back from
  // its argument.
  HxDbByteWriter writer;
  writer.writeString(layout.name);
  writer.writeInt32(layout.tabOrder);
  writer.writeUInt64(layout.blockTableRecord);
  setObject(layout.handle, kLayoutClass, writer.bytes());
}

HxDbLayout HxDbDatabase::getLayout(HxDbHandle handle) const
{
  HxDbByteReader reader(objectData(handle, kLayoutClass));
  HxDbLayout layout;
  layout.handle = handle;
  layout.name = reader.readString();
  layout.tabOrder = reader.readInt32();
  layout.blockTableRecord = reader.readUInt64();
  return layout;
}

void HxDbDatabase::setViewport(const HxDbViewport& viewport)
{
  // Written as a negated comparison so that a view height that is not a number is refused along
  // with zero and negative ones.
  if (!contoursFit(viewport.contourCounts, viewport.contourPoints.size()) || !(viewport.viewHeight > 0.0))
    throw HxError(kInvalidInput);
  HxDbByteWriter writer;
  writer.writeUInt64(viewport.layout);
  writer.writeInt32(viewport.number);
  writer.writeUInt8(viewport.active ? 1 : 0);
  // These seven numbers have no labels in the data, so getViewport must list them in the same
  // order.
  for (double value : {viewport.lowerLeft[0], viewport.lowerLeft[1], viewport.upperRight[0], viewport.upperRight[1],
                       viewport.viewCenter[0], viewport.viewCenter[1], viewport.viewHeight})
    writer.writeDouble(value);
  writer.writeUInt32(std::uint32_t(viewport.contourCounts.size()));
  for (std::int32_t count : viewport.contourCounts)
    writer.writeInt32(count);
  for (double value : viewport.contourPoints)
    writer.writeDouble(value);
  setObject(viewport.handle, kViewportClass, writer.bytes());
}

HxDbViewport HxDbDatabase::getViewport(HxDbHandle handle) const
{
  HxDbByteReader reader(objectData(handle, kViewportClass));
  HxDbViewport viewport;
  viewport.handle = handle;
  viewport.layout = reader.readUInt64();
  viewport.number = reader.readInt32();
  viewport.active = reader.readUInt8() != 0;
  for (double* value : {&viewport.lowerLeft[0], &viewport.lowerLeft[1], &viewport.upperRight[0],
                        &viewport.upperRight[1], &viewport.viewCenter[0], &viewport.viewCenter[1],
                        &viewport.viewHeight})
    *value = reader.readDouble();
  // Each contour count takes four bytes, which limits how many the remaining data can hold.
  const std::uint32_t contours = reader.readCount(4);
  std::size_t points = 0;
  for (std::uint32_t i = 0; i < contours; ++i) {
    viewport.contourCounts.push_back(reader.readInt32());
    // A negative count adds nothing here, which keeps the sum from wrapping; the test after the
    // loop then refuses it.
    points += std::size_t(std::max(viewport.contourCounts.back(), 0));
  }
  // The coordinates passed in are worked out from the same counts, so what this really tests is
  // that each contour has at least 3 points.
  if (!contoursFit(viewport.contourCounts, 2 * points))
    throw HxError(kInvalidInput);
  // The number of coordinates is not stored but follows from the counts: one contour of 4 points
  // means 8 doubles. Reading them one by one lets an excessive count end in kEndOfFile without
  // first reserving room for it.
  for (std::size_t i = 0; i < 2 * points; ++i)
    viewport.contourPoints.push_back(reader.readDouble());
  return viewport;
}

std::vector<HxDbViewport> HxDbDatabase::layoutViewports(HxDbHandle layout) const
{
  std::vector<HxDbViewport> viewports;
  for (const auto& entry : m_objects)
    if (entry.second.className == kViewportClass) {
      // The owning layout is part of the data, so each viewport of the drawing is decoded, and a
      // damaged one throws even if it belongs to another layout.
      HxDbViewport viewport = getViewport(entry.first);
      if (viewport.layout == layout)
        viewports.push_back(std::move(viewport));
    }
  return viewports;
}

void HxDbDatabase::setBlockTableRecord(HxDbHandle handle, const HxString& name)
{
  // The record's data is its name as UTF-8, as drawings written before names were read kept it.
  setObject(handle, kBlockTableRecordClass, name.toStdString(CP_UTF_8));
}

HxString HxDbDatabase::blockTableRecordName(HxDbHandle handle) const
{
  // The name has no length word before it, unlike the strings of the other records, so it is not
  // read through HxDbByteReader.
  return HxString(objectData(handle, kBlockTableRecordClass).c_str(), CP_UTF_8);
}

void HxDbDatabase::setLayerRecord(const HxDbLayerRecord& layer)
{
  if (layer.name.isEmpty())
    throw HxError(kInvalidInput);
  HxDbByteWriter writer;
  writer.writeString(layer.name);
  writer.writeUInt32(layer.color);
  writer.writeUInt8(layer.on ? 1 : 0);
  setObject(layer.handle, kLayerClass, writer.bytes());
}

HxDbLayerRecord HxDbDatabase::getLayerRecord(HxDbHandle handle) const
{
  HxDbByteReader reader(objectData(handle, kLayerClass));
  HxDbLayerRecord layer;
  layer.handle = handle;
  layer.name = reader.readString();
  layer.color = reader.readUInt32();
  layer.on = reader.readUInt8() != 0;
  return layer;
}

void HxDbDatabase::setEntity(const HxDbEntity& entity)
{
  // The owner must already be stored: call setBlockTableRecord for it before adding its entities.
  const HxDbObjectRecord* owner = findObject(entity.owner);
  if (!owner || owner->className != kBlockTableRecordClass)
    throw HxError(kInvalidInput, L"An entity must belong to a block table record");
  setObject(entity.handle, HxDbEntity::className(entity.kind), entity.toBytes());
}

HxDbEntity HxDbDatabase::getEntity(HxDbHandle handle) const
{
  const HxDbObjectRecord* object = findObject(handle);
  if (!object)
    throw HxError(kInvalidInput);
  // Only a starting value; kindOf sets the real kind from the class name.
  HxDbEntity::Kind kind = HxDbEntity::kLine;
  if (!HxDbEntity::kindOf(object->className, kind))
    throw HxError(kNotThatKindOfClass);
  // A decoding error is replaced by one that names the entity, with its handle in hexadecimal:
  // handle 42 appears as 2A.
  try {
    return HxDbEntity::fromBytes(handle, kind, object->data);
  } catch (const HxError&) {
    throw HxError(kInvalidInput,
                  HxString().format(L"The drawing's entity %llX is damaged", static_cast<unsigned long long>(handle)));
  }
}

std::vector<HxDbEntity> HxDbDatabase::entitiesOf(HxDbHandle blockTableRecord) const
{
  std::vector<HxDbEntity> entities;
  HxDbEntity::Kind kind = HxDbEntity::kLine;
  for (const auto& entry : m_objects)
    if (HxDbEntity::kindOf(entry.second.className, kind)) {
      // Going through getEntity gives a damaged entity the message with its handle. It throws
      // whichever block the entity belongs to, because the owner is known only after decoding.
      HxDbEntity entity = getEntity(entry.first);
      if (entity.owner == blockTableRecord)
        entities.push_back(std::move(entity));
    }
  return entities;
}

std::vector<HxDbHandle> HxDbDatabase::layoutDictionary() const
{
  std::vector<HxDbHandle> handles;
  // The handles come in the order of the map; tabOrder is not looked at.
  for (const auto& entry : m_objects)
    if (entry.second.className == kLayoutClass)
      handles.push_back(entry.first);
  return handles;
}

void HxDbDatabase::assignContent(const HxDbDatabase& other)
{
  // These three members are the ones toBytes stores, so a new piece of content has to be added
  // here, there and in fromBytes.
  m_objects = other.m_objects;
  m_modelSpace = other.m_modelSpace;
  m_activeLayout = other.m_activeLayout;
}

std::string HxDbDatabase::toBytes() const
{
  HxDbByteWriter writer;
  writer.writeUInt64(m_modelSpace);
  writer.writeUInt64(m_activeLayout);
  writer.writeUInt32(std::uint32_t(m_objects.size()));
  for (const auto& entry : m_objects) {
    writer.writeUInt64(entry.first);
    writer.writeString(entry.second.className);
    writer.writeBlob(entry.second.data);
  }
  return writer.bytes();
}

// Only the framing of the objects is checked here. Their data is taken as it is, so a damaged
// layout or entity comes to light when its getter decodes it.
HxDbDatabase HxDbDatabase::fromBytes(const std::string& bytes)
{
  HxDbByteReader reader(bytes);
  HxDbDatabase database;
  database.m_modelSpace = reader.readUInt64();
  database.m_activeLayout = reader.readUInt64();
  // Each object takes at least its handle and two length words.
  const std::uint32_t count = reader.readCount(16);
  for (std::uint32_t i = 0; i < count; ++i) {
    const HxDbHandle handle = reader.readUInt64();
    HxDbObjectRecord record;
    record.className = reader.readString();
    record.data = reader.readBlob();
    // A handle that occurs twice is refused, as keeping either record would silently lose the
    // other.
    if (!database.m_objects.emplace(handle, std::move(record)).second)
      throw HxError(kInvalidInput);
  }
  // Bytes left over mean that the data does not match its object count.
  if (!reader.atEnd())
    throw HxError(kInvalidDataSize);
  return database;
}
