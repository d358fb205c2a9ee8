// HxSkUIBaseView: the measurement commands.
#include "view/HxSkUIBaseView.h"

#include "view/draggers/HxSkUIMeasurementDragger.h"
#include "view/draggers/HxSkUISnapOptionsDialog.h"

void HxSkUIBaseView::runMeasureDragger()
{
  if (getActiveSkViewId().isNull())
    return;
  if (dynamic_cast<HxSkUIMeasurementDragger*>(m_dragger.get()))
  {
    finishDragger();
    update();
  }
  startDragger(HxSharedPtr<HxSkDragger>(new HxSkUIMeasurementDragger(m_device, m_draggersModel, m_mainModel, this)),
               true);
}

void HxSkUIBaseView::showMeasureSettings()
{
  HxSkUISnapOptionsDialog dialog(this);
  if (dialog.exec() != QDialog::Accepted)
    return;
  if (auto* measurement = dynamic_cast<HxSkUIMeasurementDragger*>(m_dragger.get()))
    measurement->applyParams();
}
