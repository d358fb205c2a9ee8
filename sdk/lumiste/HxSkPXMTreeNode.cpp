#include "lumiste/HxSkPXMTreeNode.h"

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
