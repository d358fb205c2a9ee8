// HxSkUICuttingPlaneDragger: pointing at, selecting, moving, turning and deleting cutting planes.
#include "view/draggers/HxSkUICuttingPlaneDragger.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "view/HxSkUIBaseView.h"

#include <algorithm>

namespace {

// Lets the user pick cutting planes, drawn as entities in a sectioning view, and move, turn or
// delete them. m_planeIndexes ties each entity to the index of its plane in the active view.
// m_dragState goes from kNoPlane to kPlaneSelected in merge, to kDraggingHandle when a gizmo
// handle is pressed, and back to kPlaneSelected on release; deselect returns it to kNoPlane.
// During a drag one step transforms both the plane and its entity, which keeps the picture and the
// actual cut together.
const HxSkColorDef kNormalColor(175, 175, 175);
const HxSkColorDef kPointedColor(255, 128, 0);
const HxSkColorDef kSelectedColor(255, 0, 0);
// A plane pointed at or selected is drawn heavier than the others.
constexpr std::uint8_t kNormalLineWeight = 3;
constexpr std::uint8_t kMarkedLineWeight = 5;

template <class Id>
bool contains(const std::vector<Id>& ids, const Id& id)
{
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

HxSkUICuttingPlaneDragger::HxSkUICuttingPlaneDragger(HxSkGsDeviceId& device, HxSkModelId& draggersModel,
                                                     HxSkUIBaseView* view, QWidget*)
    : HxSkUIBaseDragger(device, draggersModel), m_pView(view)
{
  // pickPlane passes a single point, so the selection has to work in point mode.
  m_selectionOptions.setMode(HxSkSelectionOptions::kPoint);
  if (m_pView) {
    m_sectioningViewId = m_pView->sectioningViewId();
    m_sectioningModelId = m_pView->sectioningModelId();
    // Connects signal to signal: the view passes the change on without a slot in between.
    connect(this, &HxSkUICuttingPlaneDragger::updateStateRemoveCuttingPlanesButtonSg, m_pView,
            &HxSkUIBaseView::cuttingPlanesChangedSg);
    HxSkGsViewId active = m_pView->getActiveSkViewId();
    m_axisControl.init(active);
  }
  m_bNeedFreeDrag = true;
}

void HxSkUICuttingPlaneDragger::onCuttingPlaneAdded(const HxSkEntityId& planeEntity)
{
  // The view makes a new sectioning view for the first plane after it removed them all.
  if (m_pView) {
    // The ids are read again on each call, as those taken in the constructor may belong to a
    // sectioning view that has been replaced.
    m_sectioningViewId = m_pView->sectioningViewId();
    m_sectioningModelId = m_pView->sectioningModelId();
  }
  auto entity = planeEntity.isNull() ? HxSkSmartPtr<HxSkEntity>() : planeEntity.openObject();
  auto model = m_sectioningModelId.isNull() ? HxSkSmartPtr<HxSkModel>() : m_sectioningModelId.openObject();
  auto view = m_sectioningViewId.isNull() ? HxSkSmartPtr<HxSkGsView>() : m_sectioningViewId.openObject();
  // Only entities that the sectioning view shows from the sectioning model are planes.
  if (!entity || !model || !view || !m_pView || !contains(model->getEntities(), planeEntity) ||
      !contains(view->getModels(), m_sectioningModelId))
    return;
  unsigned index = 0;
  // emplace leaves an entry that already exists as it is, so start can register the same planes
  // again without harm.
  if (m_pView->planeIndexOf(planeEntity, index))
    m_planeIndexes.emplace(planeEntity, index);
}

// The hovered id is dropped without recolouring, since its entity may be gone. processEscape then
// lets go of the selection, and deselect checks for itself whether that entity still opens.
void HxSkUICuttingPlaneDragger::onRemoveCuttingPlanes()
{
  m_planeIndexes.clear();
  m_hoveredPlaneId = HxSkEntityId();
  processEscape();
}

unsigned HxSkUICuttingPlaneDragger::start(HxSharedPtr<HxSkDragger> previous, QCursor, HxSkExtendedView* extendedView)
{
  m_dragState = kNoPlane;
  if (m_pView)
    m_pView->setCursor(Qt::ArrowCursor);
  // Registers the planes that existed before the tool was started, through the same checks as
  // those added later.
  if (auto model = m_sectioningModelId.isNull() ? HxSkSmartPtr<HxSkModel>() : m_sectioningModelId.openObject())
    for (const HxSkEntityId& entity : model->getEntities())
      onCuttingPlaneAdded(entity);
  const unsigned flags = HxSkDragger::start(previous, extendedView) | kRepaint;
  promptStep();
  return flags;
}

HxSkSelectionSetPtr HxSkUICuttingPlaneDragger::pickPlane(int x, int y) const
{
  auto view = m_sectioningViewId.isNull() ? HxSkSmartPtr<HxSkGsView>() : m_sectioningViewId.openObject();
  if (!view)
    return HxSkSelectionSetPtr();
  const HxGePoint2d point(x, y);
  // Only the sectioning model is searched, so objects of the drawing cannot be picked. Without a
  // sectioning view the answer is null, which callers test before asking for items.
  return view->select(&point, 1, m_selectionOptions, m_sectioningModelId);
}

unsigned HxSkUICuttingPlaneDragger::nextpoint(int x, int y)
{
  if (m_sectioningViewId.isNull() || !m_sectioningViewId.openObject())
    return 0;
  switch (m_dragState) {
  case kNoPlane: {
    // Picks afresh instead of trusting the hovered plane, so a click works without a mouse move
    // before it.
    const HxSkSelectionSetPtr picked = pickPlane(x, y);
    if (!picked || picked->isEmpty())
      return 0;
    merge(picked);
    return kRepaint;
  }
  case kPlaneSelected:
    if (!m_axisControl.isAttached() || m_axisControl.hoveredAxis().isNull())
      return 0;
    m_axisControl.start(x, y);
    m_dragState = kDraggingHandle;
    return kRepaint;
  default: return kRepaint;
  }
}

unsigned HxSkUICuttingPlaneDragger::drag(int x, int y)
{
  switch (m_dragState) {
  case kNoPlane: {
    if (m_sectioningViewId.isNull() || !m_sectioningViewId.openObject())
      return 0;
    const HxSkSelectionSetPtr picked = pickPlane(x, y);
    // Exactly one hit counts as pointing at a plane. None or several take the hover mark away.
    if (picked && picked->numItems() == 1) {
      const HxSkEntityId candidate = picked->items().front().entity;
      // Staying on the same plane needs neither recolouring nor a repaint.
      if (candidate == m_hoveredPlaneId)
        return 0;
      highlight(m_hoveredPlaneId, false);
      highlight(candidate, true);
      m_hoveredPlaneId = candidate;
      return kRepaint;
    }
    if (m_hoveredPlaneId.isNull())
      return 0;
    highlight(m_hoveredPlaneId, false);
    m_hoveredPlaneId = HxSkEntityId();
    return kRepaint;
  }
  case kPlaneSelected: return m_axisControl.isAttached() && m_axisControl.hover(x, y) ? unsigned(kRepaint) : 0u;
  case kDraggingHandle: {
    unsigned index = 0;
    HxSkSmartPtr<HxSkGsView> active = getActiveSkViewPtr();
    HxGePlane plane;
    // Index, active view and plane must all be available before anything is changed, so the plane
    // and its entity cannot drift apart.
    if (!indexOf(m_selectedPlaneId, index) || !active || !active->getCuttingPlane(index, plane))
      return 0;
    HxGeMatrix3d step;
    if (!m_axisControl.getTransform(x, y, step))
      return 0;
    // The plane is read back from the view on each call, so the step adds to what earlier calls
    // left there and must be relative to them.
    plane.transformBy(step);
    active->setCuttingPlane(index, plane);
    m_deviceId.openObject(HxSk::kForWrite)->invalidate();
    m_selectedPlaneId.openObject(HxSk::kForWrite)->transformBy(step);
    return kRepaint;
  }
  default: return kRepaint;
  }
}

// The plane stays selected after the release, so another handle can be dragged without picking it
// again.
unsigned HxSkUICuttingPlaneDragger::nextpointup(int x, int y)
{
  if (m_dragState != kDraggingHandle)
    return 0;
  unsigned result = 0;
  if (m_axisControl.isAttached()) {
    m_axisControl.applyTransformToAxis();
    m_axisControl.finish();
    result = m_axisControl.hover(x, y) ? unsigned(kRepaint) : 0u;
  }
  m_dragState = kPlaneSelected;
  return result;
}

// Also serves as the test for a registered plane. When it answers false, index is left unchanged
// and must not be used.
bool HxSkUICuttingPlaneDragger::indexOf(const HxSkEntityId& plane, unsigned& index) const
{
  const auto found = m_planeIndexes.find(plane);
  if (found == m_planeIndexes.end())
    return false;
  index = found->second;
  return true;
}

// A pick of an entity that is not a registered plane selects nothing.
void HxSkUICuttingPlaneDragger::merge(const HxSkSelectionSetPtr& pick)
{
  unsigned index = 0;
  if (m_dragState != kNoPlane || !pick || pick->isEmpty())
    return;
  const HxSkEntityId picked = pick->items().front().entity;
  if (picked.isNull() || !indexOf(picked, index))
    return;
  m_selectedPlaneId = picked;
  // The hover mark must go before the selected look is set. The hovered plane is usually the one
  // clicked, and the reverse order would paint it in the normal colour again.
  highlight(m_hoveredPlaneId, false);
  m_hoveredPlaneId = HxSkEntityId();
  setAppearance(m_selectedPlaneId, kSelectedColor, kMarkedLineWeight);
  HxSkSmartPtr<HxSkGsView> active = getActiveSkViewPtr();
  HxGePlane plane;
  if (!active || !active->getCuttingPlane(index, plane))
    return;
  // The gizmo takes the plane's own point and axes, so its arrows and arcs line up with the plane
  // however it is turned.
  m_axisControl.attach(plane.pointOnPlane(), plane.uAxis(), plane.vAxis());
  // kZoom is passed because it is one of the kinds that make the gizmo rescale; a freshly attached
  // gizmo needs that once.
  notifyAboutViewChange(kZoom);
  m_dragState = kPlaneSelected;
  m_bNeedFreeDrag = true;
  promptStep();
}

// Accepts a null id, so callers can pass the hovered plane without checking whether there is one.
void HxSkUICuttingPlaneDragger::highlight(const HxSkEntityId& plane, bool on)
{
  if (!plane.isNull())
    setAppearance(plane, on ? kPointedColor : kNormalColor, on ? kMarkedLineWeight : kNormalLineWeight);
}

void HxSkUICuttingPlaneDragger::setAppearance(const HxSkEntityId& plane, const HxSkColorDef& color,
                                              std::uint8_t lineweight)
{
  const auto entity = plane.openObject(HxSk::kForWrite);
  entity->setColor(color);
  entity->setLineWeight(HxSkLineWeightDef(lineweight));
}

unsigned HxSkUICuttingPlaneDragger::processEscape()
{
  // Has to come before the prompt, whose text depends on m_dragState.
  deselect();
  promptStep();
  return kRepaint;
}

void HxSkUICuttingPlaneDragger::promptStep()
{
  if (m_pView)
    m_pView->showHint(m_dragState == kNoPlane
                          ? tr("Cutting plane: click a plane to move or turn it.")
                          : tr("Cutting plane: drag an arrow of the gizmo to move the plane, an arc to turn it; "
                               "Delete removes the plane, Esc lets it go."));
}

void HxSkUICuttingPlaneDragger::deselect()
{
  m_dragState = kNoPlane;
  m_axisControl.unhighlight();
  m_axisControl.detach();
  if (!m_selectedPlaneId.isNull()) {
    // The entity may already have been removed along with its plane, so it is opened as a test
    // before being recoloured.
    if (m_selectedPlaneId.openObject())
      setAppearance(m_selectedPlaneId, kNormalColor, kNormalLineWeight);
    m_selectedPlaneId = HxSkEntityId();
  }
}

unsigned HxSkUICuttingPlaneDragger::processDelete()
{
  removeSelectedCuttingPlane();
  emit updateStateRemoveCuttingPlanesButtonSg();
  return kRepaint;
}

void HxSkUICuttingPlaneDragger::removeSelectedCuttingPlane()
{
  unsigned index = 0;
  if (m_selectedPlaneId.isNull() || !indexOf(m_selectedPlaneId, index))
    return;
  // The plane leaves the active view first, while its index still holds.
  if (m_pView)
    if (HxSkSmartPtr<HxSkGsView> active = m_pView->getActiveSkViewPtr())
      active->removeCuttingPlane(index);
  // The entry goes before the others are renumbered. With indexes 0, 1, 2 and 3, deleting 1 leaves
  // 0 alone and turns 2 into 1 and 3 into 2.
  m_planeIndexes.erase(m_selectedPlaneId);
  // The active view moves the later planes down by one; so does the map.
  for (auto& entry : m_planeIndexes)
    if (entry.second > index)
      --entry.second;
  // The id is kept aside and the member cleared, so that deselect, reached through processEscape
  // below, does not touch the removed entity.
  const HxSkEntityId removed = m_selectedPlaneId;
  m_selectedPlaneId = HxSkEntityId();
  if (m_hoveredPlaneId == removed)
    m_hoveredPlaneId = HxSkEntityId();
  if (m_pView)
    m_pView->onRemoveCuttingPlane(removed);
  processEscape();
}

// Not a plain query: asking uses up the request, so a second call answers false until a new one is
// made.
bool HxSkUICuttingPlaneDragger::canFinish()
{
  const bool requested = m_bFinishRequested;
  m_bFinishRequested = false;
  return requested;
}

// Returns the planes to their normal look but keeps them and their indexes. A hovered plane is
// recoloured only if its entity still opens.
HxSharedPtr<HxSkDragger> HxSkUICuttingPlaneDragger::finish(unsigned& flags)
{
  if (m_pView)
    m_pView->unsetCursor();
  deselect();
  if (!m_hoveredPlaneId.isNull() && m_hoveredPlaneId.openObject())
    highlight(m_hoveredPlaneId, false);
  m_hoveredPlaneId = HxSkEntityId();
  return HxSkDragger::finish(flags);
}

unsigned HxSkUICuttingPlaneDragger::notifyAboutViewChange(int kind)
{
  // The kinds are bits that may be combined, and one of these three is enough. Other changes leave
  // the gizmo's size alone.
  if ((kind & (kZoom | kPresetView | kResized)) && m_axisControl.isAttached())
    m_axisControl.scale();
  return 0;
}
