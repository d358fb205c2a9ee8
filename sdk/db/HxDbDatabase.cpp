#include "db/HxDbDatabase.h"

#include "db/HxDbByteStream.h"
#include "kit/HxError.h"

const wchar_t* const HxDbDatabase::kLayoutClass = L"AcDbLayout";
const wchar_t* const HxDbDatabase::kBlockTableRecordClass = L"AcDbBlockTableRecord";

void HxDbDatabase::setObject(HxDbHandle handle, const HxString& className, const std::string& data)
{
  m_objects[handle] = HxDbObjectRecord{className, data};
}

void HxDbDatabase::removeObject(HxDbHandle handle)
{
  m_objects.erase(handle);
}

const HxDbObjectRecord* HxDbDatabase::findObject(HxDbHandle handle) const
{
  const auto it = m_objects.find(handle);
  return it == m_objects.end() ? nullptr : &it->second;
}

void HxDbDatabase::setLayout(const HxDbLayout& layout)
{
  HxDbByteWriter writer;
  writer.writeString(layout.name);
  writer.writeInt32(layout.tabOrder);
  writer.writeUInt64(layout.blockTableRecord);
  setObject(layout.handle, kLayoutClass, writer.bytes());
}

HxDbLayout HxDbDatabase::getLayout(HxDbHandle handle) const
{
  const HxDbObjectRecord* object = findObject(handle);
  if (!object)
    throw HxError(kInvalidInput);
  if (object->className != kLayoutClass)
    throw HxError(kNotThatKindOfClass);
  HxDbByteReader reader(object->data);
  HxDbLayout layout;
  layout.handle = handle;
  layout.name = reader.readString();
  layout.tabOrder = reader.readInt32();
  layout.blockTableRecord = reader.readUInt64();
  return layout;
}

std::vector<HxDbHandle> HxDbDatabase::layoutDictionary() const
{
  std::vector<HxDbHandle> handles;
  for (const auto& entry : m_objects)
    if (entry.second.className == kLayoutClass)
      handles.push_back(entry.first);
  return handles;
}

void HxDbDatabase::assignContent(const HxDbDatabase& other)
{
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
    if (!database.m_objects.emplace(handle, std::move(record)).second)
      throw HxError(kInvalidInput);
  }
  if (!reader.atEnd())
    throw HxError(kInvalidDataSize);
  return database;
}
