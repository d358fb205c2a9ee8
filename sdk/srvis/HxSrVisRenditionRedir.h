/*
 * Forwards each call it receives to one of two other renditions and keeps no record of what passes
 * through. Calls about drawing itself (context, update, slices, partial updates, snapshots,
 * queries, saved state) go to the device target; calls that describe the scene go to the event
 * target, so the two may be different renditions or the same one. Void operations mostly pass
 * through the event() and device() helpers, while those that return a value or are const test the
 * pointer themselves. The targets are read anew on every call, so setTargets takes effect from the
 * next call. The one operation of the base not overridden here is onDeviceUpdateEnd.
 */
#pragma once

#include "srvis/HxSrVisRendition.h"

// A rendition that passes every operation on: rendition events to the event target,
// device-level operations to the device target. Without a target an operation does
// nothing and answers 0, false or null (queryProgramId: none). The targets are plain
// pointers; the deriving class sets them and supplies onDeviceUpdateEnd.
class HxSrVisRenditionRedir : public HxSrVisRendition
{
public:
  // The target pointers are private, so deriving classes read them through these two accessors and
  // change them through setTargets. Either may answer null.
  HxSrVisRendition* eventTarget() const { return m_eventTarget; }
  // An onDeviceUpdateEnd in a deriving class can reach the rendition that received
  // onDeviceUpdateBegin through this accessor. It must test for null first, as the forwarders here
  // do.
  HxSrVisRendition* deviceTarget() const { return m_deviceTarget; }

  // Context and device update.
  bool isContextCreated() const override { return m_deviceTarget && m_deviceTarget->isContextCreated(); }
  // Naming the operation through the base class R yields a pointer to member that fits any
  // HxSrVisRendition. Calling through it still dispatches virtually, so the target's own override
  // runs.
  void makeCurrentContext(HxSrVisRenderClient* client) override { device(&R::makeCurrentContext, client); }
  void finalizeCurrentContext(HxSrVisRenderClient* client) override { device(&R::finalizeCurrentContext, client); }
  // Forwards the start of an update, but the matching end has no forwarder here. The base gives
  // onDeviceUpdateEnd an empty body, so a deriving class that leaves it out still compiles, and
  // the target then sees an update begin that never ends.
  void onDeviceUpdateBegin(HxSrVisRenderClient* client) override { device(&R::onDeviceUpdateBegin, client); }
  // Asks the target instead of keeping a flag, so the answer follows the target's own bookkeeping.
  // If the device target is replaced in the middle of an update, the answer comes from the new
  // one.
  bool isWithinDeviceUpdate() const override { return m_deviceTarget && m_deviceTarget->isWithinDeviceUpdate(); }
  // The answer has to come back to the caller and device() returns nothing, so this and the other
  // queries spell out the null test. The const ones could not call device() in any case, because
  // it is not a const member.
  std::uint32_t queryRenditionCaps(std::uint32_t caps) const override
  {
    return m_deviceTarget ? m_deviceTarget->queryRenditionCaps(caps) : 0;
  }
  void onFrameSwitchInfo(std::uint32_t frame) override { device(&R::onFrameSwitchInfo, frame); }
  // A null slice is a meaningful value (whole frames) and reaches the target like any other; the
  // null test in device() concerns the target, not the arguments.
  void onFrameSlice(HxSrVisFrameSlice* slice) override { device(&R::onFrameSlice, slice); }
  // Hands out the target's own registrator, so ids are reported to the same object whether the
  // caller asks this rendition or the target. The pointer should be fetched again after the
  // targets change.
  HxSrVisIdRegistrator* idRegistrator() override { return m_deviceTarget ? m_deviceTarget->idRegistrator() : nullptr; }
  void getSelectedObject(std::uint64_t viewportId, std::uint32_t x, std::uint32_t y, HxArray<std::uint64_t>& ids,
                         std::uint64_t* marker) override
  {
    // Without a target both outputs stay as the caller passed them: nothing is appended to ids and
    // the marker is not written. A caller must therefore set the marker beforehand if it reads it
    // afterwards.
    if (m_deviceTarget)
      m_deviceTarget->getSelectedObject(viewportId, x, y, ids, marker);
  }
  std::uint32_t mtDataTypeProcessing(std::uint32_t dataType) const override
  {
    // The fallback differs from the base class: a plain rendition answers 1 for every data type,
    // this one answers 0 when it has no device target.
    return m_deviceTarget ? m_deviceTarget->mtDataTypeProcessing(dataType) : 0;
  }
  bool queryMetafileStream(std::uint64_t viewportId, std::uint64_t overlayId, std::uint64_t metafileId,
                           void** container) override
  {
    // When there is no target the test stops at the null pointer and container is not written, so
    // its value means something only after a true result.
    return m_deviceTarget && m_deviceTarget->queryMetafileStream(viewportId, overlayId, metafileId, container);
  }
  // Goes to whichever device target is set at this moment, not to the one that filled the
  // container. Keep the target unchanged between queryMetafileStream and this call, or the
  // container reaches a rendition that did not hand it out.
  void unlockMetafileStream(void* container) override { device(&R::unlockMetafileStream, container); }
  // The fallback is kNoId, all bits set, and not 0, because 0 is not the value that ids use for
  // "none".
  std::uint64_t queryProgramId() const override { return m_deviceTarget ? m_deviceTarget->queryProgramId() : kNoId; }
  bool saveRenditionState(HxGsFiler& filer) const override
  {
    return m_deviceTarget && m_deviceTarget->saveRenditionState(filer);
  }
  bool loadRenditionState(HxGsFiler& filer, HxSrVisIdMap& idMap) override
  {
    // False covers both a missing target and a target that reports failure; the caller cannot tell
    // the two apart from the result. The same holds for saveRenditionState.
    return m_deviceTarget && m_deviceTarget->loadRenditionState(filer, idMap);
  }
  void obtainClientSettings(ClientSettings& settings) const override
  {
    // Without a target the settings are left alone, so a freshly constructed ClientSettings keeps
    // obtained == false and the caller can see that nothing was filled in.
    if (m_deviceTarget)
      m_deviceTarget->obtainClientSettings(settings);
  }
  void onPartialUpdateInvalidRects(std::uint64_t overlayId, const HxArray<HxGsDCRect>& rects, bool invalid) override
  {
    // Partial update calls follow the device target, although onSurfaceChanged and
    // onSurfaceInvalidated go to the event target. With two different targets, each therefore sees
    // just its share of the surface calls.
    device(&R::onPartialUpdateInvalidRects, overlayId, rects, invalid);
  }
  bool onPartialUpdateCheckLimit(std::uint64_t viewportId, std::uint64_t overlayId) override
  {
    // False without a target means "no limit", so the device does not invalidate the overlay as a
    // whole on this account.
    return m_deviceTarget && m_deviceTarget->onPartialUpdateCheckLimit(viewportId, overlayId);
  }
  void querySnapshot(std::uint8_t* destination, std::int64_t x, std::int64_t y, std::int64_t width,
                     std::int64_t height) override
  {
    // With no device target the destination is not touched, so the caller finds in it whatever was
    // there before.
    device(&R::querySnapshot, destination, x, y, width, height);
  }
  void onPartialUpdateList(std::uint64_t viewportId, std::uint64_t overlayId, const std::uint64_t* ids,
                           std::uint32_t count) override
  {
    // Passes the pointer itself and copies no ids, so the list must stay alive for as long as the
    // target uses it, just as if the device had called the target directly.
    device(&R::onPartialUpdateList, viewportId, overlayId, ids, count);
  }
  void onPartialUpdateDirectInvocation(HxSrVisDirectRenderPartialUpdateInvocation* invocation,
                                       HxSrVisRenderDataDirectAccessor* accessor) override
  {
    device(&R::onPartialUpdateDirectInvocation, invocation, accessor);
  }
  bool queryPartialUpdateDirectInvocation(std::uint64_t viewportId, std::uint64_t overlayId,
                                          HxSmartPtr<HxSrVisDirectRenderPartialUpdateInvocation>& result) override
  {
    // Leaves result unchanged when there is no target; use it only after a true answer.
    return m_deviceTarget && m_deviceTarget->queryPartialUpdateDirectInvocation(viewportId, overlayId, result);
  }

  // Rendition events.
  void onSurfaceChanged(const HxSrVisSurfaceDef& def) override { event(&R::onSurfaceChanged, def); }
  // The pack of arguments is empty here, and event() then calls the target's operation with none.
  void onSurfaceInvalidated() override { event(&R::onSurfaceInvalidated); }
  void onOverlayAdded(std::uint64_t id, const HxSrVisOverlayDef& def) override { event(&R::onOverlayAdded, id, def); }
  void onOverlayDeleted(std::uint64_t id) override { event(&R::onOverlayDeleted, id); }
  void onOverlayVisibilityChanged(std::uint64_t id, bool on) override { event(&R::onOverlayVisibilityChanged, id, on); }
  void onOverlayRenderOrderChanged(std::uint64_t id, std::int16_t order) override
  {
    event(&R::onOverlayRenderOrderChanged, id, order);
  }
  void onViewportAdded(std::uint64_t id, const HxSrVisViewportDef& def) override
  {
    event(&R::onViewportAdded, id, def);
  }
  void onViewportInserted(std::uint64_t id, std::uint32_t index, const HxSrVisViewportDef& def) override
  {
    // The index is passed on as given. No list of viewports is kept here, so there is nothing to
    // check it against, and its range is a matter between the caller and the target.
    event(&R::onViewportInserted, id, index, def);
  }
  void onViewportDeleted(std::uint64_t id) override { event(&R::onViewportDeleted, id); }
  void onViewportVisibilityChanged(std::uint64_t id, bool on) override
  {
    event(&R::onViewportVisibilityChanged, id, on);
  }
  void onViewportViewParamsModified(std::uint64_t id, const HxSrVisViewParamsDef& def) override
  {
    event(&R::onViewportViewParamsModified, id, def);
  }
  void onViewportShadingModified(std::uint64_t id, const HxSrVisViewportShadingDef& def) override
  {
    event(&R::onViewportShadingModified, id, def);
  }
  void onViewportSSAOChanged(std::uint64_t id, bool on) override { event(&R::onViewportSSAOChanged, id, on); }
  void onViewportAntiAliasingChanged(std::uint64_t id, std::uint32_t value) override
  {
    event(&R::onViewportAntiAliasingChanged, id, value);
  }
  void onViewportLineStylesModified(std::uint64_t id, const HxSrVisViewportLineStyleDef& def) override
  {
    event(&R::onViewportLineStylesModified, id, def);
  }
  void onViewportFadingModified(std::uint64_t id, const HxSrVisViewportFadingDef& def) override
  {
    event(&R::onViewportFadingModified, id, def);
  }
  void onViewportLineweightsModified(std::uint64_t id, const HxSrVisViewportLineweightsDef& def) override
  {
    event(&R::onViewportLineweightsModified, id, def);
  }
  void onViewportBackgroundChanged(std::uint64_t id,
                                   const std::shared_ptr<HxSrVisFlatMetafileContainer>& background) override
  {
    // The shared pointer travels by reference, so forwarding does not change its use count; a
    // target that wants to keep the background must copy the pointer. An empty pointer is passed
    // on too, since it tells the target that there is no background.
    event(&R::onViewportBackgroundChanged, id, background);
  }
  void onViewportAmbientLightChanged(std::uint64_t id, const HxSrVisMaterialColor& color) override
  {
    event(&R::onViewportAmbientLightChanged, id, color);
  }
  void onViewportClipModified(std::uint64_t id, const HxSrVisViewportClipDef& def) override
  {
    event(&R::onViewportClipModified, id, def);
  }
  void onViewportFogChanged(std::uint64_t id, const HxSrVisFogDef& def) override
  {
    event(&R::onViewportFogChanged, id, def);
  }
  void onViewportSectioningChanged(std::uint64_t id, const HxSrVisSectionDef& def) override
  {
    event(&R::onViewportSectioningChanged, id, def);
  }
  void onViewportDefaultLightsChanged(std::uint64_t viewportId, bool on, const HxSrVisLightDef* defs,
                                      std::uint32_t count) override
  {
    // defs and count belong together and are passed as a pair; the array is neither read nor
    // copied on the way.
    event(&R::onViewportDefaultLightsChanged, viewportId, on, defs, count);
  }
  void onViewportLightAttached(std::uint64_t viewportId, std::uint64_t lightId, std::uint32_t mask,
                               const HxSrVisLightDef& def) override
  {
    event(&R::onViewportLightAttached, viewportId, lightId, mask, def);
  }
  void onViewportLightDetached(std::uint64_t viewportId, std::uint64_t lightId) override
  {
    event(&R::onViewportLightDetached, viewportId, lightId);
  }
  // The parameter named override is legal because the word is special only after a declarator. The
  // last override on this line is the specifier, the earlier one an ordinary bool.
  void onOverlayViewParamsOverride(std::uint64_t viewportId, std::uint64_t overlayId, bool override,
                                   const HxSrVisViewParamsDef& def) override
  {
    event(&R::onOverlayViewParamsOverride, viewportId, overlayId, override, def);
  }
  void onOverlayExtentsOverride(std::uint64_t viewportId, std::uint64_t overlayId,
                                const HxSrVisExtentsDef& def) override
  {
    event(&R::onOverlayExtentsOverride, viewportId, overlayId, def);
  }
  void onMetafileOrderChanged(std::uint64_t viewportId, std::uint64_t overlayId, const std::uint64_t* ids,
                              std::uint32_t count) override
  {
    using Whole = void (R::*)(std::uint64_t, std::uint64_t, const std::uint64_t*, std::uint32_t);
    // onMetafileOrderChanged has two overloads, so its bare address does not tell the compiler
    // which Op to deduce. The cast to Whole selects the four-argument form, which replaces the
    // entire list; without it the call does not compile.
    event(Whole(&R::onMetafileOrderChanged), viewportId, overlayId, ids, count);
  }
  // Both overloads need an override in this class: declaring just one would hide the other from
  // callers that hold a pointer to this type.
  void onMetafileOrderChanged(std::uint64_t viewportId, std::uint64_t overlayId, std::uint32_t position,
                              std::uint32_t removed, const std::uint64_t* ids, std::uint32_t inserted) override
  {
    using Edit =
        void (R::*)(std::uint64_t, std::uint64_t, std::uint32_t, std::uint32_t, const std::uint64_t*, std::uint32_t);
    // Edit selects the six-argument form. The edit is not applied here: with position 2, removed 1
    // and inserted 3, a target holding 5 entries ends with 7, while this class passes the numbers
    // on and holds no list.
    event(Edit(&R::onMetafileOrderChanged), viewportId, overlayId, position, removed, ids, inserted);
  }
  void onMetafileOrderInheritance(std::uint64_t viewportId, std::uint64_t overlayId,
                                  std::uint64_t fromViewportId) override
  {
    event(&R::onMetafileOrderInheritance, viewportId, overlayId, fromViewportId);
  }
  void onMetafileAdded(std::uint64_t id, const HxSrVisMetafileDef& def) override
  {
    event(&R::onMetafileAdded, id, def);
  }
  void onMetafileDeleted(std::uint64_t id) override { event(&R::onMetafileDeleted, id); }
  void onMetafileVisibilityChanged(std::uint64_t id, bool on) override
  {
    event(&R::onMetafileVisibilityChanged, id, on);
  }
  void onMetafileHighlightingChanged(std::uint64_t id, bool on) override
  {
    event(&R::onMetafileHighlightingChanged, id, on);
  }
  void onMetafileFadingChanged(std::uint64_t id, bool on) override { event(&R::onMetafileFadingChanged, id, on); }
  void onGroupAdded(std::uint64_t id) override { event(&R::onGroupAdded, id); }
  void onGroupDeleted(std::uint64_t id) override { event(&R::onGroupDeleted, id); }
  void onGroupMetafilesAttached(std::uint64_t id, const std::uint64_t* ids, std::uint32_t count) override
  {
    event(&R::onGroupMetafilesAttached, id, ids, count);
  }
  void onGroupMetafilesDetached(std::uint64_t id, const std::uint64_t* ids, std::uint32_t count) override
  {
    // A count of 0 must reach the target, since it means that every member is detached. Skipping
    // the call as an empty list would leave the members attached.
    event(&R::onGroupMetafilesDetached, id, ids, count);
  }
  void onGroupMetafilesVisibilityChanged(std::uint64_t id, bool on) override
  {
    event(&R::onGroupMetafilesVisibilityChanged, id, on);
  }
  void onGroupMetafilesHighlightingChanged(std::uint64_t id, bool on) override
  {
    event(&R::onGroupMetafilesHighlightingChanged, id, on);
  }
  void onGroupMetafilesFadingChanged(std::uint64_t id, bool on) override
  {
    event(&R::onGroupMetafilesFadingChanged, id, on);
  }
  void onMetafilePropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def) override
  {
    // The definition is forwarded whole, without a look at its type, so a new property type needs
    // no change here.
    event(&R::onMetafilePropertyAttached, id, def);
  }
  void onMetafilePropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type) override
  {
    event(&R::onMetafilePropertyDetached, id, type);
  }
  void onGroupPropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def) override
  {
    event(&R::onGroupPropertyAttached, id, def);
  }
  void onGroupPropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type) override
  {
    event(&R::onGroupPropertyDetached, id, type);
  }
  void onLightAdded(std::uint64_t id, const HxSrVisLightDef& def) override { event(&R::onLightAdded, id, def); }
  void onLightModified(std::uint64_t id, std::uint32_t mask, const HxSrVisLightDef& def) override
  {
    event(&R::onLightModified, id, mask, def);
  }
  void onLightDeleted(std::uint64_t id) override { event(&R::onLightDeleted, id); }
  void onStateBranchAdded(std::uint64_t id, const HxSrVisStateBranchDef& def) override
  {
    event(&R::onStateBranchAdded, id, def);
  }
  void onStateBranchModified(std::uint64_t id, const HxSrVisStateBranchDef& def, bool children, bool markers) override
  {
    // Both change flags are passed in the order of the base declaration, children first. They are
    // of the same type, so swapping them would compile without an error.
    event(&R::onStateBranchModified, id, def, children, markers);
  }
  void onStateBranchDeleted(std::uint64_t id) override { event(&R::onStateBranchDeleted, id); }
  void onTextureAdded(std::uint64_t id, const HxSrVisTextureDef& def) override { event(&R::onTextureAdded, id, def); }
  void onTextureDeleted(std::uint64_t id) override { event(&R::onTextureDeleted, id); }
  void onMaterialAdded(std::uint64_t id, const HxSrVisMaterialDef& def) override
  {
    event(&R::onMaterialAdded, id, def);
  }
  void onMaterialDeleted(std::uint64_t id) override { event(&R::onMaterialDeleted, id); }
  void onVisualStyleAdded(std::uint64_t id, const HxSrVisVisualStyle& style) override
  {
    event(&R::onVisualStyleAdded, id, style);
  }
  void onVisualStyleModified(std::uint64_t id, const HxSrVisVisualStyle& style) override
  {
    event(&R::onVisualStyleModified, id, style);
  }
  void onVisualStyleDeleted(std::uint64_t id) override { event(&R::onVisualStyleDeleted, id); }
  void onLayerAdded(std::uint64_t id, const HxSrVisLayerDef& def) override { event(&R::onLayerAdded, id, def); }
  void onLayerDeleted(std::uint64_t id) override { event(&R::onLayerDeleted, id); }
  void onLayerVisibilityChanged(std::uint64_t id, bool on) override { event(&R::onLayerVisibilityChanged, id, on); }
  void onLayerFadingChanged(std::uint64_t id, bool faded) override { event(&R::onLayerFadingChanged, id, faded); }
  void onLayerPropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def) override
  {
    event(&R::onLayerPropertyAttached, id, def);
  }
  void onLayerPropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type) override
  {
    event(&R::onLayerPropertyDetached, id, type);
  }
  void onLayerVpDepPropsOverride(std::uint64_t layerId, std::uint64_t viewportId, bool override,
                                 std::uint16_t props) override
  {
    event(&R::onLayerVpDepPropsOverride, layerId, viewportId, override, props);
  }
  void onExtensionObjectAdded(std::uint64_t id, HxRxObject* object) override
  {
    // The object travels as a raw pointer and no reference to it is taken here; a target that
    // keeps it has to see to its lifetime.
    event(&R::onExtensionObjectAdded, id, object);
  }
  void onExtensionObjectDeleted(std::uint64_t id) override { event(&R::onExtensionObjectDeleted, id); }
  void onExtensionObjectVisibilityChanged(std::uint64_t id, bool visible) override
  {
    event(&R::onExtensionObjectVisibilityChanged, id, visible);
  }
  void onExtensionObjectSpecificData(std::uint64_t id, std::uint32_t kind, const HxSrVisPropertyDef& def) override
  {
    event(&R::onExtensionObjectSpecificData, id, kind, def);
  }
  void onVisualStylePropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def) override
  {
    // The property events of the remaining record kinds repeat one pattern: attaching sends the
    // definition, detaching sends only the type. A new event added to the base with a default body
    // needs a forwarder of its own here, otherwise that default swallows it silently.
    event(&R::onVisualStylePropertyAttached, id, def);
  }
  void onVisualStylePropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type) override
  {
    event(&R::onVisualStylePropertyDetached, id, type);
  }
  void onMaterialPropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def) override
  {
    event(&R::onMaterialPropertyAttached, id, def);
  }
  void onMaterialPropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type) override
  {
    event(&R::onMaterialPropertyDetached, id, type);
  }
  void onTexturePropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def) override
  {
    event(&R::onTexturePropertyAttached, id, def);
  }
  void onTexturePropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type) override
  {
    event(&R::onTexturePropertyDetached, id, type);
  }
  void onLightPropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def) override
  {
    event(&R::onLightPropertyAttached, id, def);
  }
  void onLightPropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type) override
  {
    event(&R::onLightPropertyDetached, id, type);
  }
  void onStateBranchPropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def) override
  {
    event(&R::onStateBranchPropertyAttached, id, def);
  }
  void onStateBranchPropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type) override
  {
    event(&R::onStateBranchPropertyDetached, id, type);
  }
  void onViewportPropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def) override
  {
    event(&R::onViewportPropertyAttached, id, def);
  }
  void onViewportPropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type) override
  {
    event(&R::onViewportPropertyDetached, id, type);
  }
  void onOverlayPropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def) override
  {
    event(&R::onOverlayPropertyAttached, id, def);
  }
  void onOverlayPropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type) override
  {
    event(&R::onOverlayPropertyDetached, id, type);
  }
  void onExtensionObjectPropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def) override
  {
    event(&R::onExtensionObjectPropertyAttached, id, def);
  }
  void onExtensionObjectPropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type) override
  {
    event(&R::onExtensionObjectPropertyDetached, id, type);
  }

protected:
  using R = HxSrVisRendition;

  // Replaces both targets at once; null switches that half off, and one rendition may serve as
  // both. No ownership is taken, so the caller keeps the targets alive while they are set and
  // clears them before they go. Earlier events are not replayed: a new event target can receive
  // changes for ids whose addition it never saw. Neither target may be this object, because each
  // forwarded call would then call itself without end.
  void setTargets(HxSrVisRendition* eventTarget, HxSrVisRendition* deviceTarget)
  {
    m_eventTarget = eventTarget;
    m_deviceTarget = deviceTarget;
  }

private:
  // Op is deduced from the pointer to member and Args from the call. The forwarders pass named
  // parameters, which bind as lvalue references, so definitions reach the target uncopied. This
  // also lets the many definition types that are only declared, not defined, pass through, since a
  // reference does not need the complete type.
  template <class Op, class... Args>
  void event(Op op, Args&&... args)
  {
    if (m_eventTarget)
      (m_eventTarget->*op)(std::forward<Args>(args)...);
  }
  // Twin of event() for the device target. It discards any result, so an operation whose answer
  // matters has to be forwarded by hand.
  template <class Op, class... Args>
  void device(Op op, Args&&... args)
  {
    if (m_deviceTarget)
      (m_deviceTarget->*op)(std::forward<Args>(args)...);
  }

  // Both start null, so until setTargets is called every forwarder is a harmless no-op or gives
  // its fallback answer.
  HxSrVisRendition* m_eventTarget = nullptr;
  HxSrVisRendition* m_deviceTarget = nullptr;
};
