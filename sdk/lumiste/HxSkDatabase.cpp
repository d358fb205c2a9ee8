#include "lumiste/HxSkDatabase.h"

#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/detail/PlacedExtents.h"
#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"
#include "lumiste/store/LsfWriter.h"
#include "lumiste/store/RasterLayout.h"

#include <algorithm>

using namespace lumiste;

namespace {

template <class Id, class R>
std::vector<Id> idsOf(const RecordTable<R>& table, const std::shared_ptr<DatabaseData>& db)
{
  std::vector<Id> ids;
  for (const auto& entry : table.all())
    ids.push_back(Id(db, entry.first));
  return ids;
}

template <class Id, class R>
Id findIn(const RecordTable<R>& table, const std::shared_ptr<DatabaseData>& db, const HxString& name)
{
  const Handle h = table.findByName(toWide(name));
  return h == kNullHandle ? Id() : Id(db, h);
}

// Store operations throw core failures (duplicate names); callers get HxSkError.
template <class F>
Handle add(F&& addRecord)
{
  try
  {
    return addRecord();
  }
  catch (const Failure& f)
  {
    throw toHxSkError(f);
  }
}

} // namespace

HxSkDatabase::HxSkDatabase(std::shared_ptr<DatabaseData> db, HxSk::OpenMode mode)
  : HxSkObject(std::move(db), kHxSkDatabaseHandle, mode)
{
}

HxSkDatabaseId HxSkDatabase::getId() const { return getDatabase(); }
HxString HxSkDatabase::getFilePath() const { return toHx(data().filePath); }
HxSkDatabase::FileKind HxSkDatabase::getFileKind() const { return data().fileKind; }
bool HxSkDatabase::isMultithreadedOpened() const { return data().multithreadedOpen; }
bool HxSkDatabase::isPartiallyOpened() const { return data().partiallyOpened; }
HxString HxSkDatabase::getImportWarnings() const { return toHx(data().importWarnings); }
void HxSkDatabase::setImportWarnings(const HxString& text, bool leftOut)
{
  assertWriteEnabled();
  data().importWarnings = toWide(text);
  data().importLeftOut = leftOut;
}
bool HxSkDatabase::getImportLeftOut() const
{
  return !data().importWarnings.empty() && data().importLeftOut;
}
HxString HxSkDatabase::getLengthUnit() const { return toHx(data().lengthUnit); }
void HxSkDatabase::setLengthUnit(const HxString& symbol)
{
  assertWriteEnabled();
  data().lengthUnit = toWide(symbol);
}

HxSkModelId HxSkDatabase::createModel(const HxString& name)
{
  assertWriteEnabled();
  return HxSkModelId(dataPtr(), data().store.addModel(toWide(name)));
}

std::vector<HxSkModelId> HxSkDatabase::getModels() const { return idsOf<HxSkModelId>(data().store.models, dataPtr()); }
HxSkModelId HxSkDatabase::findModel(const HxString& name) const { return findIn<HxSkModelId>(data().store.models, dataPtr(), name); }

void HxSkDatabase::removeModel(const HxSkModelId& model)
{
  assertWriteEnabled();
  data().store.removeModel(handleIn(model, data()));
}

HxSkBlockId HxSkDatabase::createBlock(const HxString& name)
{
  assertWriteEnabled();
  return HxSkBlockId(dataPtr(), data().store.addBlock(toWide(name)));
}

std::vector<HxSkBlockId> HxSkDatabase::getBlocks() const { return idsOf<HxSkBlockId>(data().store.blocks, dataPtr()); }
HxSkBlockId HxSkDatabase::findBlock(const HxString& name) const { return findIn<HxSkBlockId>(data().store.blocks, dataPtr(), name); }

void HxSkDatabase::removeBlock(const HxSkBlockId& block)
{
  assertWriteEnabled();
  data().store.removeBlock(handleIn(block, data()));
}

HxSkLayerId HxSkDatabase::createLayer(const HxString& name)
{
  assertWriteEnabled();
  return HxSkLayerId(dataPtr(), add([&] { return data().store.addLayer(toWide(name)); }));
}

std::uint64_t HxSkDatabase::getModelChangeSerial(const HxSkModelId& model) const
{
  const auto found = data().modelChanges.find(model.getHandle());
  return found == data().modelChanges.end() ? 0 : found->second;
}
std::uint64_t HxSkDatabase::getOutsideModelsChangeSerial() const { return data().lastOutsideChange; }

std::vector<HxSkLayerId> HxSkDatabase::getLayers() const { return idsOf<HxSkLayerId>(data().store.layers, dataPtr()); }
HxSkLayerId HxSkDatabase::findLayer(const HxString& name) const { return findIn<HxSkLayerId>(data().store.layers, dataPtr(), name); }

HxSkMaterialId HxSkDatabase::createMaterial(const HxString& name)
{
  assertWriteEnabled();
  return HxSkMaterialId(dataPtr(), add([&] { return data().store.addMaterial(toWide(name)); }));
}

std::vector<HxSkMaterialId> HxSkDatabase::getMaterials() const { return idsOf<HxSkMaterialId>(data().store.materials, dataPtr()); }
HxSkMaterialId HxSkDatabase::findMaterial(const HxString& name) const { return findIn<HxSkMaterialId>(data().store.materials, dataPtr(), name); }

HxSkRasterImageId HxSkDatabase::createRasterImage(const HxString& name, const HxSkRasterImageDesc& image)
{
  assertWriteEnabled();
  RasterImageRecord r;
  r.name = toWide(name);
  r.kind = std::uint8_t(image.type);
  r.filePath = toWide(image.filePath);
  r.format = std::uint8_t(image.format);
  r.width = image.width;
  r.height = image.height;
  r.inverted = image.inverted;
  r.eightBitsPerIndex = image.eightBitsPerIndex;
  r.palette = image.palette;
  r.pixels = image.pixels;
  if (image.type < 0 || image.type > 3 || image.format < 0 || image.format > 4
      || (!r.pixels.empty() && r.pixels.size() != rasterDataSize(r))
      || (image.type != HxSkRasterImage::kFile && r.pixels.size() != rasterDataSize(r))
      || r.palette.size() % rasterPaletteEntrySize(r.format) != 0)
    fail(eHxSkInvalidInput);
  return HxSkRasterImageId(dataPtr(), add([&] { return data().store.addRasterImage(std::move(r)); }));
}

std::vector<HxSkRasterImageId> HxSkDatabase::getRasterImages() const
{
  return idsOf<HxSkRasterImageId>(data().store.rasterImages, dataPtr());
}

HxSkRasterImageId HxSkDatabase::findRasterImage(const HxString& name) const
{
  return findIn<HxSkRasterImageId>(data().store.rasterImages, dataPtr(), name);
}

void HxSkDatabase::removeRasterImage(const HxSkRasterImageId& image)
{
  assertWriteEnabled();
  const Handle h = handleIn(image, data());
  requireRecord(data().store.rasterImages, h);
  data().store.removeRasterImage(h);
}

HxSkGsViewBackgroundId HxSkDatabase::createBackground(int type, const HxString& name, const HxString& fileName)
{
  assertWriteEnabled();
  if (type < HxSkGsViewBackground::kSolid || type > HxSkGsViewBackground::kImage)
    fail(eHxSkInvalidInput);
  BackgroundRecord r;
  r.name = toWide(name);
  r.kind = std::uint8_t(type);
  r.fileName = toWide(fileName);
  r.colors = {toColorValue(HxSkColorDef(HxSkRGBColor{255, 255, 255})), toColorValue(HxSkColorDef(HxSkRGBColor{128, 128, 128})),
              toColorValue(HxSkColorDef(HxSkRGBColor{0, 0, 0}))};
  return HxSkGsViewBackgroundId(dataPtr(), add([&] { return data().store.addBackground(std::move(r)); }));
}

std::vector<HxSkGsViewBackgroundId> HxSkDatabase::getBackgrounds() const
{
  return idsOf<HxSkGsViewBackgroundId>(data().store.backgrounds, dataPtr());
}

void HxSkDatabase::removeBackground(const HxSkGsViewBackgroundId& background)
{
  assertWriteEnabled();
  const Handle h = handleIn(background, data());
  requireRecord(data().store.backgrounds, h);
  data().store.removeBackground(h);
}

HxSkLinetypeId HxSkDatabase::createLinetype(const HxString& name)
{
  assertWriteEnabled();
  return HxSkLinetypeId(dataPtr(), add([&] { return data().store.addLinetype(toWide(name)); }));
}

std::vector<HxSkLinetypeId> HxSkDatabase::getLinetypes() const { return idsOf<HxSkLinetypeId>(data().store.linetypes, dataPtr()); }
HxSkLinetypeId HxSkDatabase::findLinetype(const HxString& name) const { return findIn<HxSkLinetypeId>(data().store.linetypes, dataPtr(), name); }

HxSkTextStyleId HxSkDatabase::createTextStyle(const HxString& name)
{
  assertWriteEnabled();
  return HxSkTextStyleId(dataPtr(), add([&] { return data().store.addTextStyle(toWide(name)); }));
}

std::vector<HxSkTextStyleId> HxSkDatabase::getTextStyles() const { return idsOf<HxSkTextStyleId>(data().store.textStyles, dataPtr()); }
HxSkTextStyleId HxSkDatabase::findTextStyle(const HxString& name) const { return findIn<HxSkTextStyleId>(data().store.textStyles, dataPtr(), name); }

HxSkGsDeviceId HxSkDatabase::createGsDevice(const HxString& name)
{
  assertWriteEnabled();
  return HxSkGsDeviceId(dataPtr(), data().store.addDevice(toWide(name)));
}

std::vector<HxSkGsDeviceId> HxSkDatabase::getGsDevices() const { return idsOf<HxSkGsDeviceId>(data().store.devices, dataPtr()); }

HxSkGsDeviceId HxSkDatabase::getActiveGsDevice() const
{
  const std::vector<HxSkGsDeviceId> devices = getGsDevices();
  for (const HxSkGsDeviceId& device : devices)
    if (device.getHandle() == data().activeDevice)
      return device;
  return devices.empty() ? HxSkGsDeviceId() : devices.front();
}

void HxSkDatabase::setActiveGsDevice(const HxSkGsDeviceId& device)
{
  assertWriteEnabled();
  data().activeDevice = device.isNull() ? 0 : handleIn(device, data());
}

void HxSkDatabase::removeGsDevice(const HxSkGsDeviceId& device)
{
  assertWriteEnabled();
  data().store.removeDevice(handleIn(device, data()));
}

HxSkRegAppId HxSkDatabase::registerApp(const HxString& name)
{
  assertWriteEnabled();
  if (toWide(name).empty())
    fail(eHxSkInvalidInput);
  return data().store.registerApp(toWide(name));
}

HxSkRegAppId HxSkDatabase::findRegisteredApp(const HxString& name) const
{
  const std::vector<std::wstring>& apps = data().store.registeredApps;
  const auto it = std::find(apps.begin(), apps.end(), toWide(name));
  return it == apps.end() ? 0 : static_cast<HxSkRegAppId>(it - apps.begin()) + 1;
}

HxSkDatabaseStatistic HxSkDatabase::getStatistic() const
{
  const SceneStatistics s = data().store.statistics();
  HxSkDatabaseStatistic st;
  const std::pair<HxSkDatabaseStatistic::ObjectType, std::uint64_t> counts[] = {
    {HxSkDatabaseStatistic::kModels, s.models},         {HxSkDatabaseStatistic::kBlocks, s.blocks},
    {HxSkDatabaseStatistic::kEntities, s.entities},     {HxSkDatabaseStatistic::kGeometries, s.geometries},
    {HxSkDatabaseStatistic::kLayers, s.layers},         {HxSkDatabaseStatistic::kMaterials, s.materials},
    {HxSkDatabaseStatistic::kLinetypes, s.linetypes},   {HxSkDatabaseStatistic::kTextStyles, s.textStyles},
    {HxSkDatabaseStatistic::kDevices, s.devices},       {HxSkDatabaseStatistic::kViews, s.views},
    {HxSkDatabaseStatistic::kShells, s.shells},         {HxSkDatabaseStatistic::kMeshes, s.meshes},
    {HxSkDatabaseStatistic::kPolylines, s.polylines},   {HxSkDatabaseStatistic::kPointClouds, s.pointClouds},
    {HxSkDatabaseStatistic::kPoints, s.points},         {HxSkDatabaseStatistic::kFaces, s.faces},
    {HxSkDatabaseStatistic::kRasterImages, s.rasterImages}, {HxSkDatabaseStatistic::kVisualStyles, s.visualStyles},
    {HxSkDatabaseStatistic::kBackgrounds, s.backgrounds},
  };
  for (const auto& [type, count] : counts)
    st.setCount(type, count);
  for (const auto& entry : data().store.geometries.all())
    st.addObjectsSize(storedBytesOf(entry.second));
  st.setAttributesSize(s.userDataBytes);
  st.setInitialSize(data().initialSize);
  return st;
}

std::vector<HxSkHighlightStyleId> HxSkDatabase::getHighlightStyles() const
{
  return idsOf<HxSkHighlightStyleId>(data().store.highlightStyles, dataPtr());
}

HxSkHighlightStyleId HxSkDatabase::findHighlightStyle(const HxString& name) const
{
  return findIn<HxSkHighlightStyleId>(data().store.highlightStyles, dataPtr(), name);
}

HxSkResult HxSkDatabase::createHighlightStyle(const HxString& name, const HxSkHighlightStyleId& copyOf,
                                              HxSkHighlightStyleId& result)
{
  assertWriteEnabled();
  if (!copyOf.isNull() && copyOf.database().get() != &data())
    return eHxSkInvalidObjectId;
  try
  {
    result = HxSkHighlightStyleId(dataPtr(), data().store.addHighlightStyle(toWide(name), copyOf.getHandle()));
    return eHxSkOk;
  }
  catch (const Failure& f)
  {
    return f.code();
  }
}

void HxSkDatabase::removeTextStyle(const HxSkTextStyleId& style)
{
  assertWriteEnabled();
  data().store.removeTextStyle(handleIn(style, data()));
}

void HxSkDatabase::removeHighlightStyle(const HxSkHighlightStyleId& style)
{
  assertWriteEnabled();
  data().store.removeHighlightStyle(handleIn(style, data()));
}

std::vector<HxSkVisualStyleId> HxSkDatabase::getVisualStyles() const
{
  return idsOf<HxSkVisualStyleId>(data().store.visualStyles, dataPtr());
}

HxSkVisualStyleId HxSkDatabase::findVisualStyle(const HxString& name) const
{
  return findIn<HxSkVisualStyleId>(data().store.visualStyles, dataPtr(), name);
}

HxSkVisualStyleId HxSkDatabase::createVisualStyle(const HxString& name, const HxSkVisualStyleId& copyOf)
{
  assertWriteEnabled();
  if (!copyOf.isNull() && copyOf.database().get() != &data())
    return HxSkVisualStyleId();
  try
  {
    return HxSkVisualStyleId(dataPtr(), data().store.addVisualStyle(toWide(name), copyOf.getHandle()));
  }
  catch (const Failure&)
  {
    return HxSkVisualStyleId();
  }
}

void HxSkDatabase::removeVisualStyle(const HxSkVisualStyleId& style)
{
  assertWriteEnabled();
  data().store.removeVisualStyle(handleIn(style, data()));
}

HxGeExtents3d HxSkDatabase::getExtents() const
{
  const SceneStore& store = data().store;
  return data().withBlockBoxes([&](BlockReach& blocks) {
    HxGeExtents3d extents;
    for (const auto& [h, model] : store.models.all())
      for (Handle e : model.entities)
        extents.addExt(entityExtentsOf(*store.entities.find(e), store, blocks));
    return extents;
  });
}

void HxSkDatabase::writeFile(const HxString& path) const
{
  try
  {
    LsfWriter::writeFile(data().store, toWide(path));
  }
  catch (const Failure& f)
  {
    throw toHxSkError(f);
  }
}

std::vector<HxSkPXMTreeStorageId> HxSkDatabase::getPXMTreeStorages() const
{
  std::vector<HxSkPXMTreeStorageId> ids;
  for (std::size_t i = 0; i < data().pxmStorages.size(); ++i)
    ids.push_back(makeId<HxSkPXMTreeStorageId>(i + 1));
  return ids;
}

HxSkPXMTreeStorageId HxSkDatabase::addPXMTreeStorage(const HxString& name, HxRxModelTreePtr tree)
{
  assertWriteEnabled();
  data().pxmStorages.push_back({lumiste::toWide(name), std::move(tree)});
  return makeId<HxSkPXMTreeStorageId>(data().pxmStorages.size());
}
