// The viewer's highlighting of a whole viewport or of one owner's metafiles.

#include "HxSrRndLocalRendererImpl.h"

namespace {

using Selector = HxSrRndLocalRendererBase<HxSrRndLocalViewer>::MetafilesSelector;
using Renderer = HxSrRndLocalRendererBase<HxSrRndLocalViewer>;

// Metafiles with any of these display flags take no highlight from the viewer.
constexpr std::uint16_t kNotHighlightable = 0x04 | 0x08 | 0x20;
constexpr std::uint16_t kHighlighted = 0x2;

std::uint64_t metafileIdOf(Renderer& renderer, const HxSrVisMetafileContainer* container)
{
  return renderer.localRendition()->metafilePtrToMetafileId(container);
}

class HighlightAllSelector : public Selector
{
public:
  explicit HighlightAllSelector(bool highlight) : m_highlight(highlight) {}
  bool metafileCallback(HxSrVisMetafileContainer* container, Renderer& renderer, bool, std::uint64_t,
                        std::uint64_t) override
  {
    const std::uint64_t id = metafileIdOf(renderer, container);
    // -1 means the metafile has no branch property. Any other value, 0 included, is detached, and
    // this happens before the flags are tested, so a metafile that takes no highlight loses its
    // branch as well.
    if (renderer.getMetafileHlBranch(id) != -1)
      renderer.onMetafilePropertyDetached(id, HxSrVisPropertyDef::kHighlightBranch);
    if (!(container->displayFlags() & kNotHighlightable))
      renderer.onMetafileHighlightingChanged(id, m_highlight);
    return true;
  }

private:
  bool m_highlight;
};

class HighlightOwnerSelector : public Selector
{
public:
  HighlightOwnerSelector(std::uint64_t ownerId, bool highlight) : m_ownerId(ownerId), m_highlight(highlight) {}
  bool metafileCallback(HxSrVisMetafileContainer* container, Renderer& renderer, bool, std::uint64_t,
                        std::uint64_t) override
  {
    const std::uint64_t id = metafileIdOf(renderer, container);
    const std::uint16_t flags = container->displayFlags();
    const std::int64_t branch = renderer.getMetafileHlBranch(id);
    // Also skipped are other owners' metafiles, those already in the wanted state and those whose
    // nonzero branch decides their highlight. Branch 0 is a property that names no branch, so it
    // does not stand in the way.
    if (renderer.getMetafileOwner(id) != m_ownerId || (flags & kNotHighlightable) ||
        bool(flags & kHighlighted) == m_highlight || (branch != -1 && branch != 0))
      return true;
    renderer.onMetafileHighlightingChanged(id, m_highlight);
    return true;
  }

private:
  std::uint64_t m_ownerId;
  bool m_highlight;
};

} // namespace

void HxSrRndLocalViewerImpl::highlightAll(bool highlight, bool inOrder)
{
  HxSrRndBaseLocalRendition* r = localRendition();
  if (!r)
    return;
  HighlightAllSelector selector(highlight);
  traverseMetafilesList(&selector, inOrder, activeViewportId(), 0);
  // Whatever the branches highlighted is now decided metafile by metafile.
  std::vector<std::uint64_t> branches;
  // The ids are copied first, because deleting a branch changes the map this loop walks.
  for (const auto& entry : r->stateBranches())
    branches.push_back(entry.first);
  for (std::uint64_t id : branches)
    onStateBranchDeleted(id);
}

// Returns how many metafiles the walk visited, not how many changed: with four metafiles in the
// drawing order and one match it still answers 4. Without an active viewport a walk in order
// visits none.
std::uint32_t HxSrRndLocalViewerImpl::highlightByOwnerId(std::uint64_t ownerId, bool highlight, bool inOrder)
{
  HighlightOwnerSelector selector(ownerId, highlight);
  return traverseMetafilesList(&selector, inOrder, activeViewportId(), 0);
}
