// HxSkUISelectDragger: construction, picks, the rubber band and hover highlighting.
#include "view/draggers/HxSkUISelectDragger.h"

#include "common/ViewerSettings.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkLinetype.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkPolylineData.h"
#include "view/HxSkUIBaseView.h"
#include "view/draggers/HxSkUISelectionOptions.h"

#include <QGuiApplication>

const char* const HxSkUISelectDragger::kSelectorLinetypeName = "$HFN_SKVIEWER_SELECTORLINETYPE";
const char* const HxSkUISelectDragger::kFrameEntityName = "$SELECTION_ENTITY";

namespace {

HxString hxText(const char* ascii)
{
  // Widens byte by byte, which is right for ASCII text only.
  const std::string s(ascii);
  return HxString(std::wstring(s.begin(), s.end()).c_str());
}

} // namespace

HxSkUISelectDragger::HxSkUISelectDragger(HxSkGsDeviceId& device, HxSkModelId& model, HxSkModelId& draggersModel,
                                         HxSkUIBaseView* view, bool modelTreeMode, bool isolatePerSession, QWidget*)
    : HxSkUIBaseDragger(device, draggersModel),
      m_modelId(model),
      m_pView(view),
      m_settingsKey(QStringLiteral("settings/selection_opt/sel_dragger")),
      m_frameOverlay(device, L"$HFN_SKVIEWER_SELECTION_FRAME"),
      m_bIsolatePerSession(isolatePerSession),
      m_bModelTreeMode(modelTreeMode)
{
  HxSkUISelectionOptions::registerType();
  // Must come before the device is set up below, which depends on the hover switch read here.
  readStoredOptions();
  if (view)
    m_bUseGPUForHovering = view->getGeneralOptions().m_useGPUForSelection;
  if (!m_deviceId.isNull()) {
    HxSkSmartPtr<HxSkGsDevice> gsDevice = m_deviceId.openObject(HxSk::kForWrite);
    if (!gsDevice.isNull() && m_bHoverHighlight)
      gsDevice->setOption(HxSkGsDevice::UseGPUSelection, m_bUseGPUForHovering);
  }
  prepareSelectorLinetype();
  // The stored level never survives a new view.
  m_selectionOptions.setLevel(blocksCondition() ? HxSkSelectionOptions::kNestedEntity : HxSkSelectionOptions::kEntity);
  buildContextMenu();
}

HxSkUISelectDragger::~HxSkUISelectDragger() = default;

void HxSkUISelectDragger::readStoredOptions()
{
  ViewerSettings settings;
  QVariant value = settings.value(m_settingsKey, QVariant::fromValue(HxSkUISelectionOptions()));
  HxSkUISelectionOptions stored;
  // convert changes the value in place, so the next line can read it. If the stored value cannot
  // be converted, the default options stay in force.
  if (value.userType() == qMetaTypeId<HxSkUISelectionOptions>() || value.convert(qMetaTypeId<HxSkUISelectionOptions>()))
    stored = value.value<HxSkUISelectionOptions>();
  m_selectionOptions.setLevel(HxSkSelectionOptions::Level(stored.m_level));
  m_selectionOptions.setMode(HxSkSelectionOptions::Mode(stored.m_mode));
  m_selectionOptions.setPickBoxSize(stored.m_pickBox);
  m_bHoverHighlight = stored.m_hover;
  // Hover highlighting needs mouse moves without a pressed button. The flag is only raised here,
  // never cleared.
  if (m_bHoverHighlight)
    m_bNeedFreeDrag = true;
}

void HxSkUISelectDragger::storeOptions() const
{
  HxSkUISelectionOptions record;
  record.m_level = qint8(m_selectionOptions.getLevel());
  // nextpoint sets the mode at every click, so this saves the mode of the latest pick.
  record.m_mode = qint8(m_selectionOptions.getMode());
  record.m_pickBox = m_selectionOptions.getPickBoxSize();
  record.m_hover = m_bHoverHighlight;
  ViewerSettings().setValue(m_settingsKey, QVariant::fromValue(record));
}

void HxSkUISelectDragger::prepareSelectorLinetype()
{
  if (m_modelId.isNull())
    return;
  const HxSkDatabaseId database = m_modelId.openObject()->getDatabase();
  m_selectorLinetypeId = database.openObject()->findLinetype(hxText(kSelectorLinetypeName));
  // The linetype is looked up by name first, so draggers on the same database share one. The
  // pattern is a dash of 0.25 followed by an equal gap.
  if (m_selectorLinetypeId.isNull()) {
    m_selectorLinetypeId = database.openObject(HxSk::kForWrite)->createLinetype(hxText(kSelectorLinetypeName));
    m_selectorLinetypeId.openObject(HxSk::kForWrite)->setPattern({0.25, -0.25});
  }
  m_selectorLinetypeId.openObject(HxSk::kForWrite)->setScaledToFit(true);
}

bool HxSkUISelectDragger::blocksCondition() const
{
  return m_pView && m_pView->getPerformanceOptions().m_blocksCache && m_pView->isFileCanContainBlocks();
}

unsigned HxSkUISelectDragger::start(HxSharedPtr<HxSkDragger> previous, QCursor, HxSkExtendedView* extendedView)
{
  return HxSkDragger::start(previous, extendedView);
}

HxSkSelectionSetPtr HxSkUISelectDragger::pick(const HxGePoint2d* points, int count, const HxSkSelectionOptions& options)
{
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  // A null set means there was no view to pick in, while an empty set means that nothing was hit.
  // nextpoint relies on the difference: only an empty set starts a rectangle.
  return view.isNull() ? HxSkSelectionSetPtr() : view->select(points, count, options, HxSkModelId());
}

void HxSkUISelectDragger::showFrameHint(bool shown)
{
  // A click on the background starts a rectangle, which the next click ends: without a word
  // the user would not know why the view follows the mouse.
  if (m_pView)
    m_pView->showHint(shown ? tr("Selection rectangle: click its other corner. From left to right it selects what "
                                 "lies inside, from right to left what it touches. Esc cancels.")
                            : QString());
}

void HxSkUISelectDragger::endFrame()
{
  showFrameHint(false);
  m_frameMode = 0;
  m_state = kWaiting;
  // The rectangle needed free mouse moves; from now on only hover highlighting may ask for them.
  // The drawn band is not removed here, which is the task of disableTemporaryObjects.
  m_bNeedFreeDrag = m_bHoverHighlight;
}

// Serves both clicks of a rectangle. m_frameMode is 0 when none is open, 1 for a window and 2 for
// a crossing one. With 0, the click picks at a point and a miss opens a rectangle; otherwise the
// click is the second corner and closes it, whether or not something was hit.
unsigned HxSkUISelectDragger::nextpoint(int x, int y)
{
  if (getActiveSkViewPtr().isNull())
    return 0;
  unsigned result = 0;
  const bool band = m_frameMode != 0;
  HxGePoint2d points[2] = {HxGePoint2d(x, y), HxGePoint2d(x, y)};
  int count = 1;
  if (!band) {
    m_firstCornerX = x;
    m_firstCornerY = y;
    updateBaseColor();
    m_selectionOptions.setMode(HxSkSelectionOptions::kPoint);
  } else {
    // The direction comes from the last updateFrame. If the mouse has not moved since the first
    // click, the mode is still 1 and the pick is a window.
    m_selectionOptions.setMode(m_frameMode == 1 ? HxSkSelectionOptions::kWindow : HxSkSelectionOptions::kCrossing);
    disableTemporaryObjects();
    points[0] = HxGePoint2d(double(m_firstCornerX), double(m_firstCornerY));
    count = 2;
    result = kRepaint;
  }
  HxSkSelectionSetPtr set = pick(points, count, m_selectionOptions);
  if (!set.isNull() && !set->isEmpty()) {
    // The isolate, hide and unisolate commands act on m_modelId, so it follows the model of the
    // first picked item.
    const HxSkEntityId first = set->items().front().entity;
    if (!first.isNull())
      m_modelId = first.getOwnerModel();
    // The rectangle is closed before merge, so code run by merge finds m_frameMode at 0.
    if (band)
      endFrame();
    merge(set);
    result = kRepaint;
  } else if (band)
    endFrame();
  else if (!set.isNull()) {
    // A provisional value that marks the rectangle as open. The first drag draws the band and sets
    // the mode by its direction.
    m_frameMode = 1;
    showFrameHint(true);
    addDraggersModelToView();
    m_bNeedFreeDrag = true;
    m_state = kWorking;
  }
  return result;
}

unsigned HxSkUISelectDragger::drag(int x, int y)
{
  if (m_frameMode != 0) {
    // The id can outlive its entity, so the object is opened as well; if it is gone, the band is
    // created anew.
    const bool exists = !m_frameEntityId.isNull() && !m_frameEntityId.openObject(HxSk::kForWrite).isNull();
    updateFrame(!exists, x, y);
    return kRepaint;
  }
  if (!m_bHoverHighlight)
    return 0;
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (view.isNull())
    return 0;
  if (!m_pHoveredSet.isNull()) {
    // The old highlight has to go before the set is released, because highlightHovered walks
    // m_pHoveredSet.
    highlightHovered(view, false);
    m_pHoveredSet.release();
  }
  const HxGePoint2d point(x, y);
  // Default options are used here, so hovering does not follow the level chosen for clicks.
  m_pHoveredSet = view->select(&point, 1, HxSkSelectionOptions(), HxSkModelId());
  if (!m_pHoveredSet.isNull())
    highlightHovered(view, true);
  return kRepaint;
}

HxGePoint3d HxSkUISelectDragger::toEyeToWorldLocal(int x, int y) const
{
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  return view.isNull() ? HxGePoint3d(x, y, 0.0) : view->deviceToWorld(x, y);
}

void HxSkUISelectDragger::updateFrame(bool create, int x, int y)
{
  const HxGePoint3d p0 = toEyeToWorldLocal(int(m_firstCornerX), int(m_firstCornerY));
  const HxGePoint3d p2 = toEyeToWorldLocal(x, y);
  HxGePoint3d p1 = p0, p3 = p2;
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (!view.isNull()) {
    // The other two corners are built in eye space, so the sides stay parallel to the screen
    // however the camera is turned. With e0 at (1, 5) and e2 at (4, 2), p1 gets (1, 2) and p3 gets
    // (4, 5). As 1 is not greater than 4, the mode is 1; with the corners swapped it is 2.
    const HxGeMatrix3d toEye = view->worldToEyeMatrix();
    const HxGeMatrix3d toWorld = view->eyeToWorldMatrix();
    const HxGePoint3d e0 = toEye.transformPoint(p0);
    const HxGePoint3d e2 = toEye.transformPoint(p2);
    p1 = toWorld.transformPoint({e0.x, e2.y, e2.z});
    p3 = toWorld.transformPoint({e2.x, e0.y, e2.z});
    m_frameMode = e0.x > e2.x ? 2 : 1;
  }
  const std::vector<HxGePoint3d> corners = {p0, p1, p2, p3};
  // The polyline repeats its first point to close the outline; the polygon does not need that.
  const std::vector<HxGePoint3d> outline = {p0, p1, p2, p3, p0};
  if (create) {
    const HxSkModelId overlay = m_frameOverlay.show();
    if (overlay.isNull())
      return;
    m_frameEntityId = overlay.openObject(HxSk::kForWrite)->appendEntity(hxText(kFrameEntityName));
    HxSkSmartPtr<HxSkEntity> entity = m_frameEntityId.openObject(HxSk::kForWrite);
    m_frameFillId = entity->appendPolygon(corners);
    HxSkSmartPtr<HxSkPolygonData> fill = m_frameFillId.openAsPolygon(HxSk::kForWrite);
    fill->setTransparency(0.7);
    fill->setFilled(true);
    m_frameOutlineId = entity->appendPolyline(outline);
    m_frameOutlineId.openObject(HxSk::kForWrite)->setColor(m_baseColor);
  } else {
    // Without a polygon behind the id there is nothing to update.
    if (m_frameFillId.getType() != HxSkGeometryData::kPolygon)
      return;
    m_frameFillId.openAsPolygon(HxSk::kForWrite)->setPoints(corners);
    m_frameOutlineId.openAsPolyline(HxSk::kForWrite)->setPoints(outline);
  }
  // Repeated at every move, since the pointer can cross the first corner and turn a window into a
  // crossing frame or back.
  styleFrame(create, m_frameMode == 2);
}

void HxSkUISelectDragger::styleFrame(bool created, bool crossing)
{
  // A crossing frame is green with a dashed outline, a window frame blue with a solid one.
  HxSkSmartPtr<HxSkEntity> entity = m_frameEntityId.openObject(HxSk::kForWrite);
  entity->setColor(crossing ? HxSkColorDef(0, 255, 0) : HxSkColorDef(0, 0, 255));
  HxSkSmartPtr<HxSkGeometryData> outline = m_frameOutlineId.openObject(HxSk::kForWrite);
  if (crossing) {
    // The dashes are short against the frame: the first drawing uses a slightly finer scale.
    entity->setLinetypeScale(created ? 0.02 : 0.03);
    outline->setLinetype(m_selectorLinetypeId);
  } else if (!created)
    outline->setLinetype(HxSkLinetypeDef());
}

void HxSkUISelectDragger::disableTemporaryObjects()
{
  if (m_frameEntityId.isNull())
    return;
  // The band goes with its overlay.
  m_frameOverlay.hide();
  // Null ids make the next drag create a new band, and make a second call of this method return at
  // once.
  m_frameEntityId = HxSkEntityId();
  m_frameFillId = HxSkGeometryDataId();
  m_frameOutlineId = HxSkGeometryDataId();
}

void HxSkUISelectDragger::enableTemporaryObjects()
{
  addDraggersModelToView();
}

void HxSkUISelectDragger::highlightHovered(const HxSkSmartPtr<HxSkGsView>& view, bool on)
{
  if (m_pHoveredSet.isNull())
    return;
  for (const HxSkSelectionItem& item : *m_pHoveredSet) {
    // Ends the whole walk, not just this item: whatever follows a null entity or a light in the
    // set is left untouched.
    if (item.entity.isNull() || item.entity.getType() == kHxSkLight)
      break;
    std::vector<HxSkSubItemPath> selectedParts;
    // Removing the hover highlight could also wipe the highlight of the selection. At entity level
    // a selected entity is therefore skipped both on and off; at the finer levels its selected
    // paths are collected here and highlighted again after the hovered path is switched off.
    if (!m_pSelectionSet.isNull() && m_pSelectionSet->isMember(item.entity)) {
      // A selected entity keeps its highlight.
      if (m_selectionOptions.getLevel() == HxSkSelectionOptions::kEntity)
        continue;
      for (const HxSkSelectionItem& selected : m_pSelectionSet->itemsOf(item.entity))
        selectedParts.push_back(selected.path);
    }
    view->highlight(item.entity, item.path, on);
    if (!on)
      for (const HxSkSubItemPath& path : selectedParts)
        view->highlight(item.entity, path, true);
  }
}

HxSkEntityId HxSkUISelectDragger::getEntityUnderCursor(int x, int y)
{
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (view.isNull())
    return HxSkEntityId();
  HxSkSmartPtr<HxSkGsDevice> device;
  // Starts as true so that nothing is switched back if there is no device to ask.
  bool gpuWasOn = true;
  if (!m_deviceId.isNull()) {
    device = m_deviceId.openObject(HxSk::kForWrite);
    device->getOption(HxSkGsDevice::UseGPUSelection, gpuWasOn);
    if (!gpuWasOn)
      device->setOption(HxSkGsDevice::UseGPUSelection, true);
  }
  const HxGePoint2d point(x, y);
  HxSkSelectionSetPtr set = view->select(&point, 1, HxSkSelectionOptions(), HxSkModelId());
  // The device option also governs other picks, so the earlier setting is restored as soon as the
  // set is there.
  if (!device.isNull() && !gpuWasOn)
    device->setOption(HxSkGsDevice::UseGPUSelection, false);
  return set.isNull() || set->isEmpty() ? HxSkEntityId() : set->items().front().entity;
}

unsigned HxSkUISelectDragger::processEscape()
{
  if (m_frameMode != 0) {
    disableTemporaryObjects();
    m_frameMode = 0;
    showFrameHint(false);
  }
  // Emitted before the release, so a directly connected slot can still read the old selection
  // through selectionSet.
  if (m_bNotifySelection)
    emit resetBrowserSg();
  m_pSelectionSet.release();
  return kRepaint;
}

unsigned HxSkUISelectDragger::processDelete()
{
  return kRepaint;
}

unsigned HxSkUISelectDragger::updateCursor()
{
  // The arrow stays in every state but kFinishing, so an open rectangle does not change the
  // cursor.
  m_cursor = m_state == kFinishing ? m_startCursor : QCursor(Qt::ArrowCursor);
  return kCursor;
}
