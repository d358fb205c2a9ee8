// The scene-database explorer: filling the tree, lazy expansion and removal of gone objects.
#include "explorer/HxSkUILumisteObjectExplorer.h"

#include "common/StringConversion.h"
#include "explorer/GeometryTypeNames.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkSubEntityData.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkLinetype.h"
#include "lumiste/HxSkMaterial.h"
#include "lumiste/HxSkGsViewBackground.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkRasterImage.h"
#include "lumiste/HxSkTextStyle.h"
#include "view/HxSkUIBaseView.h"

namespace {

// Tells the objects of the tools from the user's by their first character. An empty name answers
// false, so unnamed objects stay in the listings and get a number instead.
bool startsWithDollar(const HxString& name)
{
  return !name.isEmpty() && name.c_str()[0] == L'$';
}

// "Word<name>", an unnamed object numbered by the listing's counter.
QString itemText(const char* word, const HxString& name, int& unnamed)
{
  // The counter moves only for an empty name, so the numbers have no gaps: the names "", "A", ""
  // listed as layers would read Layer<0>, Layer<A>, Layer<1>. The caller owns the counter and
  // starts it at 0 for each listing.
  const QString shown = name.isEmpty() ? QString::number(unnamed++) : toQString(name);
  return QString::fromLatin1(word) + QLatin1Char('<') + shown + QLatin1Char('>');
}

// Gives the label word of an entity kind, or null for a kind the tree does not show; addEntities
// relies on that null to leave such entities out.
const char* entityWord(HxSkEntityType type)
{
  switch (type) {
  case kHxSkEntity: return "Entity";
  case kHxSkInsert: return "Insert";
  case kHxSkLight: return "Light";
  case kHxSkCamera: return "Camera";
  }
  return nullptr;
}

// Counts the objects whose name does not start with "$", unnamed ones included: "$a", "" and
// "Dash" give 2. The test must stay the same as the skipTools one in addObjects, or the folder's
// count and its items would differ.
template <class Id>
int countNamed(const std::vector<Id>& ids)
{
  int n = 0;
  for (const Id& id : ids)
    n += startsWithDollar(id.openObject()->getName()) ? 0 : 1;
  return n;
}

} // namespace

HxSkUILumisteObjectExplorer::HxSkUILumisteObjectExplorer(QWidget* parent) : HxSkUIBaseObjectExplorer(parent)
{
  // Children are made only when an item opens, so the itemExpanded connection below is what fills
  // the tree under the database item.
  connect(this, &QTreeWidget::currentItemChanged, this, &HxSkUILumisteObjectExplorer::browserItemChanged);
  connect(this, &QTreeWidget::itemExpanded, this, &HxSkUILumisteObjectExplorer::browserItemExpanded);
  // Qt emits customContextMenuRequested only under this policy; without it the connection below
  // would never fire.
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, &HxSkUILumisteObjectExplorer::createContextMenu);
}

// Rebuilds the tree for a database, making only the root item by itself; the levels below come
// from expansion. Without an active view it answers false and leaves the tree as it was. With a
// null database it answers false too, but the old tree is already gone by then.
bool HxSkUILumisteObjectExplorer::fill(const HxSkDatabaseId& database)
{
  if (!m_pActiveView)
    return false;
  // The view's selection holds pointers to tree items, so it is emptied before clear() deletes
  // them.
  m_pActiveView->explorerSelection().clear();
  disableHighLight(HxSkSelectionSetPtr());
  // The records are reached through the items, so they have to be freed while the items still
  // exist.
  releaseItemsData();
  clear();
  // The folder items went with the tree; a database without models or blocks makes none anew.
  m_pDbItem = nullptr;
  m_pModelsFoldItem = nullptr;
  m_pBlocksFoldItem = nullptr;
  if (database.isNull())
    return false;
  emit enableLumistePropertiesTabSg(true);
  // The folder cases of expandItem open the database through this member, so it must name the new
  // database before a folder can be opened.
  m_dbId = database;
  m_bEmpty = false;
  m_pDbItem = createTreeItem(nullptr, kBrowserDatabase, QStringLiteral("Database"), 0,
                             [&](HxSkTreeItemData& d) { d.m_databaseId = database; });
  makeItemSelected(m_pDbItem, true, 0, true);
  // Expanding emits itemExpanded, which leads through browserItemExpanded to expandItem, and that
  // adds the folders. The item's record must therefore already hold the database id, as
  // createTreeItem's callback above sees to.
  m_pDbItem->setExpanded(true);
  m_pDbItem->setIcon(0, m_dbIcon);
  setCurrentItem(m_pDbItem);
  callDbChangedSg();
  emit activeViewChangeSg(m_pActiveView);
  return true;
}

// Drops the two folder pointers before the base class does its own part, so that neither is left
// pointing at an item of the emptied tree.
void HxSkUILumisteObjectExplorer::setEmpty()
{
  m_pModelsFoldItem = nullptr;
  m_pBlocksFoldItem = nullptr;
  HxSkUIBaseObjectExplorer::setEmpty();
}

// Fills an item the first time it opens. The m_childrenAdded flag makes later expansions do
// nothing, since listing again would add each child a second time.
void HxSkUILumisteObjectExplorer::browserItemExpanded(QTreeWidgetItem* item)
{
  HxSkTreeItemData* data = itemData(item);
  if (!data || data->m_childrenAdded)
    return;
  guarded([&] { expandItem(item, *data); });
}

// Lists one level of children, chosen by the kind of object in the record. The object is opened
// anew from its id because it may have been erased since the item was made; in that case the item
// is removed instead of filled.
void HxSkUILumisteObjectExplorer::expandItem(QTreeWidgetItem* item, HxSkTreeItemData& data)
{
  // Deletes the item, so each use below returns at once: neither the item nor its record may be
  // touched afterwards, and the flag at the end of the method must not be set.
  const auto gone = [&] { removeItem(item); };
  switch (data.m_type) {
  case kBrowserDatabase: {
    const HxSkSmartPtr<HxSkDatabase> db = data.m_databaseId.openObject();
    if (db.isNull())
      return gone();
    addFolders(*db, item);
    break;
  }
  case kBrowserDevice:
    if (data.m_deviceId.openObject().isNull())
      return gone();
    addViews(data.m_deviceId, item);
    break;
  case kBrowserModel: {
    const HxSkSmartPtr<HxSkModel> model = data.m_modelId.openObject();
    if (model.isNull())
      return gone();
    addEntities(model->getEntities(), item);
    break;
  }
  case kBrowserBlock: {
    const HxSkSmartPtr<HxSkBlock> block = data.m_blockId.openObject();
    if (block.isNull())
      return gone();
    addEntities(block->getEntities(), item);
    break;
  }
  case kBrowserEntity:
    if (data.m_entityId.isNull() || data.m_entityId.getType() == kHxSkLight || data.m_entityId.openObject().isNull())
      return gone();
    // A plain entity lists its geometry, an insert the entities of the block it places. A camera
    // matches neither branch and is only marked as filled.
    if (data.m_entityId.getType() == kHxSkEntity)
      addGeometries(data.m_entityId, item);
    else if (data.m_entityId.getType() == kHxSkInsert)
      addEntities(insertedEntities(data.m_entityId), item);
    break;
  case kBrowserGeometry: {
    // A plain geometry has nothing below it.
    if (data.m_subEntityId.isNull())
      return;
    const HxSkSmartPtr<HxSkSubEntityData> subEntity = data.m_subEntityId.openAsSubEntity();
    if (subEntity.isNull())
      return gone();
    addGeometryItems(subEntity->getGeometryDataList(), item);
    break;
  }
  // The folders get no object id of their own in addFolder, so their contents are read from the
  // database that fill stored in m_dbId.
  case kBrowserDevicesFolder: addDevices(*m_dbId.openObject(), item); break;
  case kBrowserModelsFolder: addModels(*m_dbId.openObject(), item); break;
  case kBrowserBlocksFolder: addBlocks(*m_dbId.openObject(), item); break;
  case kBrowserLinetypesFolder: addLinetypes(*m_dbId.openObject(), item); break;
  case kBrowserTextStylesFolder: addTextStyles(*m_dbId.openObject(), item); break;
  case kBrowserRasterImagesFolder: addRasterImgs(*m_dbId.openObject(), item); break;
  case kBrowserLayersFolder: addLayers(*m_dbId.openObject(), item); break;
  case kBrowserMaterialsFolder: addMaterials(*m_dbId.openObject(), item); break;
  case kBrowserBackgroundsFolder: addBackgrounds(*m_dbId.openObject(), item); break;
  // Kinds without children, such as layers or views, end here and are not marked as filled.
  default: return;
  }
  // Reached only when the item still exists and its children have been listed; every path that
  // removed the item has returned before.
  data.m_childrenAdded = true;
}

// Makes a folder item directly below the database, with the count handed on to createTreeItem. The
// folder stays childless until the user opens it, when expandItem picks the listing method by the
// folder's type.
QTreeWidgetItem* HxSkUILumisteObjectExplorer::addFolder(QTreeWidgetItem* parent, const QString& text,
                                                        BrowserItemType type, int count, const QIcon& icon)
{
  QTreeWidgetItem* folder = createTreeItem(parent, type, text, count, [](HxSkTreeItemData&) {});
  makeItemSelected(folder, false, 0, true);
  folder->setIcon(0, icon);
  // Qt by default draws no expand arrow for an item without children. The folder is still empty
  // here, so without this policy the user would have no arrow to open it with.
  folder->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  return folder;
}

void HxSkUILumisteObjectExplorer::addFolders(HxSkDatabase& db, QTreeWidgetItem* root)
{
  addDevicesFold(db, root);
  addModelsFold(db, root);
  addBlocksFold(db, root);
  addLinetypesFold(db, root);
  addTextStylesFold(db, root);
  addRasterImgsFold(db, root);
  addLayersFold(db, root);
  addMaterialsFold(db, root);
  addBackgroundsFold(db, root);
}

// Each folder is made only when the database holds objects of its kind.
void HxSkUILumisteObjectExplorer::addDevicesFold(HxSkDatabase& db, QTreeWidgetItem* root)
{
  if (const int n = int(db.getGsDevices().size()))
    addFolder(root, QStringLiteral("Devices"), kBrowserDevicesFolder, n, m_deviceIcon);
}

// The count leaves out the view's own main model.
void HxSkUILumisteObjectExplorer::addModelsFold(HxSkDatabase& db, QTreeWidgetItem* root)
{
  // The folder's existence depends on the full number, its count on one less: five models give a
  // folder with 4, a single model still gives a folder, with 0. The item is kept in a member,
  // which fill, setEmpty and removeItem reset.
  if (const int n = int(db.getModels().size()))
    m_pModelsFoldItem = addFolder(root, QStringLiteral("Models"), kBrowserModelsFolder, n - 1, m_modelsFoldIcon);
}

void HxSkUILumisteObjectExplorer::addBlocksFold(HxSkDatabase& db, QTreeWidgetItem* root)
{
  if (const int n = int(db.getBlocks().size()))
    m_pBlocksFoldItem = addFolder(root, QStringLiteral("Blocks"), kBrowserBlocksFolder, n, m_modelsFoldIcon);
}

// Only the linetypes a user can see count: those of the tools ("$...") are left out.
void HxSkUILumisteObjectExplorer::addLinetypesFold(HxSkDatabase& db, QTreeWidgetItem* root)
{
  // Both the count and the folder's existence use the filtered number, so a database whose
  // linetypes all start with "$" gets no Linetypes folder.
  if (const int n = countNamed(db.getLinetypes()))
    addFolder(root, QStringLiteral("Linetypes"), kBrowserLinetypesFolder, n, m_linetypesFoldIcon);
}

void HxSkUILumisteObjectExplorer::addTextStylesFold(HxSkDatabase& db, QTreeWidgetItem* root)
{
  if (const int n = int(db.getTextStyles().size()))
    addFolder(root, QStringLiteral("TextStyles"), kBrowserTextStylesFolder, n, m_textStylesFoldIcon);
}

void HxSkUILumisteObjectExplorer::addRasterImgsFold(HxSkDatabase& db, QTreeWidgetItem* root)
{
  if (const int n = int(db.getRasterImages().size()))
    addFolder(root, QStringLiteral("Raster images"), kBrowserRasterImagesFolder, n, m_imagesFoldIcon);
}

void HxSkUILumisteObjectExplorer::addLayersFold(HxSkDatabase& db, QTreeWidgetItem* root)
{
  if (const int n = int(db.getLayers().size()))
    addFolder(root, QStringLiteral("Layers"), kBrowserLayersFolder, n, m_layersFoldIcon);
}

void HxSkUILumisteObjectExplorer::addMaterialsFold(HxSkDatabase& db, QTreeWidgetItem* root)
{
  if (const int n = int(db.getMaterials().size()))
    addFolder(root, QStringLiteral("Materials"), kBrowserMaterialsFolder, n, m_materialsFoldIcon);
}

void HxSkUILumisteObjectExplorer::addBackgroundsFold(HxSkDatabase& db, QTreeWidgetItem* root)
{
  if (const int n = int(db.getBackgrounds().size()))
    addFolder(root, QStringLiteral("Backgrounds"), kBrowserBackgroundsFolder, n, m_backgroundsFoldIcon);
}

// Shared listing for the kinds that need only a label, an icon and an id. The setId callback
// writes the id into the record field belonging to the type; checkForDelete later reads that same
// field, so type and callback have to match.
template <class Id, class SetId>
void HxSkUILumisteObjectExplorer::addObjects(const std::vector<Id>& ids, QTreeWidgetItem* folder, const char* word,
                                             BrowserItemType type, const QIcon& icon, bool skipTools, SetId setId)
{
  int unnamed = 0;
  for (const Id& id : ids) {
    const HxString name = id.openObject()->getName();
    // Skipped before itemText is called, so a tool's object never uses up a number.
    if (skipTools && startsWithDollar(name))
      continue;
    createTreeItem(folder, type, itemText(word, name, unnamed), 0, [&](HxSkTreeItemData& d) {
      setId(d, id);
    })->setIcon(0, icon);
  }
}

void HxSkUILumisteObjectExplorer::addDevices(HxSkDatabase& db, QTreeWidgetItem* folder)
{
  int unnamed = 0;
  for (const HxSkGsDeviceId& device : db.getGsDevices()) {
    const auto d = device.openObject();
    QTreeWidgetItem* item = createTreeItem(folder, kBrowserDevice, itemText("Device", d->getName(), unnamed), 0,
                                           [&](HxSkTreeItemData& r) { r.m_deviceId = device; });
    item->setIcon(0, m_deviceIcon);
    // The views are not listed until the device is opened, so the arrow has to be asked for here;
    // a device without views gets none.
    if (!d->getViews().empty())
      item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
}

// Models of the tools ("$" anywhere in the name, and the draggers' own) stay out; an unnamed
// model is not numbered.
void HxSkUILumisteObjectExplorer::addModels(HxSkDatabase& db, QTreeWidgetItem* folder)
{
  // The folder's record maps each model id to its item. removeItem erases the entry again when the
  // item goes, so that the map does not keep a pointer to a deleted item.
  HxSkTreeItemData* folderData = itemData(folder);
  for (const HxSkModelId& model : db.getModels()) {
    const auto m = model.openObject();
    const QString name = toQString(m->getName());
    // Wider than startsWithDollar: "A$1" is left out here, though it would be kept as the name of
    // a block or layer. The second test is for the exact name, so "Draggers2" is listed.
    if (name.contains(QLatin1Char('$')) || name == QLatin1String("Draggers"))
      continue;
    QTreeWidgetItem* item = createTreeItem(folder, kBrowserModel, QStringLiteral("Model<%1>").arg(name), 0,
                                           [&](HxSkTreeItemData& d) { d.m_modelId = model; });
    item->setIcon(0, m_modelIcon);
    if (!m->getEntities().empty())
      item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (folderData)
      folderData->m_modelItems[model] = item;
  }
}

// Unlike the models, blocks are not filtered by name, so the folder gets one item per block, in
// line with the count from addBlocksFold.
void HxSkUILumisteObjectExplorer::addBlocks(HxSkDatabase& db, QTreeWidgetItem* folder)
{
  HxSkTreeItemData* folderData = itemData(folder);
  int unnamed = 0;
  for (const HxSkBlockId& block : db.getBlocks()) {
    const auto b = block.openObject();
    QTreeWidgetItem* item = createTreeItem(folder, kBrowserBlock, itemText("Block", b->getName(), unnamed), 0,
                                           [&](HxSkTreeItemData& d) { d.m_blockId = block; });
    item->setIcon(0, m_blockIcon);
    if (!b->getEntities().empty())
      item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (folderData)
      folderData->m_blockItems[block] = item;
  }
}

void HxSkUILumisteObjectExplorer::addLinetypes(HxSkDatabase& db, QTreeWidgetItem* folder)
{
  addObjects(db.getLinetypes(), folder, "Linetype", kBrowserLinetype, m_linetypeIcon, true,
             [](HxSkTreeItemData& d, const HxSkLinetypeId& id) { d.m_linetypeId = id; });
}

void HxSkUILumisteObjectExplorer::addTextStyles(HxSkDatabase& db, QTreeWidgetItem* folder)
{
  addObjects(db.getTextStyles(), folder, "TextStyle", kBrowserTextStyle, m_textStyleIcon, true,
             [](HxSkTreeItemData& d, const HxSkTextStyleId& id) { d.m_textStyleId = id; });
}

// Passes false for skipTools, so images whose name starts with "$" are listed too and the items
// match the folder's count, which is unfiltered.
void HxSkUILumisteObjectExplorer::addRasterImgs(HxSkDatabase& db, QTreeWidgetItem* folder)
{
  addObjects(db.getRasterImages(), folder, "Raster image", kBrowserRasterImage, m_imageIcon, false,
             [](HxSkTreeItemData& d, const HxSkRasterImageId& id) { d.m_rasterImageId = id; });
}

void HxSkUILumisteObjectExplorer::addLayers(HxSkDatabase& db, QTreeWidgetItem* folder)
{
  addObjects(db.getLayers(), folder, "Layer", kBrowserLayer, m_layerIcon, true,
             [](HxSkTreeItemData& d, const HxSkLayerId& id) { d.m_layerId = id; });
}

void HxSkUILumisteObjectExplorer::addMaterials(HxSkDatabase& db, QTreeWidgetItem* folder)
{
  addObjects(db.getMaterials(), folder, "Material", kBrowserMaterial, m_materialIcon, true,
             [](HxSkTreeItemData& d, const HxSkMaterialId& id) { d.m_materialId = id; });
}

// Backgrounds are listed unfiltered as well, like the raster images.
void HxSkUILumisteObjectExplorer::addBackgrounds(HxSkDatabase& db, QTreeWidgetItem* folder)
{
  addObjects(db.getBackgrounds(), folder, "Background", kBrowserBackground, m_backgroundIcon, false,
             [](HxSkTreeItemData& d, const HxSkGsViewBackgroundId& id) { d.m_backgroundId = id; });
}

void HxSkUILumisteObjectExplorer::addViews(const HxSkGsDeviceId& device, QTreeWidgetItem* parent)
{
  const std::vector<HxSkGsViewId> views = device.openObject()->getViews();
  for (std::size_t i = 0; i < views.size(); ++i) {
    const HxString name = views[i].openObject()->getName();
    if (startsWithDollar(name))
      continue;
    // An unnamed view is numbered by its place in the device's list, not by a counter of unnamed
    // ones: the names "", "$x", "" give View<0> and View<2>.
    const QString text = name.isEmpty() ? QStringLiteral("View<%1>").arg(i)
                                        : QStringLiteral("View<") + toQString(name) + QLatin1Char('>');
    createTreeItem(parent, kBrowserView, text, 0, [&](HxSkTreeItemData& d) {
      d.m_viewId = views[i];
    })->setIcon(0, m_viewIcon);
  }
}

// Lists the entities of a model, of a block or of the block behind an insert. Only this one level
// is made; inserts nested in it are followed when the user opens them.
void HxSkUILumisteObjectExplorer::addEntities(const std::vector<HxSkEntityId>& entities, QTreeWidgetItem* parent)
{
  HxSkTreeItemData* parentData = itemData(parent);
  // One counter serves all kinds in the list: an unnamed entity, a camera and another unnamed
  // entity read Entity<0>, Camera<1>, Entity<2>. A camera's own name is never read, so it always
  // shows a number.
  int unnamed = 0;
  for (const HxSkEntityId& entity : entities) {
    const HxSkEntityType type = entity.getType();
    const char* word = entityWord(type);
    const auto e = entity.openObject();
    // Leaves out kinds without a label word as well as entities that no longer open; the lines
    // below use both values unchecked.
    if (!word || e.isNull())
      continue;
    // Entity names are stored as UTF-8 bytes by the importers.
    const HxString name = type == kHxSkCamera ? HxString() : e->getName();
    if (startsWithDollar(name))
      continue;
    QTreeWidgetItem* item = createTreeItem(parent, kBrowserEntity, itemText(word, name, unnamed), 0,
                                           [&](HxSkTreeItemData& d) { d.m_entityId = entity; });
    item->setIcon(0, type == kHxSkLight ? m_lightIcon : m_entityIcon);
    // The arrow appears only when opening the item would have something to list, so an insert is
    // followed to its block here already. Lights and cameras never get one.
    if ((type == kHxSkEntity && !e->getGeometryDataList().empty()) ||
        (type == kHxSkInsert && !insertedEntities(entity).empty()))
      item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    // The map belongs to the parent's record because one entity can have several items at once:
    // one below its block and one below each opened insert of that block.
    if (parentData)
      parentData->m_entityItems[entity] = item;
  }
}

std::vector<HxSkEntityId> HxSkUILumisteObjectExplorer::insertedEntities(const HxSkEntityId& insert)
{
  // An insert lists what it places: the entities of its block.
  const auto placed = insert.openObjectAsInsert();
  // The block id stays null when the entity does not open as an insert or the insert names no
  // block; both cases give an empty list, so callers need no check of their own.
  const HxSkBlockId block = placed.isNull() ? HxSkBlockId() : placed->getBlock();
  return block.isNull() ? std::vector<HxSkEntityId>() : block.openObject()->getEntities();
}

// A null or erased entity adds nothing.
void HxSkUILumisteObjectExplorer::addGeometries(const HxSkEntityId& entity, QTreeWidgetItem* parent)
{
  const auto e = entity.isNull() ? HxSkSmartPtr<HxSkEntity>() : entity.openObject();
  if (!e.isNull())
    addGeometryItems(e->getGeometryDataList(), parent);
}

// Serves entities and sub-entities alike, so nested sub-entities unfold one level per expansion.
void HxSkUILumisteObjectExplorer::addGeometryItems(const std::vector<HxSkGeometryDataId>& geometries,
                                                   QTreeWidgetItem* parent)
{
  HxSkTreeItemData* parentData = itemData(parent);
  int unnamed = 0;
  for (const HxSkGeometryDataId& geometry : geometries) {
    // Only a geometry of the sub-entity kind is opened as one; for the others the pointer stays
    // null, which the lines below take as the sign of a plain geometry.
    const HxSkSmartPtr<HxSkSubEntityData> subEntity = geometry.getType() == HxSkGeometryData::kSubEntity
                                                          ? geometry.openAsSubEntity()
                                                          : HxSkSmartPtr<HxSkSubEntityData>();
    // A plain geometry is labelled with its type name and takes no number; a sub-entity shows its
    // name or the next number. One that fails to open is treated as plain.
    QTreeWidgetItem* item =
        subEntity.isNull()
            ? createGeometryItem(parent, geometry, geometryTypeName(geometry.getType()), false)
            : createGeometryItem(parent, geometry, itemText("SubEntity", subEntity->getName(), unnamed), true);
    // A sub-entity lists what it holds when it opens.
    if (!subEntity.isNull() && !subEntity->getGeometryDataList().empty())
      item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (parentData)
      parentData->m_geometryItems[geometry] = item;
  }
}

// Tells whether the object behind an item is gone, either because its id is null or because it no
// longer opens. An item without a record answers false, so it is kept.
bool HxSkUILumisteObjectExplorer::checkForDelete(QTreeWidgetItem* item) const
{
  const HxSkTreeItemData* d = itemData(item);
  if (!d)
    return false;
  const auto goneId = [](const auto& id) { return id.isNull() || id.openObject().isNull(); };
  switch (d->m_type) {
  case kBrowserDatabase: return goneId(d->m_databaseId);
  case kBrowserDevice: return goneId(d->m_deviceId);
  case kBrowserView: return goneId(d->m_viewId);
  case kBrowserMaterial: return goneId(d->m_materialId);
  case kBrowserLinetype: return goneId(d->m_linetypeId);
  case kBrowserTextStyle: return goneId(d->m_textStyleId);
  case kBrowserModel: return goneId(d->m_modelId);
  case kBrowserBlock: return goneId(d->m_blockId);
  case kBrowserLayer: return goneId(d->m_layerId);
  case kBrowserRasterImage: return goneId(d->m_rasterImageId);
  case kBrowserBackground: return goneId(d->m_backgroundId);
  case kBrowserEntity: return goneId(d->m_entityId);
  case kBrowserGeometry:
    // A geometry item may carry either id, so it counts as gone only when neither leads to a
    // living object. With a null geometry id and a sub-entity that still opens, the result is
    // false and the item stays.
    return (d->m_geometryId.isNull() && d->m_subEntityId.isNull()) ||
           ((d->m_geometryId.isNull() || d->m_geometryId.openObject().isNull()) &&
            (d->m_subEntityId.isNull() || d->m_subEntityId.openObject().isNull()));
  // Folders stand for no single object, so they are never reported as gone; this also ends the
  // upward walk in removeItem.
  default: return false;
  }
}

// Deletes the item with its subtree, then climbs as long as the parent's object is gone too. If an
// entity and its model were both erased, the first pass removes the entity's item, the second the
// model's, and the walk stops at the Models folder. Callers must not use the item afterwards.
void HxSkUILumisteObjectExplorer::removeItem(QTreeWidgetItem* item)
{
  // Deleting the current item would make the tree emit currentItemChanged and run
  // browserItemChanged in the middle of the removal. The earlier state is kept, so a caller that
  // had blocked signals itself finds them still blocked at the end.
  const bool blocked = blockSignals(true);
  while (item) {
    if (m_pActiveView)
      m_pActiveView->explorerSelection().removeAll(item);
    // Read now, because the item can no longer be asked once it is deleted.
    QTreeWidgetItem* parent = item->parent();
    if (item == m_pDbItem)
      m_pDbItem = nullptr;
    if (item == m_pModelsFoldItem)
      m_pModelsFoldItem = nullptr;
    if (item == m_pBlocksFoldItem)
      m_pBlocksFoldItem = nullptr;
    // Takes the item out of its parent's lookup maps while its record still holds the ids they are
    // keyed by. A geometry may be filed under either of its two ids, so both are tried.
    if (HxSkTreeItemData* parentData = itemData(parent)) {
      const HxSkTreeItemData* d = itemData(item);
      if (d) {
        parentData->m_modelItems.erase(d->m_modelId);
        parentData->m_blockItems.erase(d->m_blockId);
        parentData->m_entityItems.erase(d->m_entityId);
        parentData->m_geometryItems.erase(d->m_geometryId);
        parentData->m_geometryItems.erase(d->m_subEntityId);
      }
    }
    // Must come before the delete: Qt's item destructor also deletes the children, and their
    // records could then no longer be reached. The destructor detaches the item from its parent as
    // well.
    releaseSubtreeData(item);
    delete item;
    item = parent && checkForDelete(parent) ? parent : nullptr;
  }
  blockSignals(blocked);
}
