#include "view/draggers/DraggerOverlay.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkError.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"

DraggerOverlay::DraggerOverlay(const HxSkGsDeviceId& device, std::wstring name)
    : m_device(device), m_name(std::move(name))
{}

DraggerOverlay::~DraggerOverlay()
{
  try {
    hide();
  } catch (const HxSkError&) {
    // The device went with its database: nothing is left to take away.
  }
}

HxSkModelId DraggerOverlay::show()
{
  if (!m_model.isNull() || m_device.isNull())
    return m_model;
  auto device = m_device.openObject(HxSk::kForWrite);
  HxSkGsViewId activeId = device->getActiveView();
  auto active = activeId.isNull() ? HxSkSmartPtr<HxSkGsView>() : activeId.openObject(HxSk::kForWrite);
  if (!active)
    return HxSkModelId();
  // Two overlays of one database never share a name: each is one view's, or one tool's.
  static unsigned made = 0;
  const std::wstring name = m_name + L"_" + std::to_wstring(++made);
  // A sibling that follows the camera is drawn over the view, in flat colours.
  m_view = device->createView(HxString((name + L"_VIEW").c_str()));
  active->addSiblingView(m_view, true);
  auto view = m_view.openObject(HxSk::kForWrite);
  view->setRenderMode(HxSkGsView::k2DOptimized);
  m_model = device->getDatabase().openObject(HxSk::kForWrite)->createModel(HxString(name.c_str()));
  m_model.openObject(HxSk::kForWrite)->setSectionable(false);
  view->addModel(m_model);
  return m_model;
}

void DraggerOverlay::hide()
{
  if (!m_view.isNull()) {
    if (auto view = m_view.openObject()) {
      if (const HxSkGsViewId owner = view->getSiblingOwner(); !owner.isNull())
        owner.openObject(HxSk::kForWrite)->removeSiblingView(m_view);
      view.release();
      m_device.openObject(HxSk::kForWrite)->removeView(m_view);
    }
    m_view = HxSkGsViewId();
  }
  if (!m_model.isNull()) {
    if (auto model = m_model.openObject())
      model->getDatabase().openObject(HxSk::kForWrite)->removeModel(m_model);
    m_model = HxSkModelId();
  }
}
