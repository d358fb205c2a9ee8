/*
 * Holds views in the order they were added and updates them in that order. The module makes the
 * views, so setModule must come before createView, which otherwise returns null.
 */
#include "gs/HxGsBaseVectorizeDevice.h"
#include "gs/HxGsBaseModule.h"

HxGsBaseVectorizeDevice::~HxGsBaseVectorizeDevice() = default;

HxGsViewImplPtr HxGsBaseVectorizeDevice::createView()
{
  if (!m_pModule)
    return HxGsViewImplPtr();
  HxGsViewImplPtr pView = m_pModule->createViewObject();
  if (pView)
    pView->setDevice(this);
  return pView;
}

void HxGsBaseVectorizeDevice::addView(const HxGsViewImplPtr& pView)
{
  if (pView.isNull())
    return;
  // Repeated here for views that did not come from createView.
  pView->setDevice(this);
  m_views.push_back(pView);
}

HxGsViewImpl* HxGsBaseVectorizeDevice::viewAt(int index) const
{
  return index >= 0 && index < numViews() ? m_views[index].get() : nullptr;
}

void HxGsBaseVectorizeDevice::update(HxGsDCRect*)
{
  for (const HxGsViewImplPtr& pView : m_views)
    pView->update();
}

HxGsUpdateManager* HxGsBaseVectorizeDevice::getUpdateManager(bool createIfNotExist)
{
  // The lock covers both test and creation, so two threads asking at once get the same manager.
  std::lock_guard<std::mutex> lock(m_updateManagerMutex);
  if (!m_pUpdateManager && createIfNotExist)
    m_pUpdateManager = std::make_unique<HxGsUpdateManager>();
  return m_pUpdateManager.get();
}
