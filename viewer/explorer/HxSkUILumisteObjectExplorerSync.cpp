// The scene-database explorer: the view's selection found in the tree, deletion, isolate and hide.
#include "explorer/HxSkUILumisteObjectExplorer.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkExtendedView.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkSubEntityData.h"
#include "view/HxSkUIBaseView.h"

#include <QAction>

#include <algorithm>

QTreeWidgetItem* HxSkUILumisteObjectExplorer::modelItem(const HxSkModelId& model)
{
  if (!m_pModelsFoldItem)
    return nullptr;
  browserItemExpanded(m_pModelsFoldItem);
  m_pModelsFoldItem->setExpanded(true);
  const HxSkTreeItemData* folder = itemData(m_pModelsFoldItem);
  if (!folder)
    return nullptr;
  const auto found = folder->m_modelItems.find(model);
  return found == folder->m_modelItems.end() ? nullptr : found->second;
}

// Walks the path's geometries from the entity item down; null when one is not listed.
QTreeWidgetItem* HxSkUILumisteObjectExplorer::geometryItemFor(QTreeWidgetItem* entityItem, const HxSkSubItemPath& path,
                                                              HxSkGeometryDataId& target)
{
  browserItemExpanded(entityItem);
  entityItem->setExpanded(true);
  QTreeWidgetItem* current = entityItem;
  for (auto g = path.geometries.rbegin(); g != path.geometries.rend(); ++g) {
    // A sub-entity lists what it holds only once it is open.
    if (current != entityItem) {
      browserItemExpanded(current);
      current->setExpanded(true);
    }
    const HxSkTreeItemData* d = itemData(current);
    const auto found = d ? d->m_geometryItems.find(*g) : decltype(d->m_geometryItems.end())();
    if (!d || found == d->m_geometryItems.end())
      return nullptr;
    current = found->second;
    target = *g;
  }
  return current;
}

// The item of an entity of the block an insert places; null when the block or the entity is
// not listed. With reveal the Blocks folder and the block item are expanded on the way, else
// only the items listed already are looked at.
QTreeWidgetItem* HxSkUILumisteObjectExplorer::blockEntityItem(const HxSkEntityId& insert, const HxSkEntityId& entity,
                                                              bool reveal)
{
  const HxSkTreeItemData* folder = itemData(m_pBlocksFoldItem);
  const HxSkSmartPtr<HxSkInsert> placing = insert.openObjectAsInsert();
  if (!folder || placing.isNull())
    return nullptr;
  if (reveal) {
    browserItemExpanded(m_pBlocksFoldItem);
    m_pBlocksFoldItem->setExpanded(true);
  }
  const auto block = folder->m_blockItems.find(placing->getBlock());
  if (block == folder->m_blockItems.end())
    return nullptr;
  if (reveal) {
    browserItemExpanded(block->second);
    block->second->setExpanded(true);
  }
  const HxSkTreeItemData* blockData = itemData(block->second);
  const auto found = blockData ? blockData->m_entityItems.find(entity) : decltype(blockData->m_entityItems.end())();
  return blockData && found != blockData->m_entityItems.end() ? found->second : nullptr;
}

// The entity item a picked element stands for. Below entity level a pick inside an insert
// names the block's entity (the path's first) and the insert that places its block (the
// first insert after it); that entity is looked for in the model, then in the block.
QTreeWidgetItem* HxSkUILumisteObjectExplorer::pickedEntityItem(const HxSkTreeItemData& modelData,
                                                               const HxSkSelectionItem& element,
                                                               HxSkSelectionOptions::Level level, bool reveal)
{
  const auto inModel = [&](const HxSkEntityId& entity) -> QTreeWidgetItem* {
    const auto found = modelData.m_entityItems.find(entity);
    return found == modelData.m_entityItems.end() ? nullptr : found->second;
  };
  if (level == HxSkSelectionOptions::kEntity)
    return inModel(element.entity);
  const std::vector<HxSkEntityId>& entities = element.path.entities;
  if (entities.empty())
    return level == HxSkSelectionOptions::kNestedEntity ? inModel(element.entity) : nullptr;
  const HxSkEntityId& picked = entities.front();
  if (picked.isNull() || element.entity.getType() == kHxSkLight)
    return nullptr;
  if (level != HxSkSelectionOptions::kNestedEntity && picked.getType() != kHxSkEntity)
    return nullptr;
  if (QTreeWidgetItem* item = inModel(picked))
    return item;
  const auto insert = std::find_if(entities.begin() + 1, entities.end(),
                                   [](const HxSkEntityId& e) { return e.getType() == kHxSkInsert; });
  return insert == entities.end() ? nullptr : blockEntityItem(*insert, picked, reveal);
}

void HxSkUILumisteObjectExplorer::selectSl(const HxSkSelectionSetPtr& pSSet, bool isMultiselect, bool bNeedUnhighlight,
                                           const HxSkModelId& modelId)
{
  if (!m_pActiveView || pSSet.isNull())
    return;
  guarded([&] {
    QTreeWidgetItem* item = modelItem(modelId);
    selectionModel()->clearSelection();
    const HxSkTreeItemData* modelData = itemData(item);
    if (!modelData)
      return;
    if (modelData->m_modelId.isNull())
      return removeItem(item);
    browserItemExpanded(item);
    item->setExpanded(true);
    const bool append = !m_pActiveView->highlightedSelectionSet().isNull() && isMultiselect;
    if (!append) {
      if (bNeedUnhighlight)
        disableHighLight(pSSet);
      m_pActiveView->setHighlightedSelectionSet(pSSet);
    }
    if (!isMultiselect)
      clearSelectedItems();
    HxSkSelectionSet& held = *m_pActiveView->highlightedSelectionSet();
    const auto level = pSSet->getOptions().getLevel();
    for (auto it = HxSkSelectionSetIterator::newIterator(*pSSet); !it->done(); it->next()) {
      const HxSkSelectionItem element{it->getEntity(), it->getSubItemPath()};
      if (element.entity.isNull())
        continue;
      if (append && !held.isMember(element.entity))
        held.append(element.entity, element.path);
      QTreeWidgetItem* entityItem = pickedEntityItem(*modelData, element, level, true);
      if (!entityItem)
        continue;
      if (level <= HxSkSelectionOptions::kNestedEntity) {
        selectItemForView(entityItem);
        if (held.numItems() < 2 || !append)
          emit showEntityInfo(element.entity, kBrowserEntity);
        else
          emit showSelectedInfo(m_pActiveView->highlightedSelectionSet(), kBrowserSelectionSet);
        continue;
      }
      HxSkGeometryDataId target;
      QTreeWidgetItem* geometryItem = geometryItemFor(entityItem, element.path, target);
      if (!geometryItem)
        continue;
      selectItemForView(geometryItem);
      if (level == HxSkSelectionOptions::kSubGeometry)
        showSubGeometry(target, *it, append);
      else if (m_pActiveView->explorerSelection().size() < 2 || !append)
        emit geomSg(target, kBrowserGeometry);
      else
        emit showSelectedInfo(m_pActiveView->highlightedSelectionSet(), kBrowserSelectionSet);
    }
  });
}

// One face, edge or vertex shows its page, faces before edges before vertices; several, in
// replace mode, the selection set's. In append mode the first of them stands for the pick.
void HxSkUILumisteObjectExplorer::showSubGeometry(const HxSkGeometryDataId& geometry,
                                                  const HxSkSelectionSetIterator& element, bool append)
{
  const std::pair<std::vector<std::uint32_t>, BrowserItemType> lists[] = {
      {element.getFaces(), kBrowserFace}, {element.getEdges(), kBrowserEdge}, {element.getVertices(), kBrowserVertex}};
  for (const auto& [indexes, kind] : lists)
    if (indexes.size() == 1 || (!indexes.empty() && append)) {
      emit subGeomSg(geometry, kind, quint32(indexes.front()));
      return;
    }
  if (std::any_of(std::begin(lists), std::end(lists), [](const auto& list) { return !list.first.empty(); }))
    emit showSelectedInfo(m_pActiveView->highlightedSelectionSet(), kBrowserSelectionSet);
}

void HxSkUILumisteObjectExplorer::selectMultipleSl(const HxSkSelectionSetPtr& pSSet, bool isMultiselect,
                                                   bool bForceClearSelected)
{
  takeViewSelection(pSSet, isMultiselect, bForceClearSelected);
}

void HxSkUILumisteObjectExplorer::deleteSelectedSl(const HxSkModelId& model)
{
  if (!m_pActiveView || m_pActiveView->highlightedSelectionSet().isNull())
    return;
  guarded([&] {
    QTreeWidgetItem* item = modelItem(model);
    HxSkTreeItemData* modelData = itemData(item);
    if (!modelData || m_pActiveView->getActiveSkViewPtr().isNull())
      return;
    browserItemExpanded(item);
    item->setExpanded(true);
    // A model without items holds nothing to delete: the view keeps its selection.
    if (item->childCount() == 0)
      return;
    if (modelData->m_modelId.isNull())
      return removeItem(item);
    const HxSkSelectionSetPtr held = m_pActiveView->highlightedSelectionSet();
    const auto level = held->getOptions().getLevel();
    const HxSkSmartPtr<HxSkModel> owner = modelData->m_modelId.openObject(HxSk::kForWrite);
    for (const HxSkSelectionItem& element : held->items()) {
      if (element.entity.isNull())
        continue;
      if (level == HxSkSelectionOptions::kEntity)
        deleteEntity(*modelData, element.entity, *owner);
      else if (level == HxSkSelectionOptions::kNestedEntity)
        deleteNestedEntity(element);
      else if (level == HxSkSelectionOptions::kGeometry)
        deleteGeometry(*modelData, element);
    }
    m_pActiveView->setHighlightedSelectionSet(HxSkSelectionSetPtr());
    m_pActiveView->update();
    if (item->childCount() == 0)
      fill(m_dbId);
  });
}

void HxSkUILumisteObjectExplorer::deleteEntity(HxSkTreeItemData& modelData, const HxSkEntityId& entity,
                                               HxSkModel& owner)
{
  const auto found = modelData.m_entityItems.find(entity);
  if (found == modelData.m_entityItems.end())
    return;
  owner.removeEntity(entity);
  removeItem(found->second);
}

// A nested entity is taken from the block the insert places, and so from every insert of that
// block. Only the items listed already are looked at: nothing is expanded on the way.
void HxSkUILumisteObjectExplorer::deleteNestedEntity(const HxSkSelectionItem& element)
{
  const HxSkTreeItemData* folder = itemData(m_pBlocksFoldItem);
  if (element.entity.getType() != kHxSkInsert || element.path.entities.empty() || !folder)
    return;
  const HxSkEntityId nested = element.path.entities.front();
  const HxSkSmartPtr<HxSkInsert> insert = element.entity.openObjectAsInsert();
  const auto block = insert.isNull() ? folder->m_blockItems.end() : folder->m_blockItems.find(insert->getBlock());
  const HxSkTreeItemData* blockData = block == folder->m_blockItems.end() ? nullptr : itemData(block->second);
  const auto found = blockData ? blockData->m_entityItems.find(nested) : decltype(blockData->m_entityItems.end())();
  if (!blockData || found == blockData->m_entityItems.end())
    return;
  blockData->m_blockId.openObject(HxSk::kForWrite)->removeEntity(nested);
  removeItem(found->second);
}

// The geometry is taken from what holds it, the entity or a sub-entity, before its item goes:
// a removal the scene refuses leaves the tree as it was. A geometry picked inside an insert is
// taken from its block's entity when that entity is listed already.
void HxSkUILumisteObjectExplorer::deleteGeometry(const HxSkTreeItemData& modelData, const HxSkSelectionItem& element)
{
  QTreeWidgetItem* entityItem = pickedEntityItem(modelData, element, HxSkSelectionOptions::kGeometry, false);
  if (!entityItem)
    return;
  HxSkGeometryDataId target;
  QTreeWidgetItem* geometryItem = geometryItemFor(entityItem, element.path, target);
  const HxSkTreeItemData* holder = geometryItem ? itemData(geometryItem->parent()) : nullptr;
  if (!holder || target.isNull())
    return;
  if (holder->m_type == kBrowserGeometry && !holder->m_subEntityId.isNull())
    holder->m_subEntityId.openAsSubEntity(HxSk::kForWrite)->removeGeometryData(target);
  else if (holder->m_type == kBrowserEntity && !holder->m_entityId.isNull())
    holder->m_entityId.openObject(HxSk::kForWrite)->removeGeometryData(target);
  else
    return;
  removeItem(geometryItem);
}

bool HxSkUILumisteObjectExplorer::runOnModel(QObject* sender, const std::function<void(HxSkModel&)>& action,
                                             bool needsSelection)
{
  auto* source = qobject_cast<QAction*>(sender);
  const HxSkTreeItemData* data = source ? static_cast<HxSkTreeItemData*>(source->data().value<void*>()) : nullptr;
  if (!data || data->m_modelId.isNull() || !m_pActiveView)
    return false;
  if (needsSelection && m_pActiveView->highlightedSelectionSet().isNull())
    return false;
  bool done = false;
  guarded([&] {
    const HxSkSmartPtr<HxSkModel> model = data->m_modelId.openObject(HxSk::kForWrite);
    if (model.isNull())
      return;
    done = true;
    action(*model);
    refreshViewDevice();
  });
  return done;
}

void HxSkUILumisteObjectExplorer::isolate()
{
  if (!runOnModel(
          sender(), [&](HxSkModel& m) { m.isolate(m_pActiveView->highlightedSelectionSet(), m_bPerSession); }, true))
    return;
  resetBrowserSl();
  emit regenSg();
}

void HxSkUILumisteObjectExplorer::hide()
{
  if (!runOnModel(
          sender(), [&](HxSkModel& m) { m.hide(m_pActiveView->highlightedSelectionSet(), m_bPerSession); }, true))
    return;
  emit releaseSelectionSetSg();
  resetBrowserSl();
  emit regenSg();
}

void HxSkUILumisteObjectExplorer::unisolate()
{
  if (runOnModel(
          sender(), [](HxSkModel& m) { m.unisolate(true); }, false))
    emit regenSg();
}
