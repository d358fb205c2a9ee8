/*
 * Keeps the list of transients attached to each viewport, and builds, measures and draws their
 * metafiles. Each link is stored twice, in the manager's viewport entry and in the transient's own
 * viewport map, and attaching and detaching change both. Changes only mark things out of date;
 * update does the rebuilding and sums the extents, and has to run before getExtents and draw,
 * which pass over a viewport that is not up to date.
 */
#include "HxSrRndLocalTransientManagerImpl.h"

#include "base/HxSrRndBaseLocalRendition.h"
#include "HxSrRndTransientCamera.h"
#include "geometry/HxSrVisMetafileBuilder.h"
#include "kit/HxRxObjectImpl.h"

#include <algorithm>

void HxSrRndLocalTransientManagerImpl::attachTransient(std::uint64_t viewportId, HxSrRndLocalTransient* transient)
{
  // A repeated attachment is ignored, so a transient is listed and counted once per viewport.
  if (!transient || transient->viewports.count(viewportId))
    return;
  ViewportSpec& spec = m_viewports[viewportId];
  spec.transients.emplace_back(transient);
  // The null entry already counts towards the builds needed before the transient is valid; rebuild
  // fills it in.
  transient->viewports[viewportId] = nullptr;
  if (!transient->manager)
    transient->manager = this;
  transient->invalidate();
  if (transient->flags & HxSrRndLocalTransient::kDynamic)
    ++spec.dynamicCount;
  spec.upToDate = false;
  m_changed = true;
}

void HxSrRndLocalTransientManagerImpl::detachTransient(std::uint64_t viewportId, HxSrRndLocalTransient* transient)
{
  if (!transient || !transient->viewports.count(viewportId))
    return;
  // The viewport's list may hold the last reference to the transient.
  HxSmartPtr<HxSrRndLocalTransient> hold(transient);
  transient->viewports.erase(viewportId);
  if (transient->viewports.empty()) {
    transient->manager = nullptr;
    transient->flags &= ~HxSrRndLocalTransient::kInvalid;
    transient->rebuildCount = 0;
  }
  auto it = m_viewports.find(viewportId);
  if (it != m_viewports.end()) {
    ViewportSpec& spec = it->second;
    spec.transients.remove_if([transient](const HxSmartPtr<HxSrRndLocalTransient>& t) { return t.get() == transient; });
    if (transient->flags & HxSrRndLocalTransient::kDynamic)
      --spec.dynamicCount;
    spec.upToDate = false;
    if (spec.transients.empty())
      m_viewports.erase(it);
  }
  m_changed = true;
}

void HxSrRndLocalTransientManagerImpl::detachTransient(HxSrRndLocalTransient* transient)
{
  if (!transient)
    return;
  HxSmartPtr<HxSrRndLocalTransient> hold(transient);
  // Each call erases the entry it was given, so the loop starts again from the first one and ends
  // with an empty map.
  while (!transient->viewports.empty())
    detachTransient(transient->viewports.begin()->first, transient);
}

void HxSrRndLocalTransientManagerImpl::detachAll(std::uint64_t viewportId)
{
  auto it = m_viewports.find(viewportId);
  if (it == m_viewports.end())
    return;
  // A copy, since detachTransient removes items from the live list and erases the whole entry with
  // the last one.
  const std::list<HxSmartPtr<HxSrRndLocalTransient>> transients = it->second.transients;
  for (const HxSmartPtr<HxSrRndLocalTransient>& transient : transients)
    detachTransient(viewportId, transient.get());
  // Erased by id, as `it` dangles once the last transient is gone. This also removes an entry
  // whose list was already empty, without which detachAll() would never end.
  m_viewports.erase(viewportId);
}

void HxSrRndLocalTransientManagerImpl::detachAll()
{
  while (!m_viewports.empty())
    detachAll(m_viewports.begin()->first);
}

void HxSrRndLocalTransientManagerImpl::invalidateTransient(HxSrRndLocalTransient* transient)
{
  if (!transient)
    return;
  // update skips a viewport that is up to date and has no dynamic transients, so each viewport of
  // the transient is marked too.
  for (const auto& entry : transient->viewports)
    m_viewports[entry.first].upToDate = false;
  transient->invalidate();
}

void HxSrRndLocalTransientManagerImpl::invalidateTransient(std::uint64_t viewportId, HxSrRndLocalTransient* transient)
{
  if (!transient)
    return;
  transient->invalidate();
  m_viewports[viewportId].upToDate = false;
}

void HxSrRndLocalTransientManagerImpl::invalidate(std::uint64_t viewportId)
{
  ViewportSpec& spec = m_viewports[viewportId];
  spec.upToDate = false;
  for (const HxSmartPtr<HxSrRndLocalTransient>& transient : spec.transients)
    transient->invalidate();
}

void HxSrRndLocalTransientManagerImpl::invalidate()
{
  for (auto& entry : m_viewports)
    invalidate(entry.first);
}

void HxSrRndLocalTransientManagerImpl::rebuild(HxSrRndLocalTransient& transient, std::uint64_t viewportId,
                                               HxSrVisMetafileBuilder& builder, HxSrRndLocalRenderer& renderer,
                                               const HxSrRndBaseLocalRendition& rendition)
{
  // The builder draws for the viewport's camera as the device last described it.
  const ViewportRec* viewport = rendition.findViewport(viewportId);
  const HxSrRndTransientCamera camera(viewport ? &viewport->viewParams : nullptr);
  builder.beginMetafileBuilding(camera.get(), viewportId, 0, true);
  transient.buildMetafile(builder, renderer);
  HxSmartPtr<HxSrRndLocalTransient::TemporaryMetaDataContainer> data =
      HxRxObjectImpl<HxSrRndLocalTransient::TemporaryMetaDataContainer>::createObject();
  builder.endMetafileBuilding(data->def, false);
  data->built = bool(data->def.metafile);
  transient.viewports[viewportId] = data;
  ++transient.rebuildCount;
  // A shared transient takes the container built with this viewport's camera for its other
  // viewports too. Attached to three, its count goes from 0 to 3 in one call and it becomes valid;
  // unless it is dynamic, update then only reads the extents for the other two.
  if (transient.flags & HxSrRndLocalTransient::kShared)
    for (auto& [other, held] : transient.viewports)
      if (other != viewportId) {
        held = data;
        ++transient.rebuildCount;
      }
  // Without sharing, each viewport adds one: attached to two, the transient stays invalid at count
  // 1, so update builds it for the second as well, and turns valid at 2.
  if (transient.rebuildCount >= transient.viewports.size()) {
    transient.flags &= ~HxSrRndLocalTransient::kInvalid;
    transient.rebuildCount = 0;
  }
}

bool HxSrRndLocalTransientManagerImpl::update(HxSrRndLocalRenderer& renderer, const HxSrRndBaseLocalRendition& rendition)
{
  HxSmartPtr<HxSrVisMetafileBuilder> builder = HxSrVisMetafileBuilder::createObject();
  // Starts from m_changed because detaching the last transient erases the viewport's entry, and
  // the loop below could not report that change.
  bool answer = m_changed;
  m_changed = false;
  for (auto& [viewportId, spec] : m_viewports) {
    if (spec.upToDate && !spec.dynamicCount)
      continue;
    spec.extents = HxGeExtents3d();
    bool rebuilt = false;
    for (const HxSmartPtr<HxSrRndLocalTransient>& transient : spec.transients) {
      // A finished round puts rebuildCount back to 0, below the number of viewports, so a dynamic
      // transient is due again at the next update without being invalidated.
      const bool dynamicDue = (transient->flags & HxSrRndLocalTransient::kDynamic)
                              && transient->rebuildCount < transient->viewports.size();
      if ((transient->flags & HxSrRndLocalTransient::kInvalid) || dynamicDue) {
        rebuild(*transient, viewportId, *builder, renderer, rendition);
        rebuilt = true;
      }
      const HxSmartPtr<HxSrRndLocalTransient::TemporaryMetaDataContainer>& data = transient->viewports[viewportId];
      if (data && data->def.extents.isValidExtents())
        spec.extents.addExt(data->def.extents);
    }
    if (rebuilt)
      builder->rollback(true);
    spec.upToDate = true;
    answer = true;
  }
  return answer;
}

void HxSrRndLocalTransientManagerImpl::getExtents(std::uint64_t viewportId, HxGeExtents3d& extents) const
{
  auto it = m_viewports.find(viewportId);
  if (it != m_viewports.end() && it->second.upToDate)
    extents.addExt(it->second.extents);
}

void HxSrRndLocalTransientManagerImpl::draw(HxSrRndBaseLocalRendition& rendition, std::uint64_t viewportId)
{
  auto it = m_viewports.find(viewportId);
  if (it == m_viewports.end() || !it->second.upToDate)
    return;
  for (const HxSmartPtr<HxSrRndLocalTransient>& transient : it->second.transients) {
    if (transient->flags & HxSrRndLocalTransient::kInvalid)
      continue;
    auto held = transient->viewports.find(viewportId);
    if (held == transient->viewports.end() || !held->second || !held->second->built)
      continue;
    // Puts the earlier value back on leaving each pass, even by an exception; a draw nested in
    // another restores true, not false.
    struct Drawing
    {
      bool& flag;
      bool saved;
      ~Drawing() { flag = saved; }
    } drawing{m_drawing, m_drawing};
    m_drawing = true;
    rendition.presentUnlistedMetafile(held->second->def.metafile.get());
  }
}
