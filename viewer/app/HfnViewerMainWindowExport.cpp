// HfnViewerMainWindow: exporting the current view's database to PDF on the worker.
#include "app/HfnViewerMainWindow.h"

#include "app/ExportPdfTaskImpl.h"
#include "common/StringConversion.h"
#include "app/ThreadWorker.h"
#include "lumiste/params/HxSkPdfExportParams.h"
#include "tools/HxSkUICollisionDetectionResults.h"
#include "tools/HxSkUIExportStatisticDialog.h"
#include "tools/HxSkUIPdfExportParameters.h"
#include "view/HxSkUIBaseView.h"
#include "view/HxSkUIProgressDialog.h"
#include "view/draggers/HxSkUICollideDragger.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

void HfnViewerMainWindow::exportToPdf()
{
  HxSkUIBaseView* view = currentView();
  if (!view || isLoading() || isExporting())
    return;
  HxSkPdfExportParams params;
  if (m_fileTabs && m_fileTabs->count() > 0)
    params.setFilePath(toHxString(m_fileTabs->tabText(m_fileTabs->currentIndex())));
  HxSkUIPdfExportParameters dialog(view->databaseId(), &params, this);
  if (!dialog.isReady()) {
    reportError(tr("Error: ") + tr("HxSkDatabase is NULL"));
    return;
  }
  if (dialog.exec() != QDialog::Accepted)
    return;
  // An isolated collision pair is a passing look, as for saving: its tints and the X-Ray of
  // the rest are not the model's styles and reach no page.
  for (HxSkUICollisionDetectionResults* results : findChildren<HxSkUICollisionDetectionResults*>())
    results->unisolateAllSl();
  // The collision tool's see-through sources are its own look too: they show as they are
  // until the export is done.
  m_exportCollideTool = dynamic_cast<HxSkUICollideDragger*>(view->activeDragger().get());
  if (m_exportCollideTool)
    m_exportCollideTool->showSourcesAsTheyAre(true);

  m_exportTask = new ExportPdfTaskImpl(view->databaseId(), params);
  // Shaded views are drawn for the export through the device driver the views draw with:
  // the views wait until the export is done.
  m_fileTabs->setUpdatesEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_worker->startTask(m_exportTask);
  m_exportProgress = new HxSkUIProgressDialog(tr("Export to PDF"), this);
  m_exportProgress->setText(tr("Exporting %1...").arg(QFileInfo(toQString(params.getFilePath())).fileName()));
  m_exportProgress->setRange(0, 0);
  // The export module cannot be stopped half-way.
  m_exportProgress->cancelButton()->hide();
  m_exportProgress->showAfter(kLoadProgressDelayMs);
}

bool HfnViewerMainWindow::finishExport(bool succeeded, const QString& error)
{
  if (!m_exportTask)
    return false;
  std::unique_ptr<ExportPdfTaskImpl> task(m_exportTask);
  m_exportTask = nullptr;
  delete m_exportProgress;
  m_exportProgress = nullptr;
  m_fileTabs->setUpdatesEnabled(true);
  QApplication::restoreOverrideCursor();
  if (HxSkUIBaseView* view = currentView();
      m_exportCollideTool && view && view->activeDragger().get() == m_exportCollideTool)
    m_exportCollideTool->showSourcesAsTheyAre(false);
  m_exportCollideTool = nullptr;
  if (!succeeded)
    reportError(error);
  else {
    if (HxSkUIBaseView* view = currentView())
      view->update();
    if (!task->notes().isEmpty())
      QMessageBox::warning(this, tr("Export to PDF"), task->notes());
    HxSkUIExportStatisticDialog(task->params().getFilePath(), task->milliseconds(), this).exec();
  }
  startNextPendingFile();
  return true;
}
