#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "gs/HxGsEntityNode.h"
#include "gs/ViewProps.h"

class HxGiDrawable;
class HxGsViewImpl;

// The graphics system's cache of the drawables of a model: one node per cached drawable,
// and for every view that drew them a local viewport id under which the nodes keep what
// that view cached, with the view's properties at the time.
class HxGsBaseModel
{
public:
  HxGsBaseModel();
  HxGsBaseModel(const HxGsBaseModel&) = delete;
  HxGsBaseModel& operator=(const HxGsBaseModel&) = delete;

  // Tells models apart after one is gone and another takes its address.
  std::uint64_t serial() const { return m_serial; }
  // The view's id in this model, given on first request; ids count from 0.
  int localViewportId(const HxGsViewImpl& view);
  // The id the view was given; -1 when it has none yet.
  int findLocalViewportId(const HxGsViewImpl& view) const;
  // Whether the model keeps view properties for the id; an id the model never gave raises
  // HxError_InvalidIndex.
  bool hasViewProps(int viewportId) const;
  const ViewProps& viewProps(int viewportId) const;
  void setViewProps(int viewportId, const ViewProps& props);

  // The drawable's node; null when the model caches nothing of it.
  HxGsEntityNode* drawableGsNode(const HxGiDrawable* pDrawable) const;
  // A node for the drawable, replacing the one it had: a block-reference node when the
  // drawable places a block, else an entity node.
  HxGsEntityNode& newNode(const HxGiDrawable* pDrawable, bool blockReference);
  // Takes the node for its drawable, replacing the one it had.
  HxGsEntityNode& addNode(const HxGsEntityNodePtr& pNode);
  void eraseNode(const HxGiDrawable* pDrawable) { m_nodes.erase(pDrawable); }
  // The drawables the model has nodes for.
  std::vector<const HxGiDrawable*> cachedDrawables() const;

  // The view changed by `difference` (ViewProps change bits) since it cached: every node
  // drops what it cached for the view, and the properties kept for it go. Nothing for 0.
  void invalidate(const HxGsViewImpl& view, std::uint32_t difference);

private:
  std::uint64_t m_serial;
  std::vector<const HxGsViewImpl*> m_views;
  std::vector<std::optional<ViewProps>> m_viewProps;
  std::map<const HxGiDrawable*, HxGsEntityNodePtr> m_nodes;
};
