// The explorer base: the view's highlighted selection set and the tree's selection.
#include "explorer/HxSkUIBaseObjectExplorer.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkExtendedView.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkSubEntityData.h"
#include "view/HxSkUIBaseView.h"

#include <QItemSelectionModel>
#include <algorithm>

void HxSkUIBaseObjectExplorer::makeItemSelected(QTreeWidgetItem* item, bool selected, int column, bool makeBold)
{
  if (!item)
    return;
  if (makeBold) {
    QFont font = item->font(column);
    if (font.weight() <= 57) {
      font.setWeight(QFont::Bold);
      item->setFont(column, font);
    }
  }
  item->setSelected(selected);
}

void HxSkUIBaseObjectExplorer::clearSelectedItems()
{
  if (!m_pActiveView)
    return;
  QList<QTreeWidgetItem*>& list = m_pActiveView->explorerSelection();
  const QList<QTreeWidgetItem*> items = list;
  list.clear();
  for (QTreeWidgetItem* item : items)
    if (item)
      item->setSelected(false);
}

void HxSkUIBaseObjectExplorer::keepSelection()
{
  if (!m_pActiveView)
    return;
  const QList<QTreeWidgetItem*>& list = m_pActiveView->explorerSelection();
  if (list.isEmpty() || selectedItems().size() == list.size())
    return;
  const bool blocked = blockSignals(true);
  selectionModel()->clearSelection();
  for (QTreeWidgetItem* item : list)
    item->setSelected(true);
  blockSignals(blocked);
}

HxSkSelectionSetPtr HxSkUIBaseObjectExplorer::createSelectionSet(HxSkSelectionOptions::Level level,
                                                                 HxSkSelectionOptions::Mode mode) const
{
  HxSkSelectionOptions options;
  options.setMode(mode);
  options.setLevel(level);
  return HxSkSelectionSetPtr(std::make_shared<HxSkSelectionSet>(options));
}

void HxSkUIBaseObjectExplorer::mergeSelectionSet(const HxSkSelectionSetPtr& set, bool highlightNew)
{
  if (set.isNull() || !m_pActiveView)
    return;
  const HxSkSmartPtr<HxSkGsView> gsView = m_pActiveView->getActiveSkViewPtr();
  if (m_pActiveView->highlightedSelectionSet().isNull()) {
    m_pActiveView->setHighlightedSelectionSet(set);
    if (highlightNew && !gsView.isNull())
      for (const HxSkSelectionItem& item : *set)
        if (!item.entity.isNull())
          gsView->highlight(item.entity, item.path, true);
    // Without a repaint the first choice after a file opens stays undrawn until something
    // else paints the view.
    m_pActiveView->update();
    return;
  }
  HxSkSelectionSet& held = *m_pActiveView->highlightedSelectionSet();
  for (const HxSkSelectionItem& item : *set) {
    if (item.entity.isNull())
      continue;
    const bool member = held.isMember(item.entity);
    const bool whole = item.path.geometries.empty() && item.path.entities.size() <= 1;
    if (member && (whole || held.isMember(item.path)))
      continue;
    // A new entity is taken whole; a further path of a held one is added as that path.
    const HxSkSubItemPath path = member ? item.path : HxSkSubItemPath{{item.entity}, {}, {}};
    held.append(item.entity, path);
    if (highlightNew && !gsView.isNull())
      gsView->highlight(item.entity, path, true);
  }
  m_pActiveView->update();
}

void HxSkUIBaseObjectExplorer::highlight(const HxSkSelectionSetPtr& set, bool on)
{
  if (set.isNull() || !m_pActiveView)
    return;
  const HxSkSmartPtr<HxSkGsView> gsView = m_pActiveView->getActiveSkViewPtr();
  if (gsView.isNull())
    return;
  for (const HxSkSelectionItem& item : *set) {
    if (item.entity.isNull())
      break;
    gsView->highlight(item.entity, item.path, on);
  }
}

void HxSkUIBaseObjectExplorer::disableHighLight(const HxSkSelectionSetPtr& kept)
{
  if (!m_pActiveView || m_pActiveView->highlightedSelectionSet().isNull())
    return;
  const HxSkSmartPtr<HxSkGsView> gsView = m_pActiveView->getActiveSkViewPtr();
  if (!gsView.isNull())
    for (const HxSkSelectionItem& item : *m_pActiveView->highlightedSelectionSet())
      if (!item.entity.isNull() && (kept.isNull() || !kept->isMember(item.entity)))
        gsView->highlight(item.entity, item.path, false);
  m_pActiveView->setHighlightedSelectionSet(HxSkSelectionSetPtr());
  m_pActiveView->update();
}

HxSkEntityId HxSkUIBaseObjectExplorer::findTopLevelEntityForGeometry(const std::vector<HxSkEntityId>& entities,
                                                                     const HxSkGeometryDataId& geometry,
                                                                     std::vector<HxSkGeometryDataId>& path) const
{
  for (const HxSkEntityId& entity : entities) {
    if (entity.getType() != kHxSkEntity)
      continue;
    if (geometryIsFromTopLevelEntity(entity.openObject()->getGeometryDataList(), geometry, path))
      return entity;
  }
  return HxSkEntityId();
}

bool HxSkUIBaseObjectExplorer::geometryIsFromTopLevelEntity(const std::vector<HxSkGeometryDataId>& geometries,
                                                            const HxSkGeometryDataId& geometry,
                                                            std::vector<HxSkGeometryDataId>& path) const
{
  for (const HxSkGeometryDataId& candidate : geometries) {
    if (candidate == geometry) {
      path.push_back(geometry);
      return true;
    }
    // The path runs from the geometry out through each sub-entity that encloses it.
    if (candidate.getType() == HxSkGeometryData::kSubEntity &&
        geometryIsFromTopLevelEntity(candidate.openAsSubEntity()->getGeometryDataList(), geometry, path)) {
      path.push_back(candidate);
      return true;
    }
  }
  return false;
}

void HxSkUIBaseObjectExplorer::refreshViewDevice()
{
  if (HxSkExtendedView* extended = m_pActiveView->getActiveSkExtendedView())
    extended->setViewExtentsForCaching(nullptr);
  m_pActiveView->deviceId().openObject()->update();
}

void HxSkUIBaseObjectExplorer::takeViewSelection(const HxSkSelectionSetPtr& set, bool multiselect,
                                                 bool forceClearSelected)
{
  if (!m_pActiveView)
    return;
  if (!m_pActiveView->highlightedSelectionSet().isNull() && multiselect) {
    mergeSelectionSet(set, false);
    if (forceClearSelected)
      clearSelectedItems();
  } else {
    m_pActiveView->setHighlightedSelectionSet(set);
    clearSelectedItems();
  }
  emit showSelectedInfo(set, kBrowserSelectionSet);
}

void HxSkUIBaseObjectExplorer::selectItemForView(QTreeWidgetItem* item)
{
  // Blocked, so that what the view picked is not sent back to it.
  const bool blocked = blockSignals(true);
  setCurrentItem(item);
  blockSignals(blocked);
  makeItemSelected(item, true, 0, false);
  if (!m_pActiveView->explorerSelection().contains(item))
    m_pActiveView->explorerSelection().append(item);
}
