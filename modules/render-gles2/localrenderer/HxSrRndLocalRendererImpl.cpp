/*
 * Connects a renderer, and the viewer built on it, to a local rendition: it answers questions
 * about the rendition's records, edits drawing orders, runs selections and finishes frames.
 * Lookups go from the rendition to a viewport and then to one of its overlays, and a missing link
 * ends in null, 0, -1 or an identity matrix. A selection first stores its info, viewport, overlay
 * and reactor in members, because the callbacks that filter and report hits read them there. The
 * end of a frame writes borders and transient extents into the live records, passes the event on
 * and then puts the old values back. The viewer part adds the active viewport, surface changes,
 * render modes and picking on top of the same records.
 */
#include "HxSrRndLocalRendererImpl.h"

#include "geometry/HxSrVisCamera.h"
#include "geometry/HxSrVisMatrixMath.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "queries/HxSrRndSgCameraQueryBuilder.h"
#include "queries/HxSrRndSgSequentialQuery.h"
#include "streams/HxSrRndSgRecords.h"
#include "streams/HxSrRndSgStream.h"
#include "kit/HxError.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "paths/HxSrRndSgPathsManager.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

// Makes the host's rendition the target for events and sends it a first surface. A null host
// clears both targets and stops there, so no surface is sent.
template <class Face>
void HxSrRndLocalRendererBase<Face>::setupRenditionHost(HxSrRndLocalRenditionHost* host)
{
  // The new rendition gains its reference before the old one loses its own. In the other order,
  // passing the current host again could free the rendition in between.
  if (host)
    host->rendition()->addRef();
  if (m_host)
    m_host->rendition()->release();
  m_host = host;
  HxSrVisRendition* target = host ? host->rendition() : nullptr;
  setTargets(target, target);
  if (!host)
    return;
  // The starting rectangle is inside out, with its minimum at the largest 32-bit value and its
  // maximum at the smallest, so it covers nothing until a real surface size is sent.
  HxSrVisSurfaceDef surface;
  surface.deviceRect.m_min.x = surface.deviceRect.m_min.y = 2147483647;
  surface.deviceRect.m_max.x = surface.deviceRect.m_max.y = -2147483648LL;
  surface.backgroundColor = std::int32_t(0xFF000000u);
  onSurfaceChanged(surface);
}

// Does nothing when a context exists already, so repeated calls are harmless. The context is
// created first because processContextData runs against it.
template <class Face>
void HxSrRndLocalRendererBase<Face>::attachWindowContext(HxSrVisRenderClient* client)
{
  if (HxSrRndBaseLocalRendition* r = localRendition(); r && !r->isContextCreated()) {
    r->createContext(client);
    r->processContextData(false);
  }
}

// Mirrors attachWindowContext in reverse: the context data is processed while the context still
// exists, and then the context goes. The result is true when this call destroyed a context.
template <class Face>
bool HxSrRndLocalRendererBase<Face>::detachWindowContext()
{
  HxSrRndBaseLocalRendition* r = localRendition();
  if (!r || !r->isContextCreated())
    return false;
  r->processContextData(true);
  r->destroyContext();
  return true;
}

template <class Face>
HxSrVisMetafileContainer* HxSrRndLocalRendererBase<Face>::getMetafileData(std::uint64_t metafileId) const
{
  HxSrRndBaseLocalRendition* r = localRendition();
  return r ? r->metafileData(metafileId) : nullptr;
}

// The returned overlay stays owned by its viewport's map, so the pointer must not outlive that
// entry. Null covers a missing rendition, viewport or overlay alike.
template <class Face>
OverlayRef* HxSrRndLocalRendererBase<Face>::getOverlay(std::uint64_t viewportId, std::uint64_t overlayId) const
{
  HxSrRndBaseLocalRendition* r = localRendition();
  ViewportRec* viewport = r ? r->findViewport(viewportId) : nullptr;
  if (!viewport)
    return nullptr;
  auto it = viewport->overlayRefs.find(overlayId);
  return it != viewport->overlayRefs.end() ? it->second.get() : nullptr;
}

namespace {
// The words of an overlay's order as its edits count them: the scene graph's streams in
// drawing order (what the last frame drew is only the part in view), else the list.
std::vector<std::uint64_t> orderOf(const OverlayRef& ref)
{
  // In the list form the words also include display codes, so positions count words and not
  // metafiles.
  if (!ref.sceneGraph)
    return std::vector<std::uint64_t>(ref.metafileList, ref.metafileList + ref.metafileCount);
  std::vector<std::uint64_t> words;
  // The stream's address serves as the word. findViewportMetafileOrderElement compares it with a
  // container's address, so the search relies on the two being the same.
  for (const HxSrRndSgRender* render : ref.sceneGraph->drawingOrder().managedRenders())
    words.push_back(reinterpret_cast<std::uint64_t>(render->m_stream));
  return words;
}

// Must count the same words as orderOf, because indices found in one are used as positions in the
// other.
std::uint32_t orderLength(const OverlayRef& ref)
{
  return ref.sceneGraph ? ref.sceneGraph->drawingOrder().numManagedRenders() : ref.metafileCount;
}

// One word of the order, without copying the rest of it.
std::uint64_t orderWord(const OverlayRef& ref, std::uint32_t index)
{
  // There is no range check here: the index must be below orderLength, which the caller tests
  // first.
  return ref.sceneGraph ? ref.sceneGraph->getManagedStream(index) : ref.metafileList[index];
}
} // namespace

// An unknown overlay gives 0, the same answer as an overlay with an empty order.
template <class Face>
std::int64_t HxSrRndLocalRendererBase<Face>::getViewportMetafileOrderLength(std::uint64_t viewportId,
                                                                            std::uint64_t overlayId) const
{
  const OverlayRef* ref = getOverlay(viewportId, overlayId);
  return ref ? std::int64_t(orderLength(*ref)) : 0;
}

// With an order of three words, the indices 0 to 2 are looked up, while 3 and -1 both return -1.
template <class Face>
std::int64_t HxSrRndLocalRendererBase<Face>::getViewportMetafileOrderElement(std::uint64_t viewportId,
                                                                             std::uint64_t overlayId,
                                                                             std::int64_t index) const
{
  const OverlayRef* ref = getOverlay(viewportId, overlayId);
  if (!ref || index < 0 || index >= std::int64_t(orderLength(*ref)))
    return -1;
  // The word is looked up in the registry and not cast to a pointer, so a word that the registry
  // does not know ends in -1 instead of being dereferenced.
  HxSrRndContainerRegistry::Handle entry =
      localRendition()->metafiles().byAddress(orderWord(*ref, std::uint32_t(index)));
  return entry ? std::int64_t(localRendition()->metafilePtrToMetafileId(entry->container)) : -1;
}

// Returns the position of the first match, counted in words of the order, or -1 when the overlay
// or the metafile is unknown or the order does not hold it.
template <class Face>
std::int64_t HxSrRndLocalRendererBase<Face>::findViewportMetafileOrderElement(std::uint64_t viewportId,
                                                                              std::uint64_t overlayId,
                                                                              std::uint64_t metafileId) const
{
  const OverlayRef* ref = getOverlay(viewportId, overlayId);
  HxSrVisMetafileContainer* container = getMetafileData(metafileId);
  if (!ref || !container)
    return -1;
  // This copies the whole order, so the cost of a search, and of the modify and delete calls that
  // use it, grows with the length of the order.
  const std::vector<std::uint64_t> order = orderOf(*ref);
  const auto at = std::find(order.begin(), order.end(), std::uint64_t(reinterpret_cast<std::uintptr_t>(container)));
  return at == order.end() ? -1 : std::int64_t(at - order.begin());
}

// An insertion at the end is an edit that removes no words and adds one. With three words present
// it is sent for position 3, just after words 0 to 2.
template <class Face>
void HxSrRndLocalRendererBase<Face>::appendViewportMetafileOrderElement(std::uint64_t viewportId,
                                                                        std::uint64_t overlayId, std::uint64_t id)
{
  const auto length = std::uint32_t(getViewportMetafileOrderLength(viewportId, overlayId));
  onMetafileOrderChanged(viewportId, overlayId, length, 0, &id, 1);
}

template <class Face>
void HxSrRndLocalRendererBase<Face>::prependViewportMetafileOrderElement(std::uint64_t viewportId,
                                                                         std::uint64_t overlayId, std::uint64_t id)
{
  onMetafileOrderChanged(viewportId, overlayId, 0, 0, &id, 1);
}

// Replaces the element with itself: one word is removed and the same id is inserted at that
// position, so the order stays as it was but an edit event still goes out. A metafile that is not
// in the order sends nothing.
template <class Face>
void HxSrRndLocalRendererBase<Face>::modifyViewportMetafileOrderElement(std::uint64_t viewportId,
                                                                        std::uint64_t overlayId, std::uint64_t id)
{
  const std::int64_t at = findViewportMetafileOrderElement(viewportId, overlayId, id);
  if (at >= 0)
    onMetafileOrderChanged(viewportId, overlayId, std::uint32_t(at), 1, &id, 1);
}

// Removes one word and inserts none. When the metafile is listed more than once, just its first
// place goes.
template <class Face>
void HxSrRndLocalRendererBase<Face>::deleteViewportMetafileOrderElement(std::uint64_t viewportId,
                                                                        std::uint64_t overlayId, std::uint64_t id)
{
  const std::int64_t at = findViewportMetafileOrderElement(viewportId, overlayId, id);
  if (at >= 0)
    onMetafileOrderChanged(viewportId, overlayId, std::uint32_t(at), 1, nullptr, 0);
}

// Coordinate systems and state branches ----------------------------------------------------------

template <class Face>
HxGeMatrix3d HxSrRndLocalRendererBase<Face>::coordinateSpaceTransform(std::uint64_t viewportId, std::uint64_t overlayId,
                                                                      HxSrRndLocalRenderer::CoordinatesSystem source,
                                                                      HxSrRndLocalRenderer::CoordinatesSystem target,
                                                                      bool nativeScreen) const
{
  // Identity stands both for equal systems and for an unknown overlay, so a caller that must tell
  // them apart has to check the overlay itself.
  const OverlayRef* ref = getOverlay(viewportId, overlayId);
  if (!ref || source == target)
    return HxGeMatrix3d::kIdentity;
  // The overlay's own camera when it overrides the viewport's.
  const HxSrVisViewParamsDef& camera =
      (ref->refFlags & OverlayRef::kOwnViewParams) ? ref->viewParams : ref->viewport->viewParams;
  // The camera keeps its matrices as screen, view and projection, in that order.
  const HxGeMatrix3d& screen = camera.matrices[0];
  const HxGeMatrix3d& view = camera.matrices[1];
  const HxGeMatrix3d& projection = camera.matrices[2];
  using CS = HxSrRndLocalRenderer;
  // With screen space out of the pair, the view matrix alone is enough. It leads from world to
  // eye, so a source in eye space needs its inverse.
  if (source != CS::kScreenSpace && target != CS::kScreenSpace)
    return source == CS::kEyeSpace ? HxSrVisMatrixMath::inverse(view) : view;
  // For the native screen both factors stay identity and drop out of the product below.
  HxGeMatrix3d toWindow, flipY;
  if (!nativeScreen) {
    // Window rows count down from the top of the surface; depth starts at the near plane.
    const HxGsDCRect& surface = localRendition()->surfaceDef().deviceRect;
    // The absolute value makes the height independent of which way up the surface rectangle is
    // given. On a surface 600 high, row 10 becomes -1 * 10 + 600 = 590.
    const double height = double(std::llabs(surface.m_max.y - surface.m_min.y));
    toWindow(1, 1) = -1;
    toWindow(1, 3) = height;
    toWindow(2, 3) = -projection(2, 3);
    flipY(1, 1) = -1;
  }
  // The product applies from right to left: the y of an eye-space point is negated, then the point
  // is projected, mapped to the screen and last turned into window rows.
  HxGeMatrix3d toScreen = toWindow * screen * projection * flipY;
  // The view matrix goes on the right so that it acts first, which makes the product accept world
  // points instead of eye points.
  if (source == CS::kWorldSpace || target == CS::kWorldSpace)
    toScreen = toScreen * view;
  // The matrix is built towards the screen in either case and inverted when the screen is the
  // source, so the two directions undo each other.
  return source == CS::kScreenSpace ? HxSrVisMatrixMath::inverse(toScreen) : toScreen;
}

// Builds a new camera at each call and keeps it in m_cameras under the viewport and overlay pair.
// That replaces the camera made for the same pair before, so a pointer from an earlier call must
// not be kept.
template <class Face>
const HxSrVisCamera* HxSrRndLocalRendererBase<Face>::getCamera(std::uint64_t viewportId, std::uint64_t overlayId) const
{
  const OverlayRef* ref = getOverlay(viewportId, overlayId);
  if (!ref)
    return nullptr;
  auto& camera = m_cameras[{viewportId, overlayId}];
  camera = std::make_unique<HxSrRndTransientCamera>(&HxSrRndBaseLocalRendition::viewParamsOf(*ref));
  camera->setFollowsOwner(m_followingOverlays.count({viewportId, overlayId}) != 0);
  return camera->get();
}

// getCamera reads this set while it builds a camera, so a change here shows in the next camera and
// not in one already handed out.
template <class Face>
void HxSrRndLocalRendererBase<Face>::setOverlayFollowsViewport(std::uint64_t viewportId, std::uint64_t overlayId,
                                                               bool follows)
{
  if (follows)
    m_followingOverlays.insert({viewportId, overlayId});
  else
    m_followingOverlays.erase({viewportId, overlayId});
}

// Points into the live overlay record. While onDeviceUpdateEnd is running, the first extents there
// may be widened by the transients.
template <class Face>
const HxSrVisExtentsDef* HxSrRndLocalRendererBase<Face>::getOverlayExtents(std::uint64_t viewportId,
                                                                           std::uint64_t overlayId) const
{
  const OverlayRef* ref = getOverlay(viewportId, overlayId);
  return ref ? &ref->overlayExtents : nullptr;
}

// The optional keeps a property that is absent apart from one whose value is 0, a difference the
// callers below turn into different results.
template <class Face>
std::optional<std::uint64_t> HxSrRndLocalRendererBase<Face>::idProperty(bool ofGroup, std::uint64_t id,
                                                                        std::uint32_t type) const
{
  HxSrRndBaseLocalRendition* r = localRendition();
  std::uint64_t value = 0;
  const bool found = r && (ofGroup ? r->groupIdProperty(id, type, value) : r->metafileIdProperty(id, type, value));
  return found ? std::optional<std::uint64_t>(value) : std::nullopt;
}

template <class Face>
std::int64_t HxSrRndLocalRendererBase<Face>::metafileBranch(std::uint64_t metafileId, std::uint32_t type) const
{
  const auto branch = idProperty(false, metafileId, type);
  return branch ? std::int64_t(*branch) : -1;
}

// Tells an unknown group, -1, from a known group without the property, 0. metafileBranch has no
// such middle case and gives -1 whenever the property is not found.
template <class Face>
std::int64_t HxSrRndLocalRendererBase<Face>::groupBranch(std::uint64_t groupId, std::uint32_t type) const
{
  HxSrRndBaseLocalRendition* r = localRendition();
  if (!r || !r->findGroup(groupId))
    return -1;
  return std::int64_t(idProperty(true, groupId, type).value_or(0));
}

template <class Face>
const HxSrVisStateBranchDef* HxSrRndLocalRendererBase<Face>::getStateBranchDef(std::uint64_t branchId) const
{
  HxSrRndBaseLocalRendition* r = localRendition();
  return r ? r->ownStateBranch(branchId) : nullptr;
}

// Returns 0 for an unknown branch, so a caller that needs to know whether the branch exists should
// ask getStateBranchDef.
template <class Face>
std::uint64_t HxSrRndLocalRendererBase<Face>::getStateBranchOwner(std::uint64_t branchId) const
{
  HxSrRndBaseLocalRendition* r = localRendition();
  const auto* branch = r ? r->ownStateBranch(branchId) : nullptr;
  return branch ? branch->ownerId : 0;
}

// Looks at the direct children only and returns the first one with the given owner. Child ids that
// no longer resolve are skipped.
template <class Face>
std::int64_t HxSrRndLocalRendererBase<Face>::getNestedStateBranch(std::uint64_t branchId, std::uint64_t ownerId) const
{
  HxSrRndBaseLocalRendition* r = localRendition();
  const auto* branch = r ? r->ownStateBranch(branchId) : nullptr;
  if (!branch)
    return -1;
  for (std::uint64_t childId : branch->childIds) {
    const auto* child = r->ownStateBranch(childId);
    if (child && child->ownerId == ownerId)
      return std::int64_t(childId);
  }
  return -1;
}

// The border types 0 to 3 are two bits put together in onDeviceUpdateEnd: bit 0 for the active
// viewport and bit 1 for a viewport with flag 0x2. The value for all borders is handled first by
// storing the same props under each of the four.
template <class Face>
void HxSrRndLocalRendererBase<Face>::setViewportBorderProps(BorderType type, const BorderProps& props)
{
  if (type == HxSrRndLocalRenderer::kAllViewportBorders) {
    for (std::uint32_t t = 0; t < 4; ++t)
      setViewportBorderProps(BorderType(t), props);
    return;
  }
  // The mask keeps the index within the four types: a type of 5 would land in slot 1.
  m_borders[type & 3] = props;
}

// Without the create flag this may return null, which means that no transients have been asked for
// yet.
template <class Face>
HxSrRndLocalTransientManagerImpl* HxSrRndLocalRendererBase<Face>::transientManager(bool create)
{
  if (!m_transients && create)
    setTransientManager(new HxSrRndLocalTransientManagerImpl());
  return m_transients.get();
}

// Takes ownership of the manager and destroys the one held before; null just drops it. The
// comparison matters because resetting the holder to the pointer it already owns would delete the
// object and keep its address.
template <class Face>
void HxSrRndLocalRendererBase<Face>::setTransientManager(HxSrRndLocalTransientManagerImpl* manager)
{
  if (manager != m_transients.get())
    m_transients.reset(manager);
}

// The rendition calls this back with the pointer that onDeviceUpdateEnd registered. That pointer
// must be of exactly this base type, since a cast from void makes no adjustment for a derived
// class.
template <class Face>
void HxSrRndLocalRendererBase<Face>::drawTransients(void* data, std::uint64_t viewportId, std::uint64_t overlayId)
{
  auto* renderer = static_cast<HxSrRndLocalRendererBase*>(data);
  // Transients belong to the main overlay only.
  if (renderer && overlayId == 0 && renderer->m_transients)
    renderer->m_transients->draw(*renderer->localRendition(), viewportId);
}

// Prepares the transients, borders and extents for one frame, passes the event to the device
// target and undoes the changes through destructors. The guards are declared before the event is
// passed on, so they also run when drawing throws.
template <class Face>
void HxSrRndLocalRendererBase<Face>::onDeviceUpdateEnd(HxSrVisRenderClient* client, bool present)
{
  HxSrRndBaseLocalRendition* rendition = localRendition();
  if (m_transients && rendition) {
    // Transients that changed make the overlays redraw; without the invalidation a frame could
    // keep showing their old state.
    if (m_transients->update(*this, *rendition))
      rendition->setOverlaysInvalidationStatus(true);
    rendition->setExternalDrawablesProc(&drawTransients, this);
  }
  struct Unhook
  {
    HxSrRndBaseLocalRendition* rendition;
    bool hooked;
    // Takes the procedure off again when the frame ends, so the rendition does not hold a pointer
    // to this renderer between frames.
    ~Unhook()
    {
      if (hooked)
        rendition->setExternalDrawablesProc(nullptr, nullptr);
    }
  } unhook{rendition, m_transients && rendition};

  // Written into the records themselves: a border for one frame is no change of the
  // device's clip, so it invalidates neither the overlays nor the selection texture.
  struct Restore
  {
    TPtr<ViewportRec> viewport;
    HxSrVisViewportClipDef clip;
  };
  std::vector<Restore> restores;
  HxSrRndBaseLocalRendition* r = localRendition();
  if (r && m_host) {
    for (const auto& viewport : r->viewports()) {
      // An active viewport with flag 0x2 gives 1 | 2 = 3, and an inactive one with neither of the
      // two flags gives 0. Flag 0x1 without 0x2 leaves the viewport out altogether.
      std::uint32_t type = this->isActiveViewport(viewport->viewportId) ? 1u : 0u;
      if (viewport->def.flags & 0x2)
        type |= 2u;
      else if (viewport->def.flags & 0x1)
        continue; // such a viewport keeps the device's border
      const BorderProps& props = m_borders[type];
      // Mode 0 keeps the device's own border. Mode 1 switches the border on, and any other mode
      // switches it off for this frame.
      if (props.m_mode == 0)
        continue;
      // The clip is copied before the lines below overwrite it, since this copy is what Undo
      // writes back.
      restores.push_back({viewport, viewport->clip});
      viewport->clip.border = props.m_mode == 1;
      viewport->clip.borderColor = props.m_color;
      viewport->clip.borderWeight = props.m_width;
    }
  }
  std::vector<std::pair<OverlayRef*, HxGeExtents3d>> sceneExtents;
  if (r && m_transients)
    includeTransientExtents(*r, sceneExtents);
  // The overrides last for this frame only, also when it fails.
  struct Undo
  {
    std::vector<Restore>& restores;
    std::vector<std::pair<OverlayRef*, HxGeExtents3d>>& sceneExtents;
    // Undo refers to the two vectors, so it has to be declared after them: destructors run in
    // reverse order, and the vectors must still exist here.
    ~Undo()
    {
      for (Restore& r : restores)
        r.viewport->clip = r.clip;
      for (auto& [ref, extents] : sceneExtents)
        ref->overlayExtents.extents[0] = extents;
    }
  } undo{restores, sceneExtents};
  if (HxSrVisRendition* target = deviceTarget())
    target->onDeviceUpdateEnd(client, present);
}

// Widens the scene extents of main overlays so that they also cover the transients, and records
// each old value in previous for the caller to restore.
template <class Face>
void HxSrRndLocalRendererBase<Face>::includeTransientExtents(
    HxSrRndBaseLocalRendition& rendition, std::vector<std::pair<OverlayRef*, HxGeExtents3d>>& previous)
{
  for (const auto& viewport : rendition.viewports()) {
    const std::uint8_t* switches = viewport->shading.flags;
    const auto main = viewport->overlayRefs.find(0);
    if (!(switches[0] || switches[1] || switches[2] || switches[3]) || main == viewport->overlayRefs.end())
      continue; // a 2D view keeps its depth, and transients go only into the main overlay
    HxGeExtents3d transients;
    m_transients->getExtents(viewport->viewportId, transients);
    // Extents that stay invalid mean that this viewport has no transients to cover, so its scene
    // is left alone.
    if (!transients.isValidExtents())
      continue;
    HxGeExtents3d& scene = main->second->overlayExtents.extents[0];
    HxGeExtents3d united = scene;
    united.addExt(transients);
    // When the transients already lie inside the scene, nothing is written and nothing needs
    // restoring. A scene from 0 to 10 with a transient from 2 to 5 stops here, while one from 8 to
    // 12 widens it to 0 to 12.
    if (united.minPoint().isEqualTo(scene.minPoint()) && united.maxPoint().isEqualTo(scene.maxPoint()))
      continue;
    // The scene is a reference into the overlay, so its old value has to be stored before the next
    // line replaces it.
    previous.emplace_back(main->second.get(), scene);
    scene = united;
  }
}

// Selection ----------------------------------------------------------------------------------

namespace {

constexpr std::uint16_t kMetafileVisible = 0x1, kMetafileHighlighted = 0x2;
constexpr std::uint16_t kSharesCamera = 0x1, kCameraSibling = 0x4;

// Without the filter bit everything passes. With it, the second bit picks the side: a highlighted
// metafile passes when kNotHighlightedOnly is clear and fails when it is set.
bool passesHighlightFilter(const HxSrVisMetafileContainer& container, std::uint32_t flags)
{
  using Info = HxSrRndLocalRenderer::SelectionInfo;
  if (!(flags & Info::kHighlightFilter))
    return true;
  const bool highlighted = container.displayFlags() & kMetafileHighlighted;
  return highlighted != bool(flags & Info::kNotHighlightedOnly);
}

// The render mode (0 to 6) the viewport's shading switches make: 3D, hidden lines, edges,
// shaded, flat.
std::int32_t renderModeOf(const ViewportRec& viewport)
{
  const std::uint8_t* s = viewport.shading.flags;
  // The tests run in order of precedence: no 3D gives 0, then hidden lines give 2, and no shading
  // gives 1 whatever the edges switch says. With shading, edges and flat all set the result is 6 -
  // 1 = 5.
  return !s[0] ? 0 : s[1] ? 2 : !s[3] ? 1 : (s[2] ? 6 : 4) - (s[4] ? 1 : 0);
}

} // namespace

// Finds the viewport whose overlays a selection should search. An index past the end gives null,
// and a -1 for an unknown viewport also ends there because it becomes a huge unsigned number.
template <class Face>
ViewportRec* HxSrRndLocalRendererBase<Face>::getSelViewport(std::uint32_t index) const
{
  HxSrRndBaseLocalRendition* r = localRendition();
  if (!r || index >= r->viewports().size())
    return nullptr;
  const auto& viewports = r->viewports();
  ViewportRec* viewport = viewports[index].get();
  // Flags of 0x1 alone lead to the search below, while 0x5 or 0x4 return the viewport itself, as
  // it is already a camera sibling.
  if ((viewport->def.flags & (kSharesCamera | kCameraSibling)) != kSharesCamera)
    return viewport;
  // The search runs from the back, so the last camera sibling in the list wins. If there is none,
  // the viewport stands for itself.
  for (auto it = viewports.rbegin(); it != viewports.rend(); ++it)
    if ((*it)->def.flags & kCameraSibling)
      return it->get();
  return viewport;
}

// Hands each stream of a scene graph's drawing order to a metafiles selector until it stops.
template <class Face>
class HxSrRndLocalRendererBase<Face>::OrderWalker : public HxSrRndSgTraverser
{
public:
  OrderWalker(MetafilesSelector& selector, HxSrRndLocalRendererBase& renderer, const HxSrRndSgSceneGraphGlobal* manager,
              std::uint64_t viewportId, std::uint64_t overlayId)
      : HxSrRndSgTraverser(new HxSrRndSgSequentialQuery(), nullptr, 0, nullptr),
        m_manager(manager),
        m_selector(selector),
        m_renderer(renderer),
        m_viewportId(viewportId),
        m_overlayId(overlayId)
  {
    addRef(); // on the stack: never freed through its count
  }
  // The walker lives on the stack for one traversal and is not meant to be duplicated, so there is
  // no copy to give.
  HxSrRndSgTraverser* copy(HxSrRndSgQuery*, HxSrRndSgTraverseFilter*, HxSrRndSgTraverser*) const override
  {
    return nullptr;
  }
  // Returns 1 to go on with the traversal and 0 to end it, following the answer of the selector.
  int entrance(HxSrRndSgRender* render) override
  {
    // A member of an exploded block reference (or an instance) is no metafile of the device:
    // it stands for the outermost stream that holds it, which is reported once.
    HxSrRndSgStream* stream = render->m_stream;
    const HxSrRndSgExpand* expand = stream ? hxSrRndSgFindExpand(stream, m_manager) : nullptr;
    if (expand && expand->m_pathData) {
      stream = HxSrRndSgPathsManager::unwindToParentStream(expand);
      // The insertion fails for a parent that was met before, and the walk then goes on without
      // reporting it. An exploded block with five members thus reaches the selector once.
      if (!stream || !m_parents.insert(stream).second)
        return 1;
    }
    // A render without a stream arrives here as null, so a selector must be ready for a null
    // container.
    return m_selector.metafileCallback(stream, m_renderer, true, m_viewportId, m_overlayId) ? 1 : 0;
  }

private:
  const HxSrRndSgSceneGraphGlobal* m_manager;
  std::unordered_set<const HxSrRndSgStream*> m_parents;
  MetafilesSelector& m_selector;
  HxSrRndLocalRendererBase& m_renderer;
  std::uint64_t m_viewportId;
  std::uint64_t m_overlayId;
};

// Depends on m_selectionInfo and m_selectionViewport, so it is meaningful only after a selection
// has stored them. The metafile must be visible, pass the highlight filter and lie on a layer
// visible in that viewport.
template <class Face>
bool HxSrRndLocalRendererBase<Face>::isMetafileSelectable(const HxSrVisMetafileContainer* container) const
{
  HxSrRndBaseLocalRendition* r = localRendition();
  return container && (container->displayFlags() & kMetafileVisible) &&
         passesHighlightFilter(*container, m_selectionInfo.m_flags) && r &&
         r->isLayerVisible(container, m_selectionViewport);
}

// Calls the selector for each metafile until it answers false. The result counts the calls for a
// registry or list walk, including the call that stopped it; a scene graph walk returns 0 however
// many streams it hands over.
template <class Face>
std::uint32_t HxSrRndLocalRendererBase<Face>::traverseMetafilesList(MetafilesSelector* selector, bool inOrder,
                                                                    std::uint64_t viewportId, std::uint64_t overlayId)
{
  HxSrRndBaseLocalRendition* r = localRendition();
  if (!selector || !r)
    return 0;
  std::uint32_t calls = 0;
  if (!inOrder) {
    // The ids first: the selector may send events that look metafiles up again.
    std::vector<std::uint64_t> ids;
    r->metafiles().forEach([&ids](const HxSrRndContainerRegistry::Entry& entry) { ids.push_back(entry.id); });
    for (std::uint64_t id : ids) {
      // Looked up again by id because an earlier callback may have deleted this metafile.
      HxSrRndContainerRegistry::Handle entry = r->metafiles().byId(id);
      if (!entry)
        continue;
      ++calls;
      if (!selector->metafileCallback(entry->container, *this, false, viewportId, overlayId))
        break;
    }
    return calls;
  }
  // The order may come from another viewport that supplies the camera, but the callbacks still
  // receive the viewport id that the caller asked for.
  ViewportRec* viewport = getSelViewport(r->viewportListId(viewportId));
  const OverlayRef* ref = viewport ? getOverlay(viewport->viewportId, overlayId) : nullptr;
  if (!ref)
    return 0;
  if (ref->sceneGraph) {
    // The scene graph's drawing order, whatever the last frame's view left out.
    OrderWalker walker(*selector, *this, &r->sceneGraph(), viewportId, overlayId);
    ref->sceneGraph->traverseOrderingList(&walker, true, true);
    return 0;
  }
  // Copied: a selector's events may change the order while it is walked.
  const std::vector<std::uint64_t> order(ref->metafileList, ref->metafileList + ref->metafileCount);
  for (std::size_t at = 0; at < order.size();) {
    const std::uint64_t word = order[at];
    // Small words are display codes, which may be followed by words of their own. Skipping the
    // full length keeps those from being taken for metafiles: a code of length 2 at position 4
    // moves on to 6.
    if (word < HxSrRndBaseLocalRendition::kFirstMetafileWord) {
      at += HxSrRndBaseLocalRendition::displayCodeLength(word);
      continue;
    }
    // The position moves on before the lookup, so that the continue below cannot visit the same
    // word forever.
    ++at;
    // A word whose metafile the device deleted since it sent the order names nothing.
    HxSrRndContainerRegistry::Handle entry = r->metafiles().byAddress(word);
    if (!entry || !entry->container)
      continue;
    ++calls;
    if (!selector->metafileCallback(entry->container, *this, true, viewportId, overlayId))
      break;
  }
  return calls;
}

// Every selectable metafile reported alone; the layer is not consulted here.
template <class Face>
class HxSrRndLocalRendererBase<Face>::AllSelector : public MetafilesSelector
{
public:
  // True asks for the next metafile and false ends the walk. Metafiles that are hidden or filtered
  // out are passed over with true, while a missing reactor ends the walk because there is nobody
  // to report to.
  bool metafileCallback(HxSrVisMetafileContainer* container, HxSrRndLocalRendererBase& renderer, bool,
                        std::uint64_t viewportId, std::uint64_t overlayId) override
  {
    if (!container || !(container->displayFlags() & kMetafileVisible) ||
        !passesHighlightFilter(*container, renderer.m_selectionInfo.m_flags))
      return true;
    if (!renderer.m_reactor)
      return false;
    renderer.m_results.assign(1, SelectionResult{renderer.localRendition()->metafilePtrToMetafileId(container), 0});
    // The reactor ends the walk by returning 1. Each report holds one result, so the last index
    // passed is 0.
    return renderer.m_reactor->onSelected(viewportId, overlayId, renderer.m_results, 0, 0, renderer.m_selectionInfo,
                                          &renderer) != 1;
  }
};

// The members are set before the walk because AllSelector reads the flags and the reactor from
// them. The reactor is kept as a plain pointer and has to live at least until the walk ends.
template <class Face>
std::uint32_t HxSrRndLocalRendererBase<Face>::selectAll(std::uint64_t viewportId, std::uint64_t overlayId,
                                                        SelectionReactor* reactor, std::uint32_t flags)
{
  m_selectionInfo = SelectionInfo{0, flags};
  m_selectionViewport = viewportId;
  m_selectionOverlay = overlayId;
  m_reactor = reactor;
  m_batches = 0;
  AllSelector selector;
  traverseMetafilesList(&selector, true, viewportId, overlayId);
  return m_batches;
}

template <class Face>
void HxSrRndLocalRendererBase<Face>::highlightMetafile(std::uint64_t metafileId, const SelectionInfo& info)
{
  HxSrRndBaseLocalRendition* r = localRendition();
  HxSrRndContainerRegistry::Handle entry = r ? r->metafileIdToMetafilePtr(metafileId) : nullptr;
  if (!entry)
    return;
  // The toggle bit takes precedence over the set bit. Without the toggle, the highlight follows
  // kSetHighlight, so info with neither bit turns it off.
  const bool highlighted = entry->container->displayFlags() & kMetafileHighlighted;
  const bool on = (info.m_flags & SelectionInfo::kToggleHighlight) ? !highlighted
                                                                   : bool(info.m_flags & SelectionInfo::kSetHighlight);
  onMetafileHighlightingChanged(metafileId, on);
}

// Each metafile is treated on its own, so toggling a group with mixed highlighting swaps the two
// halves and does not make them equal.
template <class Face>
void HxSrRndLocalRendererBase<Face>::highlightMetafilesGroup(std::uint64_t groupId, const SelectionInfo& info)
{
  HxSrRndBaseLocalRendition* r = localRendition();
  if (!r)
    return;
  for (HxSrVisMetafileContainer* container : r->groupMetafiles(r->findGroup(groupId)))
    highlightMetafile(r->metafilePtrToMetafileId(container), info);
}

// Selects through the overlay's scene graph and returns the number of accepted hits; an overlay
// without a scene graph gives 0. The solver reports each hit to selected(), which applies the
// filters and calls the reactor.
template <class Face>
std::uint32_t HxSrRndLocalRendererBase<Face>::select(std::uint64_t viewportId, std::uint64_t overlayId,
                                                     const HxGsDCRect& rect, const SelectionInfo& info,
                                                     SelectionReactor* reactor)
{
  HxSrRndBaseLocalRendition* r = localRendition();
  ViewportRec* viewport = r ? getSelViewport(r->viewportListId(viewportId)) : nullptr;
  OverlayRef* ref = viewport ? getOverlay(viewport->viewportId, overlayId) : nullptr;
  if (!ref || !ref->sceneGraph)
    return 0;
  // Makes this the rendition's current overlay for the length of the selection, as long as the
  // scope object lives.
  HxSrRndBaseLocalRendition::CurrentOverlayScope current(*r, ref);
  r->prepareLayers(viewport);
  m_selectionInfo = info;
  m_selectionViewport = viewportId;
  m_selectionOverlay = overlayId;
  m_reactor = reactor;
  m_batches = 0;
  // The builder reads the rectangle with rows counted down from the top of the surface.
  HxSrVisCamera camera;
  camera.setViewParams(HxSrRndBaseLocalRendition::viewParamsOf(*ref), false);
  camera.attachSurface(&r->surfaceDef().deviceRect);
  HxSrRndSgCameraSelectionQueryBuilder builder;
  HxSrRndSgQuery* query = builder.setCamera(camera, &rect);
  HxSrRndSgSelection::Info sgInfo;
  sgInfo.mode = std::uint32_t(info.m_mode);
  // Just the low four bits go to the scene graph, so 0x12 is passed on as 0x2. The full set stays
  // in m_selectionInfo, where the highlight filter looks.
  sgInfo.flags = info.m_flags & 0xF;
  // Taken from the viewport that supplies the camera, which may differ from the one asked for.
  sgInfo.renderMode = std::uint32_t(renderModeOf(*viewport));
  HxSrRndSgSelector selector(query, sgInfo, this);
  selector.addRef(); // on the stack: never freed through its count
  ref->sceneGraph->solveSceneGraph(&selector);
  // Closes what prepareLayers opened, and so has to come after the solver, whose callbacks still
  // ask about layer visibility.
  r->finalizeLayers();
  return m_batches;
}

// Turns one hit path into results, in which slots 0 to lastIndex match the path's entries. One
// metafile that cannot be selected rejects the whole path, which is then neither counted nor
// reported.
template <class Face>
int HxSrRndLocalRendererBase<Face>::selected(const HxSrRndSgSelection::Result* path, std::uint32_t lastIndex,
                                             std::uint64_t marker, const HxSrRndSgSelection::Info&)
{
  HxSrRndBaseLocalRendition* r = localRendition();
  m_results.resize(std::size_t(lastIndex) + 1);
  // Counts down without going below zero in an unsigned type: for a lastIndex of 2 the body sees
  // 2, 1 and 0. A test for i >= 0 would never fail.
  for (std::uint32_t i = lastIndex + 1; i-- > 0;) {
    if (path[i].group) {
      // A group counts when any of its metafiles is selectable; otherwise its slot stays empty.
      auto* group = static_cast<HxSrRndSgStreamPropsGroup*>(const_cast<void*>(path[i].group));
      const auto members = r->groupMetafiles(group);
      const bool any = std::any_of(members.begin(), members.end(),
                                   [this](const HxSrVisMetafileContainer* c) { return isMetafileSelectable(c); });
      m_results[i] = any ? SelectionResult{0, r->visGroupIdFromStreamGroupId(group)} : SelectionResult{};
      continue;
    }
    const auto* container = static_cast<const HxSrVisMetafileContainer*>(path[i].stream);
    if (!isMetafileSelectable(container))
      return 1;
    m_results[i] = SelectionResult{r->metafilePtrToMetafileId(container), 0};
  }
  // Counted before the reactor is asked, so a hit adds to the result of select() even if the
  // reactor stops there or is missing.
  ++m_batches;
  if (!m_reactor)
    return 0;
  return m_reactor->onSelected(m_selectionViewport, m_selectionOverlay, m_results, lastIndex, marker, m_selectionInfo,
                               this) == 0;
}

// The member definitions are in this source file, so both faces have to be instantiated here for
// other sources to link. A further face would need its own line.
template class HxSrRndLocalRendererBase<HxSrRndLocalRenderer>;
template class HxSrRndLocalRendererBase<HxSrRndLocalViewer>;

// Viewer -----------------------------------------------------------------------------------------

void HxSrRndLocalViewerImpl::update(HxSrVisRenderClient* client)
{
  // An update started from inside another one, for example by a callback during drawing, is
  // refused with an exception before any event is sent.
  if (isWithinDeviceUpdate())
    throw HxError(HxResult(296));
  onDeviceUpdateBegin(client);
  onDeviceUpdateEnd(client, true);
}

std::uint64_t HxSrRndLocalViewerImpl::activeViewportId() const
{
  // The active viewport is kept as a position in the list and not as an id, so it means whichever
  // viewport holds that position now. The unsigned cast makes a negative index fail the same range
  // test.
  HxSrRndBaseLocalRendition* r = localRendition();
  if (!r || std::uint32_t(m_activeIndex) >= r->viewports().size())
    return ~std::uint64_t(0);
  return r->viewports()[std::size_t(m_activeIndex)]->viewportId;
}

// An unknown id returns -1 and leaves the active viewport as it was.
std::int32_t HxSrRndLocalViewerImpl::setActiveViewport(std::uint64_t viewportId)
{
  HxSrRndBaseLocalRendition* r = localRendition();
  const std::int32_t index = r ? std::int32_t(r->viewportListId(viewportId)) : -1;
  if (index != -1)
    m_activeIndex = index;
  return index;
}

// Differs from activeViewportId when the active viewport shares its camera and getSelViewport
// redirects it to a sibling.
std::uint64_t HxSrRndLocalViewerImpl::activeSelectionViewportId() const
{
  const ViewportRec* selection = getSelViewport(std::uint32_t(m_activeIndex));
  return selection ? selection->viewportId : ~std::uint64_t(0);
}

std::uint32_t HxSrRndLocalViewerImpl::backgroundColor() const
{
  HxSrRndBaseLocalRendition* r = localRendition();
  return r ? std::uint32_t(r->surfaceDef().backgroundColor) : 0;
}

void HxSrRndLocalViewerImpl::setBackgroundColor(std::uint32_t color)
{
  HxSrRndBaseLocalRendition* r = localRendition();
  if (!r)
    return;
  // The whole definition is copied and sent back with one field changed, so the surface rectangle
  // survives a change of colour.
  HxSrVisSurfaceDef surface = r->surfaceDef();
  surface.backgroundColor = std::int32_t(color);
  onSurfaceChanged(surface);
}

// The base handles the new surface first, and then all viewports are marked. Changes of colour and
// of size both pass through here and so need no marking of their own.
void HxSrRndLocalViewerImpl::onSurfaceChanged(const HxSrVisSurfaceDef& def)
{
  HxSrRndLocalRendererBase<HxSrRndLocalViewer>::onSurfaceChanged(def);
  markAllViewportsModified();
}

void HxSrRndLocalViewerImpl::resize(const HxGsDCRect& rect)
{
  HxSrRndBaseLocalRendition* r = localRendition();
  if (!r)
    return;
  HxSrVisSurfaceDef surface = r->surfaceDef();
  surface.deviceRect = rect;
  onSurfaceChanged(surface);
}

namespace {
// The five render-mode switches of each mode: 3D, hidden lines, edges, shaded, flat.
constexpr std::uint8_t kRenderModeSwitches[7][5] = {
    {0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 1, 1, 0, 0}, {1, 0, 0, 1, 1},
    {1, 0, 0, 1, 0}, {1, 0, 1, 1, 1}, {1, 0, 1, 1, 0},
};
} // namespace

std::int32_t HxSrRndLocalViewerImpl::renderMode(std::uint64_t viewportId) const
{
  // An unknown viewport gives -1, since 0 is a valid mode.
  const ViewportRec* viewport = getViewportById(viewportId);
  if (!viewport)
    return -1;
  return renderModeOf(*viewport);
}

void HxSrRndLocalViewerImpl::setRenderMode(std::uint64_t viewportId, std::int32_t mode)
{
  HxSrRndBaseLocalRendition* r = localRendition();
  ViewportRec* viewport = r ? r->findViewport(viewportId) : nullptr;
  if (!viewport || mode < 0 || mode > 6)
    return;
  // Overwrites the first five switches and leaves later flags alone. Mode 5 writes 1, 0, 1, 1, 1,
  // which renderModeOf reads back as 6 - 1 = 5, so the table and that function must change
  // together.
  std::copy(kRenderModeSwitches[mode], kRenderModeSwitches[mode] + 5, viewport->shading.flags);
  r->renderSettingsManager().rsApplyViewportRenderModeOverride(r->viewportListId(viewportId));
  // The viewports that share its view take the same switches.
  markViewportModified(*viewport, false, true);
}

// Returns the id of the viewport under a point whose y counts down from the top of the surface, or
// -1 when none is hit.
std::int64_t HxSrRndLocalViewerImpl::pickViewport(std::int64_t x, std::int64_t y) const
{
  HxSrRndBaseLocalRendition* r = localRendition();
  if (!r)
    return -1;
  // Visible viewports that are not camera siblings, the last drawn first.
  constexpr std::uint16_t kVisible = 0x8, kSibling = 0x4;
  const auto& viewports = r->viewports();
  for (auto it = viewports.rbegin(); it != viewports.rend(); ++it) {
    const ViewportRec& viewport = **it;
    // Tests two bits at once: 0x8 passes, but 0xC is a sibling and 0x0 is not visible, so both are
    // skipped.
    if ((viewport.def.flags & (kVisible | kSibling)) != kVisible)
      continue;
    HxGsDCRect rect;
    r->viewportWindowRect(viewport, rect);
    // The rectangle counts rows from the bottom of the surface, as GL does.
    const std::int64_t row = std::int64_t(r->outputHeight()) - y;
    // The corners may come in either order, hence the min and max. The edges count as inside, so a
    // point on a border shared by two viewports goes to the one drawn later.
    const bool inX = x >= std::min(rect.m_min.x, rect.m_max.x) && x <= std::max(rect.m_min.x, rect.m_max.x);
    const bool inY = row >= std::min(rect.m_min.y, rect.m_max.y) && row <= std::max(rect.m_min.y, rect.m_max.y);
    bool hasBoundary = false;
    // A clip boundary replaces the rectangle as the test, so a point inside the rectangle but
    // outside the boundary falls through to the viewports drawn earlier.
    const bool inBoundary = insideClipBoundary(viewport, double(x), double(row), hasBoundary);
    if (hasBoundary ? inBoundary : inX && inY)
      return std::int64_t(viewport.viewportId);
  }
  return -1;
}
