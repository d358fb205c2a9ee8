// The scene-database explorer: filling the tree, lazy expansion and removal of gone objects.
#include "explorer/HxSkUILumisteObjectExplorer.h"

#include "app/StringConversion.h"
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

bool startsWithDollar(const HxString& name) { return !name.isEmpty() && name.c_str()[0] == L'$'; }

// "Word<name>", an unnamed object numbered by the listing's counter.
QString itemText(const char* word, const HxString& name, int& unnamed)
{
  const QString shown = name.isEmpty() ? QString::number(unnamed++) : toQString(name);
  return QString::fromLatin1(word) + QLatin1Char('<') + shown + QLatin1Char('>');
}

const char* entityWord(HxSkEntityType type)
{
  switch (type)
  {
  case kHxSkEntity: return "Entity";
  case kHxSkInsert: return "Insert";
  case kHxSkLight: return "Light";
  case kHxSkCamera: return "Camera";
  }
  return nullptr;
}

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
  connect(this, &QTreeWidget::currentItemChanged, this, &HxSkUILumisteObjectExplorer::browserItemChanged);
  connect(this, &QTreeWidget::itemExpanded, this, &HxSkUILumisteObjectExplorer::browserItemExpanded);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, &HxSkUILumisteObjectExplorer::createContextMenu);
}

bool HxSkUILumisteObjectExplorer::fill(const HxSkDatabaseId& database)
{
  if (!m_pActiveView)
    return false;
  m_pActiveView->explorerSelection().clear();
  disableHighLight(HxSkSelectionSetPtr());
  releaseItemsData();
  clear();
  m_pDbItem = nullptr;
  if (database.isNull())
    return false;
  emit enableLumistePropertiesTabSg(true);
  m_dbId = database;
  m_bEmpty = false;
  m_pDbItem = createTreeItem(nullptr, kBrowserDatabase, QStringLiteral("Database"), 0,
                             [&](HxSkTreeItemData& d) { d.m_databaseId = database; });
  makeItemSelected(m_pDbItem, true, 0, true);
  m_pDbItem->setExpanded(true);
  m_pDbItem->setIcon(0, m_dbIcon);
  setCurrentItem(m_pDbItem);
  callDbChangedSg();
  emit activeViewChangeSg(m_pActiveView);
  return true;
}

void HxSkUILumisteObjectExplorer::browserItemExpanded(QTreeWidgetItem* item)
{
  HxSkTreeItemData* data = itemData(item);
  if (!data || data->m_childrenAdded)
    return;
  guarded([&] { expandItem(item, *data); });
}

void HxSkUILumisteObjectExplorer::expandItem(QTreeWidgetItem* item, HxSkTreeItemData& data)
{
  const auto gone = [&] {
    removeItem(item);
  };
  switch (data.m_type)
  {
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
    if (data.m_entityId.isNull() || data.m_entityId.getType() == kHxSkLight ||
        data.m_entityId.openObject().isNull())
      return gone();
    if (data.m_entityId.getType() == kHxSkEntity)
      addGeometries(data.m_entityId, item);
    else if (data.m_entityId.getType() == kHxSkInsert)
      addEntities(insertedEntities(data.m_entityId), item);
    break;
  case kBrowserGeometry:
    if (data.m_geometryId.getType() != HxSkGeometryData::kSubEntity)
      return;
    addGeometryItems(data.m_geometryId.openAsSubEntity()->getGeometryDataList(), item);
    break;
  case kBrowserDevicesFolder:
  case kBrowserModelsFolder:
  case kBrowserBlocksFolder:
  case kBrowserLinetypesFolder:
  case kBrowserTextStylesFolder:
  case kBrowserLayersFolder:
  case kBrowserMaterialsFolder:
  case kBrowserRasterImagesFolder:
  case kBrowserBackgroundsFolder:
    addFolderContents(*m_dbId.openObject(), item, data.m_type);
    break;
  default:
    return;
  }
  data.m_childrenAdded = true;
}

QTreeWidgetItem* HxSkUILumisteObjectExplorer::addFolder(QTreeWidgetItem* parent, const QString& text,
                                                        BrowserItemType type, int count, const QIcon& icon)
{
  QTreeWidgetItem* folder = createTreeItem(parent, type, text, count, [](HxSkTreeItemData&) {});
  makeItemSelected(folder, false, 0, true);
  folder->setIcon(0, icon);
  folder->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  return folder;
}

void HxSkUILumisteObjectExplorer::addFolders(HxSkDatabase& db, QTreeWidgetItem* root)
{
  // Each folder only when the database holds objects of its kind; the Models folder leaves
  // out the view's own main model from its count.
  if (!db.getGsDevices().empty())
    addFolder(root, QStringLiteral("Devices"), kBrowserDevicesFolder, int(db.getGsDevices().size()), m_deviceIcon);
  if (!db.getModels().empty())
    m_pModelsFoldItem = addFolder(root, QStringLiteral("Models"), kBrowserModelsFolder,
                                  int(db.getModels().size()) - 1, m_modelsFoldIcon);
  if (!db.getBlocks().empty())
    m_pBlocksFoldItem = addFolder(root, QStringLiteral("Blocks"), kBrowserBlocksFolder, int(db.getBlocks().size()),
                                  m_modelsFoldIcon);
  if (const int linetypes = countNamed(db.getLinetypes()))
    addFolder(root, QStringLiteral("Linetypes"), kBrowserLinetypesFolder, linetypes, m_linetypesFoldIcon);
  if (!db.getTextStyles().empty())
    addFolder(root, QStringLiteral("TextStyles"), kBrowserTextStylesFolder, int(db.getTextStyles().size()),
              m_textStylesFoldIcon);
  if (!db.getRasterImages().empty())
    addFolder(root, QStringLiteral("Raster images"), kBrowserRasterImagesFolder, int(db.getRasterImages().size()),
              m_materialsFoldIcon);
  if (!db.getLayers().empty())
    addFolder(root, QStringLiteral("Layers"), kBrowserLayersFolder, int(db.getLayers().size()), m_layersFoldIcon);
  if (!db.getMaterials().empty())
    addFolder(root, QStringLiteral("Materials"), kBrowserMaterialsFolder, int(db.getMaterials().size()),
              m_materialsFoldIcon);
  if (!db.getBackgrounds().empty())
    addFolder(root, QStringLiteral("Backgrounds"), kBrowserBackgroundsFolder, int(db.getBackgrounds().size()),
              m_materialsFoldIcon);
}

void HxSkUILumisteObjectExplorer::addFolderContents(HxSkDatabase& db, QTreeWidgetItem* folder, BrowserItemType type)
{
  HxSkTreeItemData* folderData = itemData(folder);
  int unnamed = 0;
  // Named objects of the table whose name begins with "$" are the tools' own and stay out.
  const auto addNamed = [&](const auto& ids, const char* word, BrowserItemType itemType, const QIcon& icon,
                            auto setId) {
    for (const auto& id : ids)
    {
      const HxString name = id.openObject()->getName();
      if (startsWithDollar(name))
        continue;
      QTreeWidgetItem* item = createTreeItem(folder, itemType, itemText(word, name, unnamed), 0,
                                             [&](HxSkTreeItemData& d) { setId(d, id); });
      item->setIcon(0, icon);
    }
  };
  switch (type)
  {
  case kBrowserDevicesFolder:
    for (const HxSkGsDeviceId& device : db.getGsDevices())
    {
      const auto d = device.openObject();
      QTreeWidgetItem* item = createTreeItem(folder, kBrowserDevice, itemText("Device", d->getName(), unnamed), 0,
                                             [&](HxSkTreeItemData& r) { r.m_deviceId = device; });
      item->setIcon(0, m_deviceIcon);
      if (!d->getViews().empty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    break;
  case kBrowserModelsFolder:
    for (const HxSkModelId& model : db.getModels())
    {
      const auto m = model.openObject();
      const QString name = toQString(m->getName());
      if (name.contains(QLatin1Char('$')) || name == QLatin1String("Draggers"))
        continue;
      QTreeWidgetItem* item = createTreeItem(folder, kBrowserModel, QStringLiteral("Model<%1>").arg(name), 0,
                                             [&](HxSkTreeItemData& d) { d.m_modelId = model; });
      item->setIcon(0, m_modelIcon);
      if (!m->getEntities().empty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
      folderData->m_modelItems[model] = item;
    }
    break;
  case kBrowserBlocksFolder:
    for (const HxSkBlockId& block : db.getBlocks())
    {
      const auto b = block.openObject();
      QTreeWidgetItem* item = createTreeItem(folder, kBrowserBlock, itemText("Block", b->getName(), unnamed), 0,
                                             [&](HxSkTreeItemData& d) { d.m_blockId = block; });
      item->setIcon(0, m_blockIcon);
      if (!b->getEntities().empty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
      folderData->m_blockItems[block] = item;
    }
    break;
  case kBrowserLinetypesFolder:
    addNamed(db.getLinetypes(), "Linetype", kBrowserLinetype, m_linetypeIcon,
             [](HxSkTreeItemData& d, const HxSkLinetypeId& id) { d.m_linetypeId = id; });
    break;
  case kBrowserTextStylesFolder:
    addNamed(db.getTextStyles(), "TextStyle", kBrowserTextStyle, m_textStyleIcon,
             [](HxSkTreeItemData& d, const HxSkTextStyleId& id) { d.m_textStyleId = id; });
    break;
  case kBrowserLayersFolder:
    addNamed(db.getLayers(), "Layer", kBrowserLayer, m_layerIcon,
             [](HxSkTreeItemData& d, const HxSkLayerId& id) { d.m_layerId = id; });
    break;
  case kBrowserMaterialsFolder:
    addNamed(db.getMaterials(), "Material", kBrowserMaterial, m_materialIcon,
             [](HxSkTreeItemData& d, const HxSkMaterialId& id) { d.m_materialId = id; });
    break;
  case kBrowserRasterImagesFolder:
    addNamed(db.getRasterImages(), "RasterImage", kBrowserRasterImage, m_imageIcon,
             [](HxSkTreeItemData& d, const HxSkRasterImageId& id) { d.m_rasterImageId = id; });
    break;
  case kBrowserBackgroundsFolder:
    addNamed(db.getBackgrounds(), "Background", kBrowserBackground, m_materialIcon,
             [](HxSkTreeItemData& d, const HxSkGsViewBackgroundId& id) { d.m_backgroundId = id; });
    break;
  default:
    break;
  }
}

void HxSkUILumisteObjectExplorer::addViews(const HxSkGsDeviceId& device, QTreeWidgetItem* parent)
{
  const std::vector<HxSkGsViewId> views = device.openObject()->getViews();
  for (std::size_t i = 0; i < views.size(); ++i)
  {
    const HxString name = views[i].openObject()->getName();
    if (startsWithDollar(name))
      continue;
    const QString text = name.isEmpty() ? QStringLiteral("View<%1>").arg(i)
                                      : QStringLiteral("View<") + toQString(name) + QLatin1Char('>');
    createTreeItem(parent, kBrowserView, text, 0, [&](HxSkTreeItemData& d) { d.m_viewId = views[i]; })
        ->setIcon(0, m_viewIcon);
  }
}

void HxSkUILumisteObjectExplorer::addEntities(const std::vector<HxSkEntityId>& entities, QTreeWidgetItem* parent)
{
  HxSkTreeItemData* parentData = itemData(parent);
  int unnamed = 0;
  for (const HxSkEntityId& entity : entities)
  {
    const HxSkEntityType type = entity.getType();
    const char* word = entityWord(type);
    const auto e = entity.openObject();
    if (!word || e.isNull())
      continue;
    // Entity names are stored as UTF-8 bytes by the importers.
    const HxString name = type == kHxSkCamera ? HxString() : e->getName();
    if (startsWithDollar(name))
      continue;
    QTreeWidgetItem* item = createTreeItem(parent, kBrowserEntity, itemText(word, name, unnamed), 0,
                                           [&](HxSkTreeItemData& d) { d.m_entityId = entity; });
    item->setIcon(0, type == kHxSkLight ? m_lightIcon : m_entityIcon);
    if ((type == kHxSkEntity && !e->getGeometryDataList().empty()) ||
        (type == kHxSkInsert && !insertedEntities(entity).empty()))
      item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (parentData)
      parentData->m_entityItems[entity] = item;
  }
}

std::vector<HxSkEntityId> HxSkUILumisteObjectExplorer::insertedEntities(const HxSkEntityId& insert)
{
  // An insert lists what it places: the entities of its block.
  const auto placed = insert.openObjectAsInsert();
  const HxSkBlockId block = placed.isNull() ? HxSkBlockId() : placed->getBlock();
  return block.isNull() ? std::vector<HxSkEntityId>() : block.openObject()->getEntities();
}

void HxSkUILumisteObjectExplorer::addGeometries(const HxSkEntityId& entity, QTreeWidgetItem* parent)
{
  const auto e = entity.isNull() ? HxSkSmartPtr<HxSkEntity>() : entity.openObject();
  if (!e.isNull())
    addGeometryItems(e->getGeometryDataList(), parent);
}

void HxSkUILumisteObjectExplorer::addGeometryItems(const std::vector<HxSkGeometryDataId>& geometries,
                                                   QTreeWidgetItem* parent)
{
  HxSkTreeItemData* parentData = itemData(parent);
  for (const HxSkGeometryDataId& geometry : geometries)
  {
    QTreeWidgetItem* item = createGeometryItem(parent, geometry, geometryTypeName(geometry.getType()), false);
    // A sub-entity lists what it holds when it opens.
    if (geometry.getType() == HxSkGeometryData::kSubEntity)
      item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (parentData)
      parentData->m_geometryItems[geometry] = item;
  }
}

bool HxSkUILumisteObjectExplorer::checkForDelete(QTreeWidgetItem* item) const
{
  const HxSkTreeItemData* d = itemData(item);
  if (!d)
    return false;
  const auto goneId = [](const auto& id) { return id.isNull() || id.openObject().isNull(); };
  switch (d->m_type)
  {
  case kBrowserDatabase: return goneId(d->m_databaseId);
  case kBrowserDevice: return goneId(d->m_deviceId);
  case kBrowserView: return goneId(d->m_viewId);
  case kBrowserMaterial: return goneId(d->m_materialId);
  case kBrowserLinetype: return goneId(d->m_linetypeId);
  case kBrowserTextStyle: return goneId(d->m_textStyleId);
  case kBrowserModel: return goneId(d->m_modelId);
  case kBrowserBlock: return goneId(d->m_blockId);
  case kBrowserLayer: return goneId(d->m_layerId);
  case kBrowserEntity: return goneId(d->m_entityId);
  case kBrowserGeometry:
    return (d->m_geometryId.isNull() && d->m_subEntityId.isNull()) ||
           ((d->m_geometryId.isNull() || d->m_geometryId.openObject().isNull()) &&
            (d->m_subEntityId.isNull() || d->m_subEntityId.openObject().isNull()));
  default: return false;
  }
}

void HxSkUILumisteObjectExplorer::removeItem(QTreeWidgetItem* item)
{
  const bool blocked = blockSignals(true);
  while (item)
  {
    if (m_pActiveView)
      m_pActiveView->explorerSelection().removeAll(item);
    QTreeWidgetItem* parent = item->parent();
    if (item == m_pDbItem)
      m_pDbItem = nullptr;
    if (item == m_pModelsFoldItem)
      m_pModelsFoldItem = nullptr;
    if (item == m_pBlocksFoldItem)
      m_pBlocksFoldItem = nullptr;
    if (HxSkTreeItemData* parentData = itemData(parent))
    {
      const HxSkTreeItemData* d = itemData(item);
      if (d)
      {
        parentData->m_modelItems.erase(d->m_modelId);
        parentData->m_blockItems.erase(d->m_blockId);
        parentData->m_entityItems.erase(d->m_entityId);
        parentData->m_geometryItems.erase(d->m_geometryId);
        parentData->m_geometryItems.erase(d->m_subEntityId);
      }
    }
    releaseSubtreeData(item);
    delete item;
    item = parent && checkForDelete(parent) ? parent : nullptr;
  }
  blockSignals(blocked);
}
