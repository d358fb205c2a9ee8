/*
 * Finds the record an entity was imported from by the handle kept in the entity's user data, and
 * lists its groups as properties. The lookup uses an index of the whole drawing, built when an
 * entity of that database is first asked about and shared by later calls. The index points into
 * the kept drawing, so one KeptFile holds both.
 */
#include "document/NativeDrawingProperties.h"

#include "document/DxfDocumentReader.h"
#include "io/DxfReadError.h"
#include "scene/DrawingText.h"
#include "scene/EntityWriter.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"

namespace dxfimport {
namespace {

// A handle met twice keeps its first record, as emplace does not overwrite. The stored addresses
// hold only while the record vectors neither grow nor get reordered.
void index(const std::vector<DxfRecord>& records, std::map<std::string, const DxfRecord*>& byHandle)
{
  for (const DxfRecord& r : records) {
    if (const DxfGroup* handle = r.find(5))
      byHandle.emplace(handle->value, &r);
    index(r.children, byHandle);
  }
}

PropertyInfo property(const std::wstring& section, const std::wstring& name, const std::wstring& value, float weight)
{
  PropertyInfo p;
  p.name = name;
  p.localizedName = name;
  p.sectionName = section;
  p.weight = weight;
  p.value = HxRxPropertyVariant(HxString(value));
  return p;
}

} // namespace

const NativeDrawingProperties::KeptFile*
NativeDrawingProperties::fileOf(const std::shared_ptr<lumiste::DatabaseData>& database, const std::string& path)
{
  // Files of databases that were closed meanwhile are let go.
  for (auto it = m_files.begin(); it != m_files.end();)
    it = it->second->database.expired() ? m_files.erase(it) : std::next(it);
  // The key is a bare address, which a new database may get once an old one is gone. The sweep
  // above must come first, or the new one would find the old one's file.
  auto& kept = m_files[database.get()];
  if (!kept) {
    kept = std::make_unique<KeptFile>();
    kept->database = database;
    try {
      kept->drawing = DxfDocumentReader::readFile(path);
    } catch (const DxfReadError&) {
      // A file gone or damaged since the import has no properties to give.
    }
    // Top-level entities go in before the blocks and so win a handle that both use. After a failed
    // read the empty entry stays, so the file is not tried again on each call.
    index(kept->drawing.entities, kept->byHandle);
    for (const auto& block : kept->drawing.blocks)
      index(block.second.entities, kept->byHandle);
  }
  return kept.get();
}

std::vector<PropertyInfo> NativeDrawingProperties::of(const HxSkEntityId& entity)
{
  std::vector<PropertyInfo> properties;
  const std::shared_ptr<lumiste::DatabaseData> database = entity.database();
  if (!database)
    return properties;
  const HxSkSmartPtr<HxSkEntity> opened = entity.openObject(HxSk::kForRead);
  const HxSkSmartPtr<HxSkDatabase> db = opened->getDatabase().openObject(HxSk::kForRead);
  const HxSkRegAppId app = db->findRegisteredApp(kSourceHandleApp);
  HxSkByteUserData data;
  if (app == 0 || !opened->getUserData(app, data))
    return properties;
  // The bytes are the handle's text and must equal the group 5 value character for character: "2f"
  // does not find "2F".
  const std::string handle(data.getBytes().begin(), data.getBytes().end());
  const KeptFile* file = fileOf(database, toUtf8(std::wstring(db->getFilePath().c_str())));
  const auto found = file->byHandle.find(handle);
  if (found == file->byHandle.end())
    return properties;
  const DxfRecord& r = *found->second;
  const bool utf8 = file->drawing.textsAreUtf8();
  properties.push_back(property(L"General", L"Type", decodeText(r.type, false), 0.0f));
  properties.push_back(property(L"General", L"Handle", decodeText(handle, false), 1.0f));
  properties.push_back(property(L"General", L"Layer", decodeText(r.text(8, "0"), utf8), 2.0f));
  // Every group as the file gives it, in its order.
  float weight = 0.0f;
  // A code that occurs twice gives two properties of the same name, with different weights.
  for (const DxfGroup& g : r.groups)
    properties.push_back(property(L"Groups", L"Group " + std::to_wstring(g.code), decodeText(g.value, utf8), weight++));
  return properties;
}

} // namespace dxfimport
