/*
 * Links tree nodes to entities, a model and a view, and turns those links into selections or into
 * changes of the viewports a paper view draws. Linked entities are visited through
 * anyLinkedEntity, whose callback returns true to stop and false to go on. Isolating and hiding
 * record each viewport they remove, and restoreViewports uses that record to put them back.
 */
#include "lumiste/HxSkPXMTreeNode.h"

#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkInsert.h"

#include <algorithm>

namespace {
// Only direct ownership counts: an entity inside a block has no owner model, so it is reached
// through the inserts that place the block.
bool shows(const std::vector<HxSkModelId>& models, const HxSkEntityId& entity)
{
  return std::find(models.begin(), models.end(), entity.getOwnerModel()) != models.end();
}

// A null or stale view gives no models, so nothing counts as shown in it.
std::vector<HxSkModelId> modelsOf(const HxSkGsViewId& view)
{
  const HxSkSmartPtr<HxSkGsView> v = view.isNull() ? HxSkSmartPtr<HxSkGsView>() : view.openObject();
  return v.isNull() ? std::vector<HxSkModelId>() : v->getModels();
}
} // namespace

std::shared_ptr<HxSkPXMTreeNode> HxSkPXMTreeNode::create(const HxString& caption, int kind, ModelTreePool* pool)
{
  return std::make_shared<HxSkPXMTreeNode>(caption, kind, pool);
}

HxSkPXMTreeNode::~HxSkPXMTreeNode() = default;

// Allocates on first use, so a node with a single entity and no other link carries no Links. Code
// that only reads should test m_links instead.
HxSkPXMTreeNode::Links& HxSkPXMTreeNode::links()
{
  if (!m_links)
    m_links = std::make_unique<Links>();
  return *m_links;
}

// The first model that is not null stays; later calls change nothing.
void HxSkPXMTreeNode::setLinkedModel(const HxSkModelId& model)
{
  if (linkedModel().isNull() && !model.isNull())
    links().model = model;
}

// Unlike the model, the view can be replaced or cleared. A null view on a node without Links is
// skipped to avoid the allocation.
void HxSkPXMTreeNode::setLinkedView(const HxSkGsViewId& view)
{
  if (m_links || !view.isNull())
    links().view = view;
}

std::vector<HxSkEntityId> HxSkPXMTreeNode::linkedEntities() const
{
  std::vector<HxSkEntityId> entities;
  entities.reserve((m_firstEntity.isNull() ? 0 : 1) + (m_links ? m_links->moreEntities.size() : 0));
  anyLinkedEntity([&entities](const HxSkEntityId& entity) {
    entities.push_back(entity);
    return false;
  });
  return entities;
}

// Takes the first entity visited, 0 when there is none; handles are unique only within one
// database.
std::uint64_t HxSkPXMTreeNode::getUniqueSourceID() const
{
  std::uint64_t handle = 0;
  anyLinkedEntity([&handle](const HxSkEntityId& entity) {
    handle = entity.getHandle();
    return true;
  });
  return handle;
}

void HxSkPXMTreeNode::linkEntity(const HxSkEntityId& entity)
{
  // Once the list has an entry, later entities go there too: a null followed by a real entity puts
  // both in the list, in that order.
  if (m_firstEntity.isNull() && (!m_links || m_links->moreEntities.empty()) && !entity.isNull()) {
    m_firstEntity = entity;
    return;
  }
  links().moreEntities.push_back(entity);
}

// A null view accepts whichever linked entity is visited first.
HxSkEntityId HxSkPXMTreeNode::entityInView(const HxSkGsViewId& view) const
{
  const std::vector<HxSkModelId> models = view.isNull() ? std::vector<HxSkModelId>() : modelsOf(view);
  HxSkEntityId found;
  anyLinkedEntity([&](const HxSkEntityId& entity) {
    if (!view.isNull() && !shows(models, entity))
      return false;
    found = entity;
    return true;
  });
  return found;
}

HxSkSelectionSetPtr HxSkPXMTreeNode::selectionInView(const HxSkGsViewId& view) const
{
  return selectionInView(view, {});
}

HxSkSelectionSetPtr HxSkPXMTreeNode::selectionInView(const HxSkGsViewId& view,
                                                     const std::vector<HxSkPXMTreeNodePtr>& ancestors) const
{
  const std::vector<HxSkModelId> models = modelsOf(view);
  return selectionWhere([&](const HxSkEntityId& entity) { return shows(models, entity); }, ancestors);
}

HxSkSelectionSetPtr HxSkPXMTreeNode::sceneSelection(const std::vector<HxSkPXMTreeNodePtr>& ancestors) const
{
  return selectionWhere([](const HxSkEntityId& entity) { return !entity.getOwnerModel().isNull(); }, ancestors);
}

template <class Shown>
HxSkSelectionSetPtr HxSkPXMTreeNode::selectionWhere(Shown shown, const std::vector<HxSkPXMTreeNodePtr>& ancestors) const
{
  HxSkSelectionSetPtr set(std::make_shared<HxSkSelectionSet>());
  anyLinkedEntity([&](const HxSkEntityId& entity) {
    if (entity.isNull())
      return false;
    if (shown(entity)) {
      set->append(entity, HxSkSubItemPath{{entity}, {}, {}});
      return false;
    }
    // Out through the inserts that place the entity's block, innermost first.
    std::vector<HxSkEntityId> placed{entity};
    for (const HxSkPXMTreeNodePtr& ancestor : ancestors) {
      const HxSkBlockId block = placed.back().getOwnerBlock();
      if (!ancestor || block.isNull())
        break;
      ancestor->anyLinkedEntity([&](const HxSkEntityId& linked) {
        const HxSkSmartPtr<HxSkInsert> insert = linked.isNull() || linked.getType() != kHxSkInsert
                                                    ? HxSkSmartPtr<HxSkInsert>()
                                                    : linked.openObjectAsInsert();
        if (insert.isNull() || insert->getBlock() != block)
          return false;
        placed.push_back(linked);
        return true;
      });
      // The owner block differs from the one sought only if this ancestor added an insert;
      // otherwise the walk goes on outward.
      if (placed.back().getOwnerBlock() != block && shown(placed.back())) {
        set->append(placed.back(), HxSkSubItemPath{placed, {}, {}});
        break;
      }
    }
    return false;
  });
  return set->isEmpty() ? HxSkSelectionSetPtr() : set;
}

template <class Filter>
void HxSkPXMTreeNode::takeViewports(const HxSkGsViewId& view, Filter takes)
{
  const HxSkGsViewId own = linkedView();
  if (own.isNull() || view.isNull())
    return;
  // The paper views of the device that draw this viewport: the given view itself, or, when
  // the viewport's own view is the given one, the papers around it.
  for (const HxSkGsViewId& paperId : view.openObject()->getDevice().openObject()->getViews()) {
    const HxSkSmartPtr<HxSkGsView> paper = paperId.openObject(HxSk::kForWrite);
    // Works on a copy of the list, so removing viewports from the paper does not disturb the loop.
    std::vector<std::pair<HxSkGsViewId, HxSkViewportDesc>> viewports = paper->getViewportViews();
    const bool draws =
        std::any_of(viewports.begin(), viewports.end(), [&own](const auto& v) { return v.first == own; });
    if (!draws || (paperId != view && own != view))
      continue;
    for (auto& [viewport, place] : viewports)
      if (takes(viewport)) {
        paper->removeViewportView(viewport);
        links().taken.push_back({paperId, viewport, std::move(place)});
      }
  }
}

void HxSkPXMTreeNode::isolateInView(const HxSkGsViewId& view)
{
  takeViewports(view, [own = linkedView()](const HxSkGsViewId& viewport) { return viewport != own; });
}

void HxSkPXMTreeNode::hideInView(const HxSkGsViewId& view)
{
  takeViewports(view, [own = linkedView()](const HxSkGsViewId& viewport) { return viewport == own; });
}

// Papers that no longer open are skipped, and the record is cleared, so a second call does
// nothing.
void HxSkPXMTreeNode::restoreViewports()
{
  if (!m_links)
    return;
  // Put back in reverse, so that a viewport taken twice ends where it first sat.
  std::vector<TakenViewport>& all = m_links->taken;
  for (auto taken = all.rbegin(); taken != all.rend(); ++taken) {
    HxSkResult result = eHxSkOk;
    const HxSkSmartPtr<HxSkGsView> paper = taken->paper.openObject(HxSk::kForWrite, &result);
    if (!paper.isNull())
      paper->setViewportView(taken->viewport, taken->place);
  }
  all.clear();
}
