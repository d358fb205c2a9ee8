// The scene-database explorer: the view's selection found in the tree, deletion, isolate and hide.
#include "explorer/HxSkUILumisteObjectExplorer.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkExtendedView.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkModel.h"
#include "view/HxSkUIBaseView.h"

#include <QAction>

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
  for (auto g = path.geometries.rbegin(); g != path.geometries.rend(); ++g)
  {
    const HxSkTreeItemData* d = itemData(current);
    const auto found = d ? d->m_geometryItems.find(*g) : decltype(d->m_geometryItems.end())();
    if (!d || found == d->m_geometryItems.end())
      return nullptr;
    current = found->second;
    target = *g;
  }
  return current;
}

void HxSkUILumisteObjectExplorer::selectSl(const HxSkSelectionSetPtr& set, bool multiselect, bool needUnhighlight,
                                           const HxSkModelId& model)
{
  if (!m_pActiveView || set.isNull())
    return;
  guarded([&] {
    QTreeWidgetItem* item = modelItem(model);
    selectionModel()->clearSelection();
    const HxSkTreeItemData* modelData = itemData(item);
    if (!modelData)
      return;
    if (modelData->m_modelId.isNull())
      return removeItem(item);
    browserItemExpanded(item);
    item->setExpanded(true);
    const bool append = !m_pActiveView->highlightedSelectionSet().isNull() && multiselect;
    if (!append)
    {
      if (needUnhighlight)
        disableHighLight(set);
      m_pActiveView->setHighlightedSelectionSet(set);
    }
    if (!multiselect)
      clearSelectedItems();
    HxSkSelectionSet& held = *m_pActiveView->highlightedSelectionSet();
    const auto level = set->getOptions().getLevel();
    for (const HxSkSelectionItem& element : set->items())
    {
      if (element.entity.isNull())
        continue;
      if (append && !held.isMember(element.entity))
        held.append(element.entity, element.path);
      const auto found = modelData->m_entityItems.find(element.entity);
      if (found == modelData->m_entityItems.end())
        continue;
      if (level == HxSkSelectionOptions::kEntity)
      {
        selectItemForView(found->second);
        if (held.numItems() < 2 || !append)
          emit showEntityInfo(element.entity, kBrowserEntity);
        else
          emit showSelectedInfo(m_pActiveView->highlightedSelectionSet(), kBrowserSelectionSet);
        continue;
      }
      if (element.entity.getType() != kHxSkEntity)
        continue;
      HxSkGeometryDataId target;
      QTreeWidgetItem* geometryItem = geometryItemFor(found->second, element.path, target);
      if (!geometryItem)
        continue;
      selectItemForView(geometryItem);
      if (m_pActiveView->explorerSelection().size() < 2 || !append)
        emit geomSg(target, kBrowserGeometry);
      else
        emit showSelectedInfo(m_pActiveView->highlightedSelectionSet(), kBrowserSelectionSet);
    }
  });
}

void HxSkUILumisteObjectExplorer::selectMultipleSl(const HxSkSelectionSetPtr& set, bool multiselect,
                                                   bool forceClearSelected)
{
  takeViewSelection(set, multiselect, forceClearSelected);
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
    item->setExpanded(true);
    if (modelData->m_modelId.isNull())
      return removeItem(item);
    const HxSkSelectionSetPtr held = m_pActiveView->highlightedSelectionSet();
    const auto level = held->getOptions().getLevel();
    const HxSkSmartPtr<HxSkModel> owner = modelData->m_modelId.openObject(HxSk::kForWrite);
    for (const HxSkSelectionItem& element : held->items())
    {
      const auto found = modelData->m_entityItems.find(element.entity);
      if (element.entity.isNull() || found == modelData->m_entityItems.end())
        continue;
      if (level == HxSkSelectionOptions::kEntity)
      {
        removeItem(found->second);
        owner->removeEntity(element.entity);
      }
      else if (level == HxSkSelectionOptions::kGeometry && element.entity.getType() == kHxSkEntity)
      {
        HxSkGeometryDataId target;
        QTreeWidgetItem* geometryItem = geometryItemFor(found->second, element.path, target);
        if (!geometryItem || target.isNull())
          continue;
        removeItem(geometryItem);
        // The geometry is taken from the entity that holds it, opened for writing.
        element.entity.openObject(HxSk::kForWrite)->removeGeometryData(target);
      }
    }
    m_pActiveView->setHighlightedSelectionSet(HxSkSelectionSetPtr());
    m_pActiveView->update();
    if (item->childCount() == 0)
      fill(m_dbId);
  });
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
  if (!runOnModel(sender(), [&](HxSkModel& m) { m.isolate(m_pActiveView->highlightedSelectionSet(), m_bPerSession); }, true))
    return;
  resetBrowserSl();
  emit regenSg();
}

void HxSkUILumisteObjectExplorer::hide()
{
  if (!runOnModel(sender(), [&](HxSkModel& m) { m.hide(m_pActiveView->highlightedSelectionSet(), m_bPerSession); }, true))
    return;
  emit releaseSelectionSetSg();
  resetBrowserSl();
  emit regenSg();
}

void HxSkUILumisteObjectExplorer::unisolate()
{
  if (runOnModel(sender(), [](HxSkModel& m) { m.unisolate(true); }, false))
    emit regenSg();
}
