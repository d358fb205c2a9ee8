// The scene-database explorer: the choice of an item, its context menu and native handles.
#include "explorer/HxSkUILumisteObjectExplorer.h"

#include "common/SourceObjectHandle.h"
#include "explorer/ModelInView.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "view/HxSkUIBaseView.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <algorithm>
#include <cstring>

namespace {
const char* const kMenuStyle =
    " QMenu::item{ color: rgb(45, 50, 82); } QMenu::item::selected{ color: rgb(91, 99, 164); }"
    " QMenu::item::disabled{ color: rgb(134, 132, 130); } ";

// A null record gives false, so callers can pass the result of itemData without testing it first.
bool isEntityOrGeometry(const HxSkUIBaseObjectExplorer::HxSkTreeItemData* d)
{
  return d && (d->m_type == kBrowserEntity || d->m_type == kBrowserGeometry);
}
} // namespace

// A choice runs in order: an item whose object is gone is replaced and removed, otherwise the old
// selection is dropped or kept, and last emitChoice announces the new object. An active view with
// selection disabled blocks all of this; with no active view the choice still goes through, and
// emitChoice then sends its signals without highlighting.
void HxSkUILumisteObjectExplorer::browserItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
  if (!current || current == previous || (m_pActiveView && !m_pActiveView->isSelectionEnabled()))
    return;
  guarded([&] {
    if (checkForDelete(current)) {
      // The search starts at the previous item and climbs to the nearest one whose object still
      // exists. The current item moves there before the removal, since otherwise Qt would pick a
      // neighbour as current by itself.
      QTreeWidgetItem* fallback = previous;
      while (fallback && checkForDelete(fallback))
        fallback = fallback->parent();
      if (fallback) {
        fallback->setSelected(true);
        setCurrentItem(fallback);
      }
      removeItem(current);
      return;
    }
    HxSkTreeItemData* data = itemData(current);
    if (!data)
      return;
    // The root and folders never join a multiple selection: choosing one drops what was selected
    // even with Ctrl held.
    if (isRootOrFolder(data->m_type)) {
      emit releaseSelectionSetSg();
      disableHighLight(HxSkSelectionSetPtr());
      clearSelectedItems();
    } else {
      // Ctrl adds up only entities and geometries. Ctrl on an entity after another entity keeps
      // both; Ctrl on an entity after a layer item starts afresh, because the previous record is
      // of another kind. A previous item without a record does not prevent adding.
      const bool accumulate = (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) &&
                              isEntityOrGeometry(data) &&
                              (!itemData(previous) || isEntityOrGeometry(itemData(previous)));
      if (!accumulate) {
        emit releaseSelectionSetSg();
        clearSelectedItems();
        disableHighLight(HxSkSelectionSetPtr());
      }
      makeItemSelected(current, true, 0, false);
      // With Ctrl an item may be chosen again while it is still in the list; the test keeps it
      // from being listed twice.
      if (m_pActiveView && !m_pActiveView->explorerSelection().contains(current))
        m_pActiveView->explorerSelection().append(current);
    }
    emitChoice(*data);
  });
}

// The first non-null id decides the signal, so the order of the tests matters. The model id is
// tested before the entity and geometry ids: a record of an entity that also carried a model id
// would be announced as a model.
void HxSkUILumisteObjectExplorer::emitChoice(const HxSkTreeItemData& d)
{
  if (!d.m_databaseId.isNull())
    emit dbSg(d.m_databaseId, d.m_type);
  else if (!d.m_blockId.isNull())
    emit blockSg(d.m_blockId, d.m_type);
  else if (!d.m_layerId.isNull())
    emit layerSg(d.m_layerId, d.m_type);
  else if (!d.m_linetypeId.isNull())
    emit linetypeSg(d.m_linetypeId, d.m_type);
  else if (!d.m_modelId.isNull())
    emit modelSg(d.m_modelId, d.m_type);
  else if (!d.m_textStyleId.isNull())
    emit textStyleSg(d.m_textStyleId, d.m_type);
  else if (!d.m_entityId.isNull()) {
    // The entity page tells the native panel the entity's handle itself.
    emit entitySg(d.m_entityId, d.m_type);
    highlightEntity(d.m_entityId);
  } else if (!d.m_geometryId.isNull()) {
    emit geomSg(d.m_geometryId, d.m_type);
    highlightGeometry(d.m_geometryId, true);
  } else if (!d.m_subEntityId.isNull()) {
    emit geomSg(d.m_subEntityId, d.m_type);
    const qint64 handle = getNativeHandle(d.m_subEntityId, m_dbId);
    // Zero counts as a valid handle; only a negative result means the sub-entity has none.
    if (handle >= 0)
      emit chngeCurHandleSg(quint64(handle));
    else
      emit enableObjectNativePropertiesSg(false);
    // The native panel has just been told about the handle, hence false here.
    highlightGeometry(d.m_subEntityId, false);
  } else if (!d.m_deviceId.isNull())
    emit deviceSg(d.m_deviceId, d.m_type);
  else if (!d.m_viewId.isNull())
    emit viewSg(d.m_viewId, d.m_type);
  else if (!d.m_materialId.isNull())
    emit materialSg(d.m_materialId, d.m_type);
  else if (!d.m_rasterImageId.isNull())
    emit rasterImgSg(d.m_rasterImageId, d.m_type);
  else if (emitFolderChoice(d) || emitBackgroundChoice(d))
    // Folders and backgrounds have no object in the source file.
    emit enableObjectNativePropertiesSg(false);
}

bool HxSkUILumisteObjectExplorer::emitBackgroundChoice(const HxSkTreeItemData& d)
{
  if (!d.m_backgroundId.isNull())
    emit backgroundSg(d.m_backgroundId, d.m_type);
  else if (d.m_type == kBrowserBackgroundsFolder)
    emit backgroundsFoldSg(d.m_count, d.m_type);
  else
    return false;
  return true;
}

// Returns false for the Backgrounds folder too, which lets emitChoice go on to
// emitBackgroundChoice.
bool HxSkUILumisteObjectExplorer::emitFolderChoice(const HxSkTreeItemData& d)
{
  switch (d.m_type) {
  case kBrowserDevicesFolder: emit devicesFoldSg(d.m_count, d.m_type); break;
  case kBrowserMaterialsFolder: emit materialsFoldSg(d.m_count, d.m_type); break;
  case kBrowserLinetypesFolder: emit linetypesFoldSg(d.m_count, d.m_type); break;
  case kBrowserTextStylesFolder: emit txtStylesFoldSg(d.m_count, d.m_type); break;
  case kBrowserModelsFolder: emit modelsFoldSg(d.m_count, d.m_type); break;
  case kBrowserRasterImagesFolder: emit imagesFoldSg(d.m_count, d.m_type); break;
  case kBrowserBlocksFolder: emit blocksFoldSg(d.m_count, d.m_type); break;
  case kBrowserLayersFolder: emit layersFoldSg(d.m_count, d.m_type); break;
  default: return false;
  }
  return true;
}

// Gate for both highlight methods: an item of a model that the active view does not show, or whose
// object no longer opens, still sends its signal but highlights nothing.
bool HxSkUILumisteObjectExplorer::viewShowsModel(const HxSkModelId& model) const
{
  if (model.isNull() || !m_pActiveView || model.openObject().isNull())
    return false;
  return isModelFromView(model, m_pActiveView->getActiveSkViewId());
}

void HxSkUILumisteObjectExplorer::highlightEntity(const HxSkEntityId& entity)
{
  if (!viewShowsModel(entity.getOwnerModel()))
    return;
  HxSkSelectionSetPtr set = createSelectionSet(HxSkSelectionOptions::kEntity, HxSkSelectionOptions::kPoint);
  // The entity is its own path: it is the single entry of the entities list, and the geometry list
  // stays empty.
  set->append(entity, HxSkSubItemPath{{entity}, {}, {}});
  mergeSelectionSet(set, true);
}

void HxSkUILumisteObjectExplorer::highlightGeometry(const HxSkGeometryDataId& geometry, bool noNativeProperties)
{
  const HxSkModelId model = geometry.getOwnerEntity().getOwnerModel();
  if (!viewShowsModel(model))
    return;
  std::vector<HxSkGeometryDataId> path;
  // The search goes through the model's own entities, as the selection set needs the top-level
  // entity as well as the geometries leading down to the chosen one. A null result means the
  // geometry was not reached, and nothing is highlighted.
  const HxSkEntityId top = findTopLevelEntityForGeometry(model.openObject()->getEntities(), geometry, path);
  if (top.isNull())
    return;
  HxSkSelectionSetPtr set = createSelectionSet(HxSkSelectionOptions::kGeometry, HxSkSelectionOptions::kPoint);
  set->append(top, HxSkSubItemPath{{top}, path, {}});
  if (noNativeProperties)
    emit enableObjectNativePropertiesSg(false);
  mergeSelectionSet(set, true);
}

qint64 HxSkUILumisteObjectExplorer::getNativeHandle(const HxSkEntityId& entity, const HxSkDatabaseId& database)
{
  return sourceObjectHandle(entity, database);
}

qint64 HxSkUILumisteObjectExplorer::getNativeHandle(const HxSkGeometryDataId& subEntity, const HxSkDatabaseId& database)
{
  return sourceObjectHandle(subEntity, database);
}

// The menu is a child of the explorer, but the caller deletes it after use. A record for which no
// action applies, such as a folder's, yields an empty menu, not null.
QMenu* HxSkUILumisteObjectExplorer::buildContextMenu(QTreeWidgetItem* item)
{
  HxSkTreeItemData* data = itemData(item);
  if (!data)
    return nullptr;
  auto* menu = new QMenu(this);
  menu->setStyleSheet(QString::fromLatin1(kMenuStyle));
  const auto addAction = [&](const char* text, void (HxSkUILumisteObjectExplorer::*slot)()) {
    QAction* action = menu->addAction(tr(text));
    action->setStatusTip(tr(text));
    // The action carries the address of the item's record, not a copy. runOnModel reads it back
    // through the sender as the same void pointer type, so the record has to outlive the menu.
    action->setData(QVariant::fromValue(static_cast<void*>(data)));
    connect(action, &QAction::triggered, this, slot);
  };
  if (data->m_type == kBrowserModel)
    addAction("Unisolate", &HxSkUILumisteObjectExplorer::unisolate);
  else if (!data->m_entityId.isNull() || !data->m_geometryId.isNull() || !data->m_subEntityId.isNull()) {
    // The owning model is written into the record while the menu is open.
    for (QTreeWidgetItem* up = item->parent(); up && data->m_modelId.isNull(); up = up->parent())
      if (const HxSkTreeItemData* upData = itemData(up))
        data->m_modelId = upData->m_modelId;
    // Isolate and Hide act on the view's highlighted set and not on the clicked item, so they are
    // offered only when that set holds something.
    const HxSkSelectionSetPtr held = m_pActiveView ? m_pActiveView->highlightedSelectionSet() : HxSkSelectionSetPtr();
    if (!held.isNull() && !held->isEmpty()) {
      addAction("Isolate", &HxSkUILumisteObjectExplorer::isolate);
      addAction("Hide", &HxSkUILumisteObjectExplorer::hide);
    }
  }
  return menu;
}

void HxSkUILumisteObjectExplorer::createContextMenu(const QPoint& point)
{
  QTreeWidgetItem* item = itemAt(point);
  QMenu* menu = buildContextMenu(item);
  if (!menu)
    return;
  // The call returns once the menu closes, and a chosen action's slot has run by then, while the
  // record still holds the model id.
  menu->exec(viewport()->mapToGlobal(point));
  delete menu;
  HxSkTreeItemData* data = itemData(item);
  // The borrowed model id is taken out again, or emitChoice would announce this entity or geometry
  // as its model at the next choice. A model's item keeps the id, which is its own.
  if (data && data->m_type != kBrowserModel)
    data->m_modelId = HxSkModelId();
}
