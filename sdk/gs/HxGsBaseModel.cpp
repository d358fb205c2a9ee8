// The graphics system's per-model cache of drawables and the views that drew them.
#include "gs/HxGsBaseModel.h"

#include <algorithm>
#include <atomic>

#include "gs/HxGsBlockReferenceNode.h"
#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"

namespace {
// Starts at 1, and the atomic increment gives models built on different threads different numbers.
std::atomic<std::uint64_t> g_nextSerial{1};
} // namespace

HxGsBaseModel::HxGsBaseModel() : m_serial(g_nextSerial.fetch_add(1))
{}

int HxGsBaseModel::findLocalViewportId(const HxGsViewImpl& view) const
{
  // The id is the view's position in the list, and views are compared by address.
  const auto found = std::find(m_views.begin(), m_views.end(), &view);
  return found == m_views.end() ? -1 : int(found - m_views.begin());
}

int HxGsBaseModel::localViewportId(const HxGsViewImpl& view)
{
  const int found = findLocalViewportId(view);
  if (found >= 0)
    return found;
  // Both lists grow together, so one id indexes both. The new properties stay empty until
  // setViewProps fills them.
  m_views.push_back(&view);
  m_viewProps.emplace_back();
  return int(m_views.size() - 1);
}

bool HxGsBaseModel::hasViewProps(int viewportId) const
{
  if (viewportId < 0 || size_t(viewportId) >= m_viewProps.size())
    throw HxError_InvalidIndex();
  return m_viewProps[size_t(viewportId)].has_value();
}

const ViewProps& HxGsBaseModel::viewProps(int viewportId) const
{
  // An unknown id already throws inside hasViewProps; this throw is for a known id without
  // properties.
  if (!hasViewProps(viewportId))
    throw HxError_InvalidIndex();
  return *m_viewProps[size_t(viewportId)];
}

void HxGsBaseModel::setViewProps(int viewportId, const ViewProps& props)
{
  // Called for its range check alone; the result does not matter.
  hasViewProps(viewportId);
  m_viewProps[size_t(viewportId)] = props;
}

HxGsEntityNode* HxGsBaseModel::drawableGsNode(const HxGiDrawable* pDrawable) const
{
  const auto found = m_nodes.find(pDrawable);
  return found == m_nodes.end() ? nullptr : found->second.get();
}

HxGsEntityNode& HxGsBaseModel::newNode(const HxGiDrawable* pDrawable, bool blockReference)
{
  // The explicit conversion gives both branches of the conditional the same pointer type.
  HxGsEntityNodePtr pNode = blockReference ? HxGsEntityNodePtr(HxRxObjectImpl<HxGsBlockReferenceNode>::createObject())
                                           : HxRxObjectImpl<HxGsEntityNode>::createObject();
  // Must precede addNode, which uses the drawable as the key.
  pNode->setUnderlyingDrawable(pDrawable);
  return addNode(pNode);
}

HxGsEntityNode& HxGsBaseModel::addNode(const HxGsEntityNodePtr& pNode)
{
  if (pNode.isNull())
    throw HxError(kNullPtr);
  m_nodes[pNode->underlyingDrawable()] = pNode;
  return *pNode;
}

std::vector<const HxGiDrawable*> HxGsBaseModel::cachedDrawables() const
{
  std::vector<const HxGiDrawable*> drawables;
  for (const auto& entry : m_nodes)
    drawables.push_back(entry.first);
  return drawables;
}

void HxGsBaseModel::invalidate(const HxGsViewImpl& view, std::uint32_t difference)
{
  if (difference == 0)
    return;
  // Gives the view an id if it had none, so the index below is valid. The difference bits are not
  // told apart: 1 and 4 both drop everything kept for this view.
  const int id = localViewportId(view);
  for (auto& entry : m_nodes)
    entry.second->invalidate(id);
  // From here hasViewProps answers false for the view until setViewProps is called again.
  m_viewProps[size_t(id)].reset();
}
