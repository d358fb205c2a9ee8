// The model-tree explorer: isolate, hide, unhide and unisolate, the marks they leave in the
// tree, and the disabled nodes shown on request.
#include "explorer/HxSkUIPXMObjectTreeExplorer.h"

#include "ge/HxGeBoundBlock3d.h"
#include "lumiste/HxSkAnimation.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkExtendedView.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkPXMTreeStorage.h"
#include "view/HxSkUIBaseView.h"

#include <QScrollBar>

namespace {

// The world box of an entity; an insert's is that of its block's entities where it places
// them (blocks never place themselves, so the walk ends).
HxGeExtents3d worldExtents(const HxSkEntityId& entity)
{
  // Anything that is neither a plain entity nor an insert ends with a null block below and yields
  // an empty box, so callers test validity instead of the type.
  if (entity.getType() == kHxSkEntity)
    return entity.openObject()->getExtents();
  const HxSkSmartPtr<HxSkInsert> insert =
      entity.getType() == kHxSkInsert ? entity.openObjectAsInsert() : HxSkSmartPtr<HxSkInsert>();
  const HxSkBlockId block = insert.isNull() ? HxSkBlockId() : insert->getBlock();
  if (block.isNull())
    return HxGeExtents3d();
  HxGeExtents3d inBlock;
  for (const HxSkEntityId& inner : block.openObject()->getEntities())
    inBlock.addExt(worldExtents(inner));
  HxGeExtents3d placed;
  // A block with nothing measurable in it has no corners to transform, so the empty box is
  // returned as it is.
  if (!inBlock.isValidExtents())
    return placed;
  const HxGeMatrix3d transform = insert->getBlockTransform();
  const HxGePoint3d& lo = inBlock.minPoint();
  const HxGePoint3d& hi = inBlock.maxPoint();
  // The bits of the counter pick the corner: 5 is binary 101, which takes hi.x, lo.y and hi.z. All
  // eight are needed because under a rotation the two extreme corners alone no longer bound the
  // box. The result encloses the content but may be larger than the tightest box.
  for (int corner = 0; corner < 8; ++corner)
    placed.addPoint(transform.transformPoint(
        HxGePoint3d(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z)));
  return placed;
}

// The box an entry of the isolated set is zoomed to, by the set's level: the entity (an
// insert where it places its block) at the entity levels; at the geometry level the picked
// geometry where a plain entity holds it; nothing for faces, edges and vertices.
HxGeExtents3d selectedExtents(const HxSkSelectionItem& item, HxSkSelectionOptions::Level level)
{
  switch (level) {
  case HxSkSelectionOptions::kEntity:
  case HxSkSelectionOptions::kNestedEntity: return worldExtents(item.entity);
  case HxSkSelectionOptions::kGeometry:
    // The geometry's own box is used only for an entity not reached through further entities on
    // the path; otherwise the whole entity or insert is measured through its transforms.
    if (item.entity.getType() == kHxSkEntity && item.path.entities.size() <= 1 && !item.path.geometries.empty())
      return item.path.geometries.front().openObject()->getExtents();
    return worldExtents(item.entity);
  // An empty box here makes zoomToSelection return false when no other entry adds one, and the
  // camera then stays where it is.
  default: return HxGeExtents3d();
  }
}

// Unhide also shows what the file brought in hidden (rooms): that was the import's choice,
// not a hide of the user's, and the tree is where the user asks for it.
void showHiddenFromTheStart(const HxSkSelectionSetPtr& set)
{
  // Inserts are passed over, and an entity is opened for writing only if its own visibility is
  // off.
  for (const HxSkSelectionItem& item : *set)
    if (item.entity.getType() == kHxSkEntity && !item.entity.openObject()->getVisibility())
      item.entity.openObject(HxSk::kForWrite)->setVisibility(true);
}

} // namespace

// Only items that are open now are collapsed and remembered, so reopening leaves alone those the
// user had closed.
void HxSkUIPXMObjectTreeExplorer::temporaryCollapseExpandedTopLevelItems()
{
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (QTreeWidgetItem* item = topLevelItem(i); item->isExpanded()) {
      item->setExpanded(false);
      m_tempCollapsedItems << item;
    }
}

void HxSkUIPXMObjectTreeExplorer::expandTemporaryCollapsedTopLevelItems()
{
  for (QTreeWidgetItem* item : m_tempCollapsedItems)
    item->setExpanded(true);
  // Without this the next reopening would also expand items from an earlier round that the user
  // has closed since.
  m_tempCollapsedItems.clear();
}

// Runs the body with the top-level items closed, then restores the expansion and the scroll
// position. The body must not delete top-level items, because the remembered pointers are used
// afterwards. Calls must not be nested: the inner one would reopen the outer one's items and empty
// the list while the outer body still runs.
void HxSkUIPXMObjectTreeExplorer::withTopLevelCollapsed(const std::function<void()>& body)
{
  // The tree stands where it stood: collapsing its top took it back to its first row.
  const int scrolled = verticalScrollBar()->value();
  // The order matters: a scroll bar clamps its value to its range, and the range is right only
  // after the reopened rows are laid out and the geometries updated. Set earlier, a position of
  // 400 would be cut down to the maximum of the collapsed tree.
  const auto reopen = [&] {
    expandTemporaryCollapsedTopLevelItems();
    executeDelayedItemsLayout();
    updateGeometries();
    verticalScrollBar()->setValue(scrolled);
  };
  temporaryCollapseExpandedTopLevelItems();
  try {
    body();
  } catch (...) {
    // The tree is reopened on failure too, and the exception then goes on to the caller.
    reopen();
    throw;
  }
  reopen();
}

bool HxSkUIPXMObjectTreeExplorer::isInMarkedItemsList(const HxSkGsDeviceId& device, QTreeWidgetItem* item) const
{
  const std::set<QTreeWidgetItem*>* marked = m_deviceController.getMarkedItemsSet(device);
  // A device without a marked set counts as having nothing marked.
  return marked && marked->count(item);
}

// Changes the set only; the item's colour is left to the caller. An unknown device or a null item
// is ignored.
void HxSkUIPXMObjectTreeExplorer::addToMarkedItemsList(const HxSkGsDeviceId& device, QTreeWidgetItem* item)
{
  if (HxSkUIDeviceData* data = m_deviceController.device(device); data && item)
    data->m_markedItems.insert(item);
}

void HxSkUIPXMObjectTreeExplorer::removeFromMarkedItemsList(const HxSkGsDeviceId& device, QTreeWidgetItem* item)
{
  if (HxSkUIDeviceData* data = m_deviceController.device(device))
    data->m_markedItems.erase(item);
}

// Called once for each model with the same set, which may hold entries of other models.
void HxSkUIPXMObjectTreeExplorer::isolateFromModel(const HxSkModelId& model, const HxSkSelectionSetPtr& set)
{
  const HxSkSmartPtr<HxSkModel> m = model.openObject(HxSk::kForWrite);
  highlight(set, false);
  m->isolate(set, m_bPerSession);
}

// Sets the colour of items that have no foreground of their own; marks are foregrounds set on
// single items and stand out against it. Both forms give the same colour and differ only in
// spacing.
void HxSkUIPXMObjectTreeExplorer::setTreeTextColor(const QBrush& brush, TextColorRule rule)
{
  const QString form = rule == kMarksCleared ? QStringLiteral("QTreeWidget{ color: rgb(%1, %2, %3); } %4")
                                             : QStringLiteral("QTreeWidget {color: rgb(%1, %2, %3); } %4");
  const QColor color = brush.color();
  // The extra style sheet is filled in last, so a percent sign followed by a digit inside it is
  // not taken for a placeholder by a later arg call.
  setStyleSheet(form.arg(color.red()).arg(color.green()).arg(color.blue()).arg(m_extraStyleSheet));
}

void HxSkUIPXMObjectTreeExplorer::markTreeItems(const QBrush& brush, QTreeWidgetItem* item, bool force, bool add)
{
  HxSkUIDeviceData* device = activeDevice();
  // Without force, an item already in the set ends the descent, and its whole subtree keeps its
  // colours. With force the subtree is repainted whatever the set holds.
  if (!item || !device || (!force && device->m_markedItems.count(item)))
    return;
  item->setForeground(0, brush);
  // Without add the items are painted but not recorded, so clearMarkedItemsList will not reset
  // them.
  if (add)
    device->m_markedItems.insert(item);
  for (int i = 0; i < item->childCount(); ++i)
    markTreeItems(brush, item->child(i), force, add);
}

// Climbs from the given item to its top-level ancestor. A null item, such as the parent of a
// top-level item, does nothing.
void HxSkUIPXMObjectTreeExplorer::markParents(const QBrush& brush, QTreeWidgetItem* item, bool add)
{
  HxSkUIDeviceData* device = activeDevice();
  for (bool first = true; item && device; item = item->parent(), first = false) {
    item->setForeground(0, brush);
    if ((add || !first) && !device->m_markedItems.count(item))
      device->m_markedItems.insert(item);
  }
}

void HxSkUIPXMObjectTreeExplorer::unMarkTreeItems(QTreeWidgetItem* item)
{
  HxSkUIDeviceData* device = activeDevice();
  // The erase doubles as the test: an unmarked item stops the descent, so marked items below an
  // unmarked one keep their marks.
  if (!item || !device || !device->m_markedItems.erase(item))
    return;
  // An empty variant removes the item's own colour, so it follows the tree's colour again, grey in
  // isolate mode and normal otherwise.
  item->setData(0, Qt::ForegroundRole, QVariant());
  for (int i = 0; i < item->childCount(); ++i)
    unMarkTreeItems(item->child(i));
}

// Drops the marks of the active device and returns the owner model of a marked item, null if none
// has one. The set is ordered by pointer, so with marks in several models the one returned is
// arbitrary. The isolate flag is read but not changed; callers that leave isolate mode must call
// this before they reset it.
HxSkModelId HxSkUIPXMObjectTreeExplorer::clearMarkedItemsList()
{
  HxSkUIDeviceData* device = activeDevice();
  HxSkModelId model;
  if (!device)
    return model;
  for (QTreeWidgetItem* item : device->m_markedItems) {
    item->setData(0, Qt::ForegroundRole, QVariant());
    const HxSkTreeItemData* d = itemData(item);
    if (const auto node = d ? std::dynamic_pointer_cast<HxSkPXMTreeNode>(d->m_node) : nullptr; node && model.isNull())
      model = node->entityInView(activeGsView()).getOwnerModel();
  }
  device->m_markedItems.clear();
  // Only isolate mode greys the whole tree; after a plain hide the tree colour is already the
  // normal one.
  if (device->m_isolateMode)
    setTreeTextColor(m_normalBrush, kMarksCleared);
  return model;
}

// Returns false when nothing is highlighted, which the callers take as a reason to stop before
// touching the tree.
bool HxSkUIPXMObjectTreeExplorer::forEachSelectedModel(
    const std::function<void(HxSkModel&, const HxSkSelectionSetPtr&)>& operation)
{
  const HxSkSelectionSetPtr set = m_pActiveView->highlightedSelectionSet();
  if (set.isNull() || set->isEmpty())
    return false;
  // The set removes duplicates, so ten selected entities of one model lead to one call of the
  // operation, not ten.
  std::set<HxSkModelId> models;
  for (const HxSkSelectionItem& item : *set)
    if (const HxSkModelId model = item.entity.getOwnerModel(); !model.isNull())
      models.insert(model);
  // Each model gets the whole selection, not just its own entries.
  for (const HxSkModelId& model : models)
    operation(*model.openObject(HxSk::kForWrite), set);
  return true;
}

// True means that an animation has started, and the caller then leaves the scene graph to be
// resumed after it. The set must not be null; isolateSl ensures this by giving up earlier when it
// has neither a selection nor a viewport action.
bool HxSkUIPXMObjectTreeExplorer::zoomToSelection(const HxSkSelectionSetPtr& set)
{
  HxSkExtendedView* extended = m_pActiveView->getActiveSkExtendedView();
  if (!extended)
    return false;
  HxGeExtents3d box;
  const HxSkSelectionOptions::Level level = set->getOptions().getLevel();
  for (const HxSkSelectionItem& item : *set)
    box.addExt(selectedExtents(item, level));
  if (!box.isValidExtents())
    return false;
  // Framed as Zoom Extents frames the model: an exact fit cuts what lies on the box's edges.
  extended->zoomToExtents(HxSkUIBaseView::framed(box), true);
  // The caching extents and the dragger centre use the bare box, not the framed one. The centre is
  // the midpoint on each axis: 2 and 10 give 6.
  const HxGeBoundBlock3d block(box.minPoint(), box.maxPoint());
  extended->setViewExtentsForCaching(&block);
  m_pActiveView->setDraggerCenter(HxGePoint3d((box.minPoint().x + box.maxPoint().x) / 2,
                                              (box.minPoint().y + box.maxPoint().y) / 2,
                                              (box.minPoint().z + box.maxPoint().z) / 2));
  return m_pActiveView->startAnimation(extended->getAnimation());
}

// Returns true when it has dealt with viewports, and isolateSl then keeps the camera. The first
// item that leads to an action ends the search, so one call handles at most one selected viewport.
bool HxSkUIPXMObjectTreeExplorer::performViewportAction(bool isolate)
{
  if (!m_pActiveView)
    return false;
  const HxSkGsViewId view = activeGsView();
  HxSkUIDeviceData* device = activeDevice();
  for (QTreeWidgetItem* item : m_pActiveView->explorerSelection()) {
    const HxSkTreeItemData* data = item ? itemData(item) : nullptr;
    const auto node = data ? std::dynamic_pointer_cast<HxSkPXMTreeNode>(data->m_node) : nullptr;
    if (!node)
      continue;
    if (!node->linkedView().isNull()) {
      isolate ? node->isolateInView(view) : node->hideInView(view);
      // Set for hiding as well as isolating; unIsolateSl reads it to bring the viewports back
      // before it leaves isolate mode.
      if (device)
        device->m_viewportsHidden = true;
      return true;
    }
    // While viewports are already hidden, isolating an object beside them is treated as an
    // ordinary object isolate and does zoom.
    if ((device && device->m_viewportsHidden) || node->siblingNode())
      continue;
    // A top-level item has no siblings to look up through a parent, and it ends the search for the
    // whole selection, not just for itself.
    if (!item->parent())
      return false;
    // Isolating an object that sits beside viewports hides those viewports.
    const HxSkTreeItemData* parentData = itemData(item->parent());
    if (!isolate || !parentData || parentData->m_nodes.empty())
      continue;
    if (device)
      device->m_viewportsHidden = true;
    for (const HxRxModelTreeBaseNodePtr& beside : parentData->m_nodes)
      if (const auto viewport = std::dynamic_pointer_cast<HxSkPXMTreeNode>(beside))
        viewport->hideInView(view);
    return true;
  }
  return false;
}

void HxSkUIPXMObjectTreeExplorer::isolateSl()
{
  if (!m_pActiveView)
    return;
  guarded([&] {
    emit setNeedActionsWithModelSg(false);
    const bool viewportAction = performViewportAction(true);
    HxSkUIDeviceData* device = activeDevice();
    const HxSkSelectionSetPtr set = m_pActiveView->highlightedSelectionSet();
    const bool empty = set.isNull() || set->isEmpty();
    // The return inside the body below leaves only the lambda, so this flag carries the decision
    // to stop out of it.
    bool proceed = true;
    withTopLevelCollapsed([&] {
      // The previous isolate is undone first, so the new one starts from the full model instead of
      // narrowing what was left.
      const HxSkModelId previous = clearMarkedItemsList();
      // Each way out below must turn the scene graph on again: directly when there is nothing to
      // isolate or no zoom, or through the post-animation flag when a zoom is running.
      m_pActiveView->stopSceneGraph();
      if (!previous.isNull())
        previous.openObject(HxSk::kForWrite)->unisolate(true);
      HxSkExtendedView* extended = m_pActiveView->getActiveSkExtendedView();
      // The camera is saved only on entering isolate mode and before the zoom. A second isolate in
      // a row would otherwise save the zoomed camera, and unisolate could not return to the first
      // one.
      if (extended && device && !device->m_isolateMode) {
        m_deviceController.setViewParams(m_pActiveView->deviceId(), extended->getViewId(),
                                         *m_pActiveView->getDraggerViewCenter());
      }
      if (empty && !viewportAction) {
        proceed = false;
        return;
      }
      if (!empty && !m_dbId.isNull()) {
        // Every model of the database is isolated, also those without a selected entity, except
        // those whose name starts with a dollar sign. An unnamed model is included, and the empty
        // test comes first so that the first character is read only if there is one.
        for (const HxSkModelId& model : m_dbId.openObject()->getModels()) {
          const HxString name = model.openObject()->getName();
          if (name.isEmpty() || name.c_str()[0] != L'$')
            isolateFromModel(model, set);
        }
      }
      markIsolatedItems(device);
    });
    if (!proceed) {
      // Nothing to isolate: the deferred scene-graph processing must not stay off.
      m_pActiveView->startSceneGraph();
      return;
    }
    // A viewport isolate keeps the camera.
    if (!viewportAction && zoomToSelection(set))
      m_pActiveView->postAnimationFlags() |= HxSkUIBaseView::kResumeSceneGraph;
    else
      m_pActiveView->startSceneGraph();
    m_pActiveView->deviceId().openObject()->update();
    // Set only after the body has run, because the body reads the old value to decide whether to
    // save the camera.
    if (device)
      device->m_isolateMode = true;
    m_pActiveView->setHighlightedSelectionSet(HxSkSelectionSetPtr());
    m_pActiveView->startIsolateHideMode();
    m_pActiveView->update();
    if (!viewportAction)
      resetBrowserSl();
    emit regenSg();
  });
}

// The chosen items with their subtrees and ancestors keep the normal colour in the grey tree.
void HxSkUIPXMObjectTreeExplorer::markIsolatedItems(HxSkUIDeviceData* device)
{
  const QList<QTreeWidgetItem*> chosen = m_pActiveView->explorerSelection();
  // With no item chosen the tree is not greyed, since nothing would stand out in it.
  if (!chosen.isEmpty())
    setTreeTextColor(m_dimmedBrush, kMarked);
  for (QTreeWidgetItem* item : chosen) {
    if (!item)
      continue;
    markTreeItems(m_normalBrush, item, true, true);
    // The climb can stop at the first marked ancestor, because whoever marked it also marked
    // everything above it. With C and D both under B, and B under A, C marks B and A, and D stops
    // at B.
    for (QTreeWidgetItem* up = item->parent(); up && device && !device->m_markedItems.count(up); up = up->parent()) {
      up->setForeground(0, m_normalBrush);
      device->m_markedItems.insert(up);
    }
  }
}

void HxSkUIPXMObjectTreeExplorer::hideSl()
{
  if (!m_pActiveView)
    return;
  guarded([&] {
    emit setNeedActionsWithModelSg(false);
    performViewportAction(false);
    // Without a highlighted selection the tree marks stay as they are, though a viewport may have
    // been hidden just above.
    if (!forEachSelectedModel([&](HxSkModel& m, const HxSkSelectionSetPtr& set) { m.hide(set, m_bPerSession); }))
      return;
    HxSkUIDeviceData* device = activeDevice();
    withTopLevelCollapsed([&] {
      // A hidden item ends up grey in both modes. In isolate mode the tree is grey, so taking the
      // mark away is enough; otherwise the item is marked with the dimmed colour.
      for (QTreeWidgetItem* item : m_pActiveView->explorerSelection())
        if (device && device->m_isolateMode)
          unMarkTreeItems(item);
        else
          markTreeItems(m_dimmedBrush, item, false, true);
    });
    refreshViewDevice();
    resetBrowserSl();
    m_pActiveView->startIsolateHideMode();
    emit regenSg();
  });
}

void HxSkUIPXMObjectTreeExplorer::unHideSl()
{
  if (!m_pActiveView)
    return;
  guarded([&] {
    emit setNeedActionsWithModelSg(false);
    if (!forEachSelectedModel([&](HxSkModel& m, const HxSkSelectionSetPtr& set) { m.unhide(set, m_bPerSession); }))
      return;
    showHiddenFromTheStart(m_pActiveView->highlightedSelectionSet());
    const HxSkUIDeviceData* device = activeDevice();
    const bool isolateMode = device && device->m_isolateMode;
    withTopLevelCollapsed([&] {
      for (QTreeWidgetItem* item : m_pActiveView->explorerSelection()) {
        if (!item)
          continue;
        // Force is needed because hidden items are already in the marked set and would be skipped.
        // In isolate mode they are recorded, so they stand out in the grey tree; otherwise they
        // are only painted, and unMarkTreeItems then takes them out of the set.
        markTreeItems(m_normalBrush, item, true, isolateMode);
        markParents(m_normalBrush, item->parent(), isolateMode);
        if (!isolateMode)
          unMarkTreeItems(item);
      }
    });
    refreshViewDevice();
    disableHighLight(HxSkSelectionSetPtr());
    m_pActiveView->update();
    // The palette shows the item's visibility as it is now.
    showCurrentItemAgain();
  });
}

// Climbs from the current item to the nearest one that carries a node, as an item without one has
// nothing to show; if there is none, no signal goes out.
void HxSkUIPXMObjectTreeExplorer::showCurrentItemAgain()
{
  for (QTreeWidgetItem* owner = currentItem(); owner; owner = owner->parent())
    if (const HxSkTreeItemData* d = itemData(owner); d && d->m_node) {
      emit hierarcyTreeNodeSg(d->m_node, kBrowserModelTreeNode);
      return;
    }
}

void HxSkUIPXMObjectTreeExplorer::unIsolateSl()
{
  if (!m_pActiveView)
    return;
  guarded([&] {
    withTopLevelCollapsed([&] {
      // Must run while the isolate flag is still set, since only then does it give the tree its
      // normal colour back.
      clearMarkedItemsList();
      if (!m_dbId.isNull())
        for (const HxSkModelId& model : m_dbId.openObject()->getModels()) {
          const HxSkSmartPtr<HxSkModel> m = model.openObject(HxSk::kForWrite);
          if (m->getName().isEmpty() || m->getName().c_str()[0] != L'$')
            m->unisolate(true);
        }
    });
    // The tree colour is left as the cleared marks set it: viewports restored alone keep
    // isolate mode, and its colours, on.
    HxSkUIDeviceData* device = activeDevice();
    // Viewports and isolate mode are undone in separate steps: with both flags set, the first call
    // restores the viewports and the next one returns the camera and ends isolate mode.
    if (device && device->m_viewportsHidden) {
      // Only the viewports come back: isolate mode and the camera stay.
      device->m_viewportsHidden = false;
      resetBrowserSl();
      restoreViewports();
    } else if (device && device->m_isolateMode) {
      // Back to the camera from before the first isolate.
      HxGePoint3d center;
      const HxSkSaveViewParams saved = m_deviceController.getViewParams(m_pActiveView->deviceId(), center);
      HxSkExtendedView* extended = m_pActiveView->getActiveSkExtendedView();
      // Without a saved camera the view stays where it is, but isolate mode still ends below.
      if (extended && saved.m_saved) {
        const HxSkCamera& c = saved.m_camera;
        extended->setupCamera(c.position, c.target, c.up, c.fieldWidth, c.fieldHeight, c.projection, true);
        if (m_pActiveView->startAnimation(extended->getAnimation()))
          m_pActiveView->postAnimationFlags() |= HxSkUIBaseView::kResumeSceneGraph;
      }
      m_pActiveView->setDraggerCenter(center);
      device->m_isolateMode = false;
    }
    m_pActiveView->deviceId().openObject()->update();
    m_pActiveView->endIsolateHideMode();
    disableHighLight(HxSkSelectionSetPtr());
  });
}

// Asks the model tree of each storage in the database to restore its viewports, not just the tree
// of the selected item; storages without a tree are skipped.
void HxSkUIPXMObjectTreeExplorer::restoreViewports()
{
  const HxSkDatabaseId database = m_pActiveView->databaseId();
  if (database.isNull())
    return;
  for (const HxSkPXMTreeStorageId& storage : database.openObject()->getPXMTreeStorages())
    if (const HxRxModelTreePtr tree = storage.openObject()->getModelTree())
      tree->restoreViewports();
}

void HxSkUIPXMObjectTreeExplorer::clearHiddenNodesMapSl(HxSkDatabaseId)
{
  // The marks go before the flag is reset, because clearMarkedItemsList restores the tree colour
  // only in isolate mode. The models themselves are not unisolated here.
  withTopLevelCollapsed([&] { clearMarkedItemsList(); });
  if (HxSkUIDeviceData* device = activeDevice())
    device->m_isolateMode = false;
}

void HxSkUIPXMObjectTreeExplorer::showDisabledNodes()
{
  HxSkUIDeviceData* device = activeDevice();
  if (!device)
    return;
  const bool wasShown = device->m_showDisabledNodes;
  device->m_showDisabledNodes = !wasShown;
  withTopLevelCollapsed([&] {
    // The old state is just the hidden state now wanted: nodes that were shown get hidden, and the
    // other way round.
    for (QTreeWidgetItem* item : device->m_disabledItems)
      item->setHidden(wasShown);
  });
}

void HxSkUIPXMObjectTreeExplorer::activeViewChanged()
{
  // A view that has not made its device yet (it does so at its first paint) leaves the tree
  // as it was built; the device takes it over then.
  const HxSkGsDeviceId deviceId = m_pActiveView ? m_pActiveView->deviceId() : HxSkGsDeviceId();
  // No active view at all is a different case: it goes on with a null device id.
  if (m_pActiveView && deviceId.isNull())
    return;
  // A view whose device has no tree of its own shows none: the other devices' items go, the
  // root is empty and the text takes the normal colour.
  m_deviceController.activeDeviceChanged(deviceId);
  HxSkUIDeviceData* device = activeDevice();
  m_pDbItem = device ? device->m_dbItem : nullptr;
  // The marked set has two meanings: in isolate mode it holds the items that stay normal in a grey
  // tree, otherwise the hidden ones that are grey in a normal tree. The flag must therefore be
  // read before the colours are chosen.
  const bool isolateMode = device && device->m_isolateMode;
  setTreeTextColor(isolateMode ? m_dimmedBrush : m_normalBrush, kMarked);
  if (!device || device->m_markedItems.empty())
    return;
  // Isolated items are coloured in the grey tree, hidden ones grey in the coloured tree.
  for (QTreeWidgetItem* item : device->m_markedItems)
    item->setForeground(0, isolateMode ? m_normalBrush : m_dimmedBrush);
  if (m_pDbItem) {
    m_pDbItem->setSelected(true);
    setCurrentItem(m_pDbItem);
  }
}
