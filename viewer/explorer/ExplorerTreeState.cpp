/*
 * Remembers how a tree looks to the user (opened items, current item, top row and horizontal
 * scroll) and brings that back on a tree rebuilt later. Items are kept as paths of index and
 * caption rather than as pointers, so a state outlives the items it was captured from. restore
 * looks each path up again and skips those that lead nowhere.
 */
#include "explorer/ExplorerTreeState.h"

#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {
bool inSight(const QTreeWidgetItem* item)
{
  // Only the ancestors are tested, so a top-level item always passes.
  for (const QTreeWidgetItem* up = item->parent(); up; up = up->parent())
    if (!up->isExpanded())
      return false;
  return true;
}
} // namespace

ExplorerTreeState ExplorerTreeState::capture(const QTreeWidget& tree)
{
  ExplorerTreeState state;
  state.m_kind = tree.metaObject()->className();
  // The opened items in sight: one opened under a closed parent shows nothing of it.
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it)
    if ((*it)->isExpanded() && (*it)->childCount() > 0 && inSight(*it))
      state.m_expanded << pathOf(*it);
  // With no current item, or no item at the top left corner, the path stays empty; itemAt finds
  // nothing for it and restore leaves that part alone.
  state.m_current = pathOf(tree.currentItem());
  state.m_top = pathOf(tree.itemAt(0, 0));
  state.m_horizontal = tree.horizontalScrollBar()->value();
  return state;
}

void ExplorerTreeState::restore(QTreeWidget& tree) const
{
  // A state is applied only to a tree of the class it was captured from.
  if (m_kind != tree.metaObject()->className())
    return;
  // Paths were captured parents first, so a parent opens before its children are looked up.
  for (const Path& path : m_expanded)
    if (QTreeWidgetItem* item = itemAt(tree, path))
      item->setExpanded(true);
  // What the new tree opens by itself and the user had closed closes again.
  QList<QTreeWidgetItem*> closed;
  // Collected first and closed afterwards: closing a parent during the walk would put its open
  // children out of sight, and they would be passed over.
  for (QTreeWidgetItemIterator it(&tree); *it; ++it)
    if ((*it)->isExpanded() && (*it)->childCount() > 0 && inSight(*it) && !m_expanded.contains(pathOf(*it)))
      closed << *it;
  for (QTreeWidgetItem* item : closed)
    item->setExpanded(false);
  if (QTreeWidgetItem* current = itemAt(tree, m_current))
    tree.setCurrentItem(current);
  // Scrolling waits until rows are opened and closed and the current item is set, as each of these
  // can move the view.
  if (QTreeWidgetItem* top = itemAt(tree, m_top))
    tree.scrollToItem(top, QAbstractItemView::PositionAtTop);
  tree.horizontalScrollBar()->setValue(m_horizontal);
}

ExplorerTreeState::Path ExplorerTreeState::pathOf(const QTreeWidgetItem* item)
{
  Path path;
  for (; item; item = item->parent()) {
    const QTreeWidgetItem* parent = item->parent();
    const int index = parent ? parent->indexOfChild(const_cast<QTreeWidgetItem*>(item))
                             : item->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
    // Prepended because the walk climbs from the item: the second child "B" of the first top-level
    // item "A" gives (0, "A"), (1, "B").
    path.prepend({index, item->text(0)});
  }
  return path;
}

QTreeWidgetItem* ExplorerTreeState::itemAt(const QTreeWidget& tree, const Path& path)
{
  QTreeWidgetItem* item = nullptr;
  for (const auto& [index, caption] : path) {
    const int count = item ? item->childCount() : tree.topLevelItemCount();
    const auto child = [&](int i) { return item ? item->child(i) : tree.topLevelItem(i); };
    // The same place first; a sibling of that caption where the place holds another.
    QTreeWidgetItem* found = index < count && child(index)->text(0) == caption ? child(index) : nullptr;
    // If "Layers" was at index 2 and a new item pushed it to 3, this scan still finds it. Among
    // equal captions the first one wins.
    for (int i = 0; !found && i < count; ++i)
      if (child(i)->text(0) == caption)
        found = child(i);
    if (!found)
      return nullptr;
    item = found;
  }
  return item;
}
