/*
 * Names a layout device's views and models after the layout and ties the secondary views of a
 * paper layout to its primary one. setupSkViews drives the rest: it gets the primary and active
 * indices from getActiveViewId, activates the primary view, then names each view and links it.
 * Views are matched by position, so view i of the device must be view i of the layout helper. A
 * device that does not open ends the work quietly, while a primary view that does not open throws.
 */
#include "revisions/RevisionViewSetup.h"

#include "lumiste/HxSkError.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "ge/HxGePoint3d.h"

#include <typeinfo>

namespace {
// A paper layout's helper is of the paper helper class itself.
bool isPaperLayoutHelper(const HxGsLayoutHelper& helper)
{
  // typeid compares the exact dynamic type, so a class derived from the paper helper does not
  // count as paper, although a dynamic_cast would accept it.
  return typeid(helper) == typeid(HxGsPaperLayoutHelper);
}
} // namespace

int getActiveViewId(const HxGsLayoutHelper* helper, int& activeViewport)
{
  if (!helper)
    return 0;
  activeViewport = -1;
  const int count = helper->numViews();
  if (count <= 0)
    return 0;
  if (!isPaperLayoutHelper(*helper))
    return helper->activeView() < count ? helper->activeView() : 0;
  // Paper layout: the primary view is the paper-space view; the active viewport is the last
  // other view that is active.
  int primary = 0;
  // With three views, view 0 flagged as paper space and view 2 active, this returns 0 and sets
  // activeViewport to 2. If the paper-space view itself is active, activeViewport stays -1.
  for (int i = 0; i < count; ++i) {
    if (helper->clientViewInfo(i).flags & HxDbClientViewInfo::kPaperSpaceView)
      primary = i;
    else if (i == helper->activeView())
      activeViewport = i;
  }
  return primary;
}

void setViewAndModelNames(const HxSkGsViewId& viewId, const HxString& layoutName, const HxDbClientViewInfo& info,
                          HxString* sharedModelName)
{
  HxSkResult result = eHxSkOk;
  HxSkSmartPtr<HxSkGsView> view = viewId.openObject(HxSk::kForWrite, &result);
  if (result != eHxSkOk)
    throw HxSkError(eHxSkNullObjectPtr);
  // Read before any renaming, since the names for several models are built from it: view V with
  // two models gives V_1 and V_2.
  const HxString viewName = view->getName();
  // A model that does not open is passed over; the view and the other models are still named.
  std::vector<HxSkSmartPtr<HxSkModel>> models;
  // A model that fails to open still takes a slot, so the numbers of later ones do not shift.
  for (const HxSkModelId& id : view->getModels())
    models.push_back(id.openObject(HxSk::kForWrite, &result));
  const auto name = [](HxSkSmartPtr<HxSkModel>& model, const HxString& text) {
    if (!model.isNull())
      model->setName(text);
  };
  if (models.size() == 1) {
    if (info.flags & HxDbClientViewInfo::kPaperSpaceView) {
      name(models[0], layoutName);
      view->setName(layoutName);
    } else if (info.flags & HxDbClientViewInfo::kHelperView) {
      name(models[0], layoutName + L"_Paper");
      view->setName(layoutName + L"_Paper");
    } else {
      name(models[0], L"Model");
      view->setName(HxString().format(L"%ls_View_%d", layoutName.c_str(), info.viewportId));
      if (sharedModelName)
        *sharedModelName = L"Model";
    }
    return;
  }
  for (std::size_t j = 0; j < models.size(); ++j)
    name(models[j], HxString().format(L"%ls_%d", viewName.c_str(), int(j + 1)));
}

void setViewportConfiguration(const HxSkGsViewId& viewId, const HxSkGsViewId& primaryId, const HxGsLayoutHelper& helper,
                              int primaryIndex, int index)
{
  const HxGeMatrix3d deviceToPrimary = helper.worldToDeviceMatrix(primaryIndex).inverse();
  HxSkResult result = eHxSkOk;
  if (!viewId.openObject(HxSk::kForRead, &result) || result != eHxSkOk)
    return;
  const auto toPrimary = [&deviceToPrimary](double x, double y) {
    const HxGePoint3d p = deviceToPrimary.transformPoint(HxGePoint3d(x, y, 0.0));
    return HxGePoint2d(p.x, p.y);
  };
  int rect[4];
  helper.getViewport(index, rect);
  HxSkViewportDesc viewport;
  // The rectangle comes as x low, x high, y low, y high, so the corners pair 0 with 2 and 1 with
  // 3.
  viewport.lowerLeft = toPrimary(rect[0], rect[2]);
  viewport.upperRight = toPrimary(rect[1], rect[3]);
  std::vector<double> points;
  helper.viewportClipRegion(index, viewport.contourCounts, points);
  // Points come flat as x, y pairs; the bound i + 1 drops an odd value left at the end.
  for (std::size_t i = 0; i + 1 < points.size(); i += 2)
    viewport.contourPoints.push_back(toPrimary(points[i], points[i + 1]));

  HxSkSmartPtr<HxSkGsView> primary = primaryId.openObject(HxSk::kForWrite, &result);
  if (result != eHxSkOk)
    throw HxSkError(eHxSkNullObjectPtr);
  primary->setViewportView(viewId, viewport);
}

void setupSkViews(HxDbHandle layout, const HxGsLayoutHelper& helper, const HxSkGsDeviceId& deviceId,
                  std::uint32_t& borderColor, HxString* sharedModelName)
{
  HxSkResult result = eHxSkOk;
  HxSkSmartPtr<HxSkGsDevice> device = deviceId.openObject(HxSk::kForWrite, &result);
  if (result != eHxSkOk)
    return;
  const bool paper = isPaperLayoutHelper(helper);
  int activeViewport = -1;
  const int primary = getActiveViewId(&helper, activeViewport);
  const std::vector<HxSkGsViewId> views = device->getViews();
  if (primary < 0 || std::size_t(primary) >= views.size())
    return;
  device->setActiveView(views[std::size_t(primary)]);
  {
    // The inner scope closes the primary view before the loop below opens it again for writing.
    HxSkSmartPtr<HxSkGsView> primaryView = views[std::size_t(primary)].openObject(HxSk::kForWrite, &result);
    if (result != eHxSkOk)
      throw HxSkError(eHxSkNullObjectPtr);
    if (primaryView->isBorderVisible())
      primaryView->setBorderProperties(borderColor, 2);
  }
  device->setName(helper.database().getLayout(layout).getLayoutName());
  const HxString deviceName = device->getName();
  const HxSkGsViewId& primaryView = views[std::size_t(primary)];
  for (std::size_t i = 0; i < views.size() && int(i) < helper.numViews(); ++i) {
    setViewAndModelNames(views[i], deviceName, helper.clientViewInfo(int(i)), sharedModelName);
    if (!paper || int(i) == primary)
      continue;
    if (int(i) == activeViewport)
      primaryView.openObject(HxSk::kForWrite)->addSiblingView(views[i]);
    else
      setViewportConfiguration(views[i], primaryView, helper, primary, int(i));
  }
}
