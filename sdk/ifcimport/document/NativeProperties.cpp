/*
 * Reads the properties the reflection service gives for one IFC instance and turns them into
 * PropertyInfo entries. A call starts either from an entity, whose link gives the number, or from
 * a database and a number. Both ways meet in read, which takes the file from fileAround and passes
 * it to ofModel. fileAround keeps one partial read per open database in m_files, so repeated calls
 * for the same instance do not open the file again.
 */
#include "document/NativeProperties.h"

#include "document/InstanceLinks.h"
#include "document/PropertyValues.h"
#include "io/TextConversion.h"

#include "ifchub/HxIfcGUID.h"
#include "ifchub/HxIfcHubModule.h"
#include "kit/HxRxDynamicLinker.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "rxpropkit/HxRxPropKit.h"
#include "sdai/HxDAIObjectId.h"

namespace ifcimport {
namespace {

const wchar_t* const kPropertyKit = L"RxPropKit";

// Collection properties show their count.
HxRxPropertyVariant variantOf(const HxRxPropertyEntry& entry)
{
  // A property that could not be read stays in the list with an empty value.
  if (entry.result != kOk)
    return HxRxPropertyVariant();
  return entry.isCollection ? HxRxPropertyVariant(static_cast<std::int64_t>(entry.count))
                            : propertyVariantOf(entry.value);
}

PropertyInfo propertyOf(const HxRxPropertyEntry& entry)
{
  PropertyInfo property;
  property.name = entry.member->name();
  property.localizedName = property.name;
  property.sectionName = entry.category;
  property.weight = entry.weight;
  property.value = variantOf(entry);
  return property;
}

// The result points into entries, so it holds only while that vector lives unchanged; null when no
// member has the name.
const HxRxPropertyEntry* findEntry(const std::vector<HxRxPropertyEntry>& entries, const wchar_t* name)
{
  for (const HxRxPropertyEntry& entry : entries)
    if (entry.member->name() == name)
      return &entry;
  return nullptr;
}

// The instance is the one the entity was drawn for only while its GlobalId is unchanged.
bool sameInstance(const std::vector<HxRxPropertyEntry>& entries, const InstanceLink& link)
{
  const HxRxPropertyEntry* globalId = findEntry(entries, L"GlobalId");
  // An instance without a GlobalId matches only a link that was recorded with an empty one.
  if (!globalId)
    return link.globalId.empty();
  // The cast gives null when the value is of another type, which counts as a mismatch.
  const HxIfcGUID* guid = rxvalue_cast<HxIfcGUID>(&globalId->value);
  return guid && link.globalId == guid->c_str();
}

} // namespace

void askForReflectionProperties()
{
  HxRxModulePtr hub = hxrxDynamicLinker()->loadModule(HxString(L"IfcHub.dll"), true);
  if (auto* host = dynamic_cast<HxIfc::HxIfcHubModule*>(hub.get()))
    host->setWantsRxProperties(true);
}

const HxIfc::HxIfcOpenResult& NativeProperties::fileAround(const std::shared_ptr<lumiste::DatabaseData>& database,
                                                           const std::string& path, std::uint64_t label)
{
  // Entries of closed databases go before the lookup: the map is keyed by address, and a new
  // database may get the address of a closed one and would find its file.
  for (auto it = m_files.begin(); it != m_files.end();)
    it = it->second.database.expired() ? m_files.erase(it) : std::next(it);
  auto kept = m_files.find(database.get());
  // A file that cannot be read is kept too: the next click does not try again.
  if (kept != m_files.end() && (kept->second.label == label || !kept->second.opened.model))
    return kept->second.opened;
  // A database has one entry, so another label replaces it: after 42, asking for 57 reads around
  // 57, and 42 would have to be read again. The reference returned earlier then shows the new
  // read, so callers should use it before the next call.
  KeptFile file{database, label, HxIfc::HxIfcModelFile::openAround(path, label, m_schemaModule)};
  if (kept == m_files.end())
    kept = m_files.emplace(database.get(), std::move(file)).first;
  else
    kept->second = std::move(file);
  return kept->second.opened;
}

std::size_t NativeProperties::keptInstances() const
{
  std::size_t count = 0;
  // A kept read that failed has no model and adds nothing.
  for (const auto& kept : m_files)
    count += kept.second.opened.model ? kept.second.opened.model->instanceCount() : 0;
  return count;
}

std::vector<PropertyInfo> NativeProperties::of(const HxSkEntityId& entity)
{
  const std::optional<InstanceLink> link = instanceLinkOf(entity);
  // Holding this pointer keeps the database's data alive until the read is done.
  const std::shared_ptr<lumiste::DatabaseData> database = entity.database();
  if (!link || !database)
    return {};
  const HxSkSmartPtr<HxSkEntity> opened = entity.openObject(HxSk::kForRead);
  return read(database, opened->getDatabase().openObject(HxSk::kForRead)->getFilePath(), link->label, &*link);
}

std::vector<PropertyInfo> NativeProperties::ofInstance(const HxSkDatabaseId& database, std::uint64_t label)
{
  const std::shared_ptr<lumiste::DatabaseData> data = database.database();
  const HxSkSmartPtr<HxSkDatabase> opened = data ? database.openObject(HxSk::kForRead) : HxSkSmartPtr<HxSkDatabase>();
  // Number 0 is taken as no instance.
  if (!opened || label == 0)
    return {};
  return read(data, opened->getFilePath(), label, nullptr);
}

std::vector<PropertyInfo> NativeProperties::read(const std::shared_ptr<lumiste::DatabaseData>& database,
                                                 const HxString& path, std::uint64_t label, const InstanceLink* link)
{
  // Checked before the file is opened, so that no file is read when nothing could give its
  // properties.
  if (!hxrxDynamicLinker()->getModule(HxString(kPropertyKit)))
    return {};
  return ofModel(fileAround(database, toUtf8(path), label), label, link);
}

std::vector<PropertyInfo> NativeProperties::ofModel(const HxIfc::HxIfcOpenResult& file, std::uint64_t label,
                                                    const InstanceLink* link)
{
  std::vector<PropertyInfo> properties;
  // Looked up again because ofModel can also be called directly, without read.
  HxRxModulePtr kit = hxrxDynamicLinker()->getModule(HxString(kPropertyKit));
  if (!kit || !file.model)
    return properties;
  const HxSmartPtr<HxRxObject> instance = file.model->findInstance(label).openObject();
  if (!instance)
    return properties;
  const std::vector<HxRxPropertyEntry> entries =
      static_cast<const HxRxPropKit*>(kit.get())->readProperties(instance.get());
  // Without a link, as from ofInstance, the number alone decides and the GlobalId is not compared.
  if (link && !sameInstance(entries, *link))
    return properties;
  for (const HxRxPropertyEntry& entry : entries)
    if (!entry.category.isEmpty())
      properties.push_back(propertyOf(entry));
  return properties;
}

} // namespace ifcimport
