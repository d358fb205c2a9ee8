/*
 * Plays a metafile into a conveyor geometry by being both the player and the player's callback.
 * The base player decodes the records and calls back into this object, which draws through the
 * geometry kept by play() and hands nested content and markers to the forward callback. The
 * context supplies what the player asks about the current drawable, view and abort state.
 */
#include "playback/HxSrVisMetafileConveyorPlayback.h"

#include "format/HxSrVisMetaRecType.h"
#include "gi/HxGiContext.h"
#include "gi/HxGiConveyorContext.h"
#include "gi/HxGiConveyorGeometry.h"
#include "gi/HxGiDrawableDesc.h"
#include "gi/HxGiDrawableSelectPE.h"
#include "gi/HxGiPathNode.h"
#include "gs/HxGsViewImpl.h"

namespace {

using Traits = HxGiSubEntityTraits;

// Switches the traits to filled contours for a play and puts back what it changed,
// also when the play ends by an exception.
class FillTraitsScope {
 public:
  // Notes the old values before changing anything. A trait that already has the wanted value is
  // not set again, and with no context the scope does nothing.
  explicit FillTraitsScope(HxGiConveyorContext* context)
      : m_traits(context ? &context->subEntityTraits() : nullptr) {
    if (!m_traits) return;
    m_fill = m_traits->fillType();
    m_flags = m_traits->drawFlags();
    if (m_fill != Traits::kHxFillAlways) m_traits->setFillType(Traits::kHxFillAlways);
    if (!(m_flags & Traits::kDrawContourFill))
      m_traits->setDrawFlags(m_flags | Traits::kDrawContourFill);
  }
  // Tests the saved values, not the current ones, so exactly the traits the constructor changed
  // are set back.
  ~FillTraitsScope() {
    if (!m_traits) return;
    if (m_fill != Traits::kHxFillAlways) m_traits->setFillType(m_fill);
    if (!(m_flags & Traits::kDrawContourFill)) m_traits->setDrawFlags(m_flags);
  }
  FillTraitsScope(const FillTraitsScope&) = delete;
  FillTraitsScope& operator=(const FillTraitsScope&) = delete;

 private:
  Traits* m_traits;
  // The starting value equals the one wanted for the play, so it stands for nothing to restore.
  Traits::FillType m_fill = Traits::kHxFillAlways;
  uint32_t m_flags = 0;
};

}  // namespace

// The geometry is tested before the scope is built, so a refused play leaves the traits alone.
// Geometry and context are kept as members because the callbacks receive neither; the
// three-argument play at the end is the base player's, which calls back into this object.
bool HxSrVisMetafileConveyorPlayback::play(const HxBaseMetafileContainer* container,
                                           HxGiConveyorGeometry* geometry,
                                           HxGiConveyorContext* context, bool selection,
                                           bool highlight) {
  if (!geometry) return false;
  FillTraitsScope traits(context);
  m_geometry = geometry;
  m_context = context;
  return play(container, selection, highlight);
}

// Goes from the current drawable's class to its selection extension and asks that with the current
// path. Each missing link answers false and leaves resumeMarker untouched. On success the resume
// marker is the path's marker plus the count the extension reports: marker 5 and count 200 give
// 205, and the player then drops single points whose marker is below 205.
bool HxSrVisMetafileConveyorPlayback::canDrawablePerformSelectionItself(uint64_t* resumeMarker) {
  if (!m_context) return false;
  const HxGiDrawableDesc* desc = m_context->currentDrawableDesc();
  const HxGiContext* giContext = m_context->giContext();
  if (!desc || !giContext) return false;
  const HxSharedPtr<const HxGiDrawable> drawable = giContext->openDrawable(desc->persistId);
  if (!drawable) return false;
  // Without the drawable classes registered no drawable selects by itself.
  HxRxClass* drawableClass = drawable->isA();
  if (!drawableClass || !HxGiDrawableSelectPE::desc()) return false;
  const HxRxObjectPtr extension = drawableClass->getX(HxGiDrawableSelectPE::desc());
  if (extension.isNull()) return false;
  // An extension of another type fails here with the kit's not-that-kind-of-class error.
  const HxGiDrawableSelectPEPtr select(
      static_cast<HxGiDrawableSelectPE*>(extension->x(HxGiDrawableSelectPE::desc())), kHxRxObjAttach);
  const HxGiPathNode* path = m_context->currentGiPath();
  uint32_t markerCount = 0;
  if (!path || !select->selectsItself(*path, markerCount)) return false;
  if (resumeMarker) *resumeMarker = uint64_t(path->selectionMarker()) + markerCount;
  return true;
}

// Gives 0 where there is no path. The player uses it as the marker of a single point that no
// marker of the metafile follows.
uint64_t HxSrVisMetafileConveyorPlayback::getCurrentSelectionMarker() {
  const HxGiPathNode* path = m_context ? m_context->currentGiPath() : nullptr;
  return path ? uint64_t(path->selectionMarker()) : 0;
}

// The player does not look at this answer, so a nested metafile that is not played, as when no
// forward callback is set, does not stop the outer one.
bool HxSrVisMetafileConveyorPlayback::metafilePlayMetafile(uint64_t id) {
  return m_forward && m_forward->metafilePlayMetafile(id);
}

void HxSrVisMetafileConveyorPlayback::metafilePushTransform(const HxGeMatrix3d& matrix) {
  if (m_forward) m_forward->metafilePushTransform(matrix);
}

void HxSrVisMetafileConveyorPlayback::metafilePopTransform() {
  if (m_forward) m_forward->metafilePopTransform();
}

// A null answer makes the player end the play at a text record that needs the cache.
HxSrVisTtfFontsCacheClient* HxSrVisMetafileConveyorPlayback::metafileTtfFontsCache() {
  return m_forward ? m_forward->metafileTtfFontsCache() : nullptr;
}

void HxSrVisMetafileConveyorPlayback::metafileProcessUserEntry(uint32_t size, const uint8_t* bytes) {
  if (m_forward) m_forward->metafileProcessUserEntry(size, bytes);
}

void HxSrVisMetafileConveyorPlayback::metafilePlayExtensionObject(uint64_t id) {
  if (m_forward) m_forward->metafilePlayExtensionObject(id);
}

// An answer of false ends the play, which is how an aborted regeneration stops it. Without a
// forward callback the answer is false as well, so a selecting play ends at its first marker.
bool HxSrVisMetafileConveyorPlayback::metafileSelectMarker(uint64_t marker,
                                                           const HxBaseMetafileContainer* container) {
  if (m_context && m_context->regenAbort()) return false;
  return m_forward && m_forward->metafileSelectMarker(marker, container);
}

bool HxSrVisMetafileConveyorPlayback::metafilePointProc(const HxGePoint3d* points) {
  return metafileLineProc(points);  // a point is a line of two equal points
}

// Passes one point, whatever the number of points it stands for. The marker may be null. The
// answer true tells the player that the set is dealt with and must not be drawn point by point.
bool HxSrVisMetafileConveyorPlayback::metafilePolyPointProc(const HxGePoint3d& point,
                                                            const int64_t* marker) {
  if (m_geometry) m_geometry->polypointProc(1, &point, nullptr, nullptr, nullptr, nullptr, marker, 0);
  return true;
}

bool HxSrVisMetafileConveyorPlayback::metafileLineProc(const HxGePoint3d* points) {
  if (m_geometry) m_geometry->polylineProc(2, points, nullptr, nullptr, -1);
  return true;
}

bool HxSrVisMetafileConveyorPlayback::metafileTriangleProc(const HxGePoint3d* points) {
  if (m_geometry) m_geometry->polygonProc(3, points, nullptr, nullptr);
  return true;
}

// With no context or no view every geometry type counts as visible. Otherwise the view's render
// mode decides, and false makes the player skip draws until a later geometry marker turns them on
// again.
bool HxSrVisMetafileConveyorPlayback::metafileGeomVisibility(HxSrVisGeomType geomType)
{
  const HxGsViewImpl* view = m_context ? m_context->gsView() : nullptr;
  return !view || isGeomTypeVisible(geomType, uint32_t(view->mode())) != 0;
}
