// HxSkUISelectDragger: merging picks into the selection, highlighting and notifying.
#include "view/draggers/HxSkUISelectDragger.h"

#include "lumiste/HxSkGsView.h"
#include "view/HxSkUIBaseView.h"

#include <QGuiApplication>
#include <algorithm>

// Control counts if either the application or the view's last event reports it.
bool HxSkUISelectDragger::controlHeld() const
{
  const Qt::KeyboardModifiers held =
      QGuiApplication::keyboardModifiers() | (m_pView ? m_pView->eventModifiers() : Qt::NoModifier);
  return held & Qt::ControlModifier;
}

// Without Control, or with nothing to add to, the pick replaces the selection; otherwise it is
// added.
void HxSkUISelectDragger::merge(HxSkSelectionSetPtr& picked)
{
  if (picked.isNull())
    return;
  if (m_pView && m_pSelectionSet.isNull())
    m_pSelectionSet = m_pView->highlightedSelectionSet();
  if (!controlHeld() || m_pSelectionSet.isNull())
  {
    // The old highlight goes off before the new one comes on, otherwise an item in both sets would
    // end up unhighlighted.
    if (!m_pSelectionSet.isNull())
      highlight(m_pSelectionSet, false);
    // Assigned before highlighting, because highlight() reads the mode of m_pSelectionSet to
    // choose its signal.
    m_pSelectionSet = picked;
    highlight(m_pSelectionSet, true);
    return;
  }
  mergeWithControl(picked);
}

bool HxSkUISelectDragger::holdsNestedEntity(const HxSkSelectionSet& set, const HxSkEntityId& nested)
{
  // Entities inside one insert share its top-level entity: the entity the pick hit tells
  // them apart.
  return std::any_of(set.begin(), set.end(), [&](const HxSkSelectionItem& held) {
    return !held.path.entities.empty() && held.path.entities.front() == nested;
  });
}

// Only adds: an item already held stays selected. Needs a non-null m_pSelectionSet, which merge()
// ensures.
void HxSkUISelectDragger::mergeWithControl(const HxSkSelectionSetPtr& picked)
{
  HxSkSelectionSet& set = *m_pSelectionSet;
  for (const HxSkSelectionItem& item : *picked)
  {
    if (item.entity.isNull())
    {
      highlight(item, true);
      continue;
    }
    const HxSkSubItemPath& path = item.path;
    HxSkSubItemPath added = path;
    bool isNew = false;
    // The finest part of the path decides what counts as a duplicate: sub-geometry indexes, then
    // the first geometry, then the nested entity, then the entity itself.
    if (path.subGeometry.type != HxSkSubGeometryId::kNone)
    {
      const std::vector<std::int32_t> held = set.heldSubGeometry(path);
      std::vector<std::int32_t>& fresh = added.subGeometry.indexes;
      // With indexes 1 and 2 held, a pick of 2, 3 and 5 leaves 3 and 5 to add; a pick of 2 alone
      // leaves nothing and the item is not new.
      fresh.erase(std::remove_if(fresh.begin(), fresh.end(),
                                 [&](std::int32_t i) { return std::find(held.begin(), held.end(), i) != held.end(); }),
                  fresh.end());
      isNew = !fresh.empty() && set.append(item.entity, added);
    }
    else if (!path.geometries.empty())
      isNew = !set.isMember(path.geometries.front()) && set.append(item.entity, path);
    else if (item.entity.getType() == kHxSkInsert && path.entities.size() > 1 &&
             m_selectionOptions.getLevel() == HxSkSelectionOptions::kNestedEntity)
      isNew = !holdsNestedEntity(set, path.entities.front()) && set.append(item.entity, path);
    else
      isNew = !set.isMember(item.entity) && set.append(item.entity, path);
    if (isNew)
      highlight(HxSkSelectionItem{item.entity, added}, true);
  }
  if (m_pView)
    m_pView->update();
  if (!m_bNotifySelection)
    return;
  // The single-pick signal needs both sets in point mode and a level other than sub geometry.
  if (m_pSelectionSet->getMode() == HxSkSelectionOptions::kPoint && picked->getMode() == HxSkSelectionOptions::kPoint
      && m_selectionOptions.getLevel() != HxSkSelectionOptions::kSubGeometry)
    emit selectSg(m_pSelectionSet, true, true, m_modelId);
  else
    emit selectMultipleSg(m_pSelectionSet, true, m_pSelectionSet->getMode() != HxSkSelectionOptions::kPoint);
  // Once receivers have been told, the set is dropped, and the next merge() starts from the view's
  // highlighted set.
  if (m_bNotifySelection)
    m_pSelectionSet.release();
}

void HxSkUISelectDragger::highlight(const HxSkSelectionItem& item, bool on)
{
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (!view.isNull() && !item.entity.isNull())
    view->highlight(item.entity, item.path, on);
}

// Switching on also notifies when m_bNotifySelection is set; switching off is silent.
void HxSkUISelectDragger::highlight(const HxSkSelectionSetPtr& set, bool on)
{
  if (set.isNull())
    return;
  for (const HxSkSelectionItem& item : *set)
    highlight(item, on);
  if (m_pView)
    m_pView->update();
  if (!on || !m_bNotifySelection)
    return;
  const bool control = controlHeld();
  if (!m_pSelectionSet.isNull() && m_pSelectionSet->getMode() == HxSkSelectionOptions::kPoint
      && set->getMode() == HxSkSelectionOptions::kPoint)
    emit selectSg(set, control, true, m_modelId);
  else
    emit selectMultipleSg(set, control, set->getMode() != HxSkSelectionOptions::kPoint);
}
