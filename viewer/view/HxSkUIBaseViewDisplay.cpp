// HxSkUIBaseView: how the active view draws (render mode, visual style), regens and the
// isolate/hide mode.
#include "view/HxSkUIBaseView.h"

#include "common/StringConversion.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkVisualStyle.h"

namespace {

// The mode each built-in visual style stands for; other styles keep the view's mode.
bool modeOfStyle(const QString& name, HxSkGsView::RenderMode& mode)
{
  static const std::pair<const char*, HxSkGsView::RenderMode> kBuiltIn[] = {
      {"2dWireframe", HxSkGsView::k2DOptimized},
      {"Wireframe", HxSkGsView::kWireframe},
      {"Shaded", HxSkGsView::kGouraudShaded},
      {"X-Ray", HxSkGsView::kGouraudShadedWithWireframe}};
  for (const auto& [style, styleMode] : kBuiltIn)
    if (name == QLatin1String(style)) {
      mode = styleMode;
      return true;
    }
  return false;
}

} // namespace

void HxSkUIBaseView::setRenderMode(HxSkGsView::RenderMode mode)
{
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (!view || (view->getRenderMode() == mode && view->getVisualStyle().isNull()))
    return;
  view->setRenderMode(mode);
  view->setVisualStyle(HxSkVisualStyleId());
  view.release();
  update();
  emit renderModeChangedSg();
}

bool HxSkUIBaseView::setVisualStyle(const QString& name)
{
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (!view)
    return false;
  const HxSkVisualStyleId style = m_database.openObject()->findVisualStyle(toHxString(name));
  if (style.isNull())
    return false;
  HxSkGsView::RenderMode mode = view->getRenderMode();
  modeOfStyle(name, mode);
  if (style == view->getVisualStyle() && mode == view->getRenderMode())
    return true;
  view->setVisualStyle(style);
  view->setRenderMode(mode);
  view.release();
  update();
  emit renderModeChangedSg();
  return true;
}

bool HxSkUIBaseView::usesVisualStyles() const
{
  bool on = false;
  return !m_device.isNull() && m_device.openObject()->getOption(HxSkGsDevice::UseVisualStyles, on) == eHxSkOk && on;
}

void HxSkUIBaseView::runRegenAction(RegenAction)
{
  // The display lives in this widget's GL context: it goes while the context is current and
  // the next paint builds it again from the database.
  if (m_deviceSetUp && hxSkGsDeviceDriver() && context() && context()->isValid()) {
    makeCurrent();
    hxSkGsDeviceDriver()->release(m_device);
    doneCurrent();
  }
  update();
}

void HxSkUIBaseView::startIsolateHideMode()
{
  m_isolateHideMode = true;
  emit isolateHideModeChangedSg(true);
}

void HxSkUIBaseView::endIsolateHideMode()
{
  m_isolateHideMode = false;
  emit isolateHideModeChangedSg(false);
}
