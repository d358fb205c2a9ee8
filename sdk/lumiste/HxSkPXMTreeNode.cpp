#include "lumiste/HxSkPXMTreeNode.h"

#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"

#include <algorithm>

namespace {
bool shows(const std::vector<HxSkModelId>& models, const HxSkEntityId& entity)
{
  return std::find(models.begin(), models.end(), entity.getOwnerModel()) != models.end();
}

std::vector<HxSkModelId> modelsOf(const HxSkGsViewId& view)
{
  const HxSkSmartPtr<HxSkGsView> v = view.isNull() ? HxSkSmartPtr<HxSkGsView>() : view.openObject();
  return v.isNull() ? std::vector<HxSkModelId>() : v->getModels();
}
} // namespace

std::shared_ptr<HxSkPXMTreeNode> HxSkPXMTreeNode::create(const HxString& caption, int kind)
{
  return std::make_shared<HxSkPXMTreeNode>(caption, kind);
}

HxSkPXMTreeNode::~HxSkPXMTreeNode() = default;

HxSkEntityId HxSkPXMTreeNode::entityInView(const HxSkGsViewId& view) const
{
  if (view.isNull())
    return m_entities.empty() ? HxSkEntityId() : m_entities.front();
  const std::vector<HxSkModelId> models = modelsOf(view);
  for (const HxSkEntityId& entity : m_entities)
    if (shows(models, entity))
      return entity;
  return HxSkEntityId();
}

HxSkSelectionSetPtr HxSkPXMTreeNode::selectionInView(const HxSkGsViewId& view) const
{
  const std::vector<HxSkModelId> models = modelsOf(view);
  HxSkSelectionSetPtr set(std::make_shared<HxSkSelectionSet>());
  for (const HxSkEntityId& entity : m_entities)
    if (!entity.isNull() && shows(models, entity))
      set->append(entity, HxSkSubItemPath{{entity}, {}, {}});
  return set->isEmpty() ? HxSkSelectionSetPtr() : set;
}

template <class Filter>
void HxSkPXMTreeNode::takeViewports(const HxSkGsViewId& view, Filter takes)
{
  if (m_view.isNull() || view.isNull())
    return;
  // The paper views of the device that draw this viewport: the given view itself, or, when
  // the viewport's own view is the given one, the papers around it.
  for (const HxSkGsViewId& paperId : view.openObject()->getDevice().openObject()->getViews()) {
    const HxSkSmartPtr<HxSkGsView> paper = paperId.openObject(HxSk::kForWrite);
    std::vector<std::pair<HxSkGsViewId, HxSkViewportDesc>> viewports = paper->getViewportViews();
    const bool draws =
        std::any_of(viewports.begin(), viewports.end(), [this](const auto& v) { return v.first == m_view; });
    if (!draws || (paperId != view && m_view != view))
      continue;
    for (auto& [viewport, place] : viewports)
      if (takes(viewport)) {
        paper->removeViewportView(viewport);
        m_taken.push_back({paperId, viewport, std::move(place)});
      }
  }
}

void HxSkPXMTreeNode::isolateInView(const HxSkGsViewId& view)
{
  takeViewports(view, [this](const HxSkGsViewId& viewport) { return viewport != m_view; });
}

void HxSkPXMTreeNode::hideInView(const HxSkGsViewId& view)
{
  takeViewports(view, [this](const HxSkGsViewId& viewport) { return viewport == m_view; });
}

void HxSkPXMTreeNode::restoreViewports()
{
  // Put back in reverse, so that a viewport taken twice ends where it first sat.
  for (auto taken = m_taken.rbegin(); taken != m_taken.rend(); ++taken) {
    HxSkResult result = eHxSkOk;
    const HxSkSmartPtr<HxSkGsView> paper = taken->paper.openObject(HxSk::kForWrite, &result);
    if (!paper.isNull())
      paper->setViewportView(taken->viewport, taken->place);
  }
  m_taken.clear();
}
