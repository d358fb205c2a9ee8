// HxSkUIBaseView: the measurement and collide commands and the highlight styles dialog.
#include "view/HxSkUIBaseView.h"

#include "common/ErrorText.h"
#include "lumiste/HxSkGsView.h"
#include "properties/HxSkUILumisteObjectProperties.h"
#include "tools/HxSkUIHighlightStylesDlg.h"
#include "view/draggers/HxSkUICollideDragger.h"
#include "view/draggers/HxSkUIMeasurementDragger.h"
#include "view/draggers/HxSkUISnapOptionsDialog.h"

void HxSkUIBaseView::runMeasureDragger(bool ignoreSnapMode2)
{
  if (getActiveSkViewId().isNull())
    return;
  if (dynamic_cast<HxSkUIMeasurementDragger*>(m_dragger.get())) {
    finishDragger();
    update();
  }
  auto* measurement = new HxSkUIMeasurementDragger(m_device, m_draggersModel, m_mainModel, this);
  if (ignoreSnapMode2)
    measurement->ignoreSnapMode(HxSkGeometryData::SnapMode(2), true);
  startDragger(HxSharedPtr<HxSkDragger>(measurement), true);
}

void HxSkUIBaseView::runCollideDragger(HxSkUIBaseObjectProperties* resultsPanel)
{
  if (getActiveSkViewId().isNull() || dynamic_cast<HxSkUICollideDragger*>(m_dragger.get()))
    return;
  ErrorText::guard(this, [this, resultsPanel] {
    auto* tool = new HxSkUICollideDragger(m_device, m_mainModel, m_draggersModel, this, nullptr);
    if (resultsPanel) {
      connect(tool, &HxSkUICollideDragger::onDraggerCollideSg, resultsPanel,
              [resultsPanel](const HxSkCollidedResultPtr& sideA, const HxSkCollidedResultPtr& sideB) {
                resultsPanel->showCollisionPairs(sideA, sideB);
              });
      connect(tool, &HxSkUICollideDragger::clearCollisionResultsSg, resultsPanel,
              &HxSkUIBaseObjectProperties::onClearCollisionResultsSl);
    }
    startDragger(HxSharedPtr<HxSkDragger>(tool), false);
  });
}

void HxSkUIBaseView::finishCollideDragger()
{
  if (!dynamic_cast<HxSkUICollideDragger*>(m_dragger.get()))
    return;
  finishDragger();
  update();
}

bool HxSkUIBaseView::runsCollideTool() const
{
  return dynamic_cast<HxSkUICollideDragger*>(m_dragger.get()) != nullptr;
}

void HxSkUIBaseView::showMeasureSettingsDlg()
{
  HxSkUISnapOptionsDialog dialog(this);
  if (dialog.exec() != QDialog::Accepted)
    return;
  if (auto* measurement = dynamic_cast<HxSkUIMeasurementDragger*>(m_dragger.get()))
    measurement->applyParams();
}

void HxSkUIBaseView::runHighlightStylesDialog(const HxSkHighlightStyleId& style, bool apply,
                                              HxSkHighlightStyleId* result)
{
  bool is3D = true;
  if (HxSkSmartPtr<HxSkGsView> active = getActiveSkViewPtr())
    is3D = active->getRenderMode() > HxSkGsView::kHiddenLine;
  HxSkUIHighlightStylesDlg dialog(style, is3D, this, window());
  if (dialog.exec() != QDialog::Accepted)
    return;
  if (result)
    *result = dialog.currentStyle();
  if (apply)
    setHighlightStyle(dialog.currentStyle());
}
