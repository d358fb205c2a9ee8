/*
 * Builds a device with one shaded view of the database's models, frames it and makes both active.
 */
#include "lumiste/HxSkModelDevice.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkExtendedView.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"

HxSkGsDeviceId hxSkCreateModelDevice(HxSkDatabase& database)
{
  const HxSkGsDeviceId deviceId = database.createGsDevice(HxString(L"Model"));
  HxSkSmartPtr<HxSkGsDevice> device = deviceId.openObject(HxSk::kForWrite);
  const HxSkGsViewId viewId = device->createView();
  {
    // The block ends this write-open pointer before the view is opened again by its id below.
    HxSkSmartPtr<HxSkGsView> view = viewId.openObject(HxSk::kForWrite);
    for (const HxSkModelId& model : database.getModels())
      view->addModel(model);
    view->setRenderMode(HxSkGsView::kGouraudShaded);
    view->setView({1.0, -1.0, 1.0}, HxGePoint3d::kOrigin, HxGeVector3d::kZAxis, 1.0, 1.0);
  }
  // Runs after the models are added, since the framing comes from the view's extents.
  HxSkExtendedView(viewId).zoomToExtents(viewId.openObject()->getWorldExtents(), false);
  device->setActiveView(viewId);
  database.setActiveGsDevice(deviceId);
  return deviceId;
}
